/*
 * Builds and drives the Information tab of the main window: the rubric's title, task description,
 * date, school, teacher, grade, course and class boxes, laid out in twips inside one frame that
 * applyLayout centres. Each box's change handler writes its text straight into the current
 * rubric's info (through info()) and then marks the rubric changed. The focus-out handlers,
 * reached through eventFilter, replace apostrophes and store the school name, school address and
 * last teacher. Choosing a grade opens that grade's criteria database and refills the course list
 * and the Criteria and Expectations tabs' lists. Choosing a course parses its number and gives the
 * rubric its course ID and category headers, while InitializeControls and ClearTextFields reset
 * the tab for a new or opened rubric.
 */
#include "ui/mainwindow/TabInformationPage.h"

#include "data/CourseQueries.h"
#include "data/DataModule.h"
#include "data/ErrorLog.h"
#include "data/HeaderDatabase.h"
#include "data/TeacherSchoolData.h"
#include "data/TextHelpers.h"
#include "document/Messenger.h"
#include "document/clsRubric.h"
#include "output/WaitCursor.h"
#include "ui/common/DataFill.h"
#include "ui/controls/LineBreaks.h"
#include "ui/controls/SpellTextBox.h"
#include "ui/mainwindow/TabCriteriaPage.h"
#include "ui/mainwindow/TabExpectationsPage.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbControls.h"
#include "ui/controls/VbFonts.h"
#include "ui/controls/VbTabControl.h"
#include "ui/controls/VbTextBox.h"
#include "ui/common/WindowHelpers.h"
#include "ui/controls/WrappingButton.h"
#include "ui/mainwindow/frmMain.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vy {

