// Writing a whole file: a failure of any kind (full disk, read-only file or file system, folder, pipe or
// device in the way, missing folder) leaves the old file byte for byte and no temporary file behind;
// temporaries of the same target whose writer has gone go with the next write, those of a save still
// running stay; permissions, ACL, owner and group and symbolic links (chains of them too, through names in
// another code page) are kept, taken from the file that was there, never from one put in its place, with
// or without /proc; a new file gets what any program's new file gets there; a save stays in the folder it
// found, whatever folder a link of its path is turned to meanwhile; links and files another user put in a
// shared sticky folder are not followed or replaced, and a file the sticky rule keeps from the writer is
// refused before anything is written. A replacement's writer writes only its temporary and the commit
// renames only that, whatever another user does to the temporary's name; a lock another process takes on
// a temporary never holds a save; no one the old file's ACL shuts out can open its replacement at any step.
#include "document/WholeFile.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/OpensHeld.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <sys/fanotify.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace vy;
using namespace vy::test;

namespace {

const QByteArray kOld = "the teacher's rubric as it was saved last week\r\n";

QByteArray bytesOf(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('A' + i % 26);
    return bytes;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Runs `work` in a child process once `prepare` has set the child up; returns what `work` returned (0 to
// 253), -1 when the child could not be set up or did not end normally.
int runInChild(const std::function<bool()>& prepare, const std::function<int()>& work)
{
    constexpr int kNotPrepared = 254;
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(prepare() ? std::clamp(work(), 0, 255) : kNotPrepared);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == kNotPrepared)
        return -1;
    return WEXITSTATUS(status);
}

// An errno as a child's exit status: 0 for none, 255 for one that does not fit.
int exitStatusFor(int error)
{
    return error >= 0 && error < 254 ? error : 255;
}

// Runs writeWholeFile in a child process once `prepare` has set the child up; returns the errno the child
// saw, 0 for a write that succeeded, -1 when the child could not be set up or did not end normally.
int writeInChild(const QString& path, const QByteArray& bytes, const std::function<bool()>& prepare)
{
    return runInChild(prepare, [&] {
        const FileWriteResult result = writeWholeFile(path, bytes);
        return result.ok ? 0 : (result.error > 0 ? exitStatusFor(result.error) : 255);
    });
}

// writeWholeFile in a child whose files may not grow beyond `limit` bytes (SIGXFSZ ignored, so the write
// fails with EFBIG as it would on a full disk).
int writeInLimitedChild(const QString& path, const QByteArray& bytes, rlim_t limit)
{
    return writeInChild(path, bytes, [limit] {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl {};
        ::getrlimit(RLIMIT_FSIZE, &rl);
        rl.rlim_cur = limit;
        return ::setrlimit(RLIMIT_FSIZE, &rl) == 0;
    });
}

// The group of the shared-folder test; a member needs no entry in /etc/group, only the id.
constexpr gid_t kSharedGroup = 100;

// writeWholeFile in a child that is an ordinary user (no root) with the shared group among its groups.
int writeAsMember(const QString& path, const QByteArray& bytes, uid_t member)
{
    return writeInChild(path, bytes, [member] {
        const gid_t groups[] = {kSharedGroup};
        return ::setgroups(1, groups) == 0 && ::setgid(member) == 0 && ::setuid(member) == 0;
    });
}

// In `dir`: a folder "shared" (0775 root:group, no set-group-ID) holding root's "shared.rub" of the group,
// with `mode`, as a group of teachers shares them.
bool makeSharedGroupFile(const QTemporaryDir& dir, mode_t mode)
{
    const QByteArray folder = QFile::encodeName(dir.filePath("shared"));
    const QByteArray path = QFile::encodeName(dir.filePath("shared/shared.rub"));
    if (::chmod(QFile::encodeName(dir.path()).constData(), 0755) != 0 || ::mkdir(folder.constData(), 0775) != 0 ||
        ::chown(folder.constData(), 0, kSharedGroup) != 0 || ::chmod(folder.constData(), 0775) != 0)
        return false;
    writeBytes(QFile::decodeName(path), kOld);
    return ::chown(path.constData(), 0, kSharedGroup) == 0 && ::chmod(path.constData(), mode) == 0;
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// The kind of file the name itself is (S_IFREG, S_IFLNK, S_IFIFO...); 0 when there is none.
mode_t kindOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// What the file's access ACL says, one entry a line ("user::rw-", "user:1234:rw-", ..., "other::r--").
QString aclOf(const QString& path)
{
    QProcess getfacl;
    getfacl.start(QStringLiteral("getfacl"),
                  {QStringLiteral("--omit-header"), QStringLiteral("--numeric"),
                   QStringLiteral("--absolute-names"), QStringLiteral("--access"), path});
    if (!getfacl.waitForFinished() || getfacl.exitCode() != 0)
        return QString();
    return QString::fromUtf8(getfacl.readAllStandardOutput()).trimmed();
}

// setfacl with its arguments; false where it is not installed or the file system has no ACLs.
bool setfacl(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("setfacl"), arguments) == 0;
}

// The links test names its files by bytes: a name in another code page is no text in the file-name
// encoding, and a QString made of it would name another file.

// What a symbolic link says, as it was made; empty for anything else.
QByteArray linkText(const QByteArray& path)
{
    QByteArray text(PATH_MAX, '\0');
    const ssize_t size = ::readlink(path.constData(), text.data(), size_t(text.size()));
    return size < 0 ? QByteArray() : text.left(size);
}

QByteArray readAt(const QByteArray& path)
{
    QFile file;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QByteArray();
    }
    return file.readAll();
}

void writeAt(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    QVERIFY2(fd >= 0, path.constData());
    QFile file;
    QVERIFY(file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Makes the folders of `relative` below `base`.
bool makeFolders(const QByteArray& base, const QByteArray& relative)
{
    QByteArray path = base;
    for (const QByteArray& part : relative.split('/')) {
        path += '/' + part;
        if (::mkdir(path.constData(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// Removes what is in the folder (QTemporaryDir cannot: it removes by text names).
void removeBelow(const QByteArray& folder)
{
    ::nftw(
        folder.constData(),
        [](const char* path, const struct stat*, int, FTW* at) { return at->level > 0 ? ::remove(path) : 0; },
        16, FTW_DEPTH | FTW_PHYS);
}

// The plain files in the folder and below it, relative to it (no links, no folders).
QByteArrayList plainFiles(const QByteArray& folder, const QByteArray& under = {})
{
    QByteArrayList found;
    DIR* dir = ::opendir((folder + '/' + under).constData());
    if (!dir)
        return found;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name = under + entry->d_name;
        struct stat st {};
        if (::strcmp(entry->d_name, ".") == 0 || ::strcmp(entry->d_name, "..") == 0 ||
            ::lstat((folder + '/' + name).constData(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            found += plainFiles(folder, name + '/');
        else if (S_ISREG(st.st_mode))
            found << name;
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    return found;
}

// What a run held at opens by fanotify permission events saw.
struct HeldRun {
    bool available = false; // the system gives fanotify permission events (to root only)
    int held = 0;           // the opens held
    bool done = false;      // what was done while the first open was held succeeded
    int status = -1;        // what the work returned; -1: the child was not set up or did not end normally
    bool hung = false;      // the child was still running after the watchdog's time, and was killed
};

// How long a held child may run before it counts as hung: far beyond any save, so only a save that waits
// for ever reaches it.
constexpr int kWatchdogMs = 30 * 1000;

// Runs `work` in a child process once `prepare` has set the child up. Each open of `watched` (with
// `children`, of `watched` and the files in that folder) waits until `whileHeld` has looked at it, given
// the count of opens held before and a descriptor of the file opened; `whileHeld` must open nothing that is
// watched. The run's `done` is what `whileHeld` returned for the first open. A child that runs past the
// watchdog is killed.
HeldRun runHeldAtOpens(const QByteArray& watched, bool children, const std::function<bool()>& prepare,
                       const std::function<int()>& work, const std::function<bool(int, int)>& whileHeld)
{
    HeldRun run;
    const int events = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
    if (events < 0)
        return run;
    const auto closeEvents = qScopeGuard([events] { ::close(events); });
    if (::fanotify_mark(events, FAN_MARK_ADD, FAN_OPEN_PERM | (children ? FAN_EVENT_ON_CHILD : 0), AT_FDCWD,
                        watched.constData()) != 0)
        return run;
    run.available = true;
    int ended[2];
    if (::pipe2(ended, O_CLOEXEC) != 0)
        return run;
    constexpr int kNotPrepared = 254;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ended[0]);
        ::close(events);
        ::_exit(prepare() ? std::clamp(work(), 0, 253) : kNotPrepared);
    }
    ::close(ended[1]);
    while (child > 0) {
        pollfd polled[] = {{events, POLLIN, 0}, {ended[0], POLLIN, 0}};
        const int ready = ::poll(polled, 2, kWatchdogMs);
        if (ready == 0) {
            run.hung = true;
            ::kill(child, SIGKILL);
            break;
        }
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (polled[0].revents & POLLIN) {
            const bool answered = answerHeldOpens(events, [&](int fd) {
                const bool done = whileHeld(run.held, fd);
                if (run.held++ == 0)
                    run.done = done;
            });
            if (!answered)
                run.done = false;
        } else if (polled[1].revents) {
            break; // the child has ended
        }
    }
    ::close(ended[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
        WEXITSTATUS(status) != kNotPrepared)
        run.status = WEXITSTATUS(status);
    return run;
}

// Sets up a child without /proc: a mount namespace of its own with an empty file system over /proc.
bool withoutProc()
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("none", "/proc", "tmpfs", 0, nullptr) == 0;
}

// The names in `folder` that contain `part` (any kind of entry), as the system has them.
QByteArrayList namesWith(const QByteArray& folder, const QByteArray& part)
{
    QByteArrayList found;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return found;
    while (const dirent* entry = ::readdir(dir)) {
        if (QByteArrayView(entry->d_name).contains(part))
            found << entry->d_name;
    }
    ::closedir(dir);
    return found;
}

// Makes the new file `path` with `bytes` and `mode`, without the test's checks (for child processes).
bool putFile(const QByteArray& path, const QByteArray& bytes, mode_t mode)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written && ::fchmodat(AT_FDCWD, path.constData(), mode, 0) == 0;
}

// Another user of a shared folder, a member of the shared group: a process of their own that does what it
// is asked, when it is asked, and says whether it could. A child process (the saver) may ask it too.
class Colleague {
public:
    Colleague(uid_t uid, const std::function<bool(char)>& act)
    {
        if (::pipe2(m_requests, O_CLOEXEC) != 0 || ::pipe2(m_replies, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(m_requests[1]);
            ::close(m_replies[0]);
            const gid_t groups[] = {kSharedGroup};
            const bool ready = ::setgroups(1, groups) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0;
            char request = 0;
            while (::read(m_requests[0], &request, 1) == 1) {
                const char done = ready && act(request) ? 'y' : 'n';
                if (::write(m_replies[1], &done, 1) != 1)
                    break;
            }
            ::_exit(0);
        }
    }
    ~Colleague()
    {
        for (const int fd : {m_requests[0], m_requests[1], m_replies[0], m_replies[1]}) {
            if (fd >= 0)
                ::close(fd);
        }
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    Colleague(const Colleague&) = delete;
    Colleague& operator=(const Colleague&) = delete;

    // Asks for `request` and waits until it is done; true when it was.
    bool ask(char request) const
    {
        char done = 0;
        return m_pid > 0 && ::write(m_requests[1], &request, 1) == 1 && ::read(m_replies[0], &done, 1) == 1 &&
               done == 'y';
    }

private:
    int m_requests[2] = {-1, -1};
    int m_replies[2] = {-1, -1};
    pid_t m_pid = -1;
};

// Whether the user `uid` (of group `gid`, and of the shared group when `inSharedGroup`) may open `path`
// with `flags`: tried by a child of that user's.
bool mayOpenAs(const QByteArray& path, int flags, uid_t uid, gid_t gid, bool inSharedGroup)
{
    return runInChild(
               [&] {
                   const gid_t groups[] = {kSharedGroup};
                   return ::setgroups(inSharedGroup ? 1 : 0, groups) == 0 && ::setgid(gid) == 0 &&
                          ::setuid(uid) == 0;
               },
               [&] {
                   const int fd = ::open(path.constData(), flags | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
                   if (fd < 0)
                       return 0;
                   ::close(fd);
                   return 1;
               }) == 1;
}

// What a run stopped after system calls saw.
struct StoppedRun {
    bool available = false; // the child could be traced
    int stops = 0;          // the calls it was stopped after
    int status = -1;        // what the work returned; -1: the child was not set up or did not end normally
};

// Runs `work` in a traced child once `prepare` has set it up; the child is stopped each time one of the
// system calls `calls` returns, until `whileStopped`, given the call, has looked at what it did.
StoppedRun runStoppedAfterCalls(const std::function<bool()>& prepare, const std::function<int()>& work,
                                const std::vector<long>& calls, const std::function<void(long)>& whileStopped)
{
    StoppedRun run;
    constexpr int kNotPrepared = 254;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0 || ::raise(SIGSTOP) != 0)
            ::_exit(kNotPrepared);
        ::_exit(prepare() ? std::clamp(work(), 0, 253) : kNotPrepared);
    }
    int status = 0;
    if (child < 0)
        return run;
    bool ended = false; // reaped: its id is no longer its own
    const auto end = qScopeGuard([&] {
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    });
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status) ||
        ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0)
        return run;
    run.available = true;
    long entered = -1;
    long signal = 0;
    while (::ptrace(PTRACE_SYSCALL, child, nullptr, signal) == 0 && ::waitpid(child, &status, 0) == child) {
        signal = 0;
        ended = WIFEXITED(status) || WIFSIGNALED(status);
        if (WIFEXITED(status))
            run.status = WEXITSTATUS(status) == kNotPrepared ? -1 : WEXITSTATUS(status);
        if (ended)
            break;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status); // a signal of its own: passed on
            continue;
        }
        __ptrace_syscall_info info{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0) {
            run.available = false;
            break;
        }
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
            entered = long(info.entry.nr);
        } else if (info.op == PTRACE_SYSCALL_INFO_EXIT &&
                   std::find(calls.begin(), calls.end(), entered) != calls.end()) {
            ++run.stops;
            whileStopped(entered);
        }
    }
    return run;
}

// A tmpfs mounted over a temporary folder with one file in it, then made read-only. Only where the test
// runs as root and mount works.
class ReadOnlyTmpfs {
public:
    ReadOnlyTmpfs(const QString& fileName, const QByteArray& bytes)
    {
        if (::geteuid() != 0 || !m_dir.isValid())
            return;
        m_mounted =
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=64k"), QStringLiteral("tmpfs"), m_dir.path()}) == 0;
        if (!m_mounted)
            return;
        QFile file(m_dir.filePath(fileName));
        m_readOnly = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
        file.close();
        m_readOnly = m_readOnly && QProcess::execute(QStringLiteral("mount"),
                                                     {QStringLiteral("-o"), QStringLiteral("remount,ro"),
                                                      m_dir.path()}) == 0;
    }
    ~ReadOnlyTmpfs()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
    ReadOnlyTmpfs(const ReadOnlyTmpfs&) = delete;
    ReadOnlyTmpfs& operator=(const ReadOnlyTmpfs&) = delete;

    bool available() const { return m_readOnly; }
    QString path(const QString& name = {}) const
    {
        return name.isEmpty() ? m_dir.path() : m_dir.filePath(name);
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    bool m_readOnly = false;
};

} // namespace

class TestWholeFile : public QObject {
    Q_OBJECT
private slots:
    void writesNewFileAndReplacesOld_data();
    void writesNewFileAndReplacesOld();
    void fullDiskByFileSizeLimit_data();
    void fullDiskByFileSizeLimit();
    void fullDiskOnSmallTmpfs_data();
    void fullDiskOnSmallTmpfs();
    void cannotWriteLeavesEverythingAlone_data();
    void cannotWriteLeavesEverythingAlone();
    void staleTemporariesOfTheSameTargetGo();
    void killedSavesLeaveTheFileWholeAndNoPile();
    void permissionsAreKept();
    void newFileGetsWhatTheSystemGivesANewFile_data();
    void newFileGetsWhatTheSystemGivesANewFile();
    void aReplacementIsShutToOthersUntilItTakesTheOldMode();
    void symbolicLinkStaysALink();
    void writesThroughAChainOfLinks_data();
    void writesThroughAChainOfLinks();
    void groupAndModeStayWhenMembersOfTheGroupSave_data();
    void groupAndModeStayWhenMembersOfTheGroupSave();
    void ownerGroupAndSetIdBitsStayWhenRootSaves_data();
    void ownerGroupAndSetIdBitsStayWhenRootSaves();
    void accessAclIsKept_data();
    void accessAclIsKept();
    void somethingPutInPlaceDuringASaveGivesItNothing_data();
    void somethingPutInPlaceDuringASaveGivesItNothing();
    void aFolderTurnedDuringASaveChangesNothingOutsideIt_data();
    void aFolderTurnedDuringASaveChangesNothingOutsideIt();
    void entriesOfAnotherInASharedFolderAreLeftAlone_data();
    void entriesOfAnotherInASharedFolderAreLeftAlone();
    void savesBesideEachOtherAllSucceed();
    void sweepTakesOnlyTemporariesWhoseWriterHasGone_data();
    void sweepTakesOnlyTemporariesWhoseWriterHasGone();
    void readOnlyFileSystemGivesItsOwnReason_data();
    void readOnlyFileSystemGivesItsOwnReason();
    void longestFileNameWorks();
    void temporaryNameKeepsWhatFitsOfTheName_data();
    void temporaryNameKeepsWhatFitsOfTheName();
    void withoutProcAReplacementIsNamedOnlyWhereNoOtherUserChangesNames_data();
    void withoutProcAReplacementIsNamedOnlyWhereNoOtherUserChangesNames();
    void aNameChangedInTheFolderLeadsTheWriterNowhere_data();
    void aNameChangedInTheFolderLeadsTheWriterNowhere();
    void aLockTakenOnATemporaryHoldsNoSave_data();
    void aLockTakenOnATemporaryHoldsNoSave();
    void noOneTheOldAclShutsOutOpensTheTemporary_data();
    void noOneTheOldAclShutsOutOpensTheTemporary();
    void aSaveTheStickyRuleForbidsIsRefusedBeforeWriting_data();
    void aSaveTheStickyRuleForbidsIsRefusedBeforeWriting();
    void aTargetBeyondTheLongestPathIsRefused_data();
    void aTargetBeyondTheLongestPathIsRefused();
    void replacementCommitsWhatTheWriterMade();
    void replacementWithoutCommitLeavesTargetAlone();
    void replacementNeverCommitsAnEmptyFile();
};

void TestWholeFile::writesNewFileAndReplacesOld_data()
{
    QTest::addColumn<bool>("oldFileThere");
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("new file") << false << qsizetype(1000);
    QTest::newRow("replace with longer") << true << qsizetype(300000);
    QTest::newRow("replace with shorter") << true << qsizetype(3);
    QTest::newRow("replace with nothing") << true << qsizetype(0);
}

void TestWholeFile::writesNewFileAndReplacesOld()
{
    QFETCH(bool, oldFileThere);
    QFETCH(qsizetype, size);
    QTemporaryDir dir;
    const QString path = dir.filePath("Grade 7 Science.rub");
    if (oldFileThere)
        writeBytes(path, kOld);
    const QByteArray bytes = bytesOf(size);
    const FileWriteResult result = writeWholeFile(path, bytes);
    QVERIFY2(result.ok, qPrintable(result.reason));
    QCOMPARE(result.error, 0);
    QCOMPARE(readBytes(path), bytes);
    QCOMPARE(entries(dir.path()), QStringList{"Grade 7 Science.rub"});
}

void TestWholeFile::fullDiskByFileSizeLimit_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<int>("limit");
    QTest::newRow("small file, one byte too many") << qsizetype(4097) << 4096;
    QTest::newRow("large file") << qsizetype(2 * 1024 * 1024) << 64 * 1024;
}

// The child may not write a file beyond the limit: the write fails part-way, as on a full disk.
void TestWholeFile::fullDiskByFileSizeLimit()
{
    QFETCH(qsizetype, size);
    QFETCH(int, limit);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.rub");
    writeBytes(path, kOld);
    QCOMPARE(writeInLimitedChild(path, bytesOf(size), rlim_t(limit)), EFBIG);
    QCOMPARE(readBytes(path), kOld);
    QCOMPARE(entries(dir.path()), QStringList{"a.rub"});
    // The same write without the limit goes through.
    QCOMPARE(writeInLimitedChild(path, bytesOf(size), RLIM_INFINITY), 0);
    QCOMPARE(readBytes(path), bytesOf(size));
}

void TestWholeFile::fullDiskOnSmallTmpfs_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("under 16 KiB") << qsizetype(15 * 1024);
    QTest::newRow("one byte") << qsizetype(1);
    QTest::newRow("1 MiB") << qsizetype(1024 * 1024);
}

void TestWholeFile::fullDiskOnSmallTmpfs()
{
    QFETCH(qsizetype, size);
    SmallTmpfs disk(64);
    if (!disk.available())
        QSKIP("a tmpfs can be mounted only by root where mount is allowed");
    const QString path = disk.path("a.rub");
    writeBytes(path, kOld);
    disk.fill();
    const FileWriteResult result = writeWholeFile(path, bytesOf(size));
    QVERIFY(!result.ok);
    QCOMPARE(result.error, ENOSPC);
    QVERIFY(isNoSpaceError(result.error));
    QCOMPARE(result.reason, QString("No space left on device"));
    QCOMPARE(readBytes(path), kOld);
    QCOMPARE(entries(disk.path()), (QStringList{"a.rub", "filler"}));
}

void TestWholeFile::cannotWriteLeavesEverythingAlone_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("error");
    // Said after the system's reason where the system alone would not refuse.
    QTest::addColumn<QString>("why");
    QTest::newRow("a folder in place of the file") << "folder" << EISDIR << "";
    QTest::newRow("missing folder") << "missing folder" << ENOENT << "";
    QTest::newRow("no owner write permission (also for root)") << "read-only file" << EACCES << "";
    QTest::newRow("empty path") << "empty" << ENOENT << "";
    QTest::newRow("a named pipe in place of the file") << "pipe" << EACCES << "not a regular file";
    QTest::newRow("a link to a named pipe") << "link to pipe" << EACCES << "not a regular file";
    QTest::newRow("a device node in place of the file") << "device" << EACCES << "not a regular file";
    QTest::newRow("a link to a device node") << "link to device" << EACCES << "not a regular file";
}

void TestWholeFile::cannotWriteLeavesEverythingAlone()
{
    QFETCH(QString, how);
    QFETCH(int, error);
    QFETCH(QString, why);
    QTemporaryDir dir;
    QString path = dir.filePath("a.rub");
    if (how == "folder") {
        QVERIFY(QDir().mkpath(path + "/inside"));
    } else if (how == "missing folder") {
        path = dir.filePath("not here/a.rub");
    } else if (how == "read-only file") {
        writeBytes(path, kOld);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::WriteGroup));
    } else if (how == "empty") {
        path.clear();
    } else if (how.endsWith("pipe") || how.endsWith("device")) {
        const QString special = how.startsWith("link") ? dir.filePath("special") : path;
        const QByteArray name = QFile::encodeName(special);
        if (how.endsWith("device") && ::geteuid() != 0)
            QSKIP("only root may make a device node");
        // The null device: were it replaced, the test would see a plain file in its place.
        QCOMPARE(how.endsWith("pipe") ? ::mkfifo(name.constData(), 0666)
                                      : ::mknod(name.constData(), S_IFCHR | 0666, ::makedev(1, 3)),
                 0);
        if (special != path)
            QVERIFY(QFile::link(special, path));
    }
    const QStringList before = entries(dir.path());
    const mode_t kinds[] = {kindOf(path), kindOf(dir.filePath("special"))};
    const QString reason = QString::fromLocal8Bit(std::strerror(error)) + (why.isEmpty() ? "" : ": " + why);
    const FileWriteResult result = writeWholeFile(path, "new bytes");
    QVERIFY(!result.ok);
    QCOMPARE(result.error, error);
    QCOMPARE(result.reason, reason);
    QCOMPARE(entries(dir.path()), before);
    QCOMPARE(kindOf(path), kinds[0]);
    QCOMPARE(kindOf(dir.filePath("special")), kinds[1]);
    if (how == "read-only file")
        QCOMPARE(readBytes(path), kOld);
    if (how == "folder")
        QCOMPARE(entries(path), QStringList{"inside"});

    WholeFileReplacement replacement(path);
    QVERIFY(replacement.temporaryPath().isEmpty());
    QCOMPARE(replacement.error(), error);
    QCOMPARE(replacement.reason(), reason);
    QCOMPARE(replacement.commit().error, error);
    QCOMPARE(entries(dir.path()), before);
    QCOMPARE(kindOf(path), kinds[0]);
    QCOMPARE(kindOf(dir.filePath("special")), kinds[1]);
}

