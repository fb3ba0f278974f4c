#include "ui/mainwindow/DocumentCommands.h"

#include "data/CourseQueries.h"
#include "data/DataModule.h"
#include "data/ErrorLog.h"
#include "data/ExpectationQueries.h"
#include "data/HeaderDatabase.h"
#include "data/TeacherSchoolData.h"
#include "data/TextHelpers.h"
#include "document/Messenger.h"
#include "document/clsRubric.h"
#include "output/WaitCursor.h"
#include "ui/common/DataFill.h"
#include "ui/common/Dialogs.h"
#include "ui/dialogs/LocalFileControls.h"
#include "ui/mainwindow/ProposedFileName.h"
#include "ui/mainwindow/TabCriteriaPage.h"
#include "ui/mainwindow/TabExpectationsPage.h"
#include "ui/mainwindow/TabInformationPage.h"
#include "ui/mainwindow/TabPrintFormatPage.h"
#include "ui/mainwindow/TabPrintPage.h"
#include "ui/mainwindow/TabViewEditPage.h"
#include "ui/controls/VbControls.h"
#include "ui/controls/VbTabControl.h"
#include "ui/controls/VbTextBox.h"
#include "ui/dialogs/frmInternetLoad.h"
#include "ui/dialogs/frmLocalLoad.h"
#include "ui/mainwindow/frmMain.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <optional>

