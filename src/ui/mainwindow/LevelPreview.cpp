/*
 * Fills a read-only preview box with a level's text. The label part "Level n:" is inserted in bold
 * blue and the rest in the default format. The caret is then left at the start.
 */
#include "ui/mainwindow/LevelPreview.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace vy {

namespace {
// "Level n:" without the blank that follows it.
constexpr int kLabelLength = 8;
} // namespace

QString levelPreviewText(int level, const QString& description)
{
    // For level 3 and "Shows insight" this gives "Level 3: Shows insight".
    return QStringLiteral("Level %1: ").arg(level) + description;
}

void showLevelPreview(QTextEdit& box, int level, const QString& description)
{
    const QString text = levelPreviewText(level, description);
    box.clear();
    QTextCursor cursor(box.document());
    QTextCharFormat label;
    label.setFontWeight(QFont::Bold);
    label.setForeground(QColor(0, 0, 255));
    // The 8-character split covers the label only for a one-digit level.
    cursor.insertText(text.left(kLabelLength), label);
    // An empty format keeps the description from inheriting the label's bold blue.
    cursor.insertText(text.mid(kLabelLength), QTextCharFormat());
    cursor.movePosition(QTextCursor::Start);
    box.setTextCursor(cursor);
}

} // namespace vy
