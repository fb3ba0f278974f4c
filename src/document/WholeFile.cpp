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
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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
// How many temporaries a write tries before it gives up: a name already taken, or a temporary made that
// another process locked or swept away first, is given up for another.
constexpr int kTemporaryAttempts = 100;

constexpr char kAccessAcl[] = "system.posix_acl_access";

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
constexpr char kStickyRename[] =
    "in a sticky folder only the file's owner or the folder's owner may replace a file";
constexpr char kTemporariesHeld[] = "another process held the lock of every temporary file made";
constexpr char kNamedOnlyWhereOurs[] =
    "without /proc a temporary file in a folder other users may change is not named to its writer";
constexpr char kTemporaryReplaced[] = "the temporary file was replaced by another";
constexpr char kTemporaryRemoved[] = "the temporary file was removed by another";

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

// Whether this process may act as the owner of any file (CAP_FOWNER, which root has).
bool mayActAsAnyOwner()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    return ::syscall(SYS_capget, &header, data) == 0 &&
           (data[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

// Whether the system will let the writer rename its temporary over `entry`, found in `folder`: in a sticky
// folder only the entry's owner, the folder's owner or one who may act as any owner may replace an entry.
bool mayReplaceInStickyFolder(const struct stat& entry, const struct stat& folder)
{
    if (!(folder.st_mode & S_ISVTX))
        return true;
    const uid_t self = ::geteuid();
    return entry.st_uid == self || folder.st_uid == self || mayActAsAnyOwner();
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
    // Refused before anything is written, not by the rename after it.
    if (!mayReplaceInStickyFolder(target.st, folder)) {
        why = kStickyRename;
        return EPERM;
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
        ::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(named, locked))
        ::unlinkat(folderFd, name, 0);
    ::close(fd);
}

// Removes `name` from the folder `folderFd` while it still names the file `ours`: what another user put in
// its place is not ours to remove.
void removeIfStillNamed(int folderFd, const QByteArray& name, const struct stat& ours)
{
    struct stat named {};
    if (::fstatat(folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(named, ours))
        ::unlinkat(folderFd, name.constData(), 0);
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

// Locks a temporary just made, without waiting, and gives its status. 0, or why the writer may not use it:
// EWOULDBLOCK, another process holds its lock (anyone who may open the file may lock it, and a save never
// waits on them), or ENOENT, another writer's sweep took it in the moment before (it is gone then). Where
// the file system has no locks it stays unlocked, and a sweep there leaves it alone.
int lockNew(int fd, struct stat& made)
{
    int locked = 0;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    const bool heldByAnother = locked != 0 && errno == EWOULDBLOCK;
    if (::fstat(fd, &made) != 0)
        return errno;
    if (heldByAnother)
        return EWOULDBLOCK;
    return made.st_nlink > 0 ? 0 : ENOENT;
}

// Gives the new file `fd` the access ACL of the old file, which `old` names (following the name when it is
// the old file's entry under /proc, else not), or none where the old file has none: the default ACL of the
// folder that the new file took on when it was made is not the old file's. False where the new file could
// not be given the old file's ACL, or that ACL could not be read.
bool takeOverAcl(const QByteArray& old, bool follow, int fd)
{
    const auto get = [&](void* value, size_t size) {
        return follow ? ::getxattr(old.constData(), kAccessAcl, value, size)
                      : ::lgetxattr(old.constData(), kAccessAcl, value, size);
    };
    QByteArray acl(256, '\0');
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = get(acl.data(), size_t(acl.size()));
        if (size >= 0)
            return ::fsetxattr(fd, kAccessAcl, acl.constData(), size_t(size), 0) == 0;
        if (errno == ENODATA || errno == EOPNOTSUPP) // none, or a file system without ACLs
            return ::fremovexattr(fd, kAccessAcl) == 0 || errno == ENODATA || errno == EOPNOTSUPP;
        if (errno != ERANGE)
            return false;
        const ssize_t needed = get(nullptr, 0);
        if (needed <= 0)
            return false;
        acl.resize(needed);
    }
    return false;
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
    // The ACL before the mode: the old file's group bits are its ACL's mask, which set first would let in,
    // for a moment, a group or a user that the ACL shuts out. Set after the ACL, the mode changes only the
    // set-ID bits, as the ACL gave the rest.
    const QByteArray opened = pathOfOpen(target.fd, old);
    struct stat named {};
    bool aclTaken = false;
    if (!opened.isEmpty())
        aclTaken = takeOverAcl(opened, true, fd);
    else if (::lstat(target.path.constData(), &named) == 0 && sameFile(named, old))
        aclTaken = takeOverAcl(target.path, false, fd);
    // Set-user-ID and set-group-ID run the file as its owner and group: each stays only with the owner or
    // group it was set for (chown clears both, so the mode is set after it). The write that follows then
    // clears them as a write in place would: when one who is not root writes, the system clears
    // set-user-ID, and set-group-ID when the file is executable by its group or the writer is not of it.
    mode_t mode = old.st_mode & 07777;
    if (owner != old.st_uid)
        mode &= ~mode_t(S_ISUID);
    if (group != old.st_gid)
        mode &= ~mode_t(S_ISGID);
    if (!aclTaken) {
        // The old file's ACL is not known, and its group bits may be that ACL's mask: the new file gets
        // neither, nor the ACL the folder's default gave it.
        ::fremovexattr(fd, kAccessAcl);
        mode &= ~mode_t(S_IRWXG);
    }
    if ((made.st_mode & 07777) != mode)
        ::fchmod(fd, mode);
}

// Makes the temporary file in the target's folder, open to read and write, and locked; returns its
// descriptor, name and status, or -1 with the errno (and `why` more where the system alone would not
// refuse). The lock lasts while any duplicate of the descriptor is open.
int createTemporary(const Target& target, QByteArray& temporary, struct stat& made, int& error,
                    const char*& why)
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
        const int unusable = lockNew(fd, made);
        if (unusable != 0) {
            // Given up: removed while its name is still this file (a sweep may have removed it already).
            removeIfStillNamed(target.folderFd, temporary, made);
            ::close(fd);
            error = unusable == EWOULDBLOCK ? EAGAIN : unusable == ENOENT ? EEXIST : unusable;
            why = unusable == EWOULDBLOCK ? kTemporariesHeld : nullptr;
            if (unusable == EWOULDBLOCK || unusable == ENOENT)
                continue;
            return -1;
        }
        if (target.fd >= 0)
            takeOverFrom(target, fd, made);
        error = 0;
        why = nullptr;
        return fd;
    }
    return -1;
}

// Syncs and closes a finished temporary file (the descriptor is closed whatever happens). Both are checked:
// a full disk may show itself only at fsync or close.
int syncAndClose(int fd)
{
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    return ::close(fd) != 0 ? errno : 0;
}

// Renames the temporary `temporary`, the file `made`, over `target`, both in the folder `folderFd`, then
// syncs the folder so the rename survives a power cut; only while the name still names that file: what
// another user who may write the folder put in its place is neither renamed nor removed. 0, or the errno
// (and `why` where the system alone would not refuse). In the moment between the look and the rename, only
// one who may rename any file over the target anyway could change the name.
int renameIfStillOurs(int folderFd, const QByteArray& temporary, const struct stat& made,
                      const QByteArray& target, const char*& why)
{
    struct stat named {};
    if (::fstatat(folderFd, temporary.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        const int error = errno;
        if (error == ENOENT)
            why = kTemporaryRemoved;
        return error;
    }
    if (!sameFile(named, made)) {
        why = kTemporaryReplaced;
        return EEXIST;
    }
    if (::renameat(folderFd, temporary.constData(), folderFd, target.constData()) != 0)
        return errno;
    ::fsync(folderFd); // not on a folder the writer may not read (held O_PATH), as the system allows
    return 0;
}

// The path of the folder `target` holds as the system names it now, with no link among its parts and a
// trailing slash: read from its entry under /proc, else (no /proc) the caller's folder as resolved now.
// Empty where there is no such path (one longer than a path may be: ENAMETOOLONG); `error` then says why.
QByteArray heldFolderPath(const Target& target, int& error)
{
    QByteArray folder(PATH_MAX, '\0');
    const QByteArray held = procEntry(target.folderFd);
    const ssize_t size = ::readlink(held.constData(), folder.data(), size_t(folder.size()));
    error = size < 0 ? errno : size == folder.size() ? ENAMETOOLONG : 0;
    if (error == ENAMETOOLONG)
        return QByteArray();
    folder.truncate(std::max<ssize_t>(size, 0));
    if (!folder.startsWith('/')) {
        const QByteArray named = folderPart(target.path);
        char* real = ::realpath(named.isEmpty() ? "." : named.constData(), nullptr);
        error = real ? 0 : errno;
        folder = real ? QByteArray(real) : QByteArray();
        std::free(real);
        if (!real)
            return QByteArray();
    }
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

// Whether no one but this writer and root may change what the path `folder` (absolute, with no link among
// its parts) leads to, the folder `held`, or any name in it: each folder along the path is the writer's or
// root's and no one else may write it (no group or other write bit; with an ACL the group bits are its
// mask, which bounds every other entry), except that a folder above may be sticky, the writer's or root's,
// with the writer's or root's entry on the path (no one else may rename or replace that). 0, EACCES where
// another user may change a name, ENOENT where the path no longer leads to `held`.
int onlyOursToChange(const QByteArray& folder, int held)
{
    const uid_t self = ::geteuid();
    const auto ours = [self](const struct stat& st) { return st.st_uid == self || st.st_uid == 0; };
    const auto othersMayWrite = [&](const struct stat& st) {
        return !ours(st) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    };
    int at = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat above {};
    if (at < 0 || ::fstat(at, &above) != 0) {
        if (at >= 0)
            ::close(at);
        return ENOENT;
    }
    for (const QByteArray& part : folder.split('/')) {
        if (part.isEmpty())
            continue;
        const int next = ::openat(at, part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(at);
        struct stat entry {};
        if (next < 0 || ::fstat(next, &entry) != 0) {
            if (next >= 0)
                ::close(next);
            return ENOENT;
        }
        if (othersMayWrite(above) && !((above.st_mode & S_ISVTX) && ours(above) && ours(entry))) {
            ::close(next);
            return EACCES;
        }
        at = next;
        above = entry;
    }
    ::close(at);
    struct stat heldSt {};
    if (::fstat(held, &heldSt) != 0 || !sameFile(heldSt, above))
        return ENOENT;
    // The temporary itself may be another user's (the old file's owner's), so even a sticky folder is not
    // enough here.
    return othersMayWrite(above) ? EACCES : 0;
}

// The path by which the writer of the temporary `temporary`, the open file `fd` made as `made`, reaches it:
// its entry under /proc, which the system resolves to that file whatever is done to names meanwhile.
// Without /proc, its name in the folder as the system names that folder now, where that name is text and
// no one but the writer and root may change any name along it. "" where there is no such path; `error`
// (and `why`) then say why.
QString pathForWriter(const Target& target, const QByteArray& temporary, int fd, const struct stat& made,
                      int& error, const char*& why)
{
    const QByteArray opened = pathOfOpen(fd, made);
    if (!opened.isEmpty())
        return QString::fromLatin1(opened);
    const QByteArray folder = heldFolderPath(target, error);
    if (folder.isEmpty())
        return QString();
    const QByteArray path = folder + temporary;
    const QString text = QFile::decodeName(path);
    if (QFile::encodeName(text) != path) {
        error = EILSEQ;
        return QString();
    }
    error = onlyOursToChange(folder, target.folderFd);
    if (error == EACCES)
        why = kNamedOnlyWhereOurs;
    struct stat named {};
    if (error == 0 && (::stat(path.constData(), &named) != 0 || !sameFile(named, made)))
        error = ENOENT;
    return error == 0 ? text : QString();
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
    int error = resolveTarget(QFile::encodeName(path), target, why);
    const QByteArray folder = error == 0 ? heldFolderPath(target, error) : QByteArray();
    // A path longer than a path may be names no file for the caller.
    if (error == 0 && folder.size() + target.name.size() >= PATH_MAX)
        error = ENAMETOOLONG;
    if (error != 0) {
        refusal = failure(error, why);
        return QByteArray();
    }
    return folder + target.name;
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
    const int fd = createTemporary(target, temporary, made, error, why);
    if (fd < 0)
        return failure(error, why);
    // fd is closed before the rename; this duplicate keeps the lock until the temporary is gone.
    const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lock < 0)
        error = errno;
    bool written = lock >= 0 && writeAll(fd, bytes.constData(), bytes.size(), error);
    if (written)
        error = syncAndClose(fd);
    else
        ::close(fd);
    if (written && error == 0)
        error = renameIfStillOurs(target.folderFd, temporary, made, target.name, why);
    written = written && error == 0;
    if (!written)
        removeIfStillNamed(target.folderFd, temporary, made);
    if (lock >= 0)
        ::close(lock);
    if (!written)
        return failure(error, why);
    FileWriteResult result;
    result.ok = true;
    return result;
}

WholeFileReplacement::WholeFileReplacement(const QString& targetPath, Handover handover)
{
    Target target;
    const char* why = nullptr;
    m_error = resolveTarget(QFile::encodeName(targetPath), target, why);
    if (m_error == 0)
        m_error = checkTarget(target, why);
    struct stat made {};
    if (m_error == 0)
        m_temporaryFd = createTemporary(target, m_temporary, made, m_error, why);
    if (m_temporaryFd >= 0) {
        const bool named = handover == Handover::PathAndDescriptor;
        if (named)
            m_temporaryPath = pathForWriter(target, m_temporary, m_temporaryFd, made, m_error, why);
        if (named && m_temporaryPath.isEmpty()) {
            // No writer could name the file: refuse rather than let it write another one.
            removeIfStillNamed(target.folderFd, m_temporary, made);
            ::close(m_temporaryFd);
            m_temporaryFd = -1;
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
    struct stat made {};
    if (!m_committed && m_temporaryFd >= 0 && ::fstat(m_temporaryFd, &made) == 0)
        removeIfStillNamed(m_folderFd, m_temporary, made);
    if (m_temporaryFd >= 0)
        ::close(m_temporaryFd);
    if (m_folderFd >= 0)
        ::close(m_folderFd);
}

FileWriteResult WholeFileReplacement::write(const QByteArray& bytes)
{
    if (m_temporaryFd < 0) {
        FileWriteResult result = failure(m_error);
        result.reason = m_reason;
        return result;
    }
    int error = 0;
    if (!writeAll(m_temporaryFd, bytes.constData(), bytes.size(), error))
        return failure(error);
    FileWriteResult result;
    result.ok = true;
    return result;
}

FileWriteResult WholeFileReplacement::commit()
{
    if (m_committed) {
        FileWriteResult done;
        done.ok = true;
        return done;
    }
    if (m_temporaryFd < 0) {
        FileWriteResult result = failure(m_error);
        result.reason = m_reason;
        return result;
    }
    // The file made, through its own descriptor: what its name leads to now may be another's.
    struct stat written {};
    if (::fstat(m_temporaryFd, &written) != 0)
        return failure(errno);
    if (written.st_size == 0) {
        // A writer that failed part-way (full disk) may leave nothing at all: never replace with that.
        FileWriteResult result = failure(ENODATA);
        result.reason = QStringLiteral("Nothing was written");
        return result;
    }
    if (::fsync(m_temporaryFd) != 0)
        return failure(errno);
    const char* why = nullptr;
    if (const int error = renameIfStillOurs(m_folderFd, m_temporary, written, m_target, why); error != 0)
        return failure(error, why);
    m_committed = true;
    FileWriteResult result;
    result.ok = true;
    return result;
}

} // namespace vy