namespace vy {

namespace {

const QString kNoSummary = QStringLiteral("No Summary Available");
// The course of a rubric before one is chosen.
constexpr qint32 kNoCourse = -1;
const QString kSaveQuestion = QStringLiteral("Do you wish to save changes made to this rubric?");

clsInfo& info()
{
    return *gRubric->Info();
}

// The folder of the program folder with that name when it exists, else the program folder itself.
QString programSubfolder(const QString& name)
{
    const QString folder = QDir(modData().programFolder).filePath(name);
    return QFileInfo(folder).isDir() ? folder : modData().programFolder;
}

// The grade slot's entry of the grade combo ("" when the combo has no such entry).
QString gradeEntry(const VbComboBox& combo, int slot)
{
    return slot < combo.count() ? combo.itemText(slot) : QString();
}

// The Print Format frame shown for a level order: frame 0 for levels 1 to 4 (0 and 2), else frame 1.
int formatFrameFor(long layout)
{
    return layout == 0 || layout == 2 ? 0 : 1;
}

// Frames the Print Format picture of the level order (the frame of the other picture is hidden).
void showSelectedFormat(TabPrintFormatPage& page, int frame)
{
    page.rctSelectedFormat[0]->setVisible(false);
    page.rctSelectedFormat[1]->setVisible(false);
    page.rctSelectedFormat[frame == 0 ? 0 : 1]->setVisible(true);
}

// Selects "Portrait" for 0 and "Landscape" for 1 (the option's Click runs); any other value selects
// neither, as the rubric then holds no orientation the window offers.
void showOrientation(TabPrintPage& page, long orientation)
{
    for (int i = 0; i < 2; ++i) {
        QRadioButton* option = page.optOrientation[i];
        if (orientation == i) {
            option->setChecked(true);
        } else if (option->isChecked()) {
            option->setAutoExclusive(false);
            option->setChecked(false);
            option->setAutoExclusive(true);
        }
    }
}

} // namespace

// The window owns its commands: they go with it.
DocumentCommands::DocumentCommands(frmMain& main) : QObject(&main), m_main(main) {}
DocumentCommands::~DocumentCommands() = default;

// ---- Helpers ----

QString DocumentCommands::RubricsFolder()
{
    return programSubfolder(QStringLiteral("rubrics"));
}
QString DocumentCommands::TemplatesFolder()
{
    return programSubfolder(QStringLiteral("templates"));
}

QString DocumentCommands::ExtractPath(const QString& path)
{
    QString folder;
    Trap(QStringLiteral("frmMain_ExtractPath"), [&] {
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return;
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        folder = slash < 0 ? QString() : path.left(slash);
    });
    return folder;
}

QString DocumentCommands::RemoveAllOccurrences(QString text, const QString& find)
{
    if (!find.isEmpty())
        text.remove(find, Qt::CaseSensitive);
    return text;
}

QString DocumentCommands::ProposedFileName(const QString& courseNumber, const QString& title)
{
    QString name = proposedFileName(courseNumber, title, QStringLiteral(".rub"));
    // A name beginning with "." would be a hidden file.
    if (name == QLatin1String(".rub"))
        name = QStringLiteral("Rubric.rub");
    return name;
}

frmLocalLoad& DocumentCommands::localLoad()
{
    if (!m_localLoad)
        m_localLoad = std::make_unique<frmLocalLoad>(modData().programFolder, &m_main);
    return *m_localLoad;
}

void DocumentCommands::unloadLocalLoad()
{
    m_localLoad.reset();
}

bool DocumentCommands::SavePromptAllowsContinuing()
{
    if (!m_main.state().mblnRubricChanged)
        return true;
    switch (MsgBox(kSaveQuestion, MsgButtons::YesNoCancel, MsgIcon::Question)) {
    case MsgAnswer::Cancel:
        return false;
    case MsgAnswer::Yes:
        return SaveRubric();
    default:
        return true;
    }
}

bool DocumentCommands::SavePromptLetsCommandGoOn(const QString& log)
{
    bool goOn = false;
    Trap(log, [&] { goOn = SavePromptAllowsContinuing(); });
    return goOn;
}

// ---- New ----

void DocumentCommands::cmdNew_Click()
{
    const QString log = QStringLiteral("cmdNew_Click");
    MainState& state = m_main.state();
    TabInformationPage& page = *m_main.information();

    std::optional<TabsBusy> busy(std::in_place, m_main);
    if (!SavePromptLetsCommandGoOn(log))
        return;
    {
        const WaitCursor wait;
        Trap(log, [this] { m_main.expectations()->cmdClrLookup_Click(); });
        Trap(log, [this] {
            if (m_main.criteria()->criteriaPoolCount() > 0)
                m_main.criteria()->cmdClrCriteriaSearch_Click();
            else
                m_main.criteria()->clearKeywordBox();
        });
        Trap(log, [this] { CreateNew(); });
        // The Print Format and Print tabs show the new rubric's print options, so printout and file agree.
        Trap(log, [this] {
            showSelectedFormat(*m_main.printFormat(), formatFrameFor(gRubric->PrintOptions()->Layout()));
        });
        Trap(log, [this] { showOrientation(*m_main.print(), gRubric->PrintOptions()->Orientation()); });
        Trap(log, [this] {
            m_main.print()->txtfontsize->setText(QString::number(gRubric->PrintOptions()->FontSize()));
        });
        state.mintRubricKind = RubricKind::New;
        state.mblnRubricChanged = false;
        Trap(log, [this] { m_main.tabMain->setTab(m_main.tabMain->Tab() + 1); });
        Trap(log, [this] { m_main.UpdateWindowCaption(); });
    }
    Trap(log, [&] {
        if (page.cbxGrade->count() > 0)
            page.cbxGrade->setText(page.cbxGrade->itemText(0));
        page.cbxGrade_Click();
    });
    busy.reset(); // the tabs are usable again before the title box takes the focus
    // The teacher types the title first; the button that had the focus is on a page no longer shown.
    Trap(log, [&] { page.txtTitle->setFocus(Qt::OtherFocusReason); });
}

void DocumentCommands::CreateNew()
{
    const QString log = QStringLiteral("frmMain_General_CreateNew");
    TabInformationPage& page = *m_main.information();
    Trap(log, [this] { m_main.criteria()->ClearCategoryHeaders(); });
    Trap(log, [&] { page.InitializeControls(); });
    Trap(log, [&] { page.ClearTextFields(); });
    Trap(log, [this] { m_main.expectations()->ClearCriteriaAndExpectLists(); });
    // The box shows today with a comma after the day; the new rubric keeps its own default form until
    // the teacher edits the box.
    Trap(log, [&] {
        page.txtDate->setText(
            QLocale::system().toString(QDate::currentDate(), QStringLiteral("ddd, MMM d, yyyy")));
    });
    Trap(log, [] {
        gRubric.reset();
        gRubric = std::make_shared<clsRubric>();
    });
    Trap(log, [&] {
        if (!page.txtSchoolName->text().isEmpty())
            info().setSchool(page.txtSchoolName->text());
    });
    Trap(log, [&] {
        if (!page.txtSchoolAddress->toPlainText().isEmpty())
            info().setSchoolAddress(page.schoolAddressAsRubricText());
    });
    Trap(log, [&] {
        if (!page.ddTeacher->text().isEmpty())
            info().setTeacher(page.ddTeacher->text());
    });
}

// ---- Open and Template ----

void DocumentCommands::cmdOpen_Click()
{
    const QString log = QStringLiteral("cmdOpen_Click");
    TabInformationPage& page = *m_main.information();
    // Refilling the grade list empties its box: a rubric that is not replaced keeps showing its grade.
    const QString shownGrade = page.cbxGrade->text();
    const auto keepShownGrade = [&] { Trap(log, [&] { page.cbxGrade->setText(shownGrade); }); };
    // The tabs stay disabled until the command ends, however it ends.
    const TabsBusy busy(m_main);
    // The first steps are not trapped one by one; nothing may escape the handler all the same.
    const bool prepared = Trap(log, [&] {
        QCoreApplication::processEvents();
        FillGradeCombo(*page.cbxGrade);
    });
    if (!prepared) {
        keepShownGrade();
        return;
    }
    if (!SavePromptLetsCommandGoOn(log)) {
        keepShownGrade();
        return;
    }
    Trap(log, [this] { localLoad().setWindowTitle(QStringLiteral("Load Rubric from Local Drives")); });
    bool loaded = false;
    Trap(log, [&] { loaded = LoadRubric(LoadMode::Rubric); });
    if (loaded) {
        // A refused rubric ends the command (its caption is set with the refusal).
        if (!ShowOpenedRubric(RubricKind::File, true))
            return;
    } else {
        keepShownGrade();
    }
    Trap(log, [this] { m_main.UpdateWindowCaption(); });
}

void DocumentCommands::cmdTemplate_Click()
{
    const QString log = QStringLiteral("cmdTemplate_Click");
    const TabsBusy busy(m_main);
    if (!SavePromptLetsCommandGoOn(log))
        return;
    Trap(log,
         [this] { localLoad().setWindowTitle(QStringLiteral("Load Rubric Template from Local Drives")); });
    bool loaded = false;
    Trap(log, [&] { loaded = LoadRubric(LoadMode::Template); });
    if (loaded)
        ShowOpenedRubric(RubricKind::Template, false);
    Trap(log, [this] { m_main.UpdateWindowCaption(); });
}

bool DocumentCommands::LoadRubric(const QString& path)
{
    const QString log = QStringLiteral("cmdOpen_Click");
    VbComboBox& grade = *m_main.information()->cbxGrade;
    const QString shownGrade = grade.text();
    bool loaded = false;
    Trap(log, [&] { FillGradeCombo(grade); });
    Trap(log, [&] { loaded = LoadChosenFile(path, LoadMode::Rubric); });
    if (!loaded)
        Trap(log, [&] { grade.setText(shownGrade); });
    if (loaded && !ShowOpenedRubric(RubricKind::File, true))
        return loaded;
    Trap(log, [this] { m_main.UpdateWindowCaption(); });
    return loaded;
}

bool DocumentCommands::ShowOpenedRubric(long kind, bool refuseOtherLevel)
{
    const QString log =
        kind == RubricKind::Template ? QStringLiteral("cmdTemplate_Click") : QStringLiteral("cmdOpen_Click");
    MainState& state = m_main.state();
    TabInformationPage& page = *m_main.information();

    state.mintRubricKind = kind;
    Trap(log, [&] { page.InitializeControls(); });
    // Refilling the teacher list selected the last teacher: the box shows the rubric's own teacher again,
    // so the window shows what the rubric holds (and leaving the box does not replace it).
    Trap(log, [&] { page.ddTeacher->setText(info().Teacher()); });

    // A rubric saved before its course was chosen opens without one.
    const bool hasCourse = info().CourseID() != kNoCourse;
    QString courseLine;
    if (hasCourse)
        Trap(log, [&] { courseLine = GetCourseNumberAndDescription(info().CourseID()); });
    if (refuseOtherLevel && hasCourse && courseLine == kCourseTextNotFound) {
        // The course is in none of this build's grade databases: a rubric of the other school level.
        // The window keeps showing it, on the grade whose database the search ended on.
        Trap(log, [&] { page.cbxGrade->setText(gstrRubricGrade); });
        Trap(log, [this] { m_main.UpdateWindowCaption(); });
        Trap(log, [] {
            MsgBox(
                QStringLiteral("This rubric was made with a different version of the Vellumry.  It cannot be "
                               "opened with your version. \r\n(i.e. If you have the elementary version, this "
                               "could be a high school rubric.)"),
                MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Invalid rubric file"));
        });
        state.mintRubricKind = RubricKind::None;
        return false;
    }
    if (hasCourse)
        Trap(log, [&] { page.chooseCourseLine(courseLine); });
    Trap(log, [&] { page.cbxGrade->setText(gstrRubricGrade); });
    Trap(log, [this] { m_main.tabMain->setTab(TabIndex::Information); });
    state.mblnRubricChanged = false;
    return true;
}

bool DocumentCommands::LoadRubric(LoadMode mode)
{
    const QString log = QStringLiteral("frmMain_LoadRubric");
    if (mode != LoadMode::Downloaded) {
        frmLocalLoad& dlg = localLoad();
        const bool rubric = mode == LoadMode::Rubric;
        const QString pattern = rubric ? QStringLiteral("*.rub") : QStringLiteral("*.rtm");
        Trap(log, [&] { dlg.File1->setPattern(pattern); });
        Trap(log, [&] {
            dlg.cmbFileType->clearAll();
            dlg.cmbFileType->addItemText(pattern);
            dlg.cmbFileType->setText(pattern);
        });
        Trap(log, [&] { dlg.txtFileName->setText(QString()); });
        Trap(log, [&] { dlg.txtSummary->setPlainText(kNoSummary); });
        const QString current = gRubric->FilePath();
        if (rubric && !current.isEmpty()) {
            Trap(log, [&] {
                dlg.txtFileName->setText(QFileInfo(current).isFile() ? QFileInfo(current).fileName()
                                                                     : QString());
            });
            // A file that is gone leaves the dialog in the rubrics folder.
            QString folder = ExtractPath(current);
            if (folder.isEmpty())
                folder = RubricsFolder();
            Trap(log, [&] { dlg.txtLocation->setText(folder); });
            Trap(log, [&] { dlg.Dir1->setPath(folder); });
        } else {
            const QString folder = rubric ? RubricsFolder() : TemplatesFolder();
            Trap(log, [&] { dlg.txtLocation->setText(folder); });
            Trap(log, [&] { dlg.Dir1->setPath(folder); });
            Trap(log, [&] { dlg.txtFileName->setText(QString()); });
        }
        Trap(log, [&] { dlg.exec(); });
        if (dlg.bCancelled) {
            unloadLocalLoad();
            return false;
        }
    }

    QString path;
    if (mode == LoadMode::Downloaded) {
        path = frmInternetLoad::DownloadedFilePath(modData().programFolder);
    } else {
        QString location = m_localLoad->txtLocation->text();
        // A root folder already ends in the separator: the path gets one only.
        if (location.endsWith(QLatin1Char('/')))
            location.chop(1);
        path = location + QLatin1Char('/') + m_localLoad->txtFileName->text();
    }
    // The web library dialog is unloaded once its download is read, however the read ends.
    const std::unique_ptr<frmInternetLoad> downloadDialog =
        mode == LoadMode::Downloaded ? std::move(m_internetLoad) : nullptr;
    bool loaded = false;
    try {
        loaded = LoadChosenFile(path, mode);
    } catch (...) {
        unloadLocalLoad();
        throw;
    }
    unloadLocalLoad();
    return loaded;
}

bool DocumentCommands::LoadChosenFile(const QString& path, LoadMode mode)
{
    const QString log = QStringLiteral("frmMain_LoadRubric");
    TabInformationPage& page = *m_main.information();
    const WaitCursor wait;

    // The file is read into a rubric of its own: a file that cannot be read whole is never adopted, so
    // the window keeps the rubric it had and a later save cannot overwrite the file with a fragment.
    auto loadedRubric = std::make_shared<clsRubric>();
    loadedRubric->setFilePath(path);
    if (!loadedRubric->Load([](qint32 courseID) { return GetCourseHeaders(courseID); }))
        return false;
    gRubric = loadedRubric;

    // From here the rubric is the window's: a step that fails is logged and the next one runs.
    Trap(log, [this] { m_main.expectations()->cmdClrLookup_Click(); });
    Trap(log, [this] {
        if (m_main.criteria()->criteriaPoolCount() == 0)
            m_main.criteria()->clearKeywordBox();
        else
            m_main.criteria()->cmdClrCriteriaSearch_Click();
    });
    if (mode == LoadMode::Template)
        Trap(log, [this] { m_main.expectations()->fillGlobalExpectationLists(); });
    Trap(log, [this] { LoadFromRubricObject(); });
    // The school's name and address come from the system database, into the rubric too.
    Trap(log, [&] { page.txtSchoolName->setText(GetSchoolName()); });
    Trap(log, [&] { page.setSchoolAddressFromRubric(GetSchoolAddress()); });
    Trap(log, [this] {
        clsPrintOptions& options = *gRubric->PrintOptions();
        const int frame = formatFrameFor(options.Layout());
        options.setLayout(frame == 0 ? 2 : 3);
        showSelectedFormat(*m_main.printFormat(), frame);
    });
    // A rubric without a teacher takes the last teacher, whom the box shows, as a new rubric takes the
    // box's teacher: the window shows what the rubric holds and prints.
    Trap(log, [&] {
        if (info().Teacher().isEmpty()) {
            page.ddTeacher->setText(QString());
            SelectLastUser(*page.ddTeacher);
            info().setTeacher(page.ddTeacher->text());
        }
    });
    Trap(log, [&] { page.ddTeacher->setText(info().Teacher()); });
    if (mode == LoadMode::Template)
        Trap(log, [] { gRubric->setFilePath(QString()); });
    m_main.state().mblnRubricChanged = false;
    return true;
}

void DocumentCommands::LoadFromRubricObject()
{
    const QString log = QStringLiteral("frmMain_LoadFromRubricObject");
    TabInformationPage& page = *m_main.information();

    Trap(log, [&] { page.txtTitle->setText(info().Title()); });
    Trap(log, [&] { page.setDescriptionFromRubric(info().Assignment()); });
    Trap(log, [&] { page.txtDate->setText(info().AssignmentDate()); });
    Trap(log, [&] {
        if (!info().Teacher().isEmpty())
            page.ddTeacher->setText(info().Teacher());
        else
            SelectLastUser(*page.ddTeacher);
    });
    Trap(log, [&] { page.txtSchoolName->setText(info().School()); });
    Trap(log, [&] { page.setSchoolAddressFromRubric(info().SchoolAddress()); });
    Trap(log, [&] { page.txtClassDescription->setText(info().ClassDescription()); });
    Trap(log, [this] {
        m_main.print()->txtfontsize->setText(QString::number(gRubric->PrintOptions()->FontSize()));
    });

    // The grade whose database holds the course: slot 0 first, then each further grade in turn.
    Trap(log, [&] {
        OpenCriteriaDatabaseSlot(0, OnOpenFailure::KeepCurrent);
        if (page.cbxGrade->count() == 0)
            FillGradeCombo(*page.cbxGrade);
        gstrRubricGrade = gradeEntry(*page.cbxGrade, 0);
    });
    // A rubric without a course stays on the first grade, as a new rubric starts.
    const QStringList& gradeFiles = modData().profile->criteriaFiles;
    const int lastSlot = info().CourseID() == kNoCourse ? 0 : 4;
    for (int slot = 1; slot <= lastSlot && slot < gradeFiles.size(); ++slot) {
        if (gradeFiles.at(slot).isEmpty())
            continue;
        Trap(log, [&] {
            if (GetCourseNumber(info().CourseID()) != kCourseTextNotFound)
                return;
            OpenCriteriaDatabaseSlot(slot, OnOpenFailure::KeepCurrent);
            gstrRubricGrade = gradeEntry(*page.cbxGrade, slot);
        });
    }

    Trap(log, [this] { m_main.expectations()->ClearAllLists(); });
    for (const auto& expectation : *gRubric->Expectations()) {
        Trap(log, [&] {
            const QString line = expectation->Expectation();
            m_main.expectations()->addSelectedExpectation(line, GetOverallOrSpecific(expectationCode(line)) ==
                                                                    QLatin1String("O"));
        });
    }
    for (int category = 0; category < clsCategories::kCount; ++category) {
        for (const auto& criterion : *gRubric->Categories()->byIndex(category))
            Trap(log, [&] { m_main.criteria()->addToCategoryList(category, criterion->Description()); });
    }
    Trap(log, [] { QCoreApplication::processEvents(); });
    Trap(log, [this] { m_main.viewEdit()->PopulateGrid(); });
    Trap(log, [this] { showOrientation(*m_main.print(), gRubric->PrintOptions()->Orientation()); });
    Trap(log, [this] { m_main.criteria()->showCategoryHeadings(GetCourseHeaders(info().CourseID())); });
}

// ---- Save ----

void DocumentCommands::cmdSave_Click()
{
    Trap(QStringLiteral("cmdSave_Click"), [this] {
        if (m_main.tabMain->Tab() == TabIndex::Setup) {
            MsgBox(QStringLiteral("Please select an option before saving."), MsgButtons::OK,
                   MsgIcon::Information);
            return;
        }
        TabInformationPage& page = *m_main.information();
        if (page.schoolNameText().isEmpty() || page.schoolAddressText().isEmpty()) {
            QCoreApplication::processEvents();
            MsgBox(QStringLiteral(
                       "You should enter a school name and address.\r\nYou need to do this ONLY ONCE"),
                   MsgButtons::OK, MsgIcon::Information);
            m_main.tabMain->setTab(TabIndex::Information);
            return;
        }
        SaveRubric();
    });
}

bool DocumentCommands::SaveRubric()
{
    QString chosen;
    try {
        FileDialogRequest request;
        request.title = QStringLiteral("Save Rubric");
        request.filter = QStringLiteral("Rubric Files (*.rub)|*.rub");
        // A name typed without an extension still ends in ".rub", so the Open dialog lists it.
        request.defaultSuffix = QStringLiteral("rub");
        request.confirmOverwrite = true;
        const QString current = gRubric->FilePath();
        if (!current.isEmpty()) {
            request.proposedName = QFileInfo(current).fileName();
            request.initialDir = ExtractPath(current);
            if (request.initialDir.isEmpty())
                request.initialDir = QFileInfo(current).absolutePath();
        } else {
            // A course number that cannot be looked up only shortens the proposal.
            QString courseNumber = kCourseTextNotFound;
            Trap(QStringLiteral("SaveRubric"), [&] { courseNumber = GetCourseNumber(info().CourseID()); });
            request.proposedName = ProposedFileName(courseNumber, info().Title());
            request.initialDir = RubricsFolder();
        }
        chosen = dialogs().saveFile(&m_main, request);
        if (chosen.isEmpty())
            return false;
        if (QFileInfo::exists(chosen) && chosen != current) {
            if (MsgBox(QStringLiteral("Are you sure you want to overwrite the file: %1?").arg(chosen),
                       MsgButtons::YesNo, MsgIcon::Exclamation) == MsgAnswer::No)
                return false;
        }
    } catch (const std::exception&) {
        return false;
    }

    const WaitCursor wait;
    const QString previousPath = gRubric->FilePath();
    gRubric->setFilePath(chosen);
    if (!gRubric->Save()) {
        // Nothing was written: the rubric keeps its file, its kind and its unsaved changes.
        gRubric->setFilePath(previousPath);
        return false;
    }
    m_main.state().mblnRubricChanged = false;
    m_main.state().mintRubricKind = RubricKind::File;
    m_main.UpdateWindowCaption();
    return true;
}

} // namespace vy
