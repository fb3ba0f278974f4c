// The spelling dictionary read on demand or ahead on its own thread: either way the checks give the
// same answers, the teacher's own words included, and a checker can go while its dictionary is read.
// The teacher's word list: each line read in either encoding whatever ends it, never written over when it
// cannot be read, and no word lost when several running copies of the program add words to it at once,
// held at the moments where a dead program's lock is removed; a word known only once the list kept it.
#include "ui/controls/SpellChecker.h"

#include "support/FileBytes.h"
#include "support/SyscallPause.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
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

// Makes this process user `uid` (group `uid`, no other groups); root (0) stays root.
bool becomeUser(uid_t uid)
{
    return uid == 0 || (::setgroups(0, nullptr) == 0 && ::setgid(gid_t(uid)) == 0 && ::setuid(uid) == 0);
}

// Adds `word` to the list `path` in a copy of this process that runs as user `uid`, as another running
// program of that user would; the answer comes back through a pipe.
SpellChecker::AddedWord addWordAs(uid_t uid, const QString& path, const QString& word)
{
    int answer[2];
    if (::pipe(answer) != 0)
        return {false, QStringLiteral("no pipe")};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        ::alarm(60); // an add that hangs ends here, and fails the test
        if (!becomeUser(uid))
            ::_exit(2);
        SpellChecker checker(SpellChecker::defaultAffPath(), SpellChecker::defaultDicPath(), path);
        const SpellChecker::AddedWord added = checker.addWord(word);
        const QByteArray failure = added.failure.toUtf8();
        const bool told = ::write(answer[1], failure.constData(), size_t(failure.size())) == failure.size();
        ::_exit(!told ? 3 : added ? 0 : 1);
    }
    ::close(answer[1]);
    QByteArray failure;
    char buffer[512];
    for (ssize_t size; child > 0 && (size = ::read(answer[0], buffer, sizeof buffer)) != 0;) {
        if (size > 0)
            failure.append(buffer, size);
        else if (errno != EINTR)
            break;
    }
    ::close(answer[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return {false, QStringLiteral("the adding program failed: ") + QString::number(status)};
    return {WEXITSTATUS(status) == 0, QString::fromUtf8(failure)};
}

// Another running program of user `uid` that takes the lock file `lockPath` as every copy of the program
// takes it (QLockFile). It holds the lock until the holder goes; made `dead`, it ends at once without
// letting the lock go, as a program that is killed or crashes leaves it.
class LockHolder {
public:
    LockHolder(const QString& lockPath, uid_t uid, bool dead)
    {
        int ready[2];
        int go[2];
        if (::pipe(ready) != 0)
            return;
        if (::pipe(go) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            ::umask(022);
            if (!becomeUser(uid))
                ::_exit(1);
            QLockFile lock(lockPath);
            if (!lock.tryLock())
                ::_exit(1);
            if (::write(ready[1], "L", 1) != 1)
                ::_exit(1);
            char any;
            if (!dead)
                while (::read(go[0], &any, 1) < 0 && errno == EINTR) {
                }
            ::_exit(0); // no unlock: the lock file is left as the program had it
        }
        ::close(ready[1]);
        ::close(go[0]);
        m_go = go[1];
        char taken = 0;
        m_holding = m_pid > 0 && ::read(ready[0], &taken, 1) == 1 && taken == 'L';
        ::close(ready[0]);
        if (dead)
            end();
    }
    ~LockHolder() { end(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Whether the program took the lock.
    bool tookLock() const { return m_holding; }

private:
    void end()
    {
        if (m_go >= 0)
            ::close(m_go);
        m_go = -1;
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    pid_t m_pid = -1;
    int m_go = -1;
    bool m_holding = false;
};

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

// The exit code of a program that was to be held at system calls where the system lets no process trace
// another.
constexpr int kUntraceable = 6;

// An open's flags among a system call's arguments (open, openat), or -1 for another call.
long openFlags(long number, const std::array<std::uint64_t, 6>& arguments)
{
    return number == SYS_open ? long(arguments[1]) : number == SYS_openat ? long(arguments[2]) : -1;
}

//   --pausing=<points>:<ms> --add-words ...   the same, the program held for <ms> milliseconds at each of
//                                             <points> (separated by commas) where it could be preempted:
//                                             made      just after it made a file (a lock) with O_EXCL
//                                             opening   before it opens an existing file to write (as
//                                                       QLockFile's remover opens the lock it judged)
//                                             removing  before it removes a name
int addWordsPausing(const QString& how, int argc, char** argv)
{
    const QStringList pointsAndPause = how.split(QLatin1Char(':'));
    const QStringList points = pointsAndPause.value(0).split(QLatin1Char(','));
    vy::test::SyscallPauses pauses;
    pauses.pause = std::chrono::milliseconds(pointsAndPause.value(1).toInt());
    pauses.after = [made = points.contains(QLatin1String("made"))](long number, const auto& arguments) {
        const long flags = openFlags(number, arguments);
        return made && flags >= 0 && (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL);
    };
    pauses.before = [opening = points.contains(QLatin1String("opening")),
                     removing = points.contains(QLatin1String("removing"))](long number,
                                                                            const auto& arguments) {
        const long flags = openFlags(number, arguments);
        return (opening && flags >= 0 && (flags & O_ACCMODE) != O_RDONLY && !(flags & O_CREAT)) ||
               (removing && (number == SYS_unlink || number == SYS_unlinkat));
    };
    // A sanitizer's leak check at exit traces the program itself, which a traced program cannot be.
    const QByteArray sanitizerOptions = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", sanitizerOptions + (sanitizerOptions.isEmpty() ? "" : ":") + "detect_leaks=0");
    std::vector<const char*> arguments{"/proc/self/exe"};
    arguments.insert(arguments.end(), argv, argv + argc);
    const int status = vy::test::runPausing(arguments, pauses);
    return status == -1 ? kUntraceable : WIFEXITED(status) ? WEXITSTATUS(status) : 4;
}

} // namespace

class TstSpellChecker : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Folders that other users reach too.
    QTemporaryDir m_shared;

    // A folder `name` in m_shared of user `owner` with `mode`, holding that user's list "words.txt" (0644)
    // of one word; "" when it cannot be made so.
    QString sharedList(const QString& name, uid_t owner, mode_t mode)
    {
        const QString folder = m_shared.filePath(name);
        const QString path = folder + QStringLiteral("/words.txt");
        if (!QDir().mkpath(folder))
            return QString();
        writeBytes(path, "zzfirst\n");
        for (const QString& made : {path, folder}) {
            const QByteArray bytes = QFile::encodeName(made);
            if (::chown(bytes.constData(), owner, gid_t(owner)) != 0 ||
                ::chmod(bytes.constData(), made == folder ? mode : 0644) != 0)
                return QString();
        }
        return path;
    }

    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    QString wordList()
    {
        const QString path = m_dir.filePath(QStringLiteral("words.txt"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write("Vellumry\nquizlet\n");
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_shared.isValid());
        QVERIFY(::chmod(QFile::encodeName(m_shared.path()).constData(), 0755) == 0);
    }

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
        QVERIFY(!checker.isCorrect(QStringLiteral("Qwzxvellum"))); // not taken, so not accepted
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

    // The same teacher signed in on two machines that share a home folder: programs add words to one list
    // at the same moment, and the list keeps every word each of them reported kept. Where a program died
    // holding the lock, each finds its lock at first, and it is removed (by the program's own remover or
    // by QLockFile's) while the others make the next lock or wait for it. Each program may be held a
    // moment before every call of one system call, where the system could preempt it, so that removers
    // and takers meet in many orders; a dead lock is left again for each round.
    void wordsAddedByProgramsAtOnceAreAllKept_data()
    {
        QTest::addColumn<bool>("deadLock");
        QTest::addColumn<QString>("pausedBefore"); // system calls, or "" for no pause
        QTest::addColumn<int>("rounds");
        QTest::newRow("no lock left") << false << QString() << 1;
        QTest::newRow("a dead program's lock") << true << QString() << 10;
        QTest::newRow("a dead program's lock, paused where removers act")
            << true << "made,opening,removing" << 10;
    }
    void wordsAddedByProgramsAtOnceAreAllKept()
    {
        QFETCH(bool, deadLock);
        QFETCH(QString, pausedBefore);
        QFETCH(int, rounds);
        constexpr int kPrograms = 4;
        const int wordsEach = deadLock ? 2 : 6;
        for (int round = 0; round < rounds; ++round) {
            const QString folder = m_dir.filePath(QStringLiteral("shared-%1-%2")
                                                      .arg(QTest::currentDataTag())
                                                      .arg(round)
                                                      .replace(QLatin1Char(' '), QLatin1Char('-')));
            QVERIFY(QDir().mkpath(folder));
            const QString path = folder + QStringLiteral("/shared.txt");
            writeBytes(path, "zzshared\n");
            if (deadLock)
                QVERIFY(LockHolder(folder + QStringLiteral("/.shared.txt.lock"), 0, true).tookLock());
            QStringList expected{QStringLiteral("zzshared")};
            std::vector<std::unique_ptr<QProcess>> programs;
            for (int p = 0; p < kPrograms; ++p) {
                QStringList words;
                for (int w = 0; w < wordsEach; ++w)
                    words << QStringLiteral("zzprog%1word%2").arg(p).arg(w);
                expected += words;
                QStringList arguments{QStringLiteral("--add-words"), path};
                if (!pausedBefore.isEmpty())
                    arguments.prepend(QStringLiteral("--pausing=%1:%2")
                                          .arg(pausedBefore)
                                          .arg(2 + (7 * p + 5 * round) % 25));
                auto program = std::make_unique<QProcess>();
                program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                program->start(QCoreApplication::applicationFilePath(), arguments + words);
                programs.push_back(std::move(program));
            }
            for (auto& program : programs) {
                while (!program->canReadLine() && program->waitForReadyRead(60000)) {
                }
                if (program->state() == QProcess::NotRunning && program->exitCode() == kUntraceable)
                    QSKIP("this system lets no process trace another");
                QCOMPARE(program->readLine(), QByteArray("READY\n"));
            }
            for (auto& program : programs) { // all at once
                program->write("\n");
                QVERIFY(program->waitForBytesWritten(60000));
            }
            for (auto& program : programs) {
                QVERIFY(program->waitForFinished(120000));
                QCOMPARE(program->exitStatus(), QProcess::NormalExit);
                QCOMPARE(program->exitCode(), 0); // each word reported kept
            }
            QStringList listed =
                QString::fromUtf8(readBytes(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            listed.sort();
            expected.sort();
            QCOMPARE(listed, expected);
            // Neither a lock, a remover's lock nor a temporary file is left beside the list.
            QCOMPARE(entries(folder), QStringList{QStringLiteral("shared.txt")});
        }
    }

    // A program that died holding the lock (killed, or crashed) leaves the lock file behind. Its holder is
    // gone, so the next add removes it and goes on, even when the file is another user's (a copy run once
    // as root) that this user may not open to write. A program that died while it removed such a lock
    // leaves its remover's lock too, which goes the same way.
    void aLockWhoseHolderIsGoneIsRemovedWhoeverMadeIt_data()
    {
        QTest::addColumn<uint>("holder");
        QTest::addColumn<bool>("removerLockLeft");
        QTest::newRow("left by root's program") << 0u << false;
        QTest::newRow("left by the user's own program") << 65534u << false;
        QTest::newRow("left with its remover's lock by root's program") << 0u << true;
        QTest::newRow("left with its remover's lock by the user's own program") << 65534u << true;
    }
    void aLockWhoseHolderIsGoneIsRemovedWhoeverMadeIt()
    {
        QFETCH(uint, holder);
        QFETCH(bool, removerLockLeft);
        constexpr uid_t kUser = 65534;
        const QString path =
            sharedList(QStringLiteral("gone-%1-%2").arg(holder).arg(int(removerLockLeft)), kUser, 0755);
        QVERIFY(!path.isEmpty());
        const QString lockPath = QFileInfo(path).path() + QStringLiteral("/.words.txt.lock");
        QVERIFY(LockHolder(lockPath, holder, true).tookLock());
        if (removerLockLeft)
            QVERIFY(LockHolder(lockPath + QStringLiteral(".rmlock"), holder, true).tookLock());
        struct stat left {};
        QVERIFY(::stat(QFile::encodeName(lockPath).constData(), &left) == 0);
        QCOMPARE(left.st_uid, uid_t(holder));
        QCOMPARE(left.st_mode & 07777, mode_t(0644));

        const SpellChecker::AddedWord added = addWordAs(kUser, path, QStringLiteral("zzgone"));
        QVERIFY2(added, qPrintable(added.failure));
        QCOMPARE(readBytes(path), QByteArray("zzfirst\nzzgone\n"));
        QCOMPARE(entries(QFileInfo(path).path()), QStringList{QStringLiteral("words.txt")});
    }

    // Another user of a shared folder may put what no program makes at the lock's name or its remover's
    // lock's name, such as a pipe, which QLockFile would open to read and wait on for ever: the add waits
    // as for a lock that is held, then writes nothing and says so.
    void aPipeAtALocksNameHoldsNoAddForEver_data()
    {
        QTest::addColumn<QString>("pipeAt");
        QTest::newRow("at the lock's name") << ".words.txt.lock";
        QTest::newRow("at the remover's lock's name, with a dead lock") << ".words.txt.lock.rmlock";
    }
    void aPipeAtALocksNameHoldsNoAddForEver()
    {
        QFETCH(QString, pipeAt);
        constexpr uid_t kUser = 65534;
        const QString path = sharedList(QString::fromLatin1(QTest::currentDataTag()), kUser, 0777);
        QVERIFY(!path.isEmpty());
        const QString folder = QFileInfo(path).path();
        const QString lockPath = folder + QStringLiteral("/.words.txt.lock");
        if (pipeAt != QLatin1String(".words.txt.lock"))
            QVERIFY(LockHolder(lockPath, kUser, true).tookLock());
        const QByteArray pipePath = QFile::encodeName(folder + QLatin1Char('/') + pipeAt);
        QVERIFY(::mkfifo(pipePath.constData(), 0666) == 0);
        QVERIFY(::chown(pipePath.constData(), 65533, 65533) == 0); // another user's

        const SpellChecker::AddedWord refused = addWordAs(kUser, path, QStringLiteral("zzpiped"));
        QVERIFY(!refused);
        QVERIFY2(refused.failure.contains(QStringLiteral("is being changed by another program")),
                 qPrintable(refused.failure));
        QCOMPARE(readBytes(path), QByteArray("zzfirst\n"));
        struct stat piped {};
        QVERIFY(::lstat(pipePath.constData(), &piped) == 0 && S_ISFIFO(piped.st_mode));
    }

    // A word already in the list, kept there by another program after this one read it, is known once
    // added, without writing the list again: even where the list may not be written now.
    void aWordAnotherProgramKeptIsKnownOnceAdded_data()
    {
        QTest::addColumn<bool>("listReadOnly");
        QTest::newRow("the list may be written") << false;
        QTest::newRow("the list may not be written") << true;
    }
    void aWordAnotherProgramKeptIsKnownOnceAdded()
    {
        QFETCH(bool, listReadOnly);
        constexpr uid_t kUser = 65534;
        const QString path =
            sharedList(QStringLiteral("kept-elsewhere-%1").arg(int(listReadOnly)), kUser, 0777);
        QVERIFY(!path.isEmpty());
        SpellChecker checker(SpellChecker::defaultAffPath(), SpellChecker::defaultDicPath(), path);
        QVERIFY(checker.isAvailable()); // the list read now
        const SpellChecker::AddedWord elsewhere = addWordAs(kUser, path, QStringLiteral("zzelsewhere"));
        QVERIFY2(elsewhere, qPrintable(elsewhere.failure));
        QVERIFY(!checker.isCorrect(QStringLiteral("zzelsewhere")));
        if (listReadOnly)
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
        const QByteArray listed = readBytes(path);

        SpellChecker::AddedWord added;
        {
            const WithoutFileOverride asAnyUser;
            added = checker.addWord(QStringLiteral("zzelsewhere"));
        }
        QVERIFY2(added, qPrintable(added.failure));
        QVERIFY(checker.isCorrect(QStringLiteral("zzelsewhere")));
        QCOMPARE(readBytes(path), listed);
        QCOMPARE(listed, QByteArray("zzfirst\nzzelsewhere\n"));
    }

    // The list reached through a link that lies in a folder that may not be written: the writer replaces
    // the file at the end of the link, so the lock is made beside that file, and the word is kept there.
    void aListThroughALinkIsLockedBesideTheFileItLeadsTo()
    {
        const QString links = m_dir.filePath(QStringLiteral("read-only-links"));
        const QString real = m_dir.filePath(QStringLiteral("real-list"));
        QVERIFY(QDir().mkpath(links));
        QVERIFY(QDir().mkpath(real));
        writeBytes(real + QStringLiteral("/words.txt"), "zzfirst\n");
        QVERIFY(QFile::link(QStringLiteral("../real-list/words.txt"), links + QStringLiteral("/words.txt")));
        QVERIFY(QFile::setPermissions(links, QFile::ReadOwner | QFile::ExeOwner));
        SpellChecker checker(SpellChecker::defaultAffPath(), SpellChecker::defaultDicPath(),
                             links + QStringLiteral("/words.txt"));
        SpellChecker::AddedWord added;
        {
            const WithoutFileOverride asAnyUser;
            added = checker.addWord(QStringLiteral("zzlinked"));
        }
        QFile::setPermissions(links, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(added, qPrintable(added.failure));
        QCOMPARE(readBytes(real + QStringLiteral("/words.txt")), QByteArray("zzfirst\nzzlinked\n"));
        QVERIFY(QFileInfo(links + QStringLiteral("/words.txt")).isSymLink());
        QCOMPARE(entries(links), QStringList{QStringLiteral("words.txt")});
        QCOMPARE(entries(real), QStringList{QStringLiteral("words.txt")});
    }

    // Another program that runs and holds the lock (the teacher's other machine adding a word, or a
    // program that hangs): the add waits for it as long as such a change may take, then writes nothing
    // and says so.
    void anAddThatCannotTakeTheLockLeavesTheListAlone_data()
    {
        QTest::addColumn<uint>("holder");
        QTest::addColumn<uint>("adder");
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("held by another program") << 0u << 0u << false;
        QTest::newRow("held beside the file the list's link leads to") << 0u << 0u << true;
        QTest::newRow("held by a program of another user") << 65534u << 65533u << false;
    }
    void anAddThatCannotTakeTheLockLeavesTheListAlone()
    {
        QFETCH(uint, holder);
        QFETCH(uint, adder);
        QFETCH(bool, throughLink);
        const QString path = sharedList(QString::fromLatin1(QTest::currentDataTag()), holder, 0777);
        QVERIFY(!path.isEmpty());
        const QString folder = QFileInfo(path).path();
        const QString lockPath = folder + QStringLiteral("/.words.txt.lock");
        QString added = path;
        if (throughLink) {
            added = m_shared.filePath(QStringLiteral("link-to-words.txt"));
            QVERIFY(QFile::link(path, added));
        }
        const LockHolder program(lockPath, holder, false);
        QVERIFY(program.tookLock());
        const QByteArray lockText = readBytes(lockPath);

        const SpellChecker::AddedWord refused = addWordAs(adder, added, QStringLiteral("zzrefused"));
        QVERIFY(!refused);
        QVERIFY2(refused.failure.contains(QStringLiteral("is being changed by another program")),
                 qPrintable(refused.failure));
        QCOMPARE(readBytes(path), QByteArray("zzfirst\n"));
        QCOMPARE(readBytes(lockPath), lockText); // the holder's lock, as it made it
        QCOMPARE(entries(folder),
                 (QStringList{QStringLiteral(".words.txt.lock"), QStringLiteral("words.txt")}));
    }
};

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strncmp(argv[1], "--pausing=", 10) == 0)
        return addWordsPausing(QString::fromLatin1(argv[1] + 10), argc - 2, argv + 2);
    QCoreApplication app(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--add-words") == 0)
        return addWordsAsAnotherProgram(app.arguments().mid(2));
    TstSpellChecker test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_spellchecker.moc"