namespace {

// The two "Add" captions differ only in letter case; cmdAddTeacher_Click compares the caption with
// kEnterNameCaption alone, so both put the button in its first state.
const QString kAddTeacherCaption = QStringLiteral("<< Add New Name To List");
const QString kAddTeacherAfterCaption = QStringLiteral("<< Add New Name to List");
const QString kEnterNameCaption = QStringLiteral("Enter name and Click Here");
// Shown in the teacher box when the tab is built, before any name is chosen.
const QString kTeacherPrompt = QStringLiteral("(Select name from list, or add new -->)");

// All sizes and positions here are in twips; fraPositioning is this wide, and labelAbove keeps
// labels inside it.
constexpr double kFrameWidth = 8900;
constexpr double kLabelHeight = 195;
constexpr double kLabelAbove = 180; // a label stands this far above its control

// Disables the tab control and shows the hourglass while a command of the tab runs.
class BusyWindow {
public:
    // Both members are built before processEvents runs, so pending events such as repaints can
    // show the disabled tabs and the hourglass before the command's work starts.
    explicit BusyWindow(frmMain& main) : m_tabs(main) { QCoreApplication::processEvents(); }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    WaitCursor m_wait;
    // Members are destroyed in reverse order, so m_tabs (declared last) goes first.
    TabsBusy m_tabs; // enabled again before the hourglass goes
};

// Names the widget and sets its geometry from twips, returning it so a construction can be placed
// in one expression.
template <class Widget>
Widget* place(Widget* widget, const char* name, double left, double top, double width, double height)
{
    widget->setObjectName(QLatin1String(name));
    setTwipsGeometry(widget, left, top, width, height);
    return widget;
}

// A label over its control, as wide as the control. A caption longer than that (this system's fonts run
// wider than the design's) grows to the right, and leftwards where the frame ends.
QLabel* labelAbove(QWidget* frame, const char* name, const QString& text, double left, double controlTop,
                   double width)
{
    auto* label = new QLabel(text, frame);
    // The 60 twips added to the measured caption give it a margin. Example: a caption measuring
    // 2600 twips over a 2235-wide control at left 6540 makes width 2600 and left min(6540, 8900 -
    // 30 - 2600) = 6270.
    const double textWidth =
        pixelsToTwips(QFontMetrics(vbFont(QStringLiteral("MS Sans Serif"), 8)).horizontalAdvance(text)) + 60;
    width = std::max(width, textWidth);
    left = std::min(left, kFrameWidth - 30 - width);
    // The label's top is the control's top less 180, and its height is fixed at 195.
    return place(label, name, left, controlTop - kLabelAbove, width, kLabelHeight);
}

// The focus really left the box: not for its own drop-down list, nor for another window such as a
// message box, which the box gets back afterwards.
bool isLostFocus(QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// The keypad Enter and the main Return key both count.
bool isEnterKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Every change handler writes through this, so it reads the info of whatever rubric gRubric holds
// at the time of the call.
clsInfo& info()
{
    return *gRubric->Info();
}

} // namespace

TabInformationPage::TabInformationPage(frmMain& main, QWidget* parent) : TabPage(main, parent)
{
    // The controls, their tab order, their signal connections and the event filter are all set up
    // here.
    buildControls();
}

void TabInformationPage::buildControls()
{
    fraPositioning = place(new QFrame(this), "fraPositioning", 240, 630, kFrameWidth, 4900);
    QFrame* f = fraPositioning;

    txtTitle = place(new VbTextBox(f), "txtTitle", 225, 450, 4635, 315);
    // The title box takes at most 49 typed characters; the class description below takes at most
    // 23.
    txtTitle->setTypingLimit(49);
    lblTitle = labelAbove(f, "lblTitle", QStringLiteral("Rubric Title"), 225, 450, 4635);

    txtDescription = place(new SpellTextBox(f), "txtDescription", 225, 1080, 8535, 1095);
    txtDescription->setFont(vbFont(QStringLiteral("MS Sans Serif"), 8.25));
    lblDescription =
        labelAbove(f, "lblDescription", QStringLiteral("Performance Task Description"), 225, 1080, 8535);

    txtDate = place(new VbTextBox(f), "txtDate", 195, 2400, 2400, 315);
    lblDate = labelAbove(f, "lblDate", QStringLiteral("Date"), 195, 2400, 2400);

    ddTeacher = place(new VbComboBox(f, true), "ddTeacher", 210, 3030, 2715, 315);
    ddTeacher->setText(kTeacherPrompt);
    lblTeacher = labelAbove(f, "lblTeacher", QStringLiteral("Teacher"), 210, 3030, 2715);

    cmdAddTeacher = place(new WrappingButton(kAddTeacherCaption, f), "cmdAddTeacher", 3000, 3030, 1100, 600);
    cmdAddTeacher->setAutoDefault(false);

    cbxGrade = place(new VbComboBox(f, false), "cbxGrade", 210, 3870, 2295, 315);
    lblGrade = labelAbove(f, "lblGrade", QStringLiteral("Grade Level"), 210, 3870, 2295);

    cbxCourse = place(new VbComboBox(f, false), "cbxCourse", 240, 4440, 6255, 315);
    lblCourse = labelAbove(f, "lblCourse", QStringLiteral("Course"), 240, 4440, 6255);

    txtClassDescription = place(new VbTextBox(f), "txtClassDescription", 6540, 4440, 2235, 315);
    txtClassDescription->setTypingLimit(23);
    lblClassDescription = labelAbove(f, "lblClassDescription",
                                     QStringLiteral("Class Description (ie. Period 1)"), 6540, 4440, 2235);

    txtSchoolName = place(new VbTextBox(f), "txtSchoolName", 4350, 2370, 4395, 315);
    lblSchoolName = labelAbove(f, "lblSchoolName", QStringLiteral("School Name:"), 4350, 2370, 4395);

    txtSchoolAddress = place(new QPlainTextEdit(f), "txtSchoolAddress", 4320, 3000, 4425, 1155);
    // Tab moves the focus out of the multi-line address box instead of typing a tab into it, so
    // the tab order below holds for it too.
    txtSchoolAddress->setTabChangesFocus(true);
    lblSchoolAddress = labelAbove(f, "lblSchoolAddress", QStringLiteral("School Address:"), 4320, 3000, 4425);

    // Tab order as the boxes read: title, task, date, school, teacher, grade, course, class.
    setTabOrder(txtTitle, txtDescription);
    setTabOrder(txtDescription, txtDate);
    setTabOrder(txtDate, txtSchoolName);
    setTabOrder(txtSchoolName, txtSchoolAddress);
    setTabOrder(txtSchoolAddress, ddTeacher);
    setTabOrder(ddTeacher, cmdAddTeacher);
    setTabOrder(cmdAddTeacher, cbxGrade);
    setTabOrder(cbxGrade, cbxCourse);
    setTabOrder(cbxCourse, txtClassDescription);

    connect(txtTitle, &VbTextBox::Change, this, &TabInformationPage::txtTitle_Change);
    connect(txtDescription, &SpellTextBox::Change, this, &TabInformationPage::txtDescription_Change);
    connect(txtDate, &VbTextBox::Change, this, &TabInformationPage::txtDate_Change);
    connect(txtClassDescription, &VbTextBox::Change, this, &TabInformationPage::txtClassDescription_Change);
    connect(txtSchoolName, &VbTextBox::Change, this, &TabInformationPage::txtSchoolName_Change);
    connect(txtSchoolAddress, &QPlainTextEdit::textChanged, this, [this] {
        // Only a different text is a change (formatting alone raises textChanged too).
        const QString now = txtSchoolAddress->toPlainText();
        if (now == m_lastSchoolAddress)
            return;
        m_lastSchoolAddress = now;
        txtSchoolAddress_Change();
    });
    connect(ddTeacher, &VbComboBox::Click, this, &TabInformationPage::ddTeacher_Click);
    connect(cmdAddTeacher, &QPushButton::clicked, this, &TabInformationPage::cmdAddTeacher_Click);
    connect(cbxGrade, &VbComboBox::Click, this, [this] {
        // The handler lets nothing escape to the window system.
        Trap(QStringLiteral("cbxGrade_Click"), [this] { cbxGrade_Click(); });
    });
    connect(cbxCourse, &VbComboBox::Click, this,
            [this] { Trap(QStringLiteral("cbxCourse_Click"), [this] { cbxCourse_Click(); }); });
    // Only the course box gets type-ahead; the grade box refuses typed characters in eventFilter.
    installComboTypeAhead(*cbxCourse);

    // The filter is installed only after all nine boxes exist; eventFilter handles their key
    // presses and their focus loss.
    for (QObject* box : {static_cast<QObject*>(txtTitle), static_cast<QObject*>(txtDescription),
                         static_cast<QObject*>(txtDate), static_cast<QObject*>(txtClassDescription),
                         static_cast<QObject*>(txtSchoolName), static_cast<QObject*>(txtSchoolAddress),
                         static_cast<QObject*>(ddTeacher), static_cast<QObject*>(cbxGrade),
                         static_cast<QObject*>(cbxCourse)})
        box->installEventFilter(this);
}

// Returns true only to swallow a printable key in the grade box or Enter in the teacher box; every
// other event goes on to TabPage::eventFilter, so focus-out events still reach the boxes after
// their handlers run.
bool TabInformationPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only keys that carry printable text are refused, so arrow keys and other navigation keys
        // still change the grade.
        if (watched == cbxGrade && !key->text().isEmpty() && key->text().at(0).isPrint())
            return true; // the grade is chosen from the list only
        if (watched == ddTeacher && isEnterKey(key)) {
            // 13 is the key code ddTeacher_KeyDown acts on; any other code makes it return at
            // once.
            ddTeacher_KeyDown(13);
            return true;
        }
    }
    // The grade box has no branch here: losing focus there does nothing, and a grade is acted on
    // only through cbxGrade_Click.
    if (isLostFocus(event)) {
        if (watched == txtTitle)
            txtTitle_LostFocus();
        else if (watched == txtDescription)
            txtDescription_LostFocus();
        else if (watched == txtDate)
            txtDate_LostFocus();
        else if (watched == txtClassDescription)
            txtClassDescription_LostFocus();
        else if (watched == txtSchoolName)
            txtSchoolName_LostFocus();
        else if (watched == txtSchoolAddress)
            txtSchoolAddress_LostFocus();
        else if (watched == ddTeacher)
            ddTeacher_LostFocus();
        else if (watched == cbxCourse)
            Trap(QStringLiteral("cbxCourse_LostFocus"), [this] { cbxCourse_LostFocus(); });
    }
    return TabPage::eventFilter(watched, event);
}

