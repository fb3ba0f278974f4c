#include "data/IniPassword.h"

#include <QList>
#include <QStringView>

namespace vy {

QString passwordInIniText(const QString& text)
{
    bool inDatabaseSection = false;
    const auto lines = QStringView(text).split(u'\n');
    for (QStringView line : lines) {
        line = line.trimmed();
        if (line.startsWith(u'\xFEFF'))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            inDatabaseSection =
                line.mid(1, line.size() - 2).trimmed().compare(u"Database", Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inDatabaseSection && equals > 0 &&
            line.left(equals).trimmed().compare(u"Password", Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).trimmed().toString();
    }
    return {};
}

} // namespace vy
