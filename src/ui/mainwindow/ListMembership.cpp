/*
 * Tests and reads entries of the main window's list widgets by their text.
 */
#include "ui/mainwindow/ListMembership.h"

#include "data/ErrorLog.h"

#include <QListWidget>

namespace vy {

bool ItemAlreadyInList(const QListWidget& list, const QString& item)
{
    bool found = false;
    Trap(QStringLiteral("ItemAlreadyInList"), [&] {
        // left() of a shorter string is the whole string, so entries that differ only after
        // character 254 count as equal.
        const QStringView wanted = QStringView(item).left(kListCompareLength);
        // The loop stops at the first match; if Trap catches an error, found stays false.
        for (int i = 0; i < list.count() && !found; ++i)
            found = QStringView(list.item(i)->text()).left(kListCompareLength) == wanted;
    });
    return found;
}

QString selectedEntry(const QListWidget& list)
{
    const QListWidgetItem* item = list.currentItem();
    // The current item may not be selected, so both checks are needed before its text is used.
    return item && item->isSelected() ? item->text() : QString();
}

bool hasSelectedEntry(const QListWidget& list)
{
    const QListWidgetItem* item = list.currentItem();
    return item && item->isSelected();
}

int indexOfEntry(const QListWidget& list, const QString& text)
{
    for (int i = 0; i < list.count(); ++i) {
        if (list.item(i)->text() == text)
            return i;
    }
    return -1;
}

} // namespace vy
