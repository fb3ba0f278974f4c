// Writing a whole file so that a failure never costs the file that was there before.
//
// Every file the program writes over (rubrics, templates, exports, PDF output, downloads, documents)
// goes through here: the bytes go to a temporary file in the target's folder, every write and the flush
// are checked, the file is synced to disk and then renamed over the target. On any failure the target is
// left byte for byte as it was, the temporary file is removed, and the caller gets the system's reason.
//
// Temporary files are named ".<target name>.vytmp-XXXXXX" beside the target. Their writer keeps them
// locked, so the next write of the same target removes one left behind by a save that was killed and
// leaves alone one that a save running beside it is still writing. The lock is taken without waiting: a
// temporary that another process locked first is given up for another, so no one can hold a save. Past
// the caller's path, names are the system's bytes: a link to a file whose name is not text in the
// file-name encoding writes that file. The file replaced is looked at once, without following a link, and
// the new file takes its owner, group, mode and ACL from that one file, never from one put in its place
// during the save, and no one the old file shuts out may open it at any moment. The folder it is in is
// held open from then on: the temporary is made, renamed and synced in that folder, even when a folder of
// the path is turned to another meanwhile; it is renamed only while its name there is still the file made.
#pragma once

#include <QByteArray>
#include <QString>

namespace vy {

struct FileWriteResult {
    bool ok = false;
    QString reason; // the system's reason when !ok ("No space left on device", ...)
    int error = 0;  // the errno behind reason, so callers can tell a full disk from a read-only file
    explicit operator bool() const { return ok; }
};

// Writes `bytes` as the whole content of `path`. A new file gets what the system gives any program's new
// file made there with mode 0666 (the folder's default ACL where it has one, else 0666 less the umask); a
// replaced file keeps its permission bits and access ACL and, where the system allows, its owner and group
// (a member of the file's group keeps the group). Set-user-ID and set-group-ID stay only with the owner and
// group they were set for, and then as a write in place keeps them: when one who is not root writes the
// file, the system clears set-user-ID, and set-group-ID when the file is executable by its group or the
// writer is not of its group. A file that its owner may not write is read-only for every writer
// (EACCES), even for root, and so is anything that is not a regular file (a pipe, a device: EACCES, the
// reason saying so). A path that names a symbolic link writes the file at the end of its chain of links (a
// loop of links fails with ELOOP). As the system does, in a sticky folder that everyone may write (/tmp) a
// link is followed, and a file replaced, only when it is the writer's own or the folder owner's, else the
// write fails with EACCES, the reason saying why. A file in a sticky folder that the system would not let
// the writer rename over (one neither the writer's nor the folder owner's, for one who is not root) is
// refused before anything is written (EPERM, the reason saying why).
FileWriteResult writeWholeFile(const QString& path, const QByteArray& bytes);

// The file that writeWholeFile(path, ...) replaces, as the system names it: `path` itself when it is no
// symbolic link (or names no file yet), else the file at the end of its chain of links, found by the same
// rules. Empty where the writer would refuse the chain (a loop, a link to no file, a link it may not
// follow, a path longer than a path may be: ENAMETOOLONG); `refusal` then says why, as the write would. For
// a caller that keeps something beside that file (a lock), or reads it before it writes it.
QByteArray wholeFileTarget(const QString& path, FileWriteResult& refusal);

// True for the errno values that mean the disk or the user's quota is full, or the file too large.
bool isNoSpaceError(int error);

// For writers that produce the file themselves (a printer writing PDF, a zip library): they write to
// temporaryPath(), or through descriptor() or write(), then commit() checks the result, syncs and renames
// it over the target.
// A replacement that is destroyed without a successful commit removes its temporary file and leaves the
// target alone. Nothing another user does to names in the folder (a link or a file of theirs put in the
// temporary's place) makes the writer or the commit write, truncate or rename any other file.
class WholeFileReplacement {
public:
    // What the caller is handed of the temporary: a path for a writer that opens the file itself, with the
    // descriptor; or the descriptor alone, for a caller that writes the bytes itself (no path is looked
    // for, so nothing is refused for want of one).
    enum class Handover { PathAndDescriptor, DescriptorOnly };

    explicit WholeFileReplacement(const QString& targetPath, Handover handover = Handover::PathAndDescriptor);
    ~WholeFileReplacement();
    WholeFileReplacement(const WholeFileReplacement&) = delete;
    WholeFileReplacement& operator=(const WholeFileReplacement&) = delete;

    // Empty when no temporary file could be made (or none was asked for: DescriptorOnly); reason() and
    // error() then say why. The path is the open
    // temporary's own entry, "/proc/self/fd/<n>", which the system opens as that file whatever has been
    // done to its name since. It serves only inside this process, and only a writer that writes the file
    // it names, not one that removes the file and makes it again. Without /proc the path is the
    // temporary's name, through its folder's path as the system names it when the replacement is made,
    // only where no one but this process's user and root may change a name along it (each folder theirs,
    // with no group or other write permission, or above the last a sticky one of theirs holding their
    // folder), and only where that path is text; elsewhere the replacement is refused (EACCES, or EILSEQ).
    QString temporaryPath() const { return m_temporaryPath; }
    // The temporary, open to read and write, for as long as the replacement lives (-1 when there is none).
    // A caller reads a writer's result back through it, never by name, and may write the file through it.
    // commit() neither reads nor writes through it, so its file offset does not matter: pread/pwrite, or
    // lseek then read/write, are all safe.
    int descriptor() const { return m_temporaryFd; }
    // Writes `bytes` to the temporary through its descriptor, after what was written through it before (a
    // new replacement's file is empty), every write checked: for a caller that has the file's bytes itself.
    FileWriteResult write(const QByteArray& bytes);
    QString reason() const { return m_reason; }
    int error() const { return m_error; } // 0 whenever descriptor() is there, whatever was tried first
    // Syncs the temporary file through its descriptor and renames it over the target, in the folder the
    // target was found in, only while its name there still names the file made: where another user put
    // something else in its place, the commit fails ("the temporary file was replaced by another", or
    // "removed"), leaves the target as it was and leaves their entry alone. An empty temporary file is never
    // committed: a writer that failed part-way may leave nothing at all.
    FileWriteResult commit();

private:
    int m_folderFd = -1; // the folder the target was found in: the temporary is made and renamed there
    QByteArray m_target; // the name in that folder of the file at the end of the links, as the system has it
    QByteArray m_temporary; // likewise
    QString m_temporaryPath;
    QString m_reason;
    int m_error = 0;
    int m_temporaryFd = -1; // the temporary, holding the writer's lock on it until it is renamed or removed
    bool m_committed = false;
};

// The start of this program's temporary file names for `targetPath` (six random characters follow).
QString temporaryFilePrefix(const QString& targetPath);

} // namespace vy