// A save that was killed leaves its temporary file; the next write of the same file removes it, and
// only files of this program's temporary-name pattern for that target (letter case counts: ".A.RUB..."
// may be the temporary of a save of "A.RUB" going on beside it).
void TestWholeFile::staleTemporariesOfTheSameTargetGo()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.rub");
    writeBytes(path, kOld);
    const QStringList stale = {".a.rub.vytmp-Ab12Cd", ".a.rub.vytmp-zzzzzz"};
    const QStringList kept = {".a.rub.vytmp-toolong", ".b.rub.vytmp-Ab12Cd", "a.rub.vytmp-Ab12Cd",
                              ".a.rub.vytmp-Ab12C",   "a.rub.bak",           ".A.RUB.vytmp-Ab12Cd"};
    for (const QString& name : stale + kept)
        writeBytes(dir.filePath(name), "left over");
    QVERIFY(writeWholeFile(path, "new").ok);
    QStringList expected = kept;
    expected << "a.rub";
    expected.sort();
    QStringList found = entries(dir.path());
    found.sort();
    QCOMPARE(found, expected);
    QCOMPARE(temporaryFilePrefix(path), dir.filePath(".a.rub.vytmp-"));
}

// A save killed at any moment leaves the file whole, old or new, and at most the one temporary file of
// that save; the next save removes it, so temporaries never pile up.
void TestWholeFile::killedSavesLeaveTheFileWholeAndNoPile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("large.rub");
    const QByteArray first(512 * 1024, 'a');
    const QByteArray second(768 * 1024, 'b');
    writeBytes(path, first);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (int i = 0;; ++i)
                writeWholeFile(path, i % 2 ? first : second);
        }
        QVERIFY(child > 0);
        ::usleep(useconds_t(2000 + round * 1500));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const QByteArray now = readBytes(path);
        QVERIFY(now == first || now == second);
        QVERIFY(entries(dir.path()).size() <= 2);
    }
    QVERIFY(writeWholeFile(path, "the last save").ok);
    QCOMPARE(entries(dir.path()), QStringList{"large.rub"});
}

