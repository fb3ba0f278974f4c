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

FileWriteResult failure(int error)
{
    FileWriteResult result;
    result.error = error;
    result.reason = systemReason(error);
    return result;
}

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

// Puts the file a write of `path` replaces into `target`: symbolic links are followed to the end of their
// chain, so every link stays a link. 0, or the errno that says why not: ELOOP for a loop, ENOENT for a
// link whose chain ends at no file (a dangling link is no place to make a file; it may have been planted).
int resolveTarget(const QByteArray& path, QByteArray& target)
{
    QByteArray current = path;
    int links = 0;
    for (;; ++links) {
        struct stat st {};
        if (current.isEmpty())
            break;
        if (::lstat(current.constData(), &st) != 0) {
            if (links > 0)
                return errno;
            break;
        }
        if (!S_ISLNK(st.st_mode))
            break;
        if (links == kMaxLinks)
            return ELOOP;
        QByteArray pointsTo(PATH_MAX, '\0');
        const ssize_t size = ::readlink(current.constData(), pointsTo.data(), size_t(pointsTo.size()));
        if (size < 0)
            return errno;
        pointsTo.truncate(size);
        // A relative link is relative to the folder the link itself is in.
        current = pointsTo.startsWith('/') ? pointsTo : folderPart(current) + pointsTo;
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
    target = current;
    return 0;
}

// 0 when `path` may be written as a whole file, else the errno that says why not.
int checkTarget(const QByteArray& path)
{
    const QByteArray name = namePart(path);
    if (path.isEmpty() || name.isEmpty())
        return ENOENT;
    if (name.size() > 255)
        return ENAMETOOLONG;
    struct stat st {};
    if (::stat(path.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        if (::access(path.constData(), W_OK) != 0)
            return errno; // EACCES, or EROFS on a read-only file system
        // access() says yes to root for any file; a file its owner may not write counts as read-only.
        if (!(st.st_mode & S_IWUSR))
            return EACCES;
    }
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
        while (keep > 0 && (uchar(name.at(keep)) & 0xC0) == 0x80)
            --keep;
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
    // group it was set for (chown may clear both, so the mode is set after it; the system clears them
    // again when one who is not root writes the file, as it would in place).
    mode_t mode = old.st_mode & 07777;
    struct stat now {};
    const bool known = ::fstat(fd, &now) == 0;
    if (!known || now.st_uid != old.st_uid)
        mode &= ~mode_t(S_ISUID);
    if (!known || now.st_gid != old.st_gid)
        mode &= ~mode_t(S_ISGID);
    return mode;
}

// Makes the temporary file beside the target, locked; returns its descriptor and path, or -1 with the
// errno. The lock lasts while any duplicate of the descriptor is open.
int createTemporary(const QByteArray& target, QByteArray& temporary, int& error)
{
    removeStaleTemporaries(target);
    const QByteArray prefix = temporaryPrefix(target);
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

    // mkstemp makes the file 0600; give it what a plainly created file would get, or the old file's bits,
    // owner and group.
    struct stat old {};
    mode_t mode;
    if (::stat(target.constData(), &old) == 0) {
        mode = takeOverFrom(old, fd);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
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
    const QString byDescriptor = QStringLiteral("/proc/self/fd/%1").arg(fd);
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && ::stat(QFile::encodeName(byDescriptor).constData(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        return byDescriptor;
    return QString();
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

FileWriteResult writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QByteArray target;
    int error = resolveTarget(QFile::encodeName(path), target);
    if (error == 0)
        error = checkTarget(target);
    if (error != 0)
        return failure(error);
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
        written = finish(fd, temporary, target, error);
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
    m_error = resolveTarget(QFile::encodeName(targetPath), m_target);
    if (m_error == 0)
        m_error = checkTarget(m_target);
    if (m_error == 0)
        m_lockFd = createTemporary(m_target, m_temporary, m_error);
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
        m_reason = systemReason(m_error);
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
