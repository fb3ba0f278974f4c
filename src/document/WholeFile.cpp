#include "document/WholeFile.h"

#include <QByteArrayView>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace vy {

namespace {

// The random tail after the prefix of a temporary's name.
constexpr int kRandomChars = 6;
// The longest file name part of a temporary name's target kept in it: the whole temporary name
// (".", the name, ".vytmp-", six characters) must stay within the 255 bytes of a file name.
constexpr qsizetype kMaxNameBytesInTemporary = 255 - 1 - 7 - kRandomChars;
// How many names a write tries for its temporary before it gives up (each taken one fails with EEXIST).
constexpr int kTemporaryAttempts = 100;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The system's reason for `error`, and after it why this writer refuses where the system alone would not.
QString reasonFor(int error, const char* why)
{
    return why ? systemReason(error) + QStringLiteral(": ") + QString::fromLatin1(why) : systemReason(error);
}

FileWriteResult failure(int error, const char* why = nullptr)
{
    FileWriteResult result;
    result.error = error;
    result.reason = reasonFor(error, why);
    return result;
}

constexpr char kNotRegular[] = "not a regular file";
constexpr char kLinkOfAnother[] = "a link another user made in a shared folder is not followed";
constexpr char kFileOfAnother[] = "a file another user made in a shared folder is not replaced";

// How many symbolic links one path may pass through, as the system counts them in a path.
constexpr int kMaxLinks = 40;

// Paths are handled as the system's bytes from the caller's text on: a link may lead to a file whose name
// is not text in the file-name encoding (a name in another code page), and turning such a name into a
// QString and back would name another file.

// The folder part of `path` with its trailing slash ("" for a bare name).
QByteArray folderPart(const QByteArray& path)
{
    return path.left(path.lastIndexOf('/') + 1);
}

// The part of `path` after its last slash.
QByteArray namePart(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Where a write goes, as it was found. The folder is held open from the moment it is found until the
// rename is synced, and every step works relative to it (the stale temporaries swept, the temporary made,
// the old file's attributes taken over, the rename, the sync), so a folder of the path turned or renamed
// meanwhile changes nothing outside the folder judged. The file replaced is opened without following a
// link and without opening it for reading or writing (O_PATH: a pipe or a device is never opened), so every
// check and everything the new file takes over from it are of that one file, even when its name is given
// to another meanwhile.
struct Target {
    QByteArray path;   // the caller's path with its links followed as text, for calls that take no descriptor
    QByteArray name;   // the file's name in the folder
    int folderFd = -1; // open to read where the writer may read the folder, else O_PATH
    int fd = -1;       // the file replaced; -1: no file there (yet)
    struct stat st {};

    Target() = default;
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    ~Target()
    {
        if (fd >= 0)
            ::close(fd);
        if (folderFd >= 0)
            ::close(folderFd);
    }
};

// The entry of the open descriptor `fd` under /proc, which the system resolves to what `fd` has open.
QByteArray procEntry(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// A path by which calls that take no descriptor reach the open file `fd`, whose status is `opened`: its
// entry under /proc, which the system resolves to that file; "" where that does not name it (no /proc).
QByteArray pathOfOpen(int fd, const struct stat& opened)
{
    const QByteArray path = procEntry(fd);
    struct stat named {};
    return ::stat(path.constData(), &named) == 0 && sameFile(named, opened) ? path : QByteArray();
}

// Whether the system lets the writer use `entry`, found in the folder `folder`: in a folder that is sticky
// and that everyone may write (such as /tmp), only an entry of the writer's own (euid) or of the folder's
// owner is followed when it is a link, or opened to be written over when it is a file, so a link or a file
// planted there by another user is left alone. The writer reads links and replaces files itself, so it
// keeps that rule itself, whatever the system is set to.
bool mayUseInSharedFolder(const struct stat& entry, const struct stat& folder)
{
    const mode_t shared = S_ISVTX | S_IWOTH;
    return (folder.st_mode & shared) != shared || entry.st_uid == ::geteuid() ||
           entry.st_uid == folder.st_uid;
}

// Opens the folder `folder` (from `base` when relative; "" is `base` itself) to work in: open to read where
// the writer may read it (its stale temporaries are listed and the rename synced through it), else only
// to find names in it, as the writer may.
int openFolder(int base, const QByteArray& folder)
{
    const char* name = folder.isEmpty() ? "." : folder.constData();
    const int fd = ::openat(base, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES)
        return fd;
    return ::openat(base, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Finds the file a write of `path` replaces and the folder it is in: symbolic links at the end of the path
// are followed to the end of their chain, each from the folder it was found in, so every link stays a link;
// the folders of each path are followed as the system follows them. 0, or the errno that says why not
// (`why` then says more where the system alone would not refuse): ELOOP for a loop, ENOENT for a link whose
// chain ends at no file (a dangling link is no place to make a file; it may have been planted), EACCES for a
// link that may not be followed.
int resolveTarget(const QByteArray& path, Target& target, const char*& why)
{
    QByteArray step = path; // from `base`
    QByteArray text = path; // the same from where the caller's path starts
    int base = AT_FDCWD;    // the folder of the link last read, which a relative link starts from
    for (int links = 0;; ++links) {
        const int folderFd = openFolder(base, folderPart(step));
        int error = errno;
        if (base != AT_FDCWD)
            ::close(base);
        if (folderFd < 0)
            return error;
        const QByteArray name = namePart(step);
        const int fd = ::openat(folderFd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            error = errno;
            if (fd >= 0)
                ::close(fd);
            if (fd >= 0 || links > 0 || error != ENOENT) {
                ::close(folderFd);
                return error;
            }
            target.folderFd = folderFd; // no file of that name: a new one is made there
            target.path = text;
            target.name = name;
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            target.folderFd = folderFd;
            target.fd = fd;
            target.st = st;
            target.path = text;
            target.name = name;
            return 0;
        }
        int refused = 0;
        struct stat folderSt {};
        if (links == kMaxLinks) {
            refused = ELOOP;
        } else if (::fstat(folderFd, &folderSt) != 0) {
            refused = errno;
        } else if (!mayUseInSharedFolder(st, folderSt)) {
            refused = EACCES;
            why = kLinkOfAnother;
        }
        QByteArray pointsTo(PATH_MAX, '\0');
        const ssize_t size = refused ? 0 : ::readlinkat(fd, "", pointsTo.data(), size_t(pointsTo.size()));
        if (size < 0)
            refused = errno;
        ::close(fd);
        if (refused) {
            ::close(folderFd);
            return refused;
        }
        pointsTo.truncate(size);
        // A relative link is relative to the folder the link itself is in.
        text = pointsTo.startsWith('/') ? pointsTo : folderPart(text) + pointsTo;
        step = pointsTo;
        base = folderFd;
    }
}

// Whether the writer may write the file replaced, as the system judges it for the real user (access()),
// asked of the file found itself.
bool mayWrite(const Target& target)
{
    if (::faccessat(target.fd, "", W_OK, AT_EMPTY_PATH) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A system that cannot ask it of a descriptor (before Linux 5.8): the file's entry under /proc, else
    // its name.
    const QByteArray opened = pathOfOpen(target.fd, target.st);
    return ::access(opened.isEmpty() ? target.path.constData() : opened.constData(), W_OK) == 0;
}

// 0 when `target` may be written as a whole file, else the errno that says why not (and `why` more where
// the system alone would not refuse).
int checkTarget(const Target& target, const char*& why)
{
    if (target.name.isEmpty())
        return ENOENT;
    if (target.name.size() > 255)
        return ENAMETOOLONG;
    if (target.fd < 0)
        return 0;
    if (S_ISDIR(target.st.st_mode))
        return EISDIR;
    if (!S_ISREG(target.st.st_mode)) {
        // A pipe, a device or a socket: a file written in its place would take its name from it.
        why = kNotRegular;
        return EACCES;
    }
    struct stat folder {};
    if (::fstat(target.folderFd, &folder) != 0)
        return errno;
    if (!mayUseInSharedFolder(target.st, folder)) {
        why = kFileOfAnother;
        return EACCES;
    }
    if (!mayWrite(target))
        return errno; // EACCES, or EROFS on a read-only file system
    // access() says yes to root for any file; a file its owner may not write counts as read-only.
    if (!(target.st.st_mode & S_IWUSR))
        return EACCES;
    return 0;
}

// A writer holds a lock (flock) on its temporary from just after making it until it is renamed or
// removed; the system drops the lock when the writer dies. Another writer may sweep a temporary away only
// when it gets that lock itself.

// Removes `name` when it is a temporary whose writer has gone: one that can be locked, and is still the
// file of that name once locked. A temporary that cannot be opened or locked here is left alone.
void removeIfWriterGone(int folderFd, const char* name)
{
    struct stat named {};
    if (::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(named.st_mode))
        return;
    if (!S_ISREG(named.st_mode)) {
        ::unlinkat(folderFd, name, 0); // no writer makes anything but a plain file
        return;
    }
    const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat locked {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &locked) == 0 &&
        ::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(named, locked))
        ::unlinkat(folderFd, name, 0);
    ::close(fd);
}

// The start of the temporary names of the file `name`: ".<name>.vytmp-", the name cut to what fits (at a
// character's start where the name is UTF-8).
QByteArray temporaryNamePrefix(QByteArray name)
{
    if (name.size() > kMaxNameBytesInTemporary) {
        qsizetype keep = kMaxNameBytesInTemporary;
        // Bytes 0x80 to 0xBF continue a character only in UTF-8: in another code page they are letters.
        if (QString::fromUtf8(name).toUtf8() == name) {
            while (keep > 0 && (uchar(name.at(keep)) & 0xC0) == 0x80)
                --keep;
        }
        name.truncate(keep);
    }
    return '.' + name + ".vytmp-";
}

// Removes temporaries of this target left in its folder by a write that never finished (killed, power
// cut): the names that are `prefix`, byte for byte, and six more characters, whose writer has gone. The
// folder is listed through its descriptor (no listing where the writer may not read it).
void removeStaleTemporaries(int folderFd, const QByteArray& prefix)
{
    alignas(dirent64) char buffer[16 * 1024];
    for (;;) {
        const ssize_t size = ::getdents64(folderFd, buffer, sizeof buffer);
        if (size <= 0)
            return;
        for (ssize_t at = 0; at < size;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const QByteArrayView name(entry->d_name);
            if (entry->d_type != DT_DIR && name.size() == prefix.size() + kRandomChars &&
                name.startsWith(prefix))
                removeIfWriterGone(folderFd, entry->d_name);
        }
    }
}

// Six random letters and digits.
QByteArray randomChars()
{
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    quint64 bits = QRandomGenerator::global()->generate64();
    QByteArray chars(kRandomChars, '\0');
    for (char& c : chars) {
        c = kChars[bits % 62];
        bits /= 62;
    }
    return chars;
}

bool writeAll(int fd, const char* data, qint64 size, int& error)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Locks a temporary just made and gives its status; false when another writer's sweep took it in the
// moment before (it is gone then, and the caller makes another). Where the file system has no locks it
// stays unlocked, and a sweep there leaves it alone.
bool lockNew(int fd, struct stat& made)
{
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            break;
    }
    return ::fstat(fd, &made) != 0 || made.st_nlink > 0;
}

// Gives the new file `fd` the access ACL of the old file, which `old` names (following the name when it is
// the old file's entry under /proc, else not), or none where the old file has none: the default ACL of the
// folder that the new file took on when it was made is not the old file's. Set after the owner and the
// mode, so the mask and the group bits end as they were. Where the writer may not set it (only the file's
// owner may) or the file system has no ACLs, the file keeps its mode alone, as with the group.
void takeOverAcl(const QByteArray& old, bool follow, int fd)
{
    static constexpr char kAccessAcl[] = "system.posix_acl_access";
    const auto get = [&](void* value, size_t size) {
        return follow ? ::getxattr(old.constData(), kAccessAcl, value, size)
                      : ::lgetxattr(old.constData(), kAccessAcl, value, size);
    };
    QByteArray acl(256, '\0');
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = get(acl.data(), size_t(acl.size()));
        if (size >= 0) {
            ::fsetxattr(fd, kAccessAcl, acl.constData(), size_t(size), 0);
            return;
        }
        if (errno == ENODATA) {
            ::fremovexattr(fd, kAccessAcl);
            return;
        }
        if (errno != ERANGE)
            return;
        const ssize_t needed = get(nullptr, 0);
        if (needed <= 0)
            return;
        acl.resize(needed);
    }
}

// Gives the new file `fd`, made as `made` says, the owner, group, mode and ACL of the file it replaces:
// the one that was checked, never another file put in its place since.
void takeOverFrom(const Target& target, int fd, const struct stat& made)
{
    const struct stat& old = target.st;
    // Only root may give a file away. A member of the old file's group may still give it that group, so a
    // save in a folder shared by a group leaves the file to the group.
    uid_t owner = made.st_uid;
    gid_t group = made.st_gid;
    if (owner != old.st_uid || group != old.st_gid) {
        if (::fchown(fd, old.st_uid, old.st_gid) == 0) {
            owner = old.st_uid;
            group = old.st_gid;
        } else if (group != old.st_gid && ::fchown(fd, uid_t(-1), old.st_gid) == 0) {
            group = old.st_gid;
        }
    }
    // Set-user-ID and set-group-ID run the file as its owner and group: each stays only with the owner or
    // group it was set for (chown clears both, so the mode is set after it). The write that follows then
    // clears them as a write in place would: when one who is not root writes, the system clears
    // set-user-ID, and set-group-ID when the file is executable by its group or the writer is not of it.
    mode_t mode = old.st_mode & 07777;
    if (owner != old.st_uid)
        mode &= ~mode_t(S_ISUID);
    if (group != old.st_gid)
        mode &= ~mode_t(S_ISGID);
    if ((made.st_mode & 07777) != mode)
        ::fchmod(fd, mode);
    const QByteArray opened = pathOfOpen(target.fd, old);
    struct stat named {};
    if (!opened.isEmpty())
        takeOverAcl(opened, true, fd);
    else if (::lstat(target.path.constData(), &named) == 0 && sameFile(named, old))
        takeOverAcl(target.path, false, fd);
}

// Makes the temporary file in the target's folder, locked; returns its descriptor, name and status, or -1
// with the errno. The lock lasts while any duplicate of the descriptor is open.
int createTemporary(const Target& target, QByteArray& temporary, struct stat& made, int& error)
{
    const QByteArray prefix = temporaryNamePrefix(target.name);
    removeStaleTemporaries(target.folderFd, prefix);
    // A new file is made as any program makes one (0666: the folder's default ACL, else the umask, says
    // what it gets). One that is to replace a file is made open to its writer alone: it takes the old
    // file's mode once that mode is known to be the old file's, and one who opened it before would keep
    // reading it.
    const mode_t mode = target.fd >= 0 ? 0600 : 0666;
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temporary = prefix + randomChars();
        const int fd = ::openat(target.folderFd, temporary.constData(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            error = errno;
            if (error == EEXIST)
                continue;
            return -1;
        }
        if (!lockNew(fd, made)) {
            ::close(fd);
            error = EEXIST;
            continue;
        }
        if (target.fd >= 0)
            takeOverFrom(target, fd, made);
        return fd;
    }
    return -1;
}

// Syncs and closes a finished temporary file (the descriptor is closed whatever happens) and renames it
// over the target, both in the folder `folderFd`, then syncs the folder so the rename survives a power
// cut. Every step is checked: a full disk may show itself only at fsync or close.
bool finish(int fd, int folderFd, const QByteArray& temporary, const QByteArray& target, int& error)
{
    if (::fsync(fd) != 0) {
        error = errno;
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = errno;
        return false;
    }
    if (::renameat(folderFd, temporary.constData(), folderFd, target.constData()) != 0) {
        error = errno;
        return false;
    }
    ::fsync(folderFd); // not on a folder the writer may not read (held O_PATH), as the system allows
    return true;
}

// The path of the folder `target` holds as the system names it now, with no link among its parts and a
// trailing slash: read from its entry under /proc, else (no /proc) the caller's folder as resolved now.
QByteArray heldFolderPath(const Target& target)
{
    QByteArray folder(PATH_MAX, '\0');
    const QByteArray held = procEntry(target.folderFd);
    const ssize_t size = ::readlink(held.constData(), folder.data(), size_t(folder.size()));
    folder.truncate(std::max<ssize_t>(size, 0));
    if (!folder.startsWith('/')) {
        const QByteArray named = folderPart(target.path);
        char* real = ::realpath(named.isEmpty() ? "." : named.constData(), nullptr);
        folder = real ? QByteArray(real) : QByteArray();
        std::free(real);
    }
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

// The path of the temporary `temporary` in the target's folder for a writer that opens it by name: the
// folder as the system names it now, with no link among its parts, so a link of the caller's path turned
// meanwhile cannot lead the writer elsewhere; only once that path is seen to name the file made (`made`).
// A path that is not text (the file was reached through a link to a name in another code page) is handed
// out as the open temporary's entry under /proc, which the system opens as that same file. "" where no
// path names it; `error` then says why.
QString pathForWriter(const Target& target, const QByteArray& temporary, int fd, const struct stat& made,
                      int& error)
{
    const QByteArray path = heldFolderPath(target) + temporary;
    const QString text = QFile::decodeName(path);
    const bool isText = QFile::encodeName(text) == path;
    struct stat named {};
    if (isText && ::stat(path.constData(), &named) == 0 && sameFile(named, made))
        return text;
    const QByteArray opened = pathOfOpen(fd, made);
    if (!opened.isEmpty())
        return QString::fromLatin1(opened);
    error = isText ? ENOENT : EILSEQ;
    return QString();
}

} // namespace

bool isNoSpaceError(int error)
{
    return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

QString temporaryFilePrefix(const QString& targetPath)
{
    QByteArray folder = folderPart(QFile::encodeName(targetPath));
    if (!folder.startsWith('/')) {
        if (char* current = ::getcwd(nullptr, 0)) {
            QByteArray absolute(current);
            std::free(current);
            if (!absolute.endsWith('/'))
                absolute += '/';
            folder.prepend(absolute);
        }
    }
    return QFile::decodeName(folder + temporaryNamePrefix(namePart(QFile::encodeName(targetPath))));
}

QByteArray wholeFileTarget(const QString& path, FileWriteResult& refusal)
{
    Target target;
    const char* why = nullptr;
    const int error = resolveTarget(QFile::encodeName(path), target, why);
    if (error != 0) {
        refusal = failure(error, why);
        return QByteArray();
    }
    return heldFolderPath(target) + target.name;
}

FileWriteResult writeWholeFile(const QString& path, const QByteArray& bytes)
{
    Target target;
    const char* why = nullptr;
    int error = resolveTarget(QFile::encodeName(path), target, why);
    if (error == 0)
        error = checkTarget(target, why);
    if (error != 0)
        return failure(error, why);
    QByteArray temporary;
    struct stat made {};
    const int fd = createTemporary(target, temporary, made, error);
    if (fd < 0)
        return failure(error);
    // finish() closes fd before the rename; this duplicate keeps the lock until the temporary is gone.
    const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lock < 0)
        error = errno;
    bool written = lock >= 0 && writeAll(fd, bytes.constData(), bytes.size(), error);
    if (written)
        written = finish(fd, target.folderFd, temporary, target.name, error);
    else
        ::close(fd);
    if (!written)
        ::unlinkat(target.folderFd, temporary.constData(), 0);
    if (lock >= 0)
        ::close(lock);
    if (!written)
        return failure(error);
    FileWriteResult result;
    result.ok = true;
    return result;
}

WholeFileReplacement::WholeFileReplacement(const QString& targetPath)
{
    Target target;
    const char* why = nullptr;
    m_error = resolveTarget(QFile::encodeName(targetPath), target, why);
    if (m_error == 0)
        m_error = checkTarget(target, why);
    struct stat made {};
    if (m_error == 0)
        m_lockFd = createTemporary(target, m_temporary, made, m_error);
    if (m_lockFd >= 0) {
        m_temporaryPath = pathForWriter(target, m_temporary, m_lockFd, made, m_error);
        if (m_temporaryPath.isEmpty()) {
            // No writer could name the file: refuse rather than let it write another one.
            ::unlinkat(target.folderFd, m_temporary.constData(), 0);
            m_temporary.clear();
        } else {
            m_target = target.name;
            m_folderFd = std::exchange(target.folderFd, -1);
        }
    }
    if (m_error != 0)
        m_reason = reasonFor(m_error, why);
}

WholeFileReplacement::~WholeFileReplacement()
{
    if (!m_committed && !m_temporary.isEmpty())
        ::unlinkat(m_folderFd, m_temporary.constData(), 0);
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    if (m_folderFd >= 0)
        ::close(m_folderFd);
}

FileWriteResult WholeFileReplacement::commit()
{
    if (m_committed) {
        FileWriteResult done;
        done.ok = true;
        return done;
    }
    if (m_temporary.isEmpty()) {
        FileWriteResult result = failure(m_error);
        result.reason = m_reason;
        return result;
    }
    // The temporary as its writer left it, in the folder it was made in (a writer may have made it again).
    const int fd = ::openat(m_folderFd, m_temporary.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    struct stat written {};
    if (::fstat(fd, &written) != 0) {
        const int error = errno;
        ::close(fd);
        return failure(error);
    }
    if (written.st_size == 0) {
        // A writer that failed part-way (full disk) may leave nothing at all: never replace with that.
        ::close(fd);
        FileWriteResult result = failure(ENODATA);
        result.reason = QStringLiteral("Nothing was written");
        return result;
    }
    int error = 0;
    if (!finish(fd, m_folderFd, m_temporary, m_target, error))
        return failure(error);
    m_committed = true;
    ::close(m_lockFd);
    m_lockFd = -1;
    FileWriteResult result;
    result.ok = true;
    return result;
}

} // namespace vy