void TestWholeFile::permissionsAreKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.rub");
    writeBytes(path, kOld);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    QVERIFY(writeWholeFile(path, "new").ok);
    QCOMPARE(modeOf(path), mode_t(0640));
    QCOMPARE(readBytes(path), QByteArray("new"));
}

void TestWholeFile::newFileGetsWhatTheSystemGivesANewFile_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<QString>("folderDefault"); // the folder's default ACL; "" for none
    QTest::addColumn<int>("mode");
    QTest::newRow("umask 022") << 022 << QString() << 0644;
    QTest::newRow("umask 077") << 077 << QString() << 0600;
    QTest::newRow("a folder whose default ACL grants a group write: no umask") << 022 << "g:100:rw-" << 0664;
}

// A new file gets what any program's new file made there with mode 0666 gets: 0666 less the umask, or
// where the folder has a default ACL (a school's shared folder granting a group write), that ACL without
// the umask, so the group's mask stays rw-. Both writers, beside a file made by open().
void TestWholeFile::newFileGetsWhatTheSystemGivesANewFile()
{
    QFETCH(int, umask);
    QFETCH(QString, folderDefault);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString folder = dir.filePath("shared");
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    if (!folderDefault.isEmpty() && !setfacl({"-d", "-m", folderDefault, folder}))
        QSKIP("setfacl (Debian package acl) is missing, or this file system has no ACLs");
    const QString plain = folder + "/any program's.rub";
    const QString whole = folder + "/new.rub";
    const QString replaced = folder + "/new.pdf";
    const mode_t old = ::umask(mode_t(umask));
    const int made =
        ::open(QFile::encodeName(plain).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (made >= 0)
        ::close(made);
    const FileWriteResult written = writeWholeFile(whole, "x");
    FileWriteResult committed;
    {
        WholeFileReplacement replacement(replaced);
        if (!replacement.temporaryPath().isEmpty()) {
            writeBytes(replacement.temporaryPath(), "%PDF-1.4 ... %%EOF\n");
            committed = replacement.commit();
        }
    }
    ::umask(old);
    QVERIFY(made >= 0);
    QVERIFY2(written.ok, qPrintable(written.reason));
    QVERIFY2(committed.ok, qPrintable(committed.reason));
    QCOMPARE(modeOf(plain), mode_t(mode));
    for (const QString& path : {whole, replaced}) {
        QCOMPARE(modeOf(path), mode_t(mode));
        QCOMPARE(aclOf(path), aclOf(plain));
    }
    if (!folderDefault.isEmpty())
        QVERIFY(aclOf(whole).contains("mask::rw-"));
}

// A file that others may not read is saved in a folder whose default ACL would let a group and everyone
// read a new file: the temporary that is to hold the file's bytes is open to its writer alone from the
// moment it is made (the save is held at that moment, at its making, by a fanotify permission event), so
// no one can open it before it takes the old file's mode and keep reading what is written after.
void TestWholeFile::aReplacementIsShutToOthersUntilItTakesTheOldMode()
{
    if (::geteuid() != 0)
        QSKIP("the save is held with a fanotify permission event, which only root may ask for");
    QTemporaryDir dir;
    const QString folder = dir.filePath("shared");
    const QString path = folder + "/private.rub";
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    if (!setfacl({"-d", "-m", "g:100:rw-,o::r--", folder}))
        QSKIP("setfacl (Debian package acl) is missing, or this file system has no ACLs");
    writeBytes(path, kOld);
    QVERIFY(setfacl({"-b", path}));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    int temporaries = 0;
    mode_t madeWith = 07777;
    const HeldRun run = runHeldAtOpens(
        QFile::encodeName(folder), true, [] { return true; },
        [&] { return writeWholeFile(path, "the teacher's marks").ok ? 0 : 1; },
        [&](int, int fd) {
            struct stat st {};
            const QByteArray opened = linkText("/proc/self/fd/" + QByteArray::number(fd));
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && opened.contains(".vytmp-") &&
                temporaries++ == 0)
                madeWith = st.st_mode & 07777;
            return true;
        });
    if (!run.available)
        QSKIP("this system gives no fanotify permission events");
    QCOMPARE(run.status, 0);
    QCOMPARE(temporaries, 1);
    QCOMPARE(madeWith & 0077, mode_t(0)); // with an ACL, the group's bits are its mask
    QCOMPARE(readBytes(path), QByteArray("the teacher's marks"));
    QCOMPARE(modeOf(path), mode_t(0600));
    QCOMPARE(aclOf(path), QString("user::rw-\ngroup::---\nother::---"));
    QCOMPARE(entries(folder), QStringList{"private.rub"});
}

void TestWholeFile::symbolicLinkStaysALink()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("real")));
    const QString real = dir.filePath("real/a.rub");
    writeBytes(real, kOld);
    const QString link = dir.filePath("a.rub");
    QVERIFY(QFile::link(real, link));
    QVERIFY(writeWholeFile(link, "new").ok);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(real), QByteArray("new"));
}

void TestWholeFile::writesThroughAChainOfLinks_data()
{
    // Names go to the system in Latin-1, one byte a letter: "é" makes a name that is not UTF-8.
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("links"); // "name>what it points to"; "@" stands for the test's folder
    QTest::addColumn<QString>("real");      // the file a write through "top.rub" reaches; "" when it fails
    QTest::addColumn<bool>("realThere");
    QTest::addColumn<int>("error");
    QTest::newRow("two links, absolute")
        << QStringList{"files"} << QStringList{"top.rub>@/mid.rub", "mid.rub>@/files/real.rub"}
        << "files/real.rub" << true << 0;
    QTest::newRow("relative, each against its own folder")
        << QStringList{"links", "files"}
        << QStringList{"top.rub>links/mid.rub", "links/mid.rub>../files/real.rub"} << "files/real.rub" << true
        << 0;
    QTest::newRow("three links") << QStringList{"files"}
                                 << QStringList{"top.rub>mid.rub", "mid.rub>low.rub",
                                                "low.rub>files/real.rub"}
                                 << "files/real.rub" << true << 0;
    QTest::newRow("a linked folder and .. on the way")
        << QStringList{"files/inner"}
        << QStringList{"sub>files/inner", "top.rub>mid.rub", "mid.rub>sub/../real.rub"} << "files/real.rub"
        << true << 0;
    QTest::newRow("a name in another code page")
        << QStringList{} << QStringList{"top.rub>Rubric été.rub"} << "Rubric été.rub" << true << 0;
    QTest::newRow("names in another code page, absolute")
        << QStringList{"Dossier é"}
        << QStringList{"top.rub>@/mid é.rub", "mid é.rub>@/Dossier é/Rubric été.rub"}
        << "Dossier é/Rubric été.rub" << true << 0;
    QTest::newRow("names in another code page, relative, each against its own folder")
        << QStringList{"Dossier é"}
        << QStringList{"top.rub>Dossier é/mid é.rub", "Dossier é/mid é.rub>Rubric été.rub"}
        << "Dossier é/Rubric été.rub" << true << 0;
    QTest::newRow("chain ending at no file")
        << QStringList{"files"} << QStringList{"top.rub>mid.rub", "mid.rub>files/real.rub"} << "" << false
        << ENOENT;
    QTest::newRow("one link to no file")
        << QStringList{"files"} << QStringList{"top.rub>files/real.rub"} << "" << false << ENOENT;
    QTest::newRow("chain ending in a missing folder")
        << QStringList{} << QStringList{"top.rub>mid.rub", "mid.rub>gone/real.rub"} << "" << false << ENOENT;
    QTest::newRow("two links pointing at each other")
        << QStringList{} << QStringList{"top.rub>mid.rub", "mid.rub>top.rub"} << "" << false << ELOOP;
    QTest::newRow("link to itself") << QStringList{} << QStringList{"top.rub>top.rub"} << "" << false
                                    << ELOOP;
}