// ---- Layout ----

TabInformationPage::FramePosition TabInformationPage::framePosition(double W, double H)
{
    // Centres a 9300 by 5700 twip area in the page. Example: W = 12000 and H = 8000 give left 1350
    // and top 1150; a page smaller than that area gives negative values.
    return {(W - 9300) / 2, (H - 5700) / 2};
}

void TabInformationPage::applyLayout(double W, double H)
{
    const FramePosition p = framePosition(W, H);
    // Top and left are set in separate Traps, so an error setting one still lets the other be set.
    Trap(QStringLiteral("frmMain_Resizing"), [&] { setTwipsTop(fraPositioning, p.top); });
    Trap(QStringLiteral("frmMain_Resizing"), [&] { setTwipsLeft(fraPositioning, p.left); });
}

// ---- Texts read by the main window and the document commands ----

void TabInformationPage::FillTeacherCombo()
{
    vy::FillTeacherCombo(*ddTeacher);
}
QString TabInformationPage::courseText() const
{
    return cbxCourse->text();
}
QString TabInformationPage::schoolNameText() const
{
    return txtSchoolName->text();
}
QString TabInformationPage::schoolAddressText() const
{
    return txtSchoolAddress->toPlainText();
}

// Converts the box's line breaks to the rubric's form; setDescriptionFromRubric does the reverse,
// and the school address uses the same pair.
QString TabInformationPage::descriptionAsRubricText() const
{
    return toRubricLineBreaks(txtDescription->text());
}
void TabInformationPage::setDescriptionFromRubric(const QString& text)
{
    txtDescription->setText(toBoxLineBreaks(text));
}

