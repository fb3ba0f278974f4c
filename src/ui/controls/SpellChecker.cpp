#include "ui/controls/SpellChecker.h"

#include "document/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <hunspell/hunspell.hxx>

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
    : m_wordListPath(wordListPath)
{
    if (QFileInfo(affPath).isReadable() && QFileInfo(dicPath).isReadable()) {
        m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(affPath).constData(),
                                                QFile::encodeName(dicPath).constData());
    }
    if (!m_hunspell)
        return;
    QFile list(m_wordListPath);
    if (list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QStringList words =
            QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& word : words)
            m_hunspell->add(normalised(word.trimmed()).toStdString());
    }
}

SpellChecker::~SpellChecker() = default;

QString SpellChecker::normalised(const QString& word)
{
    QString out = word;
    out.replace(QLatin1Char('`'), QLatin1Char('\''));
    out.replace(QChar(0x2019), QLatin1Char('\''));
    return out;
}

bool SpellChecker::isCorrect(const QString& word) const
{
    if (!m_hunspell || word.isEmpty())
        return true;
    return m_hunspell->spell(normalised(word).toStdString());
}

QStringList SpellChecker::suggestions(const QString& word) const
{
    QStringList out;
    if (!m_hunspell || word.isEmpty())
        return out;
    for (const std::string& s : m_hunspell->suggest(normalised(word).toStdString()))
        out << QString::fromStdString(s);
    return out;
}

bool SpellChecker::addWord(const QString& word)
{
    const QString clean = word.trimmed();
    if (clean.isEmpty() || !m_hunspell)
        return false;
    m_hunspell->add(normalised(clean).toStdString());
    emit dictionaryChanged();

    // The whole list is rewritten through a temporary file, so a failure never loses the words kept so far.
    QStringList words;
    QFile old(m_wordListPath);
    if (old.open(QIODevice::ReadOnly | QIODevice::Text))
        words = QString::fromUtf8(old.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    old.close();
    if (words.contains(clean))
        return true;
    words << clean;
    QDir().mkpath(QFileInfo(m_wordListPath).absolutePath());
    return writeWholeFile(m_wordListPath, words.join(QLatin1Char('\n')).toUtf8() + "\n").ok;
}

} // namespace vy