// Every link of the chain stays as it was; the file at its end is written, or nothing is. A temporary left
// beside that file by a save that was killed goes with the write.
void TestWholeFile::writesThroughAChainOfLinks()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, links);
    QFETCH(QString, real);
    QFETCH(bool, realThere);
    QFETCH(int, error);
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    const auto cleanUp = qScopeGuard([&] { removeBelow(base); });
    for (const QString& folder : folders)
        QVERIFY(makeFolders(base, folder.toLatin1()));
    QByteArrayList names;
    QByteArrayList targets;
    for (const QString& link : links) {
        const QByteArray name = link.section(u'>', 0, 0).toLatin1();
        names << base + '/' + name;
        targets << link.section(u'>', 1).toLatin1().replace('@', base);
        if (name.contains('/'))
            QVERIFY(makeFolders(base, name.left(name.lastIndexOf('/'))));
        QCOMPARE(::symlink(targets.last().constData(), names.last().constData()), 0);
    }
    const QByteArray realPath = base + '/' + real.toLatin1();
    if (realThere) {
        writeAt(realPath, kOld);
        const qsizetype slash = realPath.lastIndexOf('/');
        writeAt(realPath.left(slash + 1) + '.' + realPath.mid(slash + 1) + ".vytmp-Ab12Cd", "left over");
    }
    const QString top = dir.filePath("top.rub");

    const FileWriteResult result = writeWholeFile(top, "new");
    QCOMPARE(result.error, error);
    QCOMPARE(result.ok, error == 0);
    if (error != 0)
        QCOMPARE(result.reason, QString::fromLocal8Bit(std::strerror(error)));
    else
        QCOMPARE(readAt(realPath), QByteArray("new"));

    WholeFileReplacement replacement(top);
    QCOMPARE(replacement.error(), error);
    if (error == 0) {
        writeBytes(replacement.temporaryPath(), "again");
        QVERIFY(replacement.commit().ok);
        QCOMPARE(readAt(realPath), QByteArray("again"));
    }

    for (qsizetype i = 0; i < names.size(); ++i)
        QCOMPARE(linkText(names[i]), targets[i]);
    QCOMPARE(plainFiles(base), real.isEmpty() ? QByteArrayList() : QByteArrayList{real.toLatin1()});
}

void TestWholeFile::groupAndModeStayWhenMembersOfTheGroupSave_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("empty"); // nothing written: the system clears no set-ID bit then
    QTest::newRow("group writes, others read") << 0664 << 0664 << false;
    QTest::newRow("others shut out") << 0660 << 0660 << false;
    QTest::newRow("set-ID bits go: the system clears them when one who is not root writes")
        << 06775 << 0775 << false;
    QTest::newRow("set-group-ID without group execute stays: the system keeps it on a member's write")
        << 02664 << 02664 << false;
    QTest::newRow(
        "set-ID, nothing written: set-group-ID stays with its group, set-user-ID goes with the owner")
        << 06775 << 02775 << true;
}

// A folder shared by a group (0775 root:group, no set-group-ID) and a file of root's that the group may
// write: two members, neither root, save it in turn. Only root may give a file away, so the file becomes
// each member's own, but it stays the group's with its mode, so the next member may save it too.
void TestWholeFile::groupAndModeStayWhenMembersOfTheGroupSave()
{
    QFETCH(int, mode);
    QFETCH(int, kept);
    QFETCH(bool, empty);
    if (::geteuid() != 0)
        QSKIP("the members are children that take other users' ids, which only root may give them");
    QTemporaryDir dir;
    const QString folder = dir.filePath("shared");
    const QString path = dir.filePath("shared/shared.rub");
    QVERIFY(makeSharedGroupFile(dir, mode_t(mode)));

    for (const uid_t member : {uid_t(65534), uid_t(65533)}) {
        const QByteArray bytes = empty ? QByteArray() : "saved by " + QByteArray::number(member);
        QCOMPARE(writeAsMember(path, bytes, member), 0);
        QCOMPARE(readBytes(path), bytes);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_uid, member);
        QCOMPARE(st.st_gid, kSharedGroup);
        QCOMPARE(st.st_mode & 07777, mode_t(kept));
    }
    QCOMPARE(entries(folder), QStringList{"shared.rub"});
}

void TestWholeFile::ownerGroupAndSetIdBitsStayWhenRootSaves_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("owner");
    QTest::addColumn<int>("group");
    QTest::newRow("another user's file") << 0640 << 1234 << 1234;
    QTest::newRow("set-user-ID and set-group-ID of another user") << 06755 << 1234 << 1234;
    QTest::newRow("set-group-ID of another group") << 02750 << 0 << 1234;
}

// Root may give the file back to its owner and group, so every bit stays: set-user-ID and set-group-ID
// too, which the system clears when the owner or group is set, and not when root writes.
void TestWholeFile::ownerGroupAndSetIdBitsStayWhenRootSaves()
{
    QFETCH(int, mode);
    QFETCH(int, owner);
    QFETCH(int, group);
    if (::geteuid() != 0)
        QSKIP("only root may give a file to another user");
    QTemporaryDir dir;
    const QString path = dir.filePath("tool.rub");
    const QByteArray name = QFile::encodeName(path);
    writeBytes(path, kOld);
    QCOMPARE(::chown(name.constData(), uid_t(owner), gid_t(group)), 0);
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
    for (const bool byReplacement : {false, true}) {
        const QByteArray bytes = byReplacement ? "written by the writer" : "written whole";
        if (byReplacement) {
            WholeFileReplacement replacement(path);
            writeBytes(replacement.temporaryPath(), bytes);
            QVERIFY(replacement.commit().ok);
        } else {
            QVERIFY(writeWholeFile(path, bytes).ok);
        }
        QCOMPARE(readBytes(path), bytes);
        struct stat st {};
        QCOMPARE(::lstat(name.constData(), &st), 0);
        QCOMPARE(st.st_uid, uid_t(owner));
        QCOMPARE(st.st_gid, gid_t(group));
        QCOMPARE(st.st_mode & 07777, mode_t(mode));
    }
    QCOMPARE(entries(dir.path()), QStringList{"tool.rub"});
}

void TestWholeFile::accessAclIsKept_data()
{
    QTest::addColumn<int>("saver");             // 0: root; else a member of the file's group
    QTest::addColumn<QString>("acl");           // the file's own entries; "" for none
    QTest::addColumn<QString>("folderDefault"); // the folder's default ACL; "" for none
    QTest::newRow("a colleague given write access, root saves") << 0 << "u:1234:rw-" << QString();
    QTest::newRow("a colleague given write access, a member of the group saves")
        << 65534 << "u:1234:rw-" << QString();
    QTest::newRow("a named group and a mask narrower than the group's bits")
        << 0 << "g:1234:rw-,m::r--" << QString();
    QTest::newRow("no ACL, in a folder whose default ACL the file never took on")
        << 0 << QString() << "d:u:1234:rwx";
}

// A file in a folder shared by a group (as in the test above) that a colleague was given access to with an
// ACL: a save keeps the ACL as it was, whoever saves; a file without one stays without.
void TestWholeFile::accessAclIsKept()
{
    QFETCH(int, saver);
    QFETCH(QString, acl);
    QFETCH(QString, folderDefault);
    if (::geteuid() != 0)
        QSKIP("the file is another user's, and the member a child that takes another user's id");
    QTemporaryDir dir;
    const QString folder = dir.filePath("shared");
    const QString path = dir.filePath("shared/shared.rub");
    QVERIFY(makeSharedGroupFile(dir, 0664));
    if ((!acl.isEmpty() && !setfacl({"-m", acl, path})) ||
        (!folderDefault.isEmpty() && !setfacl({"-m", folderDefault, folder})))
        QSKIP("setfacl (Debian package acl) is missing, or this file system has no ACLs");
    const QString before = aclOf(path);
    const mode_t mode = modeOf(path);
    QVERIFY(!before.isEmpty());

    const QByteArray bytes = "saved by " + QByteArray::number(saver);
    QCOMPARE(saver == 0 ? writeWholeFile(path, bytes).error : writeAsMember(path, bytes, uid_t(saver)), 0);
    QCOMPARE(readBytes(path), bytes);
    QCOMPARE(aclOf(path), before);
    QCOMPARE(modeOf(path), mode);
    QCOMPARE(QFileInfo(path).ownerId(), uint(saver));
    QCOMPARE(QFileInfo(path).groupId(), uint(kSharedGroup));
    QCOMPARE(entries(folder), QStringList{"shared.rub"});
}

void TestWholeFile::somethingPutInPlaceDuringASaveGivesItNothing_data()
{
    QTest::addColumn<char>("putInPlace"); // 'l': a link to another user's file; 'f': that file; 'n': nothing
    QTest::addColumn<bool>("withProc");
    // The old file's ACL read and kept; else the new file has none, and no group access either (its group
    // bits may be the mask of an ACL that shut the group out).
    QTest::addColumn<bool>("aclKept");
    QTest::newRow("a link to another user's file") << 'l' << true << true;
    QTest::newRow("another user's file moved in") << 'f' << true << true;
    QTest::newRow("without /proc, nothing put in place: the file's ACL is read by its name")
        << 'n' << false << true;
    QTest::newRow("without /proc, a link to another user's file: no ACL read") << 'l' << false << false;
    QTest::newRow("without /proc, another user's file moved in: no ACL read") << 'f' << false << false;
}

