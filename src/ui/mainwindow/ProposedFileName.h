// The file name the save and export dialogs propose for the current rubric.
#pragma once

#include <QString>

namespace vy {

// The course number (none when it is "-1100"), a blank and the first 15 characters of the title, blanks
// at both ends dropped, then the extension; characters a file name may not hold (\ / ? : < > * | ")
// are removed.
QString proposedFileName(const QString& courseNumber, const QString& title, const QString& extension);

} // namespace vy
