// The error log "vyerror.txt" in the program folder: one line per trapped error,
// "dd/MMM/yyyy|log name|number|description" and CR LF. Deleted at every start.
#pragma once

#include "document/VbError.h"

#include <QString>
#include <exception>

class QDate;

namespace vy {

// The program folder, "/" unless the folder already ends with one, and "vyerror.txt".
QString ErrorLogPath();
// Appends one line. Never throws: it runs inside error handlers, so a log that cannot be written
// (a read-only program folder) is passed over.
void LogError(const QString& logName, int number, const QString& description);
void LogError(const QString& logName, const VbError& error);
void LogError(const QString& logName, const std::exception& error); // logged as number 0 unless a VbError
void DeleteErrorLog();

// One log line without its CR LF; the month always in English ("05/Mar/2002|name|3021|No current record.").
QString FormatLogLine(const QDate& date, const QString& logName, int number, const QString& description);

// The text of the About box's status log: the two version lines, then the log's lines or
// "Software running optimally." when there is no log file.
QString StatusLogText(const QString& databaseVersion);

// Runs one step of a procedure: an error is logged under logName and swallowed, so the caller goes on
// with its next step. Returns false when the step failed.
template <class Step>
bool Trap(const QString& logName, Step&& step)
{
    try {
        step();
        return true;
    } catch (const VbError& e) {
        LogError(logName, e);
    } catch (const std::exception& e) {
        LogError(logName, e);
    }
    return false;
}

} // namespace vy