// Root saves a file of its own (0640, an ACL giving a user read access) in a folder others may write; while
// the save runs, something of another user's (0666, an ACL giving that user write access) is put in the
// file's place. The new file is still root's, with the mode and ACL of the file that was there when the
// save began, and the other user's file is left as it was. The save is held at that moment, while it sweeps
// away a stale temporary, by a fanotify permission event on that temporary. Where /proc is not there (a
// child with a mount namespace of its own and an empty file system over /proc), the old file's ACL is read
// through its name, once the name is seen to be that file's, and where it is not, nothing is taken from it.
void TestWholeFile::somethingPutInPlaceDuringASaveGivesItNothing()
{
    QFETCH(char, putInPlace);
    QFETCH(bool, withProc);
    QFETCH(bool, aclKept);
    if (::geteuid() != 0)
        QSKIP("the save is held with a fanotify permission event, which only root may ask for");
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.rub");
    const QString other = dir.filePath("other.txt");
    const QString stale = dir.filePath(".doc.rub.vytmp-Ab12Cd");
    writeBytes(path, kOld);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    writeBytes(other, "another user's file");
    QCOMPARE(::chown(QFile::encodeName(other).constData(), 1234, 1234), 0);
    QCOMPARE(::chmod(QFile::encodeName(other).constData(), 0666), 0);
    if (!setfacl({"-m", "u:4321:r--", path}) || !setfacl({"-m", "u:4321:rw-", other}))
        QSKIP("setfacl (Debian package acl) is missing, or this file system has no ACLs");
    writeBytes(stale, "left over");
    const QString acl = aclOf(path);
    const QString otherAcl = aclOf(other);
    QVERIFY(acl.contains("user:4321:r--"));
    const auto put = [&](int heldBefore, int) {
        if (heldBefore > 0 || putInPlace == 'n')
            return true;
        const QByteArray planted = QFile::encodeName(dir.filePath("planted"));
        return putInPlace == 'l'
                   ? ::symlink(QFile::encodeName(other).constData(), planted.constData()) == 0 &&
                         ::rename(planted.constData(), QFile::encodeName(path).constData()) == 0
                   : ::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0;
    };
    const HeldRun run = runHeldAtOpens(
        QFile::encodeName(stale), false, withProc ? std::function<bool()>([] { return true; }) : withoutProc,
        [&] { return writeWholeFile(path, "new").ok ? 0 : 1; }, put);
    if (!run.available)
        QSKIP("this system gives no fanotify permission events");
    QCOMPARE(run.held, 1);
    QVERIFY(run.done);
    QCOMPARE(run.status, 0);
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
    QVERIFY(S_ISREG(st.st_mode));
    QCOMPARE(st.st_uid, uid_t(0));
    QCOMPARE(st.st_gid, gid_t(0));
    QCOMPARE(st.st_mode & 07777, mode_t(aclKept ? 0640 : 0600));
    QCOMPARE(aclOf(path), aclKept ? acl : QString("user::rw-\ngroup::---\nother::---"));
    QCOMPARE(readBytes(path), QByteArray("new"));
    if (putInPlace == 'f') {
        QCOMPARE(entries(dir.path()), QStringList{"doc.rub"});
    } else {
        QCOMPARE(readBytes(other), QByteArray("another user's file"));
        QCOMPARE(QFileInfo(other).ownerId(), 1234u);
        QCOMPARE(modeOf(other), mode_t(0666));
        QCOMPARE(aclOf(other), otherAcl);
        QCOMPARE(entries(dir.path()), (QStringList{"doc.rub", "other.txt"}));
    }
}

void TestWholeFile::aFolderTurnedDuringASaveChangesNothingOutsideIt_data()
{
    QTest::addColumn<bool>("byReplacement");
    QTest::addColumn<bool>(
        "beforeTheWriter"); // turned once the replacement is made, before its writer writes
    QTest::newRow("whole write, turned while it sweeps") << false << false;
    QTest::newRow("replacement, turned while it sweeps") << true << false;
    QTest::newRow("replacement, turned before its writer opens the temporary") << true << true;
}

// A user's folder "att" holds the user's link "X" to the user's folder "mine", which holds the user's
// doc.rub (0666). Root saves att/X/doc.rub, and meanwhile the user turns X to a folder of root's that holds
// root's doc.rub (0644). The save stays in the folder it judged: the user's file is written and keeps its
// owner and mode; root's file keeps its owner, mode and bytes, and no temporary is left beside it. The
// save is held while it sweeps a stale temporary beside the user's file, as above.
void TestWholeFile::aFolderTurnedDuringASaveChangesNothingOutsideIt()
{
    QFETCH(bool, byReplacement);
    QFETCH(bool, beforeTheWriter);
    if (::geteuid() != 0)
        QSKIP("the folders are another user's, which only root may give them");
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    const QByteArray att = base + "/att";
    const QByteArray mine = att + "/mine";
    const QByteArray roots = base + "/roots";
    const QByteArray link = att + "/X";
    QCOMPARE(::chmod(base.constData(), 0755), 0);
    for (const QByteArray& folder : {att, mine, roots})
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    QCOMPARE(::chown(att.constData(), 1234, 1234), 0);
    QCOMPARE(::chown(mine.constData(), 1234, 1234), 0);
    writeAt(mine + "/doc.rub", "the user's rubric");
    QCOMPARE(::chown((mine + "/doc.rub").constData(), 1234, 1234), 0);
    QCOMPARE(::chmod((mine + "/doc.rub").constData(), 0666), 0);
    writeAt(roots + "/doc.rub", kOld);
    QCOMPARE(::chmod((roots + "/doc.rub").constData(), 0644), 0);
    const QByteArray stale = mine + "/.doc.rub.vytmp-Ab12Cd";
    writeAt(stale, "left over");
    QCOMPARE(::symlink("mine", link.constData()), 0);
    QCOMPARE(::lchown(link.constData(), 1234, 1234), 0);
    const auto turn = [&] {
        const QByteArray turned = att + "/turned";
        return ::symlink(roots.constData(), turned.constData()) == 0 &&
               ::rename(turned.constData(), link.constData()) == 0;
    };
    const QString path = QFile::decodeName(link + "/doc.rub");

    const HeldRun run = runHeldAtOpens(
        stale, false, [] { return true; },
        [&] {
            if (!byReplacement)
                return writeWholeFile(path, "new").ok ? 0 : 1;
            WholeFileReplacement replacement(path);
            if (beforeTheWriter && !turn())
                return 2;
            QFile file(replacement.temporaryPath());
            const bool written = file.open(QIODevice::WriteOnly) && file.write("new") == 3 && file.flush();
            file.close();
            return written && replacement.commit().ok ? 0 : 1;
        },
        [&](int heldBefore, int) { return heldBefore > 0 || beforeTheWriter || turn(); });
    if (!run.available)
        QSKIP("this system gives no fanotify permission events");
    QCOMPARE(run.held, 1);
    QVERIFY(run.done);
    QCOMPARE(run.status, 0);
    QCOMPARE(linkText(link), roots);
    struct stat st {};
    QCOMPARE(::lstat((roots + "/doc.rub").constData(), &st), 0);
    QCOMPARE(st.st_uid, uid_t(0));
    QCOMPARE(st.st_gid, gid_t(0));
    QCOMPARE(st.st_mode & 07777, mode_t(0644));
    QCOMPARE(readAt(roots + "/doc.rub"), kOld);
    QCOMPARE(plainFiles(roots), QByteArrayList{"doc.rub"});
    QCOMPARE(::lstat((mine + "/doc.rub").constData(), &st), 0);
    QCOMPARE(st.st_uid, uid_t(1234));
    QCOMPARE(st.st_gid, gid_t(1234));
    QCOMPARE(st.st_mode & 07777, mode_t(0666));
    QCOMPARE(readAt(mine + "/doc.rub"), QByteArray("new"));
    QCOMPARE(plainFiles(mine), QByteArrayList{"doc.rub"});
}

void TestWholeFile::entriesOfAnotherInASharedFolderAreLeftAlone_data()
{
    QTest::addColumn<bool>("link");  // the entry in the shared folder: a link to the saver's file, or a file
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("folderOwner");
    QTest::addColumn<int>("entryOwner");
    QTest::addColumn<int>("saver");
    QTest::addColumn<bool>("chain"); // reached through a link of the saver's outside the shared folder
    QTest::addColumn<int>("error");
    for (const bool link : {true, false}) {
        const char* entry = link ? "link" : "file";
        QTest::addRow("another user's %s in a sticky folder everyone may write", entry)
            << link << 01777 << 0 << 1234 << 0 << false << EACCES;
        QTest::addRow("the saver's own %s there", entry) << link << 01777 << 0 << 0 << 0 << false << 0;
        QTest::addRow("a %s of the folder's owner", entry) << link << 01777 << 1234 << 1234 << 0 << false << 0;
        QTest::addRow("another user's %s, the folder not sticky", entry)
            << link << 0777 << 0 << 1234 << 0 << false << 0;
        QTest::addRow("another user's %s, the sticky folder only its owner may write", entry)
            << link << 01755 << 0 << 1234 << 0 << false << 0;
        QTest::addRow("a saver who is not root, another user's %s", entry)
            << link << 01777 << 0 << 1234 << 65534 << false << EACCES;
        QTest::addRow("a saver who is not root, a %s of the saver's own", entry)
            << link << 01777 << 0 << 65534 << 65534 << false << 0;
        QTest::addRow("another user's %s further down a chain", entry)
            << link << 01777 << 0 << 1234 << 0 << true << EACCES;
    }
}

// A folder such as /tmp (sticky, everyone may write) holds a link to a file elsewhere, or a file made
// before the saver saved to that name (0666). The system follows such a link, and lets a program open such
// a file to write it, only when it is the program's own or the folder owner's: a save refuses any other,
// whoever saves, root too, and leaves everything as it was.
void TestWholeFile::entriesOfAnotherInASharedFolderAreLeftAlone()
{
    QFETCH(bool, link);
    QFETCH(int, folderMode);
    QFETCH(int, folderOwner);
    QFETCH(int, entryOwner);
    QFETCH(int, saver);
    QFETCH(bool, chain);
    QFETCH(int, error);
    if (::geteuid() != 0)
        QSKIP("the links and files are other users', which only root may give them");
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    const QByteArray shared = base + "/shared";
    const QByteArray entry = shared + (link ? "/x.rub" : "/report.rub");
    QCOMPARE(::chmod(base.constData(), 0755), 0);
    QCOMPARE(::mkdir(shared.constData(), 0755), 0);
    QCOMPARE(::chown(shared.constData(), uid_t(folderOwner), gid_t(folderOwner)), 0);
    QCOMPARE(::chmod(shared.constData(), mode_t(folderMode)), 0);
    // The file the save is to write: the link's, in a folder of the saver's, or the entry itself.
    const QByteArray files = base + "/files";
    const QByteArray file = link ? files + "/real.rub" : entry;
    if (link) {
        QCOMPARE(::mkdir(files.constData(), 0755), 0);
        QCOMPARE(::chown(files.constData(), uid_t(saver), gid_t(saver)), 0);
    }
    writeAt(file, kOld);
    const int fileOwner = link ? saver : entryOwner;
    QCOMPARE(::chown(file.constData(), uid_t(fileOwner), gid_t(fileOwner)), 0);
    if (link) {
        QCOMPARE(::symlink(file.constData(), entry.constData()), 0);
        QCOMPARE(::lchown(entry.constData(), uid_t(entryOwner), gid_t(entryOwner)), 0);
    } else {
        QCOMPARE(::chmod(file.constData(), 0666), 0);
    }
    QByteArray path = entry;
    if (chain) {
        path = base + "/top.rub";
        QCOMPARE(::symlink(entry.mid(base.size() + 1).constData(), path.constData()), 0);
        QCOMPARE(::lchown(path.constData(), uid_t(saver), gid_t(saver)), 0);
    }

    const int saved = writeInChild(QFile::decodeName(path), "new", [saver] {
        return saver == 0 ||
               (::setgroups(0, nullptr) == 0 && ::setgid(gid_t(saver)) == 0 && ::setuid(uid_t(saver)) == 0);
    });
    QCOMPARE(saved, error);
    if (saver == 0) {
        WholeFileReplacement replacement(QFile::decodeName(path));
        QCOMPARE(replacement.error(), error);
        if (error != 0) {
            QVERIFY(replacement.temporaryPath().isEmpty());
            QCOMPARE(replacement.reason(),
                     QString::fromLocal8Bit(std::strerror(error)) +
                         (link ? ": a link another user made in a shared folder is not followed"
                               : ": a file another user made in a shared folder is not replaced"));
        }
    }
    QCOMPARE(readAt(file), error == 0 ? QByteArray("new") : kOld);
    if (link) {
        QCOMPARE(linkText(entry), file);
        QCOMPARE(plainFiles(base), QByteArrayList{"files/real.rub"});
    } else {
        struct stat st {};
        QCOMPARE(::lstat(file.constData(), &st), 0);
        QCOMPARE(st.st_uid, uid_t(fileOwner));
        QCOMPARE(st.st_mode & 07777, mode_t(0666));
        QCOMPARE(plainFiles(base), QByteArrayList{"shared/report.rub"});
    }
}

