// The document commands of the web rubric library: loading the downloaded rubric as a template and
// submitting the current rubric through the browser.
#include "ui/mainwindow/DocumentCommands.h"

#include "data/CourseQueries.h"
#include "data/DataModule.h"
#include "data/ErrorLog.h"
#include "document/Messenger.h"
#include "document/VbError.h"
#include "document/WholeFile.h"
#include "document/clsRubric.h"
#include "ui/common/DataFill.h"
#include "ui/common/Dialogs.h"
#include "ui/common/ProgramIdentity.h"
#include "ui/controls/VbControls.h"
#include "ui/controls/VbTabControl.h"
#include "ui/dialogs/frmInternetLoad.h"
#include "ui/mainwindow/SubmissionPage.h"
#include "ui/mainwindow/TabInformationPage.h"
#include "ui/mainwindow/frmMain.h"

#include <QDir>

namespace vy {

// Created on the first call, with the program folder and the main window as its parent; later
// calls return the same dialog until it is unloaded.
frmInternetLoad& DocumentCommands::internetLoad()
{
    if (!m_internetLoad)
        m_internetLoad = std::make_unique<frmInternetLoad>(modData().programFolder, &m_main);
    return *m_internetLoad;
}

void DocumentCommands::cmdInternetTemplate_Click()
{
    // Every step below runs under Trap with this one log name, so a failing step is logged and the
    // following steps still run.
    const QString log = QStringLiteral("frmMain_General_cmdInternetTemplate_Click");
    MainState& state = m_main.state();
    TabInformationPage& page = *m_main.information();

    bool goOn = false;
    // If the teacher cancels the save question, the command ends without touching the window, not
    // even its caption.
    Trap(log, [&] { goOn = SavePromptAllowsContinuing(); });
    if (!goOn)
        return;
    bool loaded = false;
    Trap(log, [&] { loaded = LoadRubric(LoadMode::Downloaded); });
    if (loaded) {
        // Only when the downloaded rubric was read does the window switch to it: it is marked a
        // template, then the "Information" controls are refilled from the loaded course, grade and
        // teacher.
        state.mintRubricKind = RubricKind::Template;
        // A template has no file of its own: the next save asks for a new name, never the download's.
        Trap(log, [] { gRubric->setFilePath(QString()); });
        Trap(log, [&] { page.InitializeControls(); });
        Trap(log, [&] { page.chooseCourseLine(GetCourseNumberAndDescription(gRubric->Info()->CourseID())); });
        Trap(log, [&] { page.cbxGrade->setText(gstrRubricGrade); });
        // Moves the tab control one tab past the current one.
        Trap(log, [this] { m_main.tabMain->setTab(m_main.tabMain->Tab() + 1); });
        Trap(log, [&] { FillTeacherCombo(*page.ddTeacher); });
        Trap(log, [&] { SelectLastUser(*page.ddTeacher); });
        // Set only after the controls are filled, so the new template starts out counted as
        // unedited.
        state.mblnRubricChanged = false;
    }
    // The caption is refreshed even when the load failed.
    Trap(log, [this] { m_main.UpdateWindowCaption(); });
}

void DocumentCommands::SubmitRubric()
{
    // Without an open rubric there is no text to submit.
    if (m_main.state().mintRubricKind == RubricKind::None) {
        MsgBox(QStringLiteral("Please create a new rubric or open an existing one to submit"), MsgButtons::OK,
               MsgIcon::Information);
        return;
    }
    // Any failure ends in the same connection message. A failed write of submittemp.html in the
    // program folder raises error 75, and a page no browser would open raises an invalid-call
    // error.
    try {
        const QString page =
            submissionPage(shippedSubmissionForm(), identity::rubricSubmissionUrl(), gRubric->SubmitString());
        const QString path = QDir(modData().programFolder).filePath(QStringLiteral("submittemp.html"));
        const FileWriteResult written = writeWholeFile(path, page.toUtf8() + QByteArrayLiteral("\r\n"));
        if (!written)
            throw VbError(75, written.reason);
        if (!dialogs().openWithDesktop(path))
            throw VbError(ErrNo::InvalidProcedureCall, QStringLiteral("No browser opened the page."));
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Unable to establish internet connection.  Rubric submission cancelled"),
               MsgButtons::OK, MsgIcon::Exclamation);
    }
}

} // namespace vy
