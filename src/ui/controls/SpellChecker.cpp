#include "ui/controls/SpellChecker.h"

#include "document/WholeFile.h"
#include "document/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <hunspell/hunspell.hxx>

#include <cerrno>
#include <chrono>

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

QString SpellChecker::wordListLockPath() const
{
    const QFileInfo list(m_wordListPath);
    return list.absolutePath() + QStringLiteral("/.") + list.fileName() + QStringLiteral(".lock");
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

} // namespace

SpellChecker::AddedWord SpellChecker::addWord(const QString& word)
{
    const QString clean = word.trimmed();
    Hunspell* hunspell = clean.isEmpty() ? nullptr : dictionary();
    if (!hunspell)
        return {false, QStringLiteral("No dictionary is installed.")};
    hunspell->add(normalised(clean).toStdString());
    emit dictionaryChanged();

    // Another running copy of the program (on this machine, or on another one that shares the home folder)
    // may add a word at the same moment: the list is read, changed and written under a lock, so neither
    // writes back a list that lacks the other's word. The list itself is replaced by a rename, so the lock
    // is a file of its own beside it; QLockFile records the holder's host and process, so a lock left by a
    // program that died is taken over (at once on this machine, after half a minute from another). The
    // wait is bounded, so a program that hangs while it holds the lock does not hang this one too. When
    // no lock file can be made there (a folder that may not be written, a full disk), the list cannot be
    // written either, and the write below tells why.
    QDir().mkpath(QFileInfo(m_wordListPath).absolutePath());
    QLockFile lock(wordListLockPath());
    if (!lock.tryLock(kWordListLockWait) && lock.error() == QLockFile::LockFailedError)
        return {false, QStringLiteral("The word list %1 is being changed by another program.")
                           .arg(QDir::toNativeSeparators(m_wordListPath))};

    // The whole list is rewritten through a temporary file, so a failure never loses the words kept so far.
    QStringList words;
    QFile old(m_wordListPath);
    if (old.open(QIODevice::ReadOnly)) {
        words = listWords(old.readAll());
    } else if (QFileInfo::exists(m_wordListPath)) {
        // Written over, the words it holds would be lost.
        return {false, QStringLiteral("The word list %1 cannot be read (%2), so it was left as it is.")
                           .arg(QDir::toNativeSeparators(m_wordListPath), old.errorString())};
    }
    old.close();
    if (words.contains(clean))
        return {true, {}};
    words << clean;
    const FileWriteResult written =
        writeWholeFile(m_wordListPath, words.join(QLatin1Char('\n')).toUtf8() + "\n");
    if (!written)
        return {false, writeFailure(m_wordListPath, written)};
    return {true, {}};
}

} // namespace vy