// Two programs saving the same file at once: neither takes the other's temporary away, so every save of
// both succeeds, and the file is always one whole content.
void TestWholeFile::savesBesideEachOtherAllSucceed()
{
    constexpr int kSaves = 300;
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.rub");
    writeBytes(path, kOld);
    const QByteArray contents[] = {QByteArray(64 * 1024, 'a'), QByteArray(96 * 1024, 'b')};
    std::vector<pid_t> savers;
    for (const QByteArray& content : contents) {
        const pid_t child = ::fork();
        if (child == 0) {
            int failed = 0;
            for (int i = 0; i < kSaves; ++i)
                failed += writeWholeFile(path, content).ok ? 0 : 1;
            ::_exit(std::min(failed, 255));
        }
        if (child > 0)
            savers.push_back(child);
    }
    QStringList failedSaves;
    int brokenReads = 0;
    for (std::vector<pid_t> running = savers; !running.empty();) {
        const QByteArray now = readBytes(path);
        if (now != kOld && now != contents[0] && now != contents[1])
            ++brokenReads;
        for (auto it = running.begin(); it != running.end();) {
            int status = 0;
            const pid_t ended = ::waitpid(*it, &status, WNOHANG);
            if (ended == 0) {
                ++it;
                continue;
            }
            if (ended < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                failedSaves << QString::number(ended < 0 || !WIFEXITED(status) ? -1 : WEXITSTATUS(status));
            it = running.erase(it);
        }
    }
    QCOMPARE(savers.size(), size_t(2));
    QCOMPARE(failedSaves, QStringList());
    QCOMPARE(brokenReads, 0);
    const QByteArray last = readBytes(path);
    QVERIFY(last == contents[0] || last == contents[1]);
    QCOMPARE(entries(dir.path()), QStringList{"shared.rub"});
}

void TestWholeFile::sweepTakesOnlyTemporariesWhoseWriterHasGone_data()
{
    QTest::addColumn<bool>("writerKilled");
    QTest::newRow("writer still running") << false;
    QTest::newRow("writer killed") << true;
}

// A writer in another process makes its temporary and fills it; a save of the same file meanwhile
// leaves that temporary to it while it runs, and removes it once the writer was killed.
void TestWholeFile::sweepTakesOnlyTemporariesWhoseWriterHasGone()
{
    QFETCH(bool, writerKilled);
    QTemporaryDir dir;
    const QString path = dir.filePath("out.pdf");
    writeBytes(path, kOld);
    int ready[2];
    int go[2];
    QCOMPARE(::pipe(ready), 0);
    QCOMPARE(::pipe(go), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        WholeFileReplacement replacement(path);
        writeBytes(replacement.temporaryPath(), "the writer's pages");
        char byte = 'r';
        const bool told = ::write(ready[1], &byte, 1) == 1;
        const bool goOn = told && ::read(go[0], &byte, 1) == 1;
        ::_exit(goOn && replacement.commit().ok ? 0 : 1);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char byte = 0;
    const bool writerReady = writer > 0 && ::read(ready[0], &byte, 1) == 1;
    if (writerKilled && writer > 0) {
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
    }
    const FileWriteResult beside = writeWholeFile(path, "saved beside it");
    const QStringList afterSave = entries(dir.path());
    int status = -1;
    if (!writerKilled && writer > 0) {
        const bool told = ::write(go[1], "g", 1) == 1;
        if (::waitpid(writer, &status, 0) != writer || !told)
            status = -1;
    }
    ::close(go[1]);
    ::close(ready[0]);
    QVERIFY(writerReady);
    QVERIFY2(beside.ok, qPrintable(beside.reason));
    if (writerKilled) {
        QCOMPARE(afterSave, QStringList{"out.pdf"});
        QCOMPARE(readBytes(path), QByteArray("saved beside it"));
    } else {
        QCOMPARE(afterSave.size(), 2); // the writer's temporary is still there
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(readBytes(path), QByteArray("the writer's pages"));
        QCOMPARE(entries(dir.path()), QStringList{"out.pdf"});
    }
}

void TestWholeFile::readOnlyFileSystemGivesItsOwnReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("file that is there") << "a.rub";
    QTest::newRow("new file") << "new.rub";
}

void TestWholeFile::readOnlyFileSystemGivesItsOwnReason()
{
    QFETCH(QString, name);
    ReadOnlyTmpfs disk("a.rub", kOld);
    if (!disk.available())
        QSKIP("a tmpfs can be mounted only by root where mount is allowed");
    const FileWriteResult result = writeWholeFile(disk.path(name), "new");
    QVERIFY(!result.ok);
    QCOMPARE(result.error, EROFS);
    QCOMPARE(result.reason, QString::fromLocal8Bit(std::strerror(EROFS)));
    WholeFileReplacement replacement(disk.path(name));
    QVERIFY(replacement.temporaryPath().isEmpty());
    QCOMPARE(replacement.error(), EROFS);
    QCOMPARE(replacement.reason(), QString::fromLocal8Bit(std::strerror(EROFS)));
    QCOMPARE(readBytes(disk.path("a.rub")), kOld);
    QCOMPARE(entries(disk.path()), QStringList{"a.rub"});
}

// A name of 255 bytes is allowed; its temporary name must fit too.
void TestWholeFile::longestFileNameWorks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString(251, u'n') + ".rub");
    writeBytes(path, kOld);
    const FileWriteResult result = writeWholeFile(path, "new");
    QVERIFY2(result.ok, qPrintable(result.reason));
    QCOMPARE(readBytes(path), QByteArray("new"));
    QCOMPARE(entries(dir.path()).size(), 1);
}

void TestWholeFile::temporaryNameKeepsWhatFitsOfTheName_data()
{
    // Names of 250 bytes: of a temporary's name, 241 bytes are left for the name.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("kept");
    const QByteArray e = "\xC3\xA9"; // "é" in UTF-8
    QTest::newRow("UTF-8: cut before the character that does not fit whole") << e.repeated(125) << 240;
    QTest::newRow("Latin-1: letters among bytes 0x80 to 0xBF") << QByteArray(250, '\xB0') << 241;
    QTest::newRow("UTF-8 up to the cut, Latin-1 after it") << e.repeated(120) + QByteArray(10, '\xB0') << 241;
}

// The temporary of a long name keeps as much of it as fits, so temporaries of different files keep apart.
void TestWholeFile::temporaryNameKeepsWhatFitsOfTheName()
{
    QFETCH(QByteArray, name);
    QFETCH(int, kept);
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    const auto cleanUp = qScopeGuard([&] { removeBelow(base); });
    writeAt(base + '/' + name, kOld);
    QCOMPARE(::symlink(name.constData(), (base + "/top.rub").constData()), 0);
    {
        WholeFileReplacement replacement(dir.filePath("top.rub"));
        QCOMPARE(replacement.error(), 0);
        QByteArrayList temporaries = plainFiles(base);
        temporaries.removeOne(name);
        QCOMPARE(temporaries.size(), 1);
        QCOMPARE(temporaries[0].size(), 1 + kept + 7 + 6);
        QCOMPARE(temporaries[0].left(1 + kept + 7), '.' + name.left(kept) + ".vytmp-");
        writeBytes(replacement.temporaryPath(), "new");
        QVERIFY(replacement.commit().ok);
    }
    QCOMPARE(readAt(base + '/' + name), QByteArray("new"));
    QCOMPARE(plainFiles(base), QByteArrayList{name});
}

void TestWholeFile::withoutProcAReplacementIsNamedOnlyWhereNoOtherUserChangesNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<char>("writer"); // 'r': a WholeFileReplacement; 'd': one handing over its descriptor alone;
                                       // 'w': writeWholeFile
    QTest::addColumn<int>("folderOwner");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("folderAcl"); // "" for none
    QTest::addColumn<int>("aboveMode");     // the mode of the folder the file's folder is in
    QTest::addColumn<int>("error");
    const QByteArray text = "Rubric.rub";
    const QByteArray latin1 = "Rubric \xE9t\xE9.rub";
    QTest::newRow("replacement, a name in another code page")
        << latin1 << 'r' << 0 << 0755 << QString() << 0755 << EILSEQ;
    QTest::newRow("replacement, a name that is text") << text << 'r' << 0 << 0755 << QString() << 0755 << 0;
    QTest::newRow("whole write, a name in another code page")
        << latin1 << 'w' << 0 << 0755 << QString() << 0755 << 0;
    QTest::newRow("replacement, a folder its group may write")
        << text << 'r' << 0 << 0775 << QString() << 0755 << EACCES;
    QTest::newRow("replacement, a sticky folder everyone may write")
        << text << 'r' << 0 << 01777 << QString() << 0755 << EACCES;
    QTest::newRow("replacement, a folder of another user's")
        << text << 'r' << 1234 << 0755 << QString() << 0755 << EACCES;
    QTest::newRow("replacement, a folder whose ACL lets another user write")
        << text << 'r' << 0 << 0755 << "u:1234:rwx" << 0755 << EACCES;
    QTest::newRow("replacement, a folder of its own in a folder everyone may write")
        << text << 'r' << 0 << 0755 << QString() << 0777 << EACCES;
    QTest::newRow("replacement, a folder of its own in a sticky folder everyone may write (as in /tmp)")
        << text << 'r' << 0 << 0755 << QString() << 01777 << 0;
    QTest::newRow("whole write, a folder its group may write")
        << text << 'w' << 0 << 0775 << QString() << 0755 << 0;
    QTest::newRow("descriptor alone, a folder its group may write")
        << text << 'd' << 0 << 0775 << QString() << 0755 << 0;
    QTest::newRow("descriptor alone, a name in another code page")
        << latin1 << 'd' << 0 << 0755 << QString() << 0755 << 0;
}

// Where /proc is not there (a child with a mount namespace of its own and an empty file system over /proc),
// a replacement can hand its writer the temporary only by its name, which another user who may change the
// names along it could point elsewhere before the writer opens it: it does so only where no one but the
// writer and root may change them (each folder of the path its own or root's and written by no other, or
// sticky with the writer's or root's entry), and the name must be text. Otherwise it is refused and leaves
// nothing behind; writeWholeFile, and a replacement whose caller writes through its descriptor, need no path
// and still write.
void TestWholeFile::withoutProcAReplacementIsNamedOnlyWhereNoOtherUserChangesNames()
{
    QFETCH(QByteArray, name);
    QFETCH(char, writer);
    QFETCH(int, folderOwner);
    QFETCH(int, folderMode);
    QFETCH(QString, folderAcl);
    QFETCH(int, aboveMode);
    QFETCH(int, error);
    if (::geteuid() != 0)
        QSKIP("only root may mount over /proc");
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    const QByteArray files = base + "/files";
    const auto cleanUp = qScopeGuard([&] { removeBelow(base); });
    QCOMPARE(::chmod(base.constData(), mode_t(aboveMode)), 0);
    QCOMPARE(::mkdir(files.constData(), 0755), 0);
    QCOMPARE(::chown(files.constData(), uid_t(folderOwner), gid_t(folderOwner)), 0);
    QCOMPARE(::chmod(files.constData(), mode_t(folderMode)), 0);
    if (!folderAcl.isEmpty() && !setfacl({"-m", folderAcl, QFile::decodeName(files)}))
        QSKIP("setfacl (Debian package acl) is missing, or this file system has no ACLs");
    writeAt(files + '/' + name, kOld);
    QCOMPARE(::symlink(("files/" + name).constData(), (base + "/top.rub").constData()), 0);
    const QString top = dir.filePath("top.rub");
    const QString reason =
        error == 0
            ? QString()
            : QString::fromLocal8Bit(std::strerror(error)) +
                  (error == EACCES ? ": without /proc a temporary file in a folder other users may change is "
                                     "not named to its writer"
                                   : "");
    const int result = runInChild(withoutProc, [&] {
        if (writer == 'w') {
            const FileWriteResult written = writeWholeFile(top, "new");
            return written.ok ? 0 : exitStatusFor(written.error);
        }
        if (writer == 'd') {
            WholeFileReplacement replacement(top, WholeFileReplacement::Handover::DescriptorOnly);
            if (replacement.descriptor() < 0 || !replacement.temporaryPath().isEmpty())
                return 255;
            return ::write(replacement.descriptor(), "new", 3) == 3 && replacement.commit().ok ? 0 : 254;
        }
        WholeFileReplacement replacement(top);
        if (replacement.error() != 0)
            return replacement.temporaryPath().isEmpty() && replacement.reason() == reason
                       ? exitStatusFor(replacement.error())
                       : 255;
        QFile file(replacement.temporaryPath());
        const bool written = file.open(QIODevice::WriteOnly) && file.write("new") == 3 && file.flush();
        file.close();
        return written && replacement.commit().ok ? 0 : 255;
    });
    QCOMPARE(result, error);
    QCOMPARE(readAt(files + '/' + name), error == 0 ? QByteArray("new") : kOld);
    QCOMPARE(plainFiles(base), QByteArrayList{"files/" + name});
}

