#include "document/WholeFile.h"

#include <QByteArrayView>
#include <QFile>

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

namespace vy {

namespace {

// The random tail mkostemp puts after the prefix.
constexpr int kRandomChars = 6;
// The longest file name part of a temporary name's target kept in it: the whole temporary name
// (".", the name, ".vytmp-", six characters) must stay within the 255 bytes of a file name.
constexpr qsizetype kMaxNameBytesInTemporary = 255 - 1 - 7 - kRandomChars;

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

// The file a write replaces, as it was found: opened without following a link and without opening it for
// reading or writing (O_PATH: a pipe or a device is never opened), so every check and everything the new
// file takes over from it are of that one file, even when its name is given to another meanwhile.
struct Target {
    QByteArray path; // as the system names it
    int fd = -1;     // -1: no file there (yet)
    struct stat st {};

    Target() = default;
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    ~Target()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// A path by which calls that take no descriptor reach the open file `fd` itself: its entry under /proc,
// which the system resolves to that file; "" where that does not name it (no /proc).
QByteArray pathOfOpen(int fd)
{
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
        return path;
    return QByteArray();
}

// Whether the system would follow the link `link` found in the folder `folder`: in a folder that is sticky
// and that everyone may write (such as /tmp), only a link of the follower's own or of the folder's owner
// is followed, so a link planted there by another user leads nowhere. The writer reads links itself, so
// it keeps that rule itself, whatever the system is set to.
bool mayFollow(const struct stat& link, const struct stat& folder)
{
    const mode_t shared = S_ISVTX | S_IWOTH;
    return (folder.st_mode & shared) != shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// Finds the file a write of `path` replaces: symbolic links are followed to the end of their chain, so
// every link stays a link. 0, or the errno that says why not (`why` then says more where the system
// alone would not refuse): ELOOP for a loop, ENOENT for a link whose chain ends at no file (a dangling
// link is no place to make a file; it may have been planted), EACCES for a link that may not be followed.
int resolveTarget(const QByteArray& path, Target& target, const char*& why)
{
    QByteArray current = path;
    int links = 0;
    for (;; ++links) {
        if (current.isEmpty())
            break;
        const QByteArray folder = folderPart(current);
        const int folderFd =
            ::open(folder.isEmpty() ? "." : folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int fd =
            folderFd < 0 ? -1
                         : ::openat(folderFd, namePart(current).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        struct stat st {};
        struct stat folderSt {};
        const bool found = fd >= 0 && ::fstat(fd, &st) == 0 && ::fstat(folderFd, &folderSt) == 0;
        if (folderFd >= 0)
            ::close(folderFd);
        if (!found) {
            if (fd >= 0)
                ::close(fd);
            if (links > 0)
                return fd >= 0 ? EIO : error;
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            target.fd = fd;
            target.st = st;
            break;
        }
        int refused = 0;
        if (links == kMaxLinks) {
            refused = ELOOP;
        } else if (!mayFollow(st, folderSt)) {
            refused = EACCES;
            why = kLinkOfAnother;
        }
        QByteArray pointsTo(PATH_MAX, '\0');
        const ssize_t size = refused ? 0 : ::readlinkat(fd, "", pointsTo.data(), size_t(pointsTo.size()));
        if (size < 0)
            refused = errno;
        ::close(fd);
        if (refused)
            return refused;
        pointsTo.truncate(size);
        // A relative link is relative to the folder the link itself is in.
        current = pointsTo.startsWith('/') ? pointsTo : folder + pointsTo;
    }
    if (links > 0) {
        // The folder as the system finds it (no links, no ".."): the temporary's folder is worked out
        // from the path's folder part and must be the folder the file is in.
        const QByteArray folder = folderPart(current);
        if (char* real = ::realpath(folder.isEmpty() ? "." : folder.constData(), nullptr)) {
            current = QByteArray(real) + '/' + current.mid(folder.size());
            std::free(real);
        }
    }
    target.path = current;
    return 0;
}

// 0 when `target` may be written as a whole file, else the errno that says why not (and `why` more where
// the system alone would not refuse).
int checkTarget(const Target& target, const char*& why)
{
    const QByteArray name = namePart(target.path);
    if (target.path.isEmpty() || name.isEmpty())
        return ENOENT;
    if (name.size() > 255)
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
    const QByteArray opened = pathOfOpen(target.fd);
    if (::access(opened.isEmpty() ? target.path.constData() : opened.constData(), W_OK) != 0)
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
        ::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == locked.st_dev &&
        named.st_ino == locked.st_ino)
        ::unlinkat(folderFd, name, 0);
    ::close(fd);
}

// The start of the temporary names of `target`: its folder, made absolute, and ".<name>.vytmp-", the name
// cut to what fits (at a character's start where the name is UTF-8).
QByteArray temporaryPrefix(const QByteArray& target)
{
    QByteArray folder = folderPart(target);
    if (!folder.startsWith('/')) {
        if (char* current = ::getcwd(nullptr, 0)) {
            QByteArray absolute(current);
            std::free(current);
            if (!absolute.endsWith('/'))
                absolute += '/';
            folder.prepend(absolute);
        }
    }
    QByteArray name = namePart(target);
    if (name.size() > kMaxNameBytesInTemporary) {
        qsizetype keep = kMaxNameBytesInTemporary;
        // Bytes 0x80 to 0xBF continue a character only in UTF-8: in another code page they are letters.
        if (QString::fromUtf8(name).toUtf8() == name) {
            while (keep > 0 && (uchar(name.at(keep)) & 0xC0) == 0x80)
                --keep;
        }
        name.truncate(keep);
    }
    return folder + '.' + name + ".vytmp-";
}

// Removes temporaries of this target left by a write that never finished (killed, power cut): the
// names that are the prefix, byte for byte, and six more characters, whose writer has gone.
void removeStaleTemporaries(const QByteArray& target)
{
    const QByteArray prefixPath = temporaryPrefix(target);
    const QByteArray prefix = namePart(prefixPath);
    DIR* folder = ::opendir(folderPart(prefixPath).constData());
    if (!folder)
        return;
    const int folderFd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArrayView name(entry->d_name);
        if (entry->d_type != DT_DIR && name.size() == prefix.size() + kRandomChars && name.startsWith(prefix))
            removeIfWriterGone(folderFd, entry->d_name);
    }
    ::closedir(folder);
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

// Locks a temporary just made; false when another writer's sweep took it in the moment before (it is gone
// then, and the caller makes another). Where the file system has no locks it stays unlocked, and a sweep
// there leaves it alone.
bool lockNew(int fd)
{
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return true;
    }
    struct stat st {};
    return ::fstat(fd, &st) != 0 || st.st_nlink > 0;
}

// Gives the new file `fd` the old file's owner and group where the writer may, and returns the mode bits
// it is to have.
mode_t takeOverFrom(const struct stat& old, int fd)
{
    // Only root may give a file away. A member of the old file's group may still give it that group, so a
    // save in a folder shared by a group leaves the file to the group.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        ::fchown(fd, uid_t(-1), old.st_gid);
    // Set-user-ID and set-group-ID run the file as its owner and group: each stays only with the owner or
    // group it was set for (chown clears both, so the mode is set after it). So only root's save keeps
    // them; the system clears both when one who is not root writes the file, as it would in place.
    mode_t mode = old.st_mode & 07777;
    struct stat now {};
    const bool known = ::fstat(fd, &now) == 0;
    if (!known || now.st_uid != old.st_uid)
        mode &= ~mode_t(S_ISUID);
    if (!known || now.st_gid != old.st_gid)
        mode &= ~mode_t(S_ISGID);
    return mode;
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

// Makes the temporary file beside the target, locked; returns its descriptor and path, or -1 with the
// errno. The lock lasts while any duplicate of the descriptor is open.
int createTemporary(const Target& target, QByteArray& temporary, int& error)
{
    removeStaleTemporaries(target.path);
    const QByteArray prefix = temporaryPrefix(target.path);
    QByteArray pattern;
    int fd = -1;
    do {
        if (fd >= 0)
            ::close(fd);
        pattern = prefix + QByteArray(kRandomChars, 'X');
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            error = errno;
            return -1;
        }
    } while (!lockNew(fd));
    temporary = pattern;

    // mkstemp makes the file 0600; give it what a plainly created file would get, or the bits, owner,
    // group and ACL of the old file: the one that was checked, never another file put in its place since.
    if (target.fd >= 0) {
        struct stat old = target.st;
        ::fstat(target.fd, &old);
        ::fchmod(fd, takeOverFrom(old, fd));
        QByteArray oldPath = pathOfOpen(target.fd);
        const bool byDescriptor = !oldPath.isEmpty();
        struct stat named {};
        if (!byDescriptor && ::lstat(target.path.constData(), &named) == 0 && named.st_dev == old.st_dev &&
            named.st_ino == old.st_ino)
            oldPath = target.path;
        if (!oldPath.isEmpty())
            takeOverAcl(oldPath, byDescriptor, fd);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    return fd;
}

void syncFolderOf(const QByteArray& path)
{
    const QByteArray folder = folderPart(path);
    const int fd = ::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Syncs and closes a finished temporary file (the descriptor is closed whatever happens) and renames it
// over the target. Every step is checked: a full disk may show itself only at fsync or close.
bool finish(int fd, const QByteArray& temporary, const QByteArray& target, int& error)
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
    if (::rename(temporary.constData(), target.constData()) != 0) {
        error = errno;
        return false;
    }
    syncFolderOf(target);
    return true;
}

// The temporary's path as text for a writer that opens it by name. A path that is not text (the file was
// reached through a link to a name in another code page) is handed out as the path of the open temporary
// under /proc, which the system opens as that same file; "" where there is no such path.
QString pathForWriter(const QByteArray& temporary, int fd)
{
    const QString text = QFile::decodeName(temporary);
    if (QFile::encodeName(text) == temporary)
        return text;
    return QString::fromLatin1(pathOfOpen(fd));
}

} // namespace

bool isNoSpaceError(int error)
{
    return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

QString temporaryFilePrefix(const QString& targetPath)
{
    return QFile::decodeName(temporaryPrefix(QFile::encodeName(targetPath)));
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
    return target.path;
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
    const int fd = createTemporary(target, temporary, error);
    if (fd < 0)
        return failure(error);
    // finish() closes fd before the rename; this duplicate keeps the lock until the temporary is gone.
    const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lock < 0)
        error = errno;
    bool written = lock >= 0 && writeAll(fd, bytes.constData(), bytes.size(), error);
    if (written)
        written = finish(fd, temporary, target.path, error);
    else
        ::close(fd);
    if (!written)
        ::unlink(temporary.constData());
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
    if (m_error == 0) {
        m_target = target.path;
        m_lockFd = createTemporary(target, m_temporary, m_error);
    }
    if (m_lockFd >= 0) {
        m_temporaryPath = pathForWriter(m_temporary, m_lockFd);
        if (m_temporaryPath.isEmpty()) {
            // No writer could name the file: refuse rather than let it write another one.
            ::unlink(m_temporary.constData());
            m_temporary.clear();
            m_error = EILSEQ;
        }
    }
    if (m_error != 0)
        m_reason = reasonFor(m_error, why);
}

WholeFileReplacement::~WholeFileReplacement()
{
    if (!m_committed && !m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    if (m_lockFd >= 0)
        ::close(m_lockFd);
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
    const int fd = ::open(m_temporary.constData(), O_RDWR | O_CLOEXEC);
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
    if (!finish(fd, m_temporary, m_target, error))
        return failure(error);
    m_committed = true;
    ::close(m_lockFd);
    m_lockFd = -1;
    FileWriteResult result;
    result.ok = true;
    return result;
}

} // namespace vy