QString TabInformationPage::schoolAddressAsRubricText() const
{
    return toRubricLineBreaks(txtSchoolAddress->toPlainText());
}

void TabInformationPage::setSchoolAddressFromRubric(const QString& text)
{
    const QString boxText = toBoxLineBreaks(text);
    // When the box already shows the text it is left untouched, so no textChanged is raised for
    // it.
    if (boxText != txtSchoolAddress->toPlainText())
        txtSchoolAddress->setPlainText(boxText);
}

void TabInformationPage::chooseCourseLine(const QString& courseLine)
{
    // Only an entry whose text matches the whole line exactly is chosen; with no such entry a
    // VbError numbered 383 is thrown and the selection stays as it was.
    const int index = cbxCourse->findText(courseLine, Qt::MatchExactly);
    if (index < 0)
        throw VbError(383, QStringLiteral("'Text' property is read-only"));
    cbxCourse->setListIndex(index);
}

void TabInformationPage::markChanged()
{
    // The flag lives in the shared state that the rest of the window reads.
    state().mblnRubricChanged = true;
}

// ---- The boxes: every edit goes into the rubric; leaving a box turns apostrophes into backquotes ----

void TabInformationPage::txtTitle_Change()
{
    const QString log = QStringLiteral("txtTitle_Change");
    Trap(log, [this] { info().setTitle(txtTitle->text()); });
    // markChanged runs outside the Trap, so the rubric is marked changed even when storing the
    // title fails; the window caption is refreshed afterwards.
    markChanged();
    Trap(log, [this] { m_main.UpdateWindowCaption(); });
}

void TabInformationPage::txtTitle_LostFocus()
{
    Trap(QStringLiteral("txtTitle_LostFocus"), [this] {
        QString text = txtTitle->text();
        // The cleaned text is written back into the box; the rubric keeps whatever the change
        // handler stored.
        txtTitle->setText(ReplaceApostrophes(text));
    });
}

void TabInformationPage::txtDescription_Change()
{
    Trap(QStringLiteral("txtDescription_Change"),
         [this] { info().setAssignment(descriptionAsRubricText()); });
    markChanged();
}

