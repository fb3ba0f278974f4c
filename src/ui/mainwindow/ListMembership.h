// The membership test of the main window's lists (expectation lists, category lists).
#pragma once

#include <QString>

class QListWidget;

namespace vy {

// The length of text that list entries are compared on.
inline constexpr int kListCompareLength = 254;

// True when some entry of the list equals item in their first 254 characters (exact comparison,
// letter case counting); false otherwise, also for an empty list. Errors are logged, giving false.
bool ItemAlreadyInList(const QListWidget& list, const QString& item);

// The text of the list's selected entry, or a null string when it has none.
QString selectedEntry(const QListWidget& list);
bool hasSelectedEntry(const QListWidget& list);

// Index of the first entry that equals text exactly; -1 when there is none.
int indexOfEntry(const QListWidget& list, const QString& text);

} // namespace vy