void TestWholeFile::aNameChangedInTheFolderLeadsTheWriterNowhere_data()
{
    QTest::addColumn<int>("saver");   // 0: root
    QTest::addColumn<char>("change"); // 'l': before the writer opens the temporary; 'f': before the commit
    for (const int saver : {0, 1234}) {
        const char* who = saver == 0 ? "root prints" : "a teacher prints";
        QTest::addRow("%s; a link to a private file put in its temporary's place before the writer opens it",
                      who)
            << saver << 'l';
        QTest::addRow("%s; a colleague's file put in its temporary's place before the commit", who)
            << saver << 'f';
    }
}

// A teacher (uid 1234) or root prints to PDF in a folder that a group shares (2775), over a file there; a
// colleague of the group (uid 1235) changes the temporary's name as the print runs. The printer opens the
// temporary as QPdfWriter does (by the path it is given, to write and truncate) and commit() follows. The
// teacher's private file (0600, in a 0700 folder) that a link put in place points to keeps its bytes, owner
// and mode; the colleague's file put in place never becomes the target. The print fails, saying why, and
// leaves the target and the colleague's entry as they were, and nothing of its own.
void TestWholeFile::aNameChangedInTheFolderLeadsTheWriterNowhere()
{
    QFETCH(int, saver);
    QFETCH(char, change);
    if (::geteuid() != 0)
        QSKIP("the teacher and the colleague are processes of other users, which only root may make");
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    const QByteArray home = base + "/home";
    const QByteArray marks = home + "/marks.rub";
    const QByteArray shared = base + "/shared";
    const QByteArray target = shared + "/report.pdf";
    QCOMPARE(::chmod(base.constData(), 0755), 0);
    QCOMPARE(::mkdir(home.constData(), 0700), 0);
    QCOMPARE(::chown(home.constData(), 1234, 1234), 0);
    writeAt(marks, "the teacher's marks");
    QCOMPARE(::chown(marks.constData(), 1234, 1234), 0);
    QCOMPARE(::chmod(marks.constData(), 0600), 0);
    QCOMPARE(::mkdir(shared.constData(), 0755), 0);
    QCOMPARE(::chown(shared.constData(), 0, kSharedGroup), 0);
    QCOMPARE(::chmod(shared.constData(), 02775), 0);
    writeAt(target, kOld);
    QCOMPARE(::chown(target.constData(), uid_t(saver), kSharedGroup), 0);
    QCOMPARE(::chmod(target.constData(), 0664), 0);
    const QByteArray pages = "%PDF-1.4 the report %%EOF\n";
    const QByteArray theirs = "%PDF-1.4 the colleague's pages %%EOF\n";
    const Colleague colleague(1235, [&](char request) {
        const QByteArrayList temporaries = namesWith(shared, ".vytmp-");
        const QByteArray planted = shared + "/planted";
        return temporaries.size() == 1 &&
               (request == 'l' ? ::symlink(marks.constData(), planted.constData()) == 0
                               : putFile(planted, theirs, 0664)) &&
               ::rename(planted.constData(), (shared + '/' + temporaries[0]).constData()) == 0;
    });
    const QString replaced = QStringLiteral(": the temporary file was replaced by another");
    constexpr int kRefused = 100;
    const int status = runInChild(
        [saver] {
            const gid_t groups[] = {kSharedGroup};
            return saver == 0 || (::setgroups(1, groups) == 0 && ::setgid(gid_t(saver)) == 0 &&
                                  ::setuid(uid_t(saver)) == 0);
        },
        [&] {
            WholeFileReplacement replacement(QFile::decodeName(target));
            if (replacement.temporaryPath().isEmpty())
                return 250;
            if (change == 'l' && !colleague.ask('l'))
                return 251;
            QFile file(replacement.temporaryPath());
            const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                                 file.write(pages) == pages.size() && file.flush();
            file.close();
            if (!written)
                return 252;
            if (change == 'f' && !colleague.ask('f'))
                return 251;
            const FileWriteResult committed = replacement.commit();
            if (committed.ok)
                return readAt(target) == pages ? 0 : 253;
            return committed.reason.endsWith(replaced) ? kRefused : 249;
        });
    QVERIFY2(status == 0 || status == kRefused, qPrintable(QString::number(status)));
    QCOMPARE(readAt(target), status == 0 ? pages : kOld);
    struct stat st {};
    QCOMPARE(::lstat(marks.constData(), &st), 0);
    QCOMPARE(st.st_uid, uid_t(1234));
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    QCOMPARE(readAt(marks), QByteArray("the teacher's marks"));
    // What the colleague put in place stays theirs and as it was; nothing of the print's is left.
    const QByteArrayList left = namesWith(shared, ".vytmp-");
    QCOMPARE(left.size(), 1);
    const QByteArray put = shared + '/' + left[0];
    QCOMPARE(::lstat(put.constData(), &st), 0);
    QCOMPARE(st.st_uid, uid_t(1235));
    if (change == 'l') {
        QVERIFY(S_ISLNK(st.st_mode));
        QCOMPARE(linkText(put), marks);
    } else {
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(readAt(put), theirs);
    }
    QCOMPARE(plainFiles(shared).size(), change == 'l' ? 1 : 2);
}

void TestWholeFile::aLockTakenOnATemporaryHoldsNoSave_data()
{
    QTest::addColumn<bool>("byReplacement");
    // "first": the first temporary's lock taken and kept; "every": every temporary's; "swept": the first
    // temporary locked, removed and let go, as another save's sweep of stale temporaries does.
    QTest::addColumn<QString>("taken");
    QTest::addColumn<int>("error");
    QTest::newRow("whole write, the first temporary's lock taken") << false << "first" << 0;
    QTest::newRow("replacement, the first temporary's lock taken") << true << "first" << 0;
    QTest::newRow("whole write, every temporary's lock taken") << false << "every" << EAGAIN;
    QTest::newRow("replacement, every temporary's lock taken") << true << "every" << EAGAIN;
    QTest::newRow("replacement, the first temporary swept away by another save") << true << "swept" << 0;
}

// A new file's temporary is made as any program's new file (0666 less the umask), so another user may open
// it and take its lock (flock) the moment it appears. The save never waits on that lock: it gives that
// temporary up and makes another, a bounded number of times, then fails saying why; it ends either way
// (a watchdog kills a save that waits), and leaves nothing behind. A temporary that another save's sweep
// takes away is made again, and leaves no error behind. Another process takes the locks while each
// temporary's opening is held by a fanotify permission event.
void TestWholeFile::aLockTakenOnATemporaryHoldsNoSave()
{
    QFETCH(bool, byReplacement);
    QFETCH(QString, taken);
    QFETCH(int, error);
    if (::geteuid() != 0)
        QSKIP("the save is held with a fanotify permission event, which only root may ask for");
    QTemporaryDir dir;
    const QString folder = dir.filePath("shared");
    const QString path = folder + "/new.pdf";
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    const QByteArray pages = "%PDF-1.4 the report %%EOF\n";
    const QString reason = error == 0 ? QString()
                                      : QString::fromLocal8Bit(std::strerror(error)) +
                                            ": another process held the lock of every temporary file made";
    std::vector<int> held;
    int temporaries = 0;
    int locksTaken = 0;
    const HeldRun run = runHeldAtOpens(
        QFile::encodeName(folder), true, [] { return true; },
        [&] {
            if (!byReplacement) {
                const FileWriteResult written = writeWholeFile(path, pages);
                return written.ok ? 0 : written.reason == reason ? exitStatusFor(written.error) : 250;
            }
            WholeFileReplacement replacement(path);
            if (replacement.temporaryPath().isEmpty())
                return replacement.reason() == reason ? exitStatusFor(replacement.error()) : 250;
            if (replacement.error() != 0 || !replacement.reason().isEmpty())
                return 251;
            QFile file(replacement.temporaryPath());
            const bool written =
                file.open(QIODevice::WriteOnly) && file.write(pages) == pages.size() && file.flush();
            file.close();
            return written && replacement.commit().ok ? 0 : 252;
        },
        [&](int, int fd) {
            struct stat st {};
            const QByteArray opened = linkText("/proc/self/fd/" + QByteArray::number(fd));
            if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !opened.contains(".vytmp-") ||
                (temporaries++ > 0 && taken != "every"))
                return true;
            const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0)
                return false;
            ++locksTaken;
            if (taken == "swept") {
                const bool removed = ::unlink(opened.constData()) == 0;
                ::close(lock);
                return removed;
            }
            held.push_back(lock);
            return true;
        });
    for (const int lock : held)
        ::close(lock);
    if (!run.available)
        QSKIP("this system gives no fanotify permission events");
    QVERIFY2(!run.hung, "the save waited on a lock another process held");
    QCOMPARE(run.status, error);
    QVERIFY(taken == "every" ? locksTaken > 1 : locksTaken == 1);
    QCOMPARE(entries(folder), error == 0 ? QStringList{"new.pdf"} : QStringList());
    if (error == 0)
        QCOMPARE(readBytes(path), pages);
}

void TestWholeFile::noOneTheOldAclShutsOutOpensTheTemporary_data()
{
    QTest::addColumn<int>("saver");             // 0: root; else a member of the group that the ACL lets write
    QTest::addColumn<int>("outsider");          // a user the old file's ACL shuts out
    QTest::addColumn<bool>("outsiderInGroup");  // of the file's group, which the ACL shuts out
    QTest::addColumn<QString>("folderDefault"); // the folder's default ACL; "" for none
    QTest::newRow("root saves; a member of the file's group, which the ACL shuts out")
        << 0 << 65532 << true << QString();
    QTest::newRow("a member saves; another member of the file's group")
        << 65534 << 65532 << true << QString();
    QTest::newRow("root saves; a user whom the folder's default ACL lets in")
        << 0 << 1235 << false << "u:1235:rw-";
}