void TabInformationPage::txtDescription_LostFocus()
{
    Trap(QStringLiteral("txtDescription_LostFocus"), [this] {
        QString text = txtDescription->text();
        txtDescription->setText(ReplaceApostrophes(text));
    });
}

void TabInformationPage::txtDate_Change()
{
    Trap(QStringLiteral("txtDate_Change"), [this] { info().setAssignmentDate(txtDate->text()); });
    markChanged();
}

void TabInformationPage::txtDate_LostFocus()
{
    Trap(QStringLiteral("txtDate_LostFocus"), [this] {
        QString text = txtDate->text();
        txtDate->setText(ReplaceApostrophes(text));
    });
}

void TabInformationPage::txtClassDescription_Change()
{
    Trap(QStringLiteral("txtClassDescription_Change"),
         [this] { info().setClassDescription(txtClassDescription->text()); });
    markChanged();
}

void TabInformationPage::txtClassDescription_LostFocus()
{
    Trap(QStringLiteral("txtClassDescription_LostFocus"), [this] {
        QString text = txtClassDescription->text();
        txtClassDescription->setText(ReplaceApostrophes(text));
    });
}

void TabInformationPage::txtSchoolName_Change()
{
    Trap(QStringLiteral("txtSchoolName_Change"), [this] { info().setSchool(txtSchoolName->text()); });
    markChanged();
}

void TabInformationPage::txtSchoolName_LostFocus()
{
    const QString log = QStringLiteral("txtSchoolName_LostFocus");
    // Trimming runs before the apostrophe replacement, so the saved name carries both changes.
    Trap(log, [this] { txtSchoolName->setText(trimBlanks(txtSchoolName->text())); });
    Trap(log, [this] {
        QString text = txtSchoolName->text();
        txtSchoolName->setText(ReplaceApostrophes(text));
    });
    // The name reaches the database as a bound value, whatever it holds.
    Trap(log, [this] {
        // An empty school name is not saved.
        if (!txtSchoolName->text().isEmpty())
            SaveSchoolName(txtSchoolName->text());
    });
}

void TabInformationPage::txtSchoolAddress_Change()
{
    Trap(QStringLiteral("txtSchoolAddress_Change"),
         [this] { info().setSchoolAddress(schoolAddressAsRubricText()); });
    markChanged();
}

void TabInformationPage::txtSchoolAddress_LostFocus()
{
    const QString log = QStringLiteral("txtSchoolAddress_LostFocus");
    Trap(log, [this] {
        QString text = txtSchoolAddress->toPlainText();
        // The cleaned text goes back into the box through setSchoolAddressFromRubric, so the box
        // is rewritten only when the text really changed.
        setSchoolAddressFromRubric(ReplaceApostrophes(text));
    });
    Trap(log, [this] {
        // The address is saved in the rubric's line-break form, and only when the box is not
        // empty.
        if (!txtSchoolAddress->toPlainText().isEmpty())
            SaveSchoolAddress(schoolAddressAsRubricText());
    });
}

// ---- Teacher ----

void TabInformationPage::ddTeacher_Click()
{
    const QString log = QStringLiteral("ddTeacher_Click");
    Trap(log, [this] { info().setTeacher(ddTeacher->text()); });
    markChanged();
    // The chosen name is also stored as the last user, which SelectLastUser picks again in
    // InitializeControls.
    Trap(log, [this] { SetLastUser(ddTeacher->text()); });
}

void TabInformationPage::ddTeacher_LostFocus()
{
    const QString log = QStringLiteral("ddTeacher_LostFocus");
    // Unlike the text boxes, leaving the teacher box also stores the name in the rubric and as the
    // last user and marks the rubric changed, even when the name is unchanged.
    Trap(log, [this] {
        QString text = ddTeacher->text();
        ddTeacher->setText(ReplaceApostrophes(text));
    });
    Trap(log, [this] { info().setTeacher(ddTeacher->text()); });
    markChanged();
    Trap(log, [this] { SetLastUser(ddTeacher->text()); });
}

