// The width a plain list gives a line of a text, as the style sizes it: what a list that scrolls sideways
// to its longest line must reach.
#pragma once

#include <QFont>
#include <QListWidget>
#include <QString>

namespace vy::test {

inline int plainListLineWidth(const QString& text, const QFont& font)
{
    QListWidget plain;
    plain.setFont(font);
    plain.addItem(text);
    return plain.sizeHintForColumn(0);
}

} // namespace vy::test
