/*
 * Builds fonts from the family names the window design uses, mapping three groups of those names
 * to Liberation Sans, Serif or Mono, then setting size, weight and slant.
 */
#include "ui/controls/VbFonts.h"

#include <QWidget>

namespace vy {
namespace {
QString localFamily(const QString& family)
{
    // Matching ignores case and surrounding spaces, so " Arial " maps too; an unmatched family is
    // returned as given, untrimmed.
    const QString f = family.trimmed().toLower();
    if (f == QLatin1String("ms sans serif") || f == QLatin1String("arial") || f == QLatin1String("tahoma"))
        return QStringLiteral("Liberation Sans");
    if (f == QLatin1String("times new roman") || f == QLatin1String("times"))
        return QStringLiteral("Liberation Serif");
    if (f == QLatin1String("courier new") || f == QLatin1String("courier"))
        return QStringLiteral("Liberation Mono");
    return family;
}
} // namespace

QFont vbFont(const QString& family, double points, bool bold, bool italic)
{
    QFont font(localFamily(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void applyClassicFont(QWidget* window)
{
    window->setFont(vbFont(QStringLiteral("MS Sans Serif"), 8));
}

} // namespace vy
