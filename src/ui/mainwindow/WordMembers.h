// The main window's part in the word-processor documents: the file name made once at start-up, the
// document built from the window's fields and category lists, and opening a document file in the word
// processor.
#pragma once

#include <QDateTime>
#include <QString>

namespace vy {

class frmMain;

// The program folder, "/", and the date and time as "yyyymmdd.hms": four-digit year, two-digit month
// and day, a point, then hour, minute and second without leading zeros (9:05:07 gives 957). No extension.
QString WordFileName(const QString& programFolder, const QDateTime& now);

// Builds a document in the shared word processor from the window's title, task description, date,
// teacher and course boxes and its four category lists (each criterion with its level texts from the
// criteria database), saves it under main.GetFileName() and closes it. Traps nothing: every error (no
// word processor, a failed save) goes to the caller.
void MakeWordDocumentFromLists(const frmMain& main);

// Opens strFile in a new word-processor window: the desktop's application for it. Errors are logged
// under "modCrystalPrinting.OpenWord"; nothing opening the file is told in a message box.
void OpenWord(const QString& strFile);

} // namespace vy
