// Printing a document file on the default printer with this platform's word processor: LibreOffice,
// started headless with a profile of its own (a LibreOffice the teacher has open is not disturbed),
// lays the document out as PDF, and the print system's `lp` sends that to the default printer. Both run
// as processes with argument lists (never through a shell) and a time limit.
//
// (LibreOffice's own "--pt" is not used: Debian's LibreOffice without a GUI is built without the print
// system's library and silently prints nothing.)
#pragma once

#include <QString>

namespace vy::word {

struct PrintCommand {
    QString program = QStringLiteral("soffice"); // the word processor, or a full path
    QString spooler = QStringLiteral("lp");      // the print system's submit command
    int timeoutMs = 180000;                      // for each of the two steps
};

// The commands in force; tests set others (a program that is missing, one that hangs, one that fails).
PrintCommand printCommand();
void setPrintCommand(const PrintCommand& command);
void resetPrintCommand();

// Prints `path` on the default printer. VbError NoPrinter (484) without a default printer, CannotStart
// (429) when the word processor or the print command is not installed, PrintFailed (440) when either
// fails or takes longer than the time limit.
void printDocumentFile(const QString& path);

} // namespace vy::word
