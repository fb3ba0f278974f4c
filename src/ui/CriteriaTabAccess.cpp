/*
 * Maps a category index 0..3 to the object names of its list and heading controls and finds them
 * among the main window's children. An index out of range or a missing control gives null or an
 * empty string.
 */
#include "ui/CriteriaTabAccess.h"

#include "ui/frmMain.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vy {

QString categoryListName(int category)
{
    static const char* const names[kCategoryCount] = {"lstKnowledge", "lstThinking", "lstCommunication",
                                                      "lstApplication"};
    // An index such as -1 or 4 gives an empty name, which categoryListBox reads as no list.
    return category >= 0 && category < kCategoryCount ? QLatin1String(names[category]) : QString();
}

QListWidget* categoryListBox(const frmMain& main, int category)
{
    const QString name = categoryListName(category);
    return name.isEmpty() ? nullptr : main.findChild<QListWidget*>(name);
}

QString categoryHeadingText(const frmMain& main, int category)
{
    // Heading boxes are numbered from 1, so category 2 looks for "txtCategory3".
    const QString name = QStringLiteral("txtCategory%1").arg(category + 1);
    const QWidget* box = main.findChild<QWidget*>(name);
    if (!box)
        return {};
    if (auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(box))
        return rich->toPlainText();
    // Any other widget falls back to its "text" property, which is empty when the widget has none.
    return box->property("text").toString();
}

} // namespace vy
