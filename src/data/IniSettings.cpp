/*
 * Finds one key's value by a single forward scan over the lines of the settings text, tracking
 * whether the last header seen names the wanted section. The file variant only reads and decodes
 * the bytes before handing them to the text variant.
 */
#include "data/IniSettings.h"

#include <QFile>
#include <QList>
#include <QStringView>

namespace vy {

QString valueInIniText(const QString& text, const QString& section, const QString& key)
{
    bool inSection = false;
    const auto lines = QStringView(text).split(u'\n');
    for (QStringView line : lines) {
        // Splitting on LF alone leaves a CR at the end of each CRLF line; trimming removes it
        // along with other blanks.
        line = line.trimmed();
        // A byte-order mark left at the start of the first line would otherwise hide a leading
        // '[', ';' or '#'.
        if (line.startsWith(u'\xFEFF'))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // Every header resets the flag, so a later section with another name ends the match,
            // and a repeated matching header turns it on again.
            inSection = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // equals > 0 passes over lines that start with '=' because they have no key.
        if (inSection && equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).trimmed().toString();
    }
    return {};
}

QString valueInIniFile(const QString& path, const QString& section, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return valueInIniText(QString::fromUtf8(file.readAll()), section, key);
}

} // namespace vy
