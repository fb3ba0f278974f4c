// TEMPORARY: stands in for the engine's data module and error log until they reach this branch, so the
// window layer links and its own tests run. Delete this file when merging the engine.
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/ErrorLog.h"

#include <QFile>

namespace vy {

DataModule& modData()
{
    static DataModule module;
    return module;
}

void InitializeDataModule(const QString& programFolder, SchoolLevel level)
{
    modData().programFolder = programFolder;
    modData().profile = &profileFor(level);
}

void OpenCriteriaDatabaseSlot0() {}
bool OpenSystemDatabase(OnOpenFailure) { return true; }
bool OpenProgramDatabase(OnOpenFailure) { return true; }
void Database::closeAll() {}

QString ErrorLogPath() { return modData().programFolder + QStringLiteral("/vyerror.txt"); }

void LogError(const QString& logName, const VbError& error)
{
    QFile log(ErrorLogPath());
    if (log.open(QIODevice::Append))
        log.write(QStringLiteral("%1|%2|%3\r\n").arg(logName).arg(error.number()).arg(error.description()).toUtf8());
}

void LogError(const QString& logName, const std::exception& error)
{
    LogError(logName, VbError(0, QString::fromUtf8(error.what())));
}

void DeleteErrorLog() { QFile::remove(ErrorLogPath()); }

QString StatusLogText(const QString& databaseVersion)
{
    QString text = QStringLiteral("<Vellumry \tv4.0.8>\r\n<Database \tv%1>").arg(databaseVersion);
    QFile log(ErrorLogPath());
    if (!log.open(QIODevice::ReadOnly))
        return text + QStringLiteral("\r\nSoftware running optimally.");
    for (const QByteArray& line : log.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            text += QStringLiteral("\r\n") + QString::fromUtf8(line.trimmed());
    return text;
}

} // namespace vy
