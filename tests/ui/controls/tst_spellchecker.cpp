// The spelling dictionary read on demand or ahead on its own thread: either way the checks give the
// same answers, the teacher's own words included, and a checker can go while its dictionary is read.
// The teacher's word list: each line read in either encoding whatever ends it, never written over when it
// cannot be read, and no word lost when several running copies of the program add words to it at once.
#include "ui/controls/SpellChecker.h"

#include "support/FileBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace vy;
using vy::test::readBytes;
using vy::test::writeBytes;

namespace {

// Root reads and writes every file whatever its mode; without these two capabilities this thread meets
// the modes as any other user does. They come back when the guard goes.
class WithoutFileOverride {
public:
    WithoutFileOverride()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &m_header, m_old) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_old[0], m_old[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~WithoutFileOverride()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_old);
    }
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_old[2]{};
    bool m_lowered = false;
};

QByteArray manyWords(int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += "Wordlistword" + QByteArray::number(i) + "\n";
    return out;
}

// The test executable started again as another running copy of the program:
//   --add-words <list> <word>...   reads the dictionary, prints "READY", waits for a line on stdin, then
//                                  adds the words to the list one by one; exits 0 when each was kept.
int addWordsAsAnotherProgram(const QStringList& args)
{
    SpellChecker checker(SpellChecker::defaultAffPath(), SpellChecker::defaultDicPath(), args.value(0));
    if (!checker.isAvailable())
        return 3;
    std::fputs("READY\n", stdout);
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    int failed = 0;
    for (const QString& word : args.mid(1)) {
        const SpellChecker::AddedWord added = checker.addWord(word);
        if (!added) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(word), qPrintable(added.failure));
            ++failed;
        }
    }
    return failed ? 1 : 0;
}

} // namespace

