#include "ui/controls/SpellChecker.h"

#include "document/WholeFile.h"
#include "document/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QSysInfo>
#include <hunspell/hunspell.hxx>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vy {

SpellChecker& SpellChecker::instance()
{
    static SpellChecker checker(defaultAffPath(), defaultDicPath(), defaultWordListPath());
    return checker;
}

QString SpellChecker::defaultAffPath()
{
    return QStringLiteral("/usr/share/hunspell/en_CA.aff");
}
QString SpellChecker::defaultDicPath()
{
    return QStringLiteral("/usr/share/hunspell/en_CA.dic");
}

QString SpellChecker::defaultWordListPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/user-words.txt");
}

SpellChecker::SpellChecker(const QString& affPath, const QString& dicPath, const QString& wordListPath)
    : m_affPath(affPath), m_dicPath(dicPath), m_wordListPath(wordListPath)
{
}

std::unique_ptr<Hunspell> SpellChecker::readDictionary(const QString& affPath, const QString& dicPath,
                                                       const QString& wordListPath)
{
    if (!QFileInfo(affPath).isReadable() || !QFileInfo(dicPath).isReadable())
        return nullptr;
    auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(affPath).constData(),
                                               QFile::encodeName(dicPath).constData());
    QFile list(wordListPath);
    if (list.open(QIODevice::ReadOnly)) {
        for (const QString& word : listWords(list.readAll()))
            hunspell->add(normalised(word.trimmed()).toStdString());
    }
    return hunspell;
}

QStringList SpellChecker::listWords(const QByteArray& bytes)
{
    // Line by line: a list the program wrote in UTF-8 may have gained lines from an older editor in
    // Windows-1252, and those must not turn the accents of the other lines into two characters each.
    // A line ends at CR LF, LF or a bare CR (as some older editors end them).
    QStringList words;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        const QByteArrayView line(bytes.constData() + start, end - start);
        start = end + 1;
        if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n')
            ++start;
        if (line.isEmpty())
            continue;
        // Stateless, so a line that ends inside a UTF-8 sequence ("caf\xE9") is an error, not cut short.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString word = utf8(line);
        if (utf8.hasError())
            word = decodeWindows1252(line.data(), line.size());
        words << word;
    }
    return words;
}

void SpellChecker::preload()
{
    if (m_read || m_reading.valid())
        return;
    m_reading =
        std::async(std::launch::async, &SpellChecker::readDictionary, m_affPath, m_dicPath, m_wordListPath);
}

Hunspell* SpellChecker::dictionary() const
{
    if (!m_read) {
        m_hunspell =
            m_reading.valid() ? m_reading.get() : readDictionary(m_affPath, m_dicPath, m_wordListPath);
        m_read = true;
    }
    return m_hunspell.get();
}

SpellChecker::~SpellChecker()
{
    if (m_reading.valid())
        m_reading.wait(); // the reading thread ends before the checker goes
}

QString SpellChecker::normalised(const QString& word)
{
    QString out = word;
    out.replace(QLatin1Char('`'), QLatin1Char('\''));
    out.replace(QChar(0x2019), QLatin1Char('\''));
    return out;
}

bool SpellChecker::isCorrect(const QString& word) const
{
    if (word.isEmpty())
        return true;
    Hunspell* hunspell = dictionary();
    return !hunspell || hunspell->spell(normalised(word).toStdString());
}

QStringList SpellChecker::suggestions(const QString& word) const
{
    QStringList out;
    Hunspell* hunspell = word.isEmpty() ? nullptr : dictionary();
    if (!hunspell)
        return out;
    for (const std::string& s : hunspell->suggest(normalised(word).toStdString()))
        out << QString::fromStdString(s);
    return out;
}

