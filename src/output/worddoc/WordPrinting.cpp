/*
 * Prints a document file by running two external processes in turn: the configured word processor
 * converts the file to PDF in a fresh temporary folder, then the spooler sends that PDF to the
 * default printer. One function-local PrintCommand holds both programs and the time limit.
 * printCommand, setPrintCommand and resetPrintCommand read and replace it, and printDocumentFile
 * copies it once per call. Every failure reaches the caller as a VbError: no default printer, a
 * missing program, a step that fails or runs past its limit, or an empty PDF.
 */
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
// A function-local static exists from its first use, whatever the static initialisation order, and
// stays a default PrintCommand until setPrintCommand replaces it.
PrintCommand& command()
{
    static PrintCommand c;
    return c;
}

QString executable(const QString& program, const QString& role)
{
    // A relative name is looked up on PATH and an absolute path is taken as given; a name not
    // found (empty result) or a file without execute permission both become CannotStart naming the
    // role.
    const QString found =
        QFileInfo(program).isAbsolute() ? program : QStandardPaths::findExecutable(program);
    if (found.isEmpty() || !QFileInfo(found).isExecutable())
        throw VbError(WordErr::CannotStart, QStringLiteral("%1 (%2) is not installed.").arg(role, program));
    return found;
}

// Runs one step; a step that cannot start, fails or outlasts the limit is an error of its own number.
void run(const QString& program, const QStringList& args, int timeoutMs, const QString& role)
{
    QProcess process;
    // Merging stderr into stdout lets readAll below return the tool's own error messages for the
    // PrintFailed text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(executable(program, role), args);
    if (!process.waitForStarted(timeoutMs))
        throw VbError(WordErr::CannotStart,
                      QStringLiteral("%1 (%2) could not be started: %3").arg(role, program, process.errorString()));
    // The same timeoutMs bounds starting and finishing separately, so one step can take up to
    // twice the limit. On timeout the process is killed and given up to 5 seconds to end before
    // the error is thrown.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        // The message shows whole seconds: the default 180000 ms reads as 180.
        throw VbError(WordErr::PrintFailed, QStringLiteral("%1 (%2) took longer than %3 seconds and was stopped.")
                                                .arg(role, program)
                                                .arg(timeoutMs / 1000));
    }
    // A crash counts as a failure even when the exit code is 0; the merged output, trimmed,
    // becomes the description.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw VbError(WordErr::PrintFailed, QStringLiteral("%1 (%2) failed: %3")
                                                .arg(role, program,
                                                     QString::fromLocal8Bit(process.readAll()).trimmed()));
}
} // namespace

PrintCommand printCommand() { return command(); }
void setPrintCommand(const PrintCommand& c) { command() = c; }
void resetPrintCommand() { command() = PrintCommand{}; }

void printDocumentFile(const QString& path)
{
    const QString printer = QPrinterInfo::defaultPrinterName();
    if (printer.isEmpty())
        throw VbError(WordErr::NoPrinter,
                      QStringLiteral("Problems getting printer information from the system. Make sure the "
                                     "printer is set up correctly."));
    // Both programs are checked before any work, so a missing spooler is reported before a
    // possibly long conversion starts.
    const PrintCommand c = command();
    const QString role = QStringLiteral("The word processor that prints documents");
    executable(c.program, role);
    executable(c.spooler, QStringLiteral("The print command"));

    // The folder and everything in it, the private profile and the PDF included, is removed when
    // work goes out of scope, on success and on every throw.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/vy-print-XXXXXX"));
    if (!work.isValid())
        throw VbError(WordErr::PrintFailed, QStringLiteral("No temporary folder for printing: %1").arg(work.errorString()));
    const QString source = QFileInfo(path).absoluteFilePath();
    // -env:UserInstallation points the word processor at a profile inside work, so it does not
    // share or lock the user's existing profile; the PDF goes to work/out.
    run(c.program,
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
         QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
         QStringLiteral("pdf"), QStringLiteral("--outdir"), work.filePath(QStringLiteral("out")), source},
        c.timeoutMs, role);
    // The converter names its output after the source's complete base name, so report.v2.docx
    // becomes out/report.v2.pdf.
    const QString pdf = work.filePath(QStringLiteral("out/") + QFileInfo(source).completeBaseName() +
                                      QStringLiteral(".pdf"));
    // QFileInfo::size is 0 for a missing file too, so a conversion that exited with 0 but wrote
    // nothing is caught here.
    if (QFileInfo(pdf).size() == 0)
        throw VbError(WordErr::PrintFailed, QStringLiteral("%1 could not read %2.").arg(role, QDir::toNativeSeparators(path)));
    // -t gives the print job the source's file name as its title, and -- ends the options before
    // the file argument.
    run(c.spooler,
        {QStringLiteral("-d"), printer, QStringLiteral("-t"), QFileInfo(source).fileName(), QStringLiteral("--"), pdf},
        c.timeoutMs, QStringLiteral("The print command"));
}

} // namespace vy::word