// A file of a group's shared folder whose ACL shuts the group out (g::---, the mask rw-: its mode shows
// 0660) and lets one member write (u:65534:rw-). The save is stopped after each system call that makes the
// temporary or gives it the old file's owner, group, mode and ACL: at none of those moments may a user
// whom the old file shuts out open the temporary, to read or to write (tried by a child of that user).
void TestWholeFile::noOneTheOldAclShutsOutOpensTheTemporary()
{
    QFETCH(int, saver);
    QFETCH(int, outsider);
    QFETCH(bool, outsiderInGroup);
    QFETCH(QString, folderDefault);
    if (::geteuid() != 0)
        QSKIP("the save is traced, and the users are children that take other users' ids, which needs root");
    QTemporaryDir dir;
    const QString folder = dir.filePath("shared");
    const QString path = folder + "/shared.rub";
    QVERIFY(makeSharedGroupFile(dir, 0660));
    if (!setfacl({"-m", "g::---,u:65534:rw-", path}) ||
        (!folderDefault.isEmpty() && !setfacl({"-d", "-m", folderDefault, folder})))
        QSKIP("setfacl (Debian package acl) is missing, or this file system has no ACLs");
    const QString acl = aclOf(path);
    QVERIFY(acl.contains("group::---") && acl.contains("mask::rw-"));
    QCOMPARE(modeOf(path), mode_t(0660));
    std::vector<long> calls = {SYS_openat, SYS_flock,     SYS_fchown,
                               SYS_fchmod, SYS_fsetxattr, SYS_fremovexattr};
#ifdef SYS_fchownat
    calls.push_back(SYS_fchownat);
#endif
#ifdef SYS_fchmodat
    calls.push_back(SYS_fchmodat);
#endif
    int looked = 0;
    QStringList opened;
    const StoppedRun run = runStoppedAfterCalls(
        [saver] {
            const gid_t groups[] = {kSharedGroup};
            return saver == 0 || (::setgroups(1, groups) == 0 && ::setgid(gid_t(saver)) == 0 &&
                                  ::setuid(uid_t(saver)) == 0);
        },
        [&] { return writeWholeFile(path, "the marks").error; }, calls,
        [&](long call) {
            const QByteArrayList temporaries = namesWith(QFile::encodeName(folder), ".vytmp-");
            if (temporaries.isEmpty())
                return;
            ++looked;
            const QByteArray temporary = QFile::encodeName(folder) + '/' + temporaries[0];
            for (const int flags : {O_RDONLY, O_RDWR}) {
                if (mayOpenAs(temporary, flags, uid_t(outsider), gid_t(outsider), outsiderInGroup))
                    opened << QStringLiteral("after system call %1, to %2")
                                  .arg(call)
                                  .arg(flags == O_RDONLY ? "read" : "read and write");
            }
        });
    if (!run.available)
        QSKIP("this system does not let a process trace its child's system calls");
    QCOMPARE(run.status, 0);
    QVERIFY(looked >= 3); // made, locked, and at least its owner or group and ACL given
    QCOMPARE(opened, QStringList());
    QCOMPARE(readBytes(path), QByteArray("the marks"));
    QCOMPARE(aclOf(path), acl);
    QCOMPARE(modeOf(path), mode_t(0660));
    // The way the outsider was tried lets in one whom the ACL lets in.
    QVERIFY(mayOpenAs(QFile::encodeName(path), O_RDWR, 65534, 65534, true));
    QVERIFY(!mayOpenAs(QFile::encodeName(path), O_RDONLY, uid_t(outsider), gid_t(outsider), outsiderInGroup));
    QCOMPARE(entries(folder), QStringList{"shared.rub"});
}

void TestWholeFile::aSaveTheStickyRuleForbidsIsRefusedBeforeWriting_data()
{
    QTest::addColumn<int>("folderOwner");
    QTest::addColumn<int>("folderGroup");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileOwner");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("saver"); // 0: root; else a member of the shared group
    QTest::addColumn<int>("error");
    QTest::newRow("the folder owner's file, in their sticky folder everyone may write")
        << 1234 << 1234 << 01777 << 1234 << 0666 << 65534 << EPERM;
    QTest::newRow("another member's file, in a sticky folder of the group")
        << 0 << int(kSharedGroup) << 01775 << 65533 << 0664 << 65534 << EPERM;
    QTest::newRow("the saver's own file there")
        << 0 << int(kSharedGroup) << 01775 << 65534 << 0664 << 65534 << 0;
    QTest::newRow("a member's file there, saved by the folder's owner")
        << 65532 << int(kSharedGroup) << 01775 << 65533 << 0664 << 65532 << 0;
    QTest::newRow("a member's file there, saved by root")
        << 0 << int(kSharedGroup) << 01775 << 65533 << 0664 << 0 << 0;
    QTest::newRow("another member's file, in a group folder that is not sticky")
        << 0 << int(kSharedGroup) << 0775 << 65533 << 0664 << 65534 << 0;
}

// In a sticky folder the system lets a file be renamed over only by the file's owner, the folder's owner
// or a process that may act as any owner (root): a save that the rename would refuse is refused before
// anything is written, saying why, by both writers, and leaves everything as it was.
void TestWholeFile::aSaveTheStickyRuleForbidsIsRefusedBeforeWriting()
{
    QFETCH(int, folderOwner);
    QFETCH(int, folderGroup);
    QFETCH(int, folderMode);
    QFETCH(int, fileOwner);
    QFETCH(int, fileMode);
    QFETCH(int, saver);
    QFETCH(int, error);
    if (::geteuid() != 0)
        QSKIP("the folder and the file are other users', which only root may give them");
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    const QByteArray shared = base + "/shared";
    const QByteArray path = shared + "/shared.rub";
    QCOMPARE(::chmod(base.constData(), 0755), 0);
    QCOMPARE(::mkdir(shared.constData(), 0755), 0);
    QCOMPARE(::chown(shared.constData(), uid_t(folderOwner), gid_t(folderGroup)), 0);
    QCOMPARE(::chmod(shared.constData(), mode_t(folderMode)), 0);
    writeAt(path, kOld);
    QCOMPARE(::chown(path.constData(), uid_t(fileOwner), kSharedGroup), 0);
    QCOMPARE(::chmod(path.constData(), mode_t(fileMode)), 0);
    const QString reason =
        error == 0
            ? QString()
            : QString::fromLocal8Bit(std::strerror(error)) +
                  ": in a sticky folder only the file's owner or the folder's owner may replace a file";
    const auto asSaver = [saver] {
        const gid_t groups[] = {kSharedGroup};
        return saver == 0 ||
               (::setgroups(1, groups) == 0 && ::setgid(gid_t(saver)) == 0 && ::setuid(uid_t(saver)) == 0);
    };
    const int whole = runInChild(asSaver, [&] {
        const FileWriteResult written = writeWholeFile(QFile::decodeName(path), "saved whole");
        return written.ok ? 0 : written.reason == reason ? exitStatusFor(written.error) : 255;
    });
    QCOMPARE(whole, error);
    QCOMPARE(readAt(path), error == 0 ? QByteArray("saved whole") : kOld);
    const int replaced = runInChild(asSaver, [&] {
        WholeFileReplacement replacement(QFile::decodeName(path));
        if (replacement.temporaryPath().isEmpty())
            return replacement.reason() == reason ? exitStatusFor(replacement.error()) : 255;
        QFile file(replacement.temporaryPath());
        const bool written = file.open(QIODevice::WriteOnly) && file.write("printed") == 7 && file.flush();
        file.close();
        return written && replacement.commit().ok ? 0 : 253;
    });
    QCOMPARE(replaced, error);
    QCOMPARE(readAt(path), error == 0 ? QByteArray("printed") : kOld);
    QCOMPARE(plainFiles(base), QByteArrayList{"shared/shared.rub"});
}

void TestWholeFile::aTargetBeyondTheLongestPathIsRefused_data()
{
    QTest::addColumn<int>("levels"); // folders of 200 bytes each, one in the other
    QTest::addColumn<int>("error");
    QTest::newRow("a folder whose path is within the longest path") << 18 << 0;
    QTest::newRow("a folder whose path is longer than the longest path") << 21 << ENAMETOOLONG;
}

// A caller reaches the file by a path that the system can follow (here relative to a working folder deep
// down) while the folder's whole path is longer than a path may be: the file that a write replaces cannot
// be named for the caller then, and wholeFileTarget refuses with ENAMETOOLONG instead of naming another.
void TestWholeFile::aTargetBeyondTheLongestPathIsRefused()
{
    QFETCH(int, levels);
    QFETCH(int, error);
    QTemporaryDir dir;
    const QByteArray level(200, 'd');
    std::vector<int> folders = {
        ::open(QFile::encodeName(dir.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
    const auto cleanUp = qScopeGuard([&] {
        for (std::size_t i = folders.size() - 1; i > 0; --i) {
            ::unlinkat(folders[i], "user-words.txt", 0);
            ::close(folders[i]);
            ::unlinkat(folders[i - 1], level.constData(), AT_REMOVEDIR);
        }
        ::close(folders[0]);
    });
    QVERIFY(folders[0] >= 0);
    for (int i = 0; i < levels; ++i) {
        QCOMPARE(::mkdirat(folders.back(), level.constData(), 0755), 0);
        folders.push_back(::openat(folders.back(), level.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        QVERIFY(folders.back() >= 0);
    }
    const QByteArray expected =
        QFile::encodeName(dir.path()) + ('/' + level).repeated(levels) + "/user-words.txt";
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    const int status = runInChild(
        [&] { return ::fchdir(folders.back()) == 0; },
        [&] {
            FileWriteResult refusal;
            const QByteArray target = wholeFileTarget(QStringLiteral("user-words.txt"), refusal);
            if (error == 0)
                return target == expected ? 0 : 255;
            return target.isEmpty() && refusal.reason == reason ? exitStatusFor(refusal.error) : 253;
        });
    QCOMPARE(status, error);
}

void TestWholeFile::replacementCommitsWhatTheWriterMade()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.pdf");
    writeBytes(path, kOld);
    WholeFileReplacement replacement(path);
    // The path names the temporary made beside the target, by the program's temporary-name pattern.
    const QStringList temporaries = entries(dir.path()).filter(QStringLiteral(".out.pdf.vytmp-"));
    QCOMPARE(temporaries.size(), 1);
    QVERIFY(dir.filePath(temporaries[0]).startsWith(temporaryFilePrefix(path)));
    QCOMPARE(QFileInfo(replacement.temporaryPath()).canonicalFilePath(), dir.filePath(temporaries[0]));
    QCOMPARE(readBytes(path), kOld); // nothing touched before the commit
    writeBytes(replacement.temporaryPath(), "%PDF-1.4 ... %%EOF\n");
    QVERIFY(replacement.commit().ok);
    QCOMPARE(readBytes(path), QByteArray("%PDF-1.4 ... %%EOF\n"));
    QCOMPARE(entries(dir.path()), QStringList{"out.pdf"});
}

void TestWholeFile::replacementWithoutCommitLeavesTargetAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.pdf");
    writeBytes(path, kOld);
    {
        WholeFileReplacement replacement(path);
        writeBytes(replacement.temporaryPath(), "half a docu");
    }
    QCOMPARE(readBytes(path), kOld);
    QCOMPARE(entries(dir.path()), QStringList{"out.pdf"});
}

void TestWholeFile::replacementNeverCommitsAnEmptyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.pdf");
    writeBytes(path, kOld);
    {
        WholeFileReplacement replacement(path);
        const FileWriteResult result = replacement.commit();
        QVERIFY(!result.ok);
        QCOMPARE(result.reason, QString("Nothing was written"));
    }
    QCOMPARE(readBytes(path), kOld);
    QCOMPARE(entries(dir.path()), QStringList{"out.pdf"});
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_WholeFile.moc"