void TabInformationPage::ddTeacher_KeyDown(int keyCode)
{
    if (keyCode != 13)
        return;
    const QString log = QStringLiteral("ddTeacher_KeyDown");
    // Enter works as a click of the add button: with the caption showing kEnterNameCaption the
    // typed name is stored; otherwise the box is cleared for a new name. The focus then moves on
    // to the course box either way.
    Trap(log, [this] { cmdAddTeacher_Click(); });
    Trap(log, [this] { cbxCourse->setFocus(Qt::OtherFocusReason); });
}

// A two-state button. The first click empties the teacher box, focuses it and sets the caption to
// kEnterNameCaption; a click with that caption stores the typed name and sets
// kAddTeacherAfterCaption, so the following click starts over at the first state.
void TabInformationPage::cmdAddTeacher_Click()
{
    const QString log = QStringLiteral("cmdAddTeacher_Click");
    if (cmdAddTeacher->text() != kEnterNameCaption) {
        Trap(log, [this] {
            ddTeacher->setText(QString());
            ddTeacher->setFocus(Qt::OtherFocusReason);
            cmdAddTeacher->setText(kEnterNameCaption);
        });
        return;
    }
    Trap(log, [this] {
        const QString name = ddTeacher->text();
        AddUser(name); // a bound value: any name is stored as typed
        vy::FillTeacherCombo(*ddTeacher);
        // The typed name is put back into the box after the list is refilled, so the box still
        // shows the new name.
        ddTeacher->setText(name);
        cmdAddTeacher->setText(kAddTeacherAfterCaption);
    });
}

// ---- Grade and course ----

void TabInformationPage::cbxGrade_Click()
{
    const BusyWindow busy(m_main);
    const QString log = QStringLiteral("cbxGrade_Click");

    const QString grade = cbxGrade->text();
    // Example: with items "9", "10", "11", "12" and "11" chosen, slot is 2 and criteria database
    // slot 2 is opened. A grade not found in the first six items, or found at index 5, opens
    // nothing and goes straight to the refills.
    int slot = -1;
    for (int i = 0; i <= 5 && i < cbxGrade->count(); ++i) {
        if (cbxGrade->itemText(i) == grade) {
            slot = i;
            break;
        }
    }
    if (slot >= 0 && slot < 5 && !OpenCriteriaDatabaseSlot(slot, OnOpenFailure::KeepCurrent)) {
        // The grade's database could not be opened (its message has shown): the window stays on the
        // grade whose database is still open.
        const int open = modData().criteriaSlot;
        // The selection goes back to the grade whose database is open, and the refills below are
        // skipped.
        if (open >= 0 && open < cbxGrade->count())
            cbxGrade->setCurrentIndex(open);
        return;
    }

    // The course list is refilled first, then the Criteria tab's course, chart category and task
    // filters, then the Expectations tab's Global lists, each in its own Trap so one failure does
    // not stop the rest.
    Trap(log, [this] { FillCourseCombo(*cbxCourse); });
    Trap(log, [this] { m_main.criteria()->fillCourseFilter(); });
    Trap(log, [this] { m_main.criteria()->fillChartCategoryFilter(); });
    Trap(log, [this] { m_main.criteria()->fillTaskFilter(); });
    Trap(log, [this] { m_main.expectations()->fillGlobalExpectationLists(); });
}

void TabInformationPage::cbxCourse_Click()
{
    const BusyWindow busy(m_main);
    // Clicking a course and leaving the course box both run the same update; only the click
    // disables the tabs and shows the hourglass.
    UpdateCourse();
}

void TabInformationPage::cbxCourse_LostFocus()
{
    UpdateCourse();
}

