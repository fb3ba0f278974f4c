// The main window's part in the word-processor documents: the file name made once at start-up, and
// opening a document file in the word processor.
#pragma once

#include <QDateTime>
#include <QString>

namespace vy {

// The program folder, "/", and the date and time as "yyyymmdd.hms": four-digit year, two-digit month
// and day, a point, then hour, minute and second without leading zeros (9:05:07 gives 957). No extension.
QString WordFileName(const QString& programFolder, const QDateTime& now);

// Opens strFile in a new word-processor window: the desktop's application for it. Errors are logged
// under "modCrystalPrinting.OpenWord"; nothing opening the file is told in a message box.
void OpenWord(const QString& strFile);

} // namespace vy
