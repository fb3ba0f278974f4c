// The texts of a list's or a combo box's entries, in order, to compare with what a test expects.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QStringList>

namespace vy::test {

inline QStringList listItems(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out.append(list.item(i)->text());
    return out;
}

inline QStringList comboItems(const QComboBox& combo)
{
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out.append(combo.itemText(i));
    return out;
}

} // namespace vy::test
