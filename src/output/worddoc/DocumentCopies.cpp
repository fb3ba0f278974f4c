#include "output/worddoc/DocumentCopies.h"

#include "output/worddoc/DocxWriter.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vy::word {

namespace {

constexpr time_t kKeepSeconds = 24 * 60 * 60;
constexpr qsizetype kRandomChars = 6; // the "XXXXXX" of a spare folder's name

QByteArray temporaryFolder() { return QFile::encodeName(QDir::tempPath()); }

// The user's names in the temporary folder, worked out once a sweep: that folder may hold thousands of
// entries, and each is compared with them.
struct OwnNames {
    uid_t uid = ::geteuid();
    QByteArray folder = "vellumry-documents-" + QByteArray::number(uid);
    QByteArray sparePrefix = folder + '-';

    bool isSpareFolder(QByteArrayView name) const
    {
        return name.size() == sparePrefix.size() + kRandomChars && name.startsWith(sparePrefix);
    }
};

bool isCopyName(QByteArrayView name)
{
    if (!name.startsWith("Document") || !name.endsWith(".docx"))
        return false;
    const QByteArrayView number = name.sliced(8, name.size() - 8 - 5);
    return !number.isEmpty() &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An open descriptor of the folder `name` in `parent` when it is a real folder of this user that no one
// else may read, write or enter; -1 otherwise. Checking the open folder, not its name, leaves no moment
// in which another folder could be put in its place.
int openPrivateFolder(int parent, const char* name, uid_t uid)
{
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != uid || (st.st_mode & 077) != 0) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

// The folder new copies go to, opened, with its path; -1 with errno set when none can be made.
int openCopiesFolder(QByteArray& path)
{
    const QByteArray parent = temporaryFolder();
    const OwnNames own;
    const int parentFd = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return -1;
    if (::mkdirat(parentFd, own.folder.constData(), 0700) == 0 || errno == EEXIST) {
        const int fd = openPrivateFolder(parentFd, own.folder.constData(), own.uid);
        if (fd >= 0) {
            ::close(parentFd);
            path = parent + '/' + own.folder;
            return fd;
        }
    }
    // The name is taken by a link, another user's folder or one others may enter: a fresh folder.
    ::close(parentFd);
    QByteArray spare = parent + '/' + own.sparePrefix + "XXXXXX";
    if (!::mkdtemp(spare.data()))
        return -1;
    path = spare;
    return openPrivateFolder(AT_FDCWD, spare.constData(), own.uid);
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    errno = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Removes the copies older than a day in the folder `name` of `parent`, when it is one of the user's;
// false when it is not.
bool sweepFolder(int parent, const char* name, uid_t uid, time_t now)
{
    const int fd = openPrivateFolder(parent, name, uid);
    if (fd < 0)
        return false;
    DIR* folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return false;
    }
    while (const dirent* entry = ::readdir(folder)) {
        struct stat st {};
        if (isCopyName(entry->d_name) && ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == uid && st.st_mtime < now - kKeepSeconds)
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(folder);
    return true;
}

} // namespace

QString writeDocumentCopy(const WordDocument& doc)
{
    QString reason;
    const QByteArray bytes = docxBytes(doc, &reason);
    if (bytes.isEmpty())
        throw WordSaveError(QDir::tempPath(), reason, 0);
    QByteArray folderPath;
    const int folder = openCopiesFolder(folderPath);
    if (folder < 0) {
        const int error = errno;
        throw WordSaveError(QDir::tempPath(), QString::fromLocal8Bit(std::strerror(error)), error);
    }
    for (int n = 1;; ++n) {
        const QByteArray name = "Document" + QByteArray::number(n) + ".docx";
        const int fd =
            ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        const QString path = QFile::decodeName(folderPath + '/' + name);
        int error = fd < 0 ? errno : 0;
        if (fd >= 0) {
            if (!writeAll(fd, bytes))
                error = errno ? errno : EIO;
            if (::close(fd) != 0 && !error)
                error = errno;
            if (error)
                ::unlinkat(folder, name.constData(), 0);
        }
        ::close(folder);
        if (error)
            throw WordSaveError(path, QString::fromLocal8Bit(std::strerror(error)), error);
        return path;
    }
}

void removeOldDocumentCopies()
{
    const QByteArray parent = temporaryFolder();
    DIR* temporary = ::opendir(parent.constData());
    if (!temporary)
        return;
    const int parentFd = ::dirfd(temporary);
    const time_t now = std::time(nullptr);
    const OwnNames own;
    while (const dirent* entry = ::readdir(temporary)) {
        const QByteArrayView name(entry->d_name);
        if (name == own.folder) {
            sweepFolder(parentFd, entry->d_name, own.uid, now);
        } else if (own.isSpareFolder(name) && sweepFolder(parentFd, entry->d_name, own.uid, now)) {
            ::unlinkat(parentFd, entry->d_name, AT_REMOVEDIR); // only when nothing is left in it
        }
    }
    ::closedir(temporary);
}

} // namespace vy::word
