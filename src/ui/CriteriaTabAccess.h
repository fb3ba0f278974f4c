// The Criteria tab's controls that other parts of the window work with, found by their design names
// among the main window's controls: the four category lists and the four heading boxes.
#pragma once

#include <QString>

class QListWidget;

namespace vy {

class frmMain;

// Category 0..3: Knowledge, Thinking, Communication, Application.
inline constexpr int kCategoryCount = 4;

// "lstKnowledge", "lstThinking", "lstCommunication", "lstApplication".
QString categoryListName(int category);
// The category's list box; null while the window has none of that name.
QListWidget* categoryListBox(const frmMain& main, int category);
// The text of heading box txtCategory1..4 for category 0..3; "" while the window has no such box.
QString categoryHeadingText(const frmMain& main, int category);

} // namespace vy
