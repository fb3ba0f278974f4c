// The spelling dictionary read on demand or ahead on its own thread: either way the checks give the
// same answers, the teacher's own words included, and a checker can go while its dictionary is read.
#include "ui/controls/SpellChecker.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vy;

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
};

QTEST_GUILESS_MAIN(TstSpellChecker)
#include "tst_spellchecker.moc"
