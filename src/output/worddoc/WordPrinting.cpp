#include "output/worddoc/WordPrinting.h"

#include "document/VbError.h"
#include "output/worddoc/WordDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace vy::word {

namespace {
PrintCommand& command()
{
    static PrintCommand c{QStringLiteral("soffice"), 180000};
    return c;
}
} // namespace

PrintCommand printCommand() { return command(); }
void setPrintCommand(const PrintCommand& c) { command() = c; }
void resetPrintCommand() { command() = PrintCommand{QStringLiteral("soffice"), 180000}; }

void printDocumentFile(const QString& path)
{
    const QString printer = QPrinterInfo::defaultPrinterName();
    if (printer.isEmpty())
        throw VbError(WordErr::NoPrinter,
                      QStringLiteral("Problems getting printer information from the system. Make sure the "
                                     "printer is set up correctly."));
    const PrintCommand c = command();
    const QString program = QFileInfo(c.program).isAbsolute() ? c.program
                                                                 : QStandardPaths::findExecutable(c.program);
    if (program.isEmpty() || !QFileInfo(program).isExecutable())
        throw VbError(WordErr::CannotStart,
                      QStringLiteral("The word processor that prints documents (%1) is not installed.")
                          .arg(c.program));
    QTemporaryDir profile(QDir::tempPath() + QStringLiteral("/vy-print-profile-XXXXXX"));
    QProcess process;
    process.setProgram(program);
    process.setArguments({QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--pt"),
                          printer, QFileInfo(path).absoluteFilePath()});
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted(c.timeoutMs))
        throw VbError(WordErr::CannotStart,
                      QStringLiteral("The word processor that prints documents (%1) could not be started: %2")
                          .arg(c.program, process.errorString()));
    if (!process.waitForFinished(c.timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        throw VbError(WordErr::PrintFailed,
                      QStringLiteral("Printing %1 took longer than %2 seconds and was stopped.")
                          .arg(QDir::toNativeSeparators(path))
                          .arg(c.timeoutMs / 1000));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw VbError(WordErr::PrintFailed, QStringLiteral("Printing %1 failed: %2")
                                                .arg(QDir::toNativeSeparators(path),
                                                     QString::fromLocal8Bit(process.readAll()).trimmed()));
}

} // namespace vy::word
