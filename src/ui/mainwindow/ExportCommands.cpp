/*
 * Exports the current rubric to a file the teacher names. The Word and WordPerfect commands share
 * exportRubric, and the three sheet commands share exportSheet, each handing over one
 * modCrystalPrinting routine. Each path first calls GetExportFileName, which stores the chosen
 * path in m_fileName. It then asks whether to open the file afterwards and writes it under a wait
 * cursor. Every step runs inside Trap under the command's own log name. The rubric path opens the
 * finished file itself, while the sheet routines receive the open flag and handle it themselves.
 */
#include "ui/mainwindow/ExportCommands.h"

#include "data/CourseQueries.h"
#include "data/DataModule.h"
#include "data/ErrorLog.h"
#include "document/Messenger.h"
#include "document/clsRubric.h"
#include "output/WaitCursor.h"
#include "output/richtext/clsExport.h"
#include "output/reports/modCrystalPrinting.h"
#include "ui/common/Dialogs.h"
#include "ui/mainwindow/ProposedFileName.h"
#include "ui/mainwindow/TabPrintPage.h"
#include "ui/mainwindow/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace vy {
namespace {

// Each filter reads "description|pattern"; GetExportFileName takes its last four characters
// (".doc", ".wpd") as the extension.
const QString kWordTitle = QStringLiteral("Export To Word");
const QString kWordFilter = QStringLiteral("Word Document(*.doc)|*.doc");
const QString kWordQuestion =
    QStringLiteral("Do you want to open the file in Word after it has been exported?");
const QString kWordPerfectTitle = QStringLiteral("Export To WordPerfect");
const QString kWordPerfectFilter = QStringLiteral("Word Perfect Document(*.wpd)|*.wpd");
const QString kWordPerfectQuestion =
    QStringLiteral("Do you want to open the file in WordPerfect after it has been exported?");

} // namespace

// Only a reference is kept, so the main window must outlive these commands.
ExportCommands::ExportCommands(frmMain& main) : m_main(main) {}

void ExportCommands::cmdExport_Click()
{
    // The name given here is the log name every Trap of this export uses.
    exportRubric(QStringLiteral("cmdExport_Click"), kWordTitle, kWordFilter, kWordQuestion);
}

void ExportCommands::cmdExportWP_Click()
{
    exportRubric(QStringLiteral("cmdExportWP_Click"), kWordPerfectTitle, kWordPerfectFilter,
                 kWordPerfectQuestion);
}

void ExportCommands::cmdExportInfoSheet_Click()
{
    // The routine is passed as a plain function pointer matching SheetRoutine.
    exportSheet(QStringLiteral("cmdExportInfoSheet_Click"), &modCrystalPrinting::PrintTeacherInfoSheet);
}

void ExportCommands::cmdExportLevelSheet_Click()
{
    exportSheet(QStringLiteral("cmdExportLevelSheet_Click"), &modCrystalPrinting::PrintLeveledMarkingSheet);
}

void ExportCommands::cmdExportCheckSheet_Click()
{
    exportSheet(QStringLiteral("cmdExportCheckSheet_Click"), &modCrystalPrinting::PrintChecklistSheet);
}