class TstSpellChecker : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString wordList()
    {
        const QString path = m_dir.filePath(QStringLiteral("words.txt"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write("Vellumry\nquizlet\n");
        return path;
    }

private slots:
    void readAheadOrOnDemandAnswersAlike_data()
    {
        QTest::addColumn<bool>("preload");
        QTest::newRow("on demand") << false;
        QTest::newRow("read ahead") << true;
    }
    void readAheadOrOnDemandAnswersAlike()
    {
        QFETCH(bool, preload);
        SpellChecker checker(SpellChecker::defaultAffPath(), SpellChecker::defaultDicPath(), wordList());
        if (preload) {
            checker.preload();
            checker.preload(); // a second call starts nothing more
        }
        QVERIFY(checker.isAvailable());
        QVERIFY(checker.isCorrect(QStringLiteral("colour")));
        QVERIFY(!checker.isCorrect(QStringLiteral("quikc")));
        QVERIFY(checker.isCorrect(QStringLiteral("Vellumry"))); // from the teacher's word list
        QVERIFY(checker.suggestions(QStringLiteral("quikc")).contains(QStringLiteral("quick")));
    }

    void goesWhileReading()
    {
        auto checker = std::make_unique<SpellChecker>(SpellChecker::defaultAffPath(),
                                                      SpellChecker::defaultDicPath(), wordList());
        checker->preload();
        checker.reset(); // waits for the reading thread
        QVERIFY(!checker);
    }

    void missingDictionaryAfterPreloadChecksNothing()
    {
        SpellChecker none(m_dir.filePath(QStringLiteral("no.aff")), m_dir.filePath(QStringLiteral("no.dic")),
                          wordList());
        none.preload();
        QVERIFY(!none.isAvailable());
        QVERIFY(none.isCorrect(QStringLiteral("qwxz")));
        QVERIFY(none.suggestions(QStringLiteral("qwxz")).isEmpty());
        QVERIFY(!none.addWord(QStringLiteral("qwxz")));
    }

    void aListThatCannotBeReadIsNeverWritten_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("write-only") << "write-only";
        QTest::newRow("another owner's") << "another owner";
        QTest::newRow("a folder in its place") << "folder";
    }
    void aListThatCannotBeReadIsNeverWritten()
    {
        QFETCH(QString, how);
        const QString path = m_dir.filePath(QStringLiteral("unreadable-") + how + QStringLiteral(".txt"));
        const QByteArray kept = manyWords(300);
        if (how == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
            writeBytes(path + QStringLiteral("/inside.txt"), kept);
        } else {
            writeBytes(path, kept);
            if (how == QLatin1String("another owner") &&
                ::chown(QFile::encodeName(path).constData(), 65534, 65534) != 0)
                QSKIP("the list cannot be given to another owner here");
            QVERIFY(QFile::setPermissions(path, how == QLatin1String("write-only")
                                                    ? QFile::WriteOwner
                                                    : QFile::ReadOwner | QFile::WriteOwner));
        }
        SpellChecker checker(SpellChecker::defaultAffPath(), SpellChecker::defaultDicPath(), path);
        QVERIFY(checker.isAvailable());
        SpellChecker::AddedWord added;
        {
            const WithoutFileOverride asAnyUser;
            added = checker.addWord(QStringLiteral("Qwzxvellum"));
        }
        QVERIFY(!added);
        QVERIFY2(added.failure.contains(QStringLiteral("cannot be read")), qPrintable(added.failure));
        QVERIFY(checker.isCorrect(QStringLiteral("Qwzxvellum"))); // accepted for this run all the same
        if (how == QLatin1String("folder")) {
            QVERIFY(QFileInfo(path).isDir());
            QCOMPARE(readBytes(path + QStringLiteral("/inside.txt")), kept);
        } else {
            QCOMPARE(readBytes(path), kept);
        }
    }

    void aListInLatin1KeepsItsAccents()
    {
        const QString path = m_dir.filePath(QStringLiteral("latin1.txt"));
        writeBytes(path, "Qu\xE9"
                         "bzzrac\nNa\xEF"
                         "vzzum\n");
        SpellChecker checker(SpellChecker::defaultAffPath(), SpellChecker::defaultDicPath(), path);
        QVERIFY(checker.isCorrect(QStringLiteral("Québzzrac")));
        QVERIFY(checker.isCorrect(QStringLiteral("Naïvzzum")));
        QVERIFY(!checker.isCorrect(QStringLiteral("Qu\uFFFDbzzrac")));
        // Written again with the new word, the list keeps the accented words (now as UTF-8).
        QVERIFY(checker.addWord(QStringLiteral("Zzyxvellum")));
        QCOMPARE(QString::fromUtf8(readBytes(path)), QStringLiteral("Québzzrac\nNaïvzzum\nZzyxvellum\n"));
        SpellChecker nextRun(SpellChecker::defaultAffPath(), SpellChecker::defaultDicPath(), path);
        QVERIFY(nextRun.isCorrect(QStringLiteral("Québzzrac")));
    }

    void aListOfBothEncodingsKeepsEveryLinesAccents_data()
    {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("CR") << QByteArray("\r");
    }
    void aListOfBothEncodingsKeepsEveryLinesAccents()
    {
        QFETCH(QByteArray, lineEnd);
        const QString path = m_dir.filePath(QStringLiteral("mixed.txt"));
        // The program's own lines in UTF-8, and two from an older editor in Windows-1252, one of them
        // ending in an accent (a cut-short UTF-8 sequence if read as UTF-8).
        const QStringList kept{QStringLiteral("Cafézzum"), QStringLiteral("Résumézz"),
                               QStringLiteral("Naïvzzor"), QStringLiteral("Zzorcafé")};
        writeBytes(path, kept[0].toUtf8() + lineEnd + "R\xE9sum\xE9zz" + lineEnd + kept[2].toUtf8() +
                             lineEnd + "Zzorcaf\xE9" + lineEnd);
        SpellChecker checker(SpellChecker::defaultAffPath(), SpellChecker::defaultDicPath(), path);
        for (const QString& word : kept)
            QVERIFY2(checker.isCorrect(word), qPrintable(word));
        QVERIFY(checker.addWord(QStringLiteral("Zzyxvellum")));
        QCOMPARE(QString::fromUtf8(readBytes(path)),
                 kept.join(QLatin1Char('\n')) + QStringLiteral("\nZzyxvellum\n"));
        SpellChecker nextRun(SpellChecker::defaultAffPath(), SpellChecker::defaultDicPath(), path);
        for (const QString& word : kept + QStringList{QStringLiteral("Zzyxvellum")})
            QVERIFY2(nextRun.isCorrect(word), qPrintable(word));
    }

    void everyLineEndEndsAWord_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::newRow("LF") << QByteArray("zzqa\nzzqb\nzzqc\n");
        QTest::newRow("CR LF") << QByteArray("zzqa\r\nzzqb\r\nzzqc\r\n");
        QTest::newRow("CR") << QByteArray("zzqa\rzzqb\rzzqc\r");
        QTest::newRow("CR, the last line unended") << QByteArray("zzqa\rzzqb\rzzqc");
        QTest::newRow("mixed") << QByteArray("zzqa\rzzqb\r\nzzqc\n");
        QTest::newRow("mixed, blank lines") << QByteArray("\r\nzzqa\n\rzzqb\r\rzzqc\r\n\n");
    }
    void everyLineEndEndsAWord()
    {
        QFETCH(QByteArray, list);
        const QString path = m_dir.filePath(QStringLiteral("line-ends.txt"));
        writeBytes(path, list);
        const QStringList kept{QStringLiteral("zzqa"), QStringLiteral("zzqb"), QStringLiteral("zzqc")};
        SpellChecker checker(SpellChecker::defaultAffPath(), SpellChecker::defaultDicPath(), path);
        for (const QString& word : kept)
            QVERIFY2(checker.isCorrect(word), qPrintable(word));
        // Written again with the new word, one word a line, each line ended by LF.
        QVERIFY(checker.addWord(QStringLiteral("zzqd")));
        QCOMPARE(readBytes(path), QByteArray("zzqa\nzzqb\nzzqc\nzzqd\n"));
        SpellChecker nextRun(SpellChecker::defaultAffPath(), SpellChecker::defaultDicPath(), path);
        for (const QString& word : kept + QStringList{QStringLiteral("zzqd")})
            QVERIFY2(nextRun.isCorrect(word), qPrintable(word));
    }

    // The same teacher signed in on two machines that share a home folder: both programs add words to
    // one list at the same moment, and the list keeps every word each of them reported kept.
    void wordsAddedByProgramsAtOnceAreAllKept()
    {
        const QString folder = m_dir.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/shared.txt");
        writeBytes(path, "zzshared\n");
        constexpr int kPrograms = 4;
        constexpr int kWordsEach = 6;
        QStringList expected{QStringLiteral("zzshared")};
        std::vector<std::unique_ptr<QProcess>> programs;
        for (int p = 0; p < kPrograms; ++p) {
            QStringList words;
            for (int w = 0; w < kWordsEach; ++w)
                words << QStringLiteral("zzprog%1word%2").arg(p).arg(w);
            expected += words;
            auto program = std::make_unique<QProcess>();
            program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            program->start(QCoreApplication::applicationFilePath(),
                           QStringList{QStringLiteral("--add-words"), path} + words);
            programs.push_back(std::move(program));
        }
        for (auto& program : programs) {
            while (!program->canReadLine() && program->waitForReadyRead(60000)) {
            }
            QCOMPARE(program->readLine(), QByteArray("READY\n"));
        }
        for (auto& program : programs) { // all at once
            program->write("\n");
            QVERIFY(program->waitForBytesWritten(60000));
        }
        for (auto& program : programs) {
            QVERIFY(program->waitForFinished(60000));
            QCOMPARE(program->exitStatus(), QProcess::NormalExit);
            QCOMPARE(program->exitCode(), 0); // each word reported kept
        }
        QStringList listed = QString::fromUtf8(readBytes(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        listed.sort();
        expected.sort();
        QCOMPARE(listed, expected);
        // Neither a lock nor a temporary file is left beside the list.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("shared.txt")});
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--add-words") == 0)
        return addWordsAsAnotherProgram(app.arguments().mid(2));
    TstSpellChecker test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_spellchecker.moc"