void TabInformationPage::UpdateCourse()
{
    const QString log = QStringLiteral("frmMain_UpdateCourse");
    // An empty course box does nothing and leaves the rubric unmarked; this is also the case after
    // the no-course message clears the selection below.
    if (cbxCourse->text().isEmpty())
        return;

    // Error 5 (no course number in the choice) ends the procedure with its message; other errors are
    // logged and the next step runs.
    bool noCourse = false;
    // Once noCourse is set, every later step returns without running.
    auto step = [&](auto&& work) {
        if (noCourse)
            return;
        try {
            work();
        } catch (const VbError& e) {
            if (e.number() == ErrNo::InvalidProcedureCall) {
                noCourse = true;
                Trap(log, [this] {
                    MsgBox(
                        QStringLiteral("No course was selected for this rubric.  Please Select a course for "
                                       "this rubric."),
                        MsgButtons::OK, MsgIcon::Information, QStringLiteral("No Course Selected"));
                    cbxCourse->setCurrentIndex(-1);
                });
            } else {
                LogError(log, e);
            }
        } catch (const std::exception& e) {
            LogError(log, e);
        }
    };

    // The course number is the text before the first ":"; it goes into the course filter (whose own
    // change handling runs) and gives the rubric its course.
    QString courseNumber;
    // Example: the line "ABC: Title" gives the course number "ABC"; a line with no colon raises
    // the no-course error, which shows the message and clears the selection.
    step([&] {
        const QString line = cbxCourse->text();
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            throw VbError(ErrNo::InvalidProcedureCall);
        courseNumber = line.left(colon);
        m_main.criteria()->setCourseFilterText(courseNumber);
    });
    step([&] { info().setCourseID(qint32(GetCourseIDByNumber(courseNumber))); });
    // Pending events run between the database steps, so the window can repaint while the course is
    // loaded.
    step([] { QCoreApplication::processEvents(); });
    // The course's headers are fetched twice: once to store in the rubric, once to show on the
    // Criteria tab.
    step([] { info().setCategoryHeaders(GetCourseHeaders(info().CourseID())); });
    step([this] { m_main.criteria()->showCategoryHeadings(GetCourseHeaders(info().CourseID())); });
    step([] { QCoreApplication::processEvents(); });
    step([this] { m_main.criteria()->fillChartCategoryFilter(); });
    // The rubric is marked changed only when a course number was found, even if later steps logged
    // errors.
    if (!noCourse)
        markChanged();
}

// ---- Resetting the window for a new or opened rubric ----

void TabInformationPage::InitializeControls()
{
    const QString log = QStringLiteral("frmMain_InitializeControls");
    const WaitCursor wait;
    // Each step runs in its own Trap, so a failing step is logged and the later ones still run;
    // pending events are processed after each step while the hourglass from wait stays up for the
    // whole sequence.
    auto step = [&](auto&& work) {
        Trap(log, work);
        QCoreApplication::processEvents();
    };
    // The course and grade lists are filled before the Criteria tab's filters and pools, and the
    // teacher list is filled before the last user is chosen from it.
    step([this] { FillCourseCombo(*cbxCourse); });
    step([this] { FillGradeCombo(*cbxGrade); });
    step([this] { m_main.criteria()->fillCourseFilter(); });
    step([this] { m_main.criteria()->fillChartCategoryFilter(); });
    step([this] { m_main.criteria()->fillWholeCriteriaPool(); });
    step([this] { m_main.criteria()->fillTaskFilter(); });
    step([this] { m_main.expectations()->fillGlobalExpectationLists(); });
    step([this] { vy::FillTeacherCombo(*ddTeacher); });
    step([this] { SelectLastUser(*ddTeacher); });
}

void TabInformationPage::ClearTextFields()
{
    const QString log = QStringLiteral("frmMain_General_ClearTextFields");
    Trap(log, [this] { txtTitle->setText(QString()); });
    Trap(log, [this] { txtDescription->setText(QString()); });
    Trap(log, [this] { txtDate->setText(QString()); });
    // The school address and name are not emptied but reloaded from the stored values that the
    // focus-out handlers save.
    Trap(log, [this] { setSchoolAddressFromRubric(GetSchoolAddress()); });
    Trap(log, [this] { txtSchoolName->setText(GetSchoolName()); });
    Trap(log, [this] { txtClassDescription->setText(QString()); });
    // The Criteria tab's level boxes are cleared along with this tab's text fields.
    Trap(log, [this] { m_main.criteria()->clearLevelBoxes(); });
}

} // namespace vy