namespace {

// Far longer than another program holds the lock to add a word.
constexpr std::chrono::seconds kWordListLockWait{10};
// How often a lock held by another program is tried again meanwhile.
constexpr std::chrono::milliseconds kWordListLockRetry{100};

// Why the list did not take the word, for the teacher, with the system's reason after it.
QString writeFailure(const QString& path, const FileWriteResult& written)
{
    const QString list = QDir::toNativeSeparators(path);
    if (written.error == EACCES || written.error == EPERM || written.error == EROFS)
        return QStringLiteral("The word list %1 is read-only, or its folder may not be written (%2).")
            .arg(list, written.reason);
    if (isNoSpaceError(written.error))
        return QStringLiteral("The disk is full (%1).").arg(written.reason);
    return QStringLiteral("The word list %1 could not be written (%2).").arg(list, written.reason);
}

// The line after `at` in a lock file's text, moving `at` past it.
QByteArrayView nextLine(QByteArrayView text, qsizetype& at)
{
    const qsizetype end = text.indexOf('\n', at);
    const QByteArrayView line = text.sliced(at, (end < 0 ? text.size() : end) - at);
    at = end < 0 ? text.size() : end + 1;
    return line;
}

// Whether the QLockFile lock whose text is `text` was taken by a process of this machine that no longer
// runs. QLockFile writes the holder's pid, program name, host name, machine id and boot id, one a line.
// A pid is judged only on the machine that wrote it, and only in the run of the machine that wrote it
// (a machine started again has none of the processes of before). A process of another user that runs is
// alive (kill answers EPERM).
bool holderIsGone(QByteArrayView text)
{
    qsizetype at = 0;
    bool numeric = false;
    const qint64 pid = nextLine(text, at).toLongLong(&numeric);
    nextLine(text, at); // the program's name
    const QByteArrayView host = nextLine(text, at);
    const QByteArrayView machine = nextLine(text, at);
    const QByteArrayView boot = nextLine(text, at);
    if (!numeric || pid <= 0 || pid != qint64(pid_t(pid)) || host != QSysInfo::machineHostName().toUtf8() ||
        (!machine.isEmpty() && machine != QSysInfo::machineUniqueId()))
        return false;
    if (!boot.isEmpty() && boot != QSysInfo::bootUniqueId())
        return true;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// The name of the lock that QLockFile holds while it removes the lock `lockPath`.
QString removerLockPath(const QString& lockPath)
{
    return lockPath + QStringLiteral(".rmlock");
}

// Whether nothing, or a regular file, lies at `path`. QLockFile reads a lock it finds by name, with an open
// that waits: a pipe (or a link to one) that another user of the folder put there would hold the add for
// ever. QLockFile makes only regular files, so such a name is no program's lock; it is left alone, and
// the add waits as for a lock that is held.
bool mayBeALock(const QString& path)
{
    struct stat found {};
    return ::lstat(QFile::encodeName(path).constData(), &found) != 0 || S_ISREG(found.st_mode);
}

// Removes the lock file `lockPath` when its holder is gone. QLockFile takes over such a lock itself only
// when it may open the lock file to write, and a lock left by another user's program (a copy run once as
// root) it may not: removing a file by name needs only the folder's write permission. The file judged is
// the one removed: it is held under an exclusive flock (as QLockFile's holder holds it, and as QLockFile
// holds a lock it removes), so neither a live holder nor another remover has it, and its name is checked
// to be still that file just before the name goes. QLockFile removes a lock it judged stale only while it
// holds the lock "<lock>.rmlock" (a QLockFile too), and opens the name it judged only then: taken here as
// well, it keeps the two removers from acting on one lock at once, so neither removes a lock that the
// other's taker has just made. That lock, left by a program that died, is removed the same way first
// (QLockFile does so too, where it may open it to write); each level's name is longer, so a name too long
// ends it, and where the remover's lock's name is too long no QLockFile can take it, nor remove the lock.
void removeLockOfGoneHolder(const QString& lockPath)
{
    const QByteArray name = QFile::encodeName(lockPath);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    int locked = ::flock(fd, LOCK_EX | LOCK_NB);
    if (locked != 0 && errno == EBADF) // a network file system locks a file opened to read only shared
        locked = ::flock(fd, LOCK_SH | LOCK_NB);
    // A flock that is held means its holder runs (here or on another machine). A file system without
    // flock leaves the judgement to the pid alone.
    const bool held = locked != 0 && errno == EWOULDBLOCK;
    struct stat judged {};
    char text[1024];
    const ssize_t size =
        held || ::fstat(fd, &judged) != 0 || !S_ISREG(judged.st_mode) ? -1 : ::read(fd, text, sizeof text);
    if (size > 0 && holderIsGone(QByteArrayView(text, size))) {
        const QString removerPath = removerLockPath(lockPath);
        removeLockOfGoneHolder(removerPath);
        QLockFile remover(removerPath);
        bool removing = mayBeALock(removerPath);
        if (removing) {
            errno = 0;
            removing =
                remover.tryLock() || (remover.error() == QLockFile::UnknownError && errno == ENAMETOOLONG);
        }
        struct stat named {};
        if (removing && ::lstat(name.constData(), &named) == 0 && named.st_dev == judged.st_dev &&
            named.st_ino == judged.st_ino)
            ::unlink(name.constData());
    }
    ::close(fd);
}

} // namespace

SpellChecker::AddedWord SpellChecker::addWord(const QString& word)
{
    const QString clean = word.trimmed();
    Hunspell* hunspell = clean.isEmpty() ? nullptr : dictionary();
    if (!hunspell)
        return {false, QStringLiteral("No dictionary is installed.")};

    // Another running copy of the program (on this machine, or on another one that shares the home folder)
    // may add a word at the same moment: the list is read, changed and written under a lock, so neither
    // writes back a list that lacks the other's word. The writer replaces the file at the end of the list's
    // links by a rename, so the lock is a file of its own beside that file, and that file is the one read
    // and written. QLockFile records the holder's host and process: a lock left by a program of this
    // machine that died is removed (whoever made it), one from another machine is taken over after half a
    // minute. The wait is bounded, so a program that hangs while it holds the lock does not hang this one
    // too. Without the lock nothing is written.
    // The list's folder is made first (the first word of a user): the links are followed from it.
    QDir().mkpath(QFileInfo(m_wordListPath).absolutePath());
    FileWriteResult unresolved;
    const QByteArray target = wholeFileTarget(m_wordListPath, unresolved);
    if (target.isEmpty())
        return {false, writeFailure(m_wordListPath, unresolved)};
    const QString listPath = QFile::decodeName(target);
    const QFileInfo list(listPath);
    const QString lockPath =
        list.absolutePath() + QStringLiteral("/.") + list.fileName() + QStringLiteral(".lock");
    const auto noLock = [&](const QString& why) {
        return AddedWord{false,
                         QStringLiteral("No lock could be made beside the word list %1 in %2, so it was "
                                        "left as it is (%3).")
                             .arg(QDir::toNativeSeparators(m_wordListPath),
                                  QDir::toNativeSeparators(list.absolutePath()), why)};
    };
    if (QFile::encodeName(listPath) != target)
        return noLock(QStringLiteral("its name is not text in this system's encoding"));
    QLockFile lock(lockPath);
    const auto giveUp = std::chrono::steady_clock::now() + kWordListLockWait;
    for (;;) {
        removeLockOfGoneHolder(lockPath);
        const bool tried = mayBeALock(lockPath) && mayBeALock(removerLockPath(lockPath));
        errno = 0;
        if (tried && lock.tryLock())
            break;
        if (tried && lock.error() != QLockFile::LockFailedError) {
            // QLockFile leaves errno as the step that failed set it (making or writing the lock file).
            const int error = errno;
            if (isNoSpaceError(error))
                return {false, QStringLiteral("The disk is full (%1).").arg(qt_error_string(error))};
            if (error != 0)
                return noLock(qt_error_string(error));
            return noLock(lock.error() == QLockFile::PermissionError
                              ? QStringLiteral("its folder may not be written")
                              : QStringLiteral("the lock file could not be made"));
        }
        if (std::chrono::steady_clock::now() >= giveUp)
            return {false, QStringLiteral("The word list %1 is being changed by another program.")
                               .arg(QDir::toNativeSeparators(m_wordListPath))};
        std::this_thread::sleep_for(kWordListLockRetry);
    }

    // The whole list is rewritten through a temporary file, so a failure never loses the words kept so far.
    QStringList words;
    QFile old(listPath);
    if (old.open(QIODevice::ReadOnly)) {
        words = listWords(old.readAll());
    } else if (QFileInfo::exists(listPath)) {
        // Written over, the words it holds would be lost.
        return {false, QStringLiteral("The word list %1 cannot be read (%2), so it was left as it is.")
                           .arg(QDir::toNativeSeparators(m_wordListPath), old.errorString())};
    }
    old.close();
    if (!words.contains(clean)) { // else it is kept already (by this program or another)
        words << clean;
        const FileWriteResult written =
            writeWholeFile(listPath, words.join(QLatin1Char('\n')).toUtf8() + "\n");
        if (!written)
            return {false, writeFailure(m_wordListPath, written)};
    }
    // Known only once kept: a word the list refused stays underlined, as the teacher is told.
    hunspell->add(normalised(clean).toStdString());
    emit dictionaryChanged();
    return {true, {}};
}

} // namespace vy
