#include "document/WholeFile.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// The folder part of `path` with its trailing slash ("" for a bare name).
QByteArray folderPart(const QByteArray& path)
{
    return path.left(path.lastIndexOf('/') + 1);
}

// Puts the file a write of `path` replaces into `target`: symbolic links are followed to the end of their
// chain, so every link stays a link. 0, or the errno that says why not: ELOOP for a loop, ENOENT for a
// link whose chain ends at no file (a dangling link is no place to make a file; it may have been planted).
int resolveTarget(const QString& path, QString& target)
{
    QByteArray current = QFile::encodeName(path);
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
        // from the path as text and must be the folder the file is in.
        const QByteArray folder = folderPart(current);
        if (char* real = ::realpath(folder.isEmpty() ? "." : folder.constData(), nullptr)) {
            current = QByteArray(real) + '/' + current.mid(folder.size());
            std::free(real);
        }
    }
    target = QFile::decodeName(current);
    return 0;
}

// 0 when `path` may be written as a whole file, else the errno that says why not.
int checkTarget(const QString& path)
{
    const QFileInfo target(path);
    if (path.isEmpty() || target.fileName().isEmpty())
        return ENOENT;
    if (QFile::encodeName(target.fileName()).size() > 255)
        return ENAMETOOLONG;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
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

// Removes temporaries of this target left by a write that never finished (killed, power cut): the
// names that are the prefix, byte for byte, and six more characters, whose writer has gone.
void removeStaleTemporaries(const QString& targetPath)
{
    const QString prefixPath = temporaryFilePrefix(targetPath);
    const QByteArray prefix = QFile::encodeName(QFileInfo(prefixPath).fileName());
    DIR* folder = ::opendir(QFile::encodeName(QFileInfo(prefixPath).absolutePath()).constData());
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

// Makes the temporary file beside the target, locked; returns its descriptor and path, or -1 with the
// errno. The lock lasts while any duplicate of the descriptor is open.
int createTemporary(const QString& targetPath, QString& temporaryPath, int& error)
{
    removeStaleTemporaries(targetPath);
    const QByteArray prefix = QFile::encodeName(temporaryFilePrefix(targetPath));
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
    temporaryPath = QFile::decodeName(pattern);

    // mkstemp makes the file 0600; give it what a plainly created file would get, or the old file's bits
    // and owner.
    struct stat old {};
    mode_t mode;
    if (::stat(QFile::encodeName(targetPath).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Only root may give a file away: the new file stays the writer's own.
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    return fd;
}

void syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Syncs and closes a finished temporary file (the descriptor is closed whatever happens) and renames it
// over the target. Every step is checked: a full disk may show itself only at fsync or close.
bool finish(int fd, const QString& temporaryPath, const QString& targetPath, int& error)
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
    if (::rename(QFile::encodeName(temporaryPath).constData(), QFile::encodeName(targetPath).constData()) != 0) {
        error = errno;
        return false;
    }
    syncFolderOf(targetPath);
    return true;
}

} // namespace

bool isNoSpaceError(int error)
{
    return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

QString temporaryFilePrefix(const QString& targetPath)
{
    const QFileInfo target(targetPath);
    QString name = target.fileName();
    while (QFile::encodeName(name).size() > kMaxNameBytesInTemporary)
        name.chop(1);
    return target.absoluteDir().filePath(QLatin1Char('.') + name + QStringLiteral(".vytmp-"));
}

FileWriteResult writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QString target;
    int error = resolveTarget(path, target);
    if (error == 0)
        error = checkTarget(target);
    if (error != 0)
        return failure(error);
    QString temporaryPath;
    const int fd = createTemporary(target, temporaryPath, error);
    if (fd < 0)
        return failure(error);
    // finish() closes fd before the rename; this duplicate keeps the lock until the temporary is gone.
    const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lock < 0)
        error = errno;
    bool written = lock >= 0 && writeAll(fd, bytes.constData(), bytes.size(), error);
    if (written)
        written = finish(fd, temporaryPath, target, error);
    else
        ::close(fd);
    if (!written)
        QFile::remove(temporaryPath);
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
    m_error = resolveTarget(targetPath, m_targetPath);
    if (m_error == 0)
        m_error = checkTarget(m_targetPath);
    if (m_error == 0)
        m_lockFd = createTemporary(m_targetPath, m_temporaryPath, m_error);
    if (m_error != 0)
        m_reason = systemReason(m_error);
}

WholeFileReplacement::~WholeFileReplacement()
{
    if (!m_committed && !m_temporaryPath.isEmpty())
        QFile::remove(m_temporaryPath);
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
    if (m_temporaryPath.isEmpty()) {
        FileWriteResult result = failure(m_error);
        result.reason = m_reason;
        return result;
    }
    const int fd = ::open(QFile::encodeName(m_temporaryPath).constData(), O_RDWR | O_CLOEXEC);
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
    if (!finish(fd, m_temporaryPath, m_targetPath, error))
        return failure(error);
    m_committed = true;
    ::close(m_lockFd);
    m_lockFd = -1;
    FileWriteResult result;
    result.ok = true;
    return result;
}

} // namespace vy
