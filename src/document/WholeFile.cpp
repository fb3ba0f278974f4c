#include "document/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vy {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Removes temporaries of this target left by a write that never finished (killed, power cut).
void removeStaleTemporaries(const QString& targetPath)
{
    const QFileInfo target(targetPath);
    const QString prefix = QFileInfo(temporaryFilePrefix(targetPath)).fileName();
    QDir folder = target.absoluteDir();
    const QStringList stale = folder.entryList({prefix + "??????"}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : stale)
        folder.remove(name);
}

bool writeAll(int fd, const char* data, qint64 size, QString& reason)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            reason = systemReason(errno);
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Makes the temporary file beside the target; returns its descriptor and path, or -1 with the reason.
int createTemporary(const QString& targetPath, QString& temporaryPath, QString& reason)
{
    removeStaleTemporaries(targetPath);
    QByteArray pattern = QFile::encodeName(temporaryFilePrefix(targetPath)) + "XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = systemReason(errno);
        return -1;
    }
    temporaryPath = QFile::decodeName(pattern);

    // mkstemp makes the file 0600; give it what a plainly created file would get, or the old file's bits.
    struct stat old {};
    mode_t mode;
    if (::stat(QFile::encodeName(targetPath).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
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

// Syncs a finished temporary file and renames it over the target.
bool syncAndRename(int fd, const QString& temporaryPath, const QString& targetPath, QString& reason)
{
    if (::fsync(fd) != 0) {
        reason = systemReason(errno);
        return false;
    }
    if (::rename(QFile::encodeName(temporaryPath).constData(), QFile::encodeName(targetPath).constData()) != 0) {
        reason = systemReason(errno);
        return false;
    }
    syncFolderOf(targetPath);
    return true;
}

} // namespace

QString temporaryFilePrefix(const QString& targetPath)
{
    const QFileInfo target(targetPath);
    return target.absoluteDir().filePath("." + target.fileName() + ".vytmp-");
}

FileWriteResult writeWholeFile(const QString& path, const QByteArray& bytes)
{
    FileWriteResult result;
    if (QFileInfo(path).isDir()) {
        result.reason = systemReason(EISDIR);
        return result;
    }
    QString temporaryPath;
    const int fd = createTemporary(path, temporaryPath, result.reason);
    if (fd < 0)
        return result;
    result.ok = writeAll(fd, bytes.constData(), bytes.size(), result.reason)
                && syncAndRename(fd, temporaryPath, path, result.reason);
    if (::close(fd) != 0 && result.ok) {
        // The data was synced and renamed already; a late close error cannot undo that.
    }
    if (!result.ok)
        QFile::remove(temporaryPath);
    return result;
}

WholeFileReplacement::WholeFileReplacement(const QString& targetPath) : m_targetPath(targetPath)
{
    if (QFileInfo(targetPath).isDir()) {
        m_reason = systemReason(EISDIR);
        return;
    }
    const int fd = createTemporary(targetPath, m_temporaryPath, m_reason);
    if (fd >= 0)
        ::close(fd);
}

WholeFileReplacement::~WholeFileReplacement()
{
    if (!m_committed && !m_temporaryPath.isEmpty())
        QFile::remove(m_temporaryPath);
}

FileWriteResult WholeFileReplacement::commit()
{
    FileWriteResult result;
    if (m_temporaryPath.isEmpty()) {
        result.reason = m_reason;
        return result;
    }
    const int fd = ::open(QFile::encodeName(m_temporaryPath).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        result.reason = systemReason(errno);
        return result;
    }
    struct stat written {};
    if (::fstat(fd, &written) != 0 || written.st_size == 0) {
        // A writer that failed part-way (full disk) may leave nothing at all: never replace with that.
        result.reason = written.st_size == 0 ? QStringLiteral("Nothing was written") : systemReason(errno);
        ::close(fd);
        return result;
    }
    result.ok = syncAndRename(fd, m_temporaryPath, m_targetPath, result.reason);
    ::close(fd);
    m_committed = result.ok;
    return result;
}

} // namespace vy
