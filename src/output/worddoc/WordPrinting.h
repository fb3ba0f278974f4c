// Printing a document file: this platform's word processor, LibreOffice, started headless on the default
// printer with an argument list (never through a shell) and a time limit, with a profile of its own so
// that a LibreOffice the teacher has open is not disturbed.
#pragma once

#include <QString>

namespace vy::word {

struct PrintCommand {
    QString program;     // "soffice", or a full path
    int timeoutMs = 180000;
};

// The command in force; tests set one (a program that is missing, one that hangs, one that fails).
PrintCommand printCommand();
void setPrintCommand(const PrintCommand& command);
void resetPrintCommand();

// Prints `path` on the default printer. VbError NoPrinter (484) without a default printer, CannotStart
// (429) when the word processor is not installed, PrintFailed (440) when it fails or takes too long.
void printDocumentFile(const QString& path);

} // namespace vy::word
