// The level preview boxes under the criteria pool: "Level n:" in bold blue, a blank and the level's
// description in the box's normal style, with the insertion point at the start and nothing selected.
#pragma once

#include <QString>

class QTextEdit;

namespace vy {

// The plain text a preview box holds for level n (1 to 4).
QString levelPreviewText(int level, const QString& description);

// Shows level n's description in the box.
void showLevelPreview(QTextEdit& box, int level, const QString& description);

} // namespace vy