void ExportCommands::exportRubric(const QString& logName, const QString& dialogTitle, const QString& filter,
                                  const QString& openQuestion)
{
    // A cancelled dialog, an overlong name or a refused overwrite ends the command before anything
    // is asked or written.
    if (!GetExportFileName(dialogTitle, filter))
        return;
    bool openAfterwards = false;
    // If the question throws, Trap logs it and openAfterwards stays false.
    Trap(logName, [&] {
        openAfterwards =
            MsgBox(openQuestion, MsgButtons::YesNo, MsgIcon::Question, kProgramTitle) == MsgAnswer::Yes;
    });
    // This stays false when the export throws, so no attempt is made to open a file that may not
    // exist.
    bool exported = false;
    {
        // The cursor's scope closes before the open step, so it is no longer busy when a message
        // box may appear.
        const WaitCursor wait;
        Trap(logName, [&] {
            // The exporter is built with the Print tab's "expectations in full" choice.
            clsExport exporter(expectationsInFull());
            exported = exporter.fncMakeTheExport(m_fileName);
        });
    }
    // The desktop's handler for the file's type opens it (a file URL, never a shell command). When no
    // program can, the teacher asked for it and would see nothing: say where the file was saved.
    if (openAfterwards && exported) {
        Trap(logName, [&] {
            if (!dialogs().openWithDesktop(m_fileName))
                MsgBox(QStringLiteral("The rubric was exported to:\r\n%1\r\n\r\n"
                                      "No program on this computer could open it.")
                           .arg(QDir::toNativeSeparators(m_fileName)),
                       MsgButtons::OK, MsgIcon::Information, kProgramTitle);
        });
    }
}

void ExportCommands::exportSheet(const QString& logName, SheetRoutine routine)
{
    if (!GetExportFileName(kWordTitle, kWordFilter))
        return;
    bool openAfterwards = false;
    Trap(logName, [&] {
        openAfterwards = MsgBox(kWordQuestion, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
    });
    // The wait cursor lives to the end of the function and so covers the whole sheet routine.
    WaitCursor wait;
    // Going by SheetRoutine's parameter names, this asks for no preview and an export only; the
    // open flag is left to the routine.
    Trap(logName, [&] { routine(false, true, m_fileName, openAfterwards); });
}

bool ExportCommands::GetExportFileName(const QString& dialogTitle, const QString& filter)
{
    try {
        // The dialog starts in the program's "export" folder when it is a directory, otherwise in
        // the program folder.
        const QString exportFolder = ProgramFilePath(QStringLiteral("export"));
        FileDialogRequest request;
        request.title = dialogTitle;
        request.filter = filter;
        request.initialDir = QFileInfo(exportFolder).isDir() ? exportFolder : modData().programFolder;
        // For "Word Document(*.doc)|*.doc" this gives ".doc".
        const QString extension = filter.right(4);
        // The proposed name comes from the current rubric's course number and title.
        const auto& info = *gRubric->Info();
        request.proposedName =
            ProposedExportFileName(GetCourseNumber(info.CourseID()), info.Title(), extension);

        // An empty result means the dialog was cancelled.
        QString chosen = dialogs().saveFile(&m_main, request);
        if (chosen.isEmpty())
            return false;
        // A name that does not end with the filter's extension gets it ("poster v1.2" too), so the file
        // opens in the word processor.
        chosen = withTypeExtension(chosen, QLatin1Char('*') + extension);
        // The extension can make the name too long for the system after the dialog has checked it: say so,
        // rather than ask about opening the file and then fail to write it.
        if (fileNameTooLong(chosen)) {
            MsgBox(QStringLiteral("The file name is too long: %1\r\nPlease choose a shorter name.")
                       .arg(QDir::toNativeSeparators(chosen)),
                   MsgButtons::OK, MsgIcon::Exclamation, kProgramTitle);
            return false;
        }
        // The name is stored before the overwrite question, so FileName() holds it even when the
        // teacher answers No.
        m_fileName = chosen;
        if (!QFileInfo::exists(chosen))
            return true;
        return MsgBox(QStringLiteral("Are you sure you want to overwrite the file: ") +
                          QDir::toNativeSeparators(chosen) + QLatin1Char('?'),
                      MsgButtons::YesNo, MsgIcon::Exclamation, kProgramTitle) == MsgAnswer::Yes;
    } catch (const std::exception&) {
        return false; // nothing logged, nothing shown: the command just ends
    }
}

QString ExportCommands::ProposedExportFileName(const QString& courseNumber, const QString& title,
                                               const QString& extension)
{
    return proposedFileName(courseNumber, title, extension);
}

bool ExportCommands::expectationsInFull() const
{
    // Reads the setting from the main window's Print tab page.
    return m_main.print()->expectationsInFull();
}

} // namespace vy
