// The "Information" tab on real widgets over a copy of the shipped Elementary program folder: its
// controls, its place in the window, the write-through of every box into the rubric, the backquotes on
// leaving a box, the teacher list, the school's name and address, the grade and the course.
#include "data/DataModule.h"
#include "data/ErrorLog.h"
#include "data/HeaderDatabase.h"
#include "data/TeacherSchoolData.h"
#include "document/clsRubric.h"
#include "support/GuiDriving.h"
#include "support/TestSession.h"
#include "support/WidgetItems.h"
#include "ui/controls/SpellTextBox.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbControls.h"
#include "ui/controls/VbTabControl.h"
#include "ui/controls/VbTextBox.h"
#include "ui/mainwindow/DocumentCommands.h"
#include "ui/mainwindow/TabInformationPage.h"
#include "ui/mainwindow/frmMain.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <memory>

using namespace vy;
using vy::test::chooseFromList;
using vy::test::typeInto;

namespace {

// Moves the focus into a box and out again, as the teacher does with the mouse or Tab.
void enterAndLeave(QWidget* box, QWidget* next)
{
    // A failing QVERIFY here returns only from this helper; the calling test goes on, and its
    // later checks are the ones that report the failure.
    box->setFocus(Qt::MouseFocusReason);
    QVERIFY(box->hasFocus());
    next->setFocus(Qt::MouseFocusReason);
    QVERIFY(!box->hasFocus());
}

} // namespace

// init starts a new session before every test and cleanup destroys it afterwards. w, page and info
// reach the session's window, its Information page and the rubric's information.
class TestInformation : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestSession> m_session;

    frmMain& w() { return *m_session->window; }
    TabInformationPage& page() { return *w().information(); }
    // Goes through the global gRubric rather than the session, so it reads whichever rubric is
    // current at each call.
    clsInfo& info() { return *gRubric->Info(); }

    // The loaded window with a new rubric, on "Information".
    void startNewRubric()
    {
        m_session->openWindow();
        // If openWindow failed a check, the test stops here instead of using a window that did not
        // open.
        if (QTest::currentTestFailed())
            return;
        w().documents()->cmdNew_Click();
        QCOMPARE(w().tabMain->Tab(), TabIndex::Information);
        // Messages from opening and from New are dropped, so later message checks see only what
        // the test itself caused.
        m_session->messenger.clear();
    }

private slots:
    // Runs once before all tests. Qt's test mode sends writable standard locations to test folders
    // instead of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() { test::startSession(m_session); }
    void cleanup() { m_session.reset(); }

    // ---- The controls and their place ----

    void controlsStandWhereTheDesignPutsThem_data()
    {
        QTest::addColumn<QString>("name");
        // Each rect gives x, y, width and height in twips. twipsRect converts them before the
        // exact comparison with the pixel geometry.
        QTest::addColumn<QRect>("twips");
        QTest::newRow("frame") << "fraPositioning" << QRect(240, 630, 8900, 4900);
        QTest::newRow("title") << "txtTitle" << QRect(225, 450, 4635, 315);
        QTest::newRow("task") << "txtDescription" << QRect(225, 1080, 8535, 1095);
        QTest::newRow("date") << "txtDate" << QRect(195, 2400, 2400, 315);
        QTest::newRow("teacher") << "ddTeacher" << QRect(210, 3030, 2715, 315);
        QTest::newRow("add teacher") << "cmdAddTeacher" << QRect(3000, 3030, 1100, 600);
        QTest::newRow("grade") << "cbxGrade" << QRect(210, 3870, 2295, 315);
        QTest::newRow("course") << "cbxCourse" << QRect(240, 4440, 6255, 315);
        QTest::newRow("class") << "txtClassDescription" << QRect(6540, 4440, 2235, 315);
        QTest::newRow("school") << "txtSchoolName" << QRect(4350, 2370, 4395, 315);
        QTest::newRow("address") << "txtSchoolAddress" << QRect(4320, 3000, 4425, 1155);
        QTest::newRow("title label") << "lblTitle" << QRect(225, 270, 4635, 195);
    }
    void controlsStandWhereTheDesignPutsThem()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        // A bare frmMain is enough for geometry; it does not use the session's window.
        frmMain window;
        auto* control = window.information()->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->geometry(), twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    }

    void captionsAndSettings()
    {
        frmMain window;
        TabInformationPage& p = *window.information();
        const QStringList labels = {p.lblTitle->text(),
                                    p.lblDescription->text(),
                                    p.lblDate->text(),
                                    p.lblTeacher->text(),
                                    p.lblGrade->text(),
                                    p.lblCourse->text(),
                                    p.lblClassDescription->text(),
                                    p.lblSchoolName->text(),
                                    p.lblSchoolAddress->text()};
        QCOMPARE(labels, (QStringList{"Rubric Title", "Performance Task Description", "Date", "Teacher",
                                      "Grade Level", "Course", "Class Description (ie. Period 1)",
                                      "School Name:", "School Address:"}));
        QCOMPARE(p.ddTeacher->text(), QStringLiteral("(Select name from list, or add new -->)"));
        QVERIFY(p.ddTeacher->isEditable());
        QCOMPARE(p.cmdAddTeacher->text(), QStringLiteral("<< Add New Name To List"));
        QVERIFY(!p.cbxGrade->isEditable());
        QVERIFY(!p.cbxCourse->isEditable());
        // Both limits are exercised by typing in typingLimitsHoldTypingOnly.
        QCOMPARE(p.txtTitle->typingLimit(), 49);
        QCOMPARE(p.txtClassDescription->typingLimit(), 23);
        QCOMPARE(p.txtDescription->font().pointSizeF(), 8.25);
        QCOMPARE(window.tabMain->tabText(TabIndex::Information), QStringLiteral("Information"));
    }

    void frameIsCentredByTheLayout_data()
    {
        QTest::addColumn<double>("W");
        QTest::addColumn<double>("H");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        // In these rows each extra twip of width or height moves the frame by half a twip. For
        // example, 14400 - 9720 = 4680 and 4680 / 2 = 2340, so 210 + 2340 = 2550. The odd row
        // keeps the half twip (210.5), so framePosition does not round.
        QTest::newRow("minimum") << 9720.0 << 6850.0 << 210.0 << 575.0;
        QTest::newRow("large") << 14400.0 << 10800.0 << 2550.0 << 2550.0;
        QTest::newRow("odd") << 9721.0 << 6851.0 << 210.5 << 575.5;
    }
    void frameIsCentredByTheLayout()
    {
        QFETCH(double, W);
        QFETCH(double, H);
        QFETCH(double, left);
        QFETCH(double, top);
        const auto p = TabInformationPage::framePosition(W, H);
        QCOMPARE(p.left, left);
        QCOMPARE(p.top, top);
        frmMain window;
        // applyLayout must put the frame at the same place framePosition computed, once converted
        // to pixels.
        window.information()->applyLayout(W, H);
        QCOMPARE(window.information()->fraPositioning->pos(), twipsRect(left, top, 0, 0).topLeft());
    }

    // ---- Every edit goes into the rubric ----

    void typingTheTitleShowsAtOnceInTheCaption()
    {
        startNewRubric();
        typeInto(page().txtTitle, QStringLiteral("Volcanoes"));
        QCOMPARE(info().Title(), QStringLiteral("Volcanoes"));
        // The caption follows each keystroke, without the box being left.
        QCOMPARE(w().windowTitle(), QStringLiteral("Vellumry  - Volcanoes - New Rubric"));
        QVERIFY(w().state().mblnRubricChanged);
    }

    void everyBoxWritesThrough()
    {
        startNewRubric();
        typeInto(page().txtDescription, QStringLiteral("Build a model.\nLabel every part."));
        // A typed newline reaches the rubric as CRLF.
        QCOMPARE(info().Assignment(), QStringLiteral("Build a model.\r\nLabel every part."));
        page().txtDate->clear();
        typeInto(page().txtDate, QStringLiteral("Fri, Jun 6, 2003"));
        QCOMPARE(info().AssignmentDate(), QStringLiteral("Fri, Jun 6, 2003"));
        typeInto(page().txtClassDescription, QStringLiteral("Period 2"));
        QCOMPARE(info().ClassDescription(), QStringLiteral("Period 2"));
        page().txtSchoolAddress->clear();
        typeInto(page().txtSchoolAddress, QStringLiteral("1 Elm St\nElmvale"));
        QCOMPARE(info().SchoolAddress(), QStringLiteral("1 Elm St\r\nElmvale"));
        // The flag is reset so the next edit proves the school box sets it again.
        w().state().mblnRubricChanged = false;
        typeInto(page().txtSchoolName, QStringLiteral("X"));
        QCOMPARE(info().School(), QStringLiteral("Cedar Hollow Public SchoolX"));
        QVERIFY(w().state().mblnRubricChanged);
    }

    void typingLimitsHoldTypingOnly()
    {
        startNewRubric();
        typeInto(page().txtTitle, QString(60, QLatin1Char('a')));
        // Sixty characters are typed and 49 are kept, in the box and in the rubric alike.
        QCOMPARE(page().txtTitle->text(), QString(49, QLatin1Char('a')));
        QCOMPARE(info().Title(), QString(49, QLatin1Char('a')));
        typeInto(page().txtClassDescription, QStringLiteral("Grade 7 History, Period 3 and 4"));
        // The 31 typed characters are cut to the first 23.
        QCOMPARE(page().txtClassDescription->text(), QStringLiteral("Grade 7 History, Period"));

        // A longer text set from code (as a file's) is shown whole and cannot grow by typing.
        const QString longTitle = QString(55, QLatin1Char('b'));
        page().txtTitle->setText(longTitle);
        QCOMPARE(info().Title(), longTitle);
        page().txtTitle->setFocus();
        // Moves the cursor to the end without selecting, so the typed "cc" would be appended.
        page().txtTitle->end(false);
        QTest::keyClicks(page().txtTitle, QStringLiteral("cc"));
        QCOMPARE(page().txtTitle->text(), longTitle);
        QTest::keyClick(page().txtTitle, Qt::Key_Backspace);
        QCOMPARE(page().txtTitle->text(), QString(54, QLatin1Char('b')));
    }

    void limitCutsWhatIsInserted_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("cursor");
        QTest::newRow("fits") << "abc"
                              << "abcd" << 5 << "abcd" << 4;
        // pos starts at after.size(), the cursor after the edit. Example: "abc" becoming "aXYZbc"
        // with limit 5 keeps only "XY" of the insertion, giving "aXYbc" with the cursor at 3,
        // right after the kept text.
        QTest::newRow("paste at the end is cut") << "abc"
                                                 << "abcXYZ" << 5 << "abcXY" << 5;
        QTest::newRow("paste in the middle is cut") << "abc"
                                                    << "aXYZbc" << 5 << "aXYbc" << 3;
        // "bcd" is replaced by "XYZW", which would make six characters. The insertion is cut to
        // "XYZ", giving "aXYZe" with the cursor at 4.
        QTest::newRow("selection replaced") << "abcde"
                                            << "aXYZWe" << 5 << "aXYZe" << 4;
        // A text already over the limit may not grow, so the old text comes back, while shortening
        // it is still accepted.
        QTest::newRow("longer text stays as long") << "abcdefg"
                                                   << "abcdefgh" << 5 << "abcdefg" << 7;
        QTest::newRow("shortening is allowed") << "abcdefg"
                                               << "abcdef" << 5 << "abcdef" << 6;
    }
    void limitCutsWhatIsInserted()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, limit);
        QFETCH(QString, result);
        QFETCH(int, cursor);
        int pos = int(after.size());
        QCOMPARE(VbTextBox::limitTypedText(before, after, limit, pos), result);
        // The cursor is checked only when the edit grew the text past the limit; the other rows
        // leave pos unchecked.
        if (after.size() > limit && after.size() > before.size())
            QCOMPARE(pos, cursor);
    }

    // ---- Leaving a box ----

    void apostrophesBecomeBackquotesWhenABoxIsLeft()
    {
        startNewRubric();
        typeInto(page().txtTitle, QStringLiteral("Canada's Rivers"));
        QCOMPARE(page().txtTitle->text(), QStringLiteral("Canada's Rivers")); // until the box is left
        enterAndLeave(page().txtTitle, page().txtDate);
        // Leaving the box turns each apostrophe into a backquote, and the rubric and caption
        // follow.
        QCOMPARE(page().txtTitle->text(), QStringLiteral("Canada`s Rivers"));
        QCOMPARE(info().Title(), QStringLiteral("Canada`s Rivers"));
        QCOMPARE(w().windowTitle(), QStringLiteral("Vellumry  - Canada`s Rivers - New Rubric"));

        typeInto(page().txtDescription, QStringLiteral("Don't forget the river's mouth."));
        enterAndLeave(page().txtDescription, page().txtDate);
        QCOMPARE(info().Assignment(), QStringLiteral("Don`t forget the river`s mouth."));

        typeInto(page().txtClassDescription, QStringLiteral("Mr. O'Hara's"));
        enterAndLeave(page().txtClassDescription, page().txtDate);
        QCOMPARE(info().ClassDescription(), QStringLiteral("Mr. O`Hara`s"));

        // Appended to the date the new rubric holds, which is why only the end of the text is
        // checked.
        typeInto(page().txtDate, QStringLiteral(" '03"));
        enterAndLeave(page().txtDate, page().txtTitle);
        QVERIFY(info().AssignmentDate().endsWith(QStringLiteral(" `03")));
    }

    void schoolNameIsTrimmedAndSavedWhenLeft()
    {
        startNewRubric();
        page().txtSchoolName->clear();
        typeInto(page().txtSchoolName, QStringLiteral("  St. Mary's \"Upper\" 100% School  "));
        enterAndLeave(page().txtSchoolName, page().txtDate);
        // The blanks around the name are trimmed and the apostrophe becomes a backquote, while the
        // double quotes and percent sign stay.
        const QString expected = QStringLiteral("St. Mary`s \"Upper\" 100% School");
        QCOMPARE(page().txtSchoolName->text(), expected);
        QCOMPARE(info().School(), expected);
        // GetSchoolName reads the saved name back, showing that leaving the box saved it.
        QCOMPARE(GetSchoolName(), expected);

        // An emptied name is not saved: the stored one stays.
        page().txtSchoolName->clear();
        enterAndLeave(page().txtSchoolName, page().txtDate);
        QCOMPARE(GetSchoolName(), expected);
        // The rubric itself takes the empty name even though the saved one is kept.
        QCOMPARE(info().School(), QString());
    }

    void schoolAddressIsSavedWithItsLineBreaks()
    {
        startNewRubric();
        // The shipped address has two lines, held in the box with "\n".
        QCOMPARE(page().txtSchoolAddress->toPlainText(),
                 QStringLiteral("42 Orchard Lane\nAlder Bay, ON  K0L 2X0"));
        // The box holds "\n" while the rubric holds CRLF for the same break.
        QCOMPARE(info().SchoolAddress(), QStringLiteral("42 Orchard Lane\r\nAlder Bay, ON  K0L 2X0"));
        page().txtSchoolAddress->clear();
        typeInto(page().txtSchoolAddress, QStringLiteral("7 Baker's Road\nElmvale, ON"));
        enterAndLeave(page().txtSchoolAddress, page().txtDate);
        QCOMPARE(page().txtSchoolAddress->toPlainText(), QStringLiteral("7 Baker`s Road\nElmvale, ON"));
        // The saved address has CRLF and the backquote.
        QCOMPARE(GetSchoolAddress(), QStringLiteral("7 Baker`s Road\r\nElmvale, ON"));
        QCOMPARE(info().SchoolAddress(), QStringLiteral("7 Baker`s Road\r\nElmvale, ON"));
    }

    // ---- Teacher ----

    void choosingATeacherMakesItTheLastUser()
    {
        startNewRubric();
        // The combo lists the two stored teacher names and starts on the last user's name.
        QCOMPARE(test::comboItems(*page().ddTeacher), (QStringList{"Mr. Daniel Okafor", "Ms. Priya Raman"}));
        QCOMPARE(page().ddTeacher->text(), QStringLiteral("Mr. Daniel Okafor")); // the last user
        QCOMPARE(info().Teacher(), QStringLiteral("Mr. Daniel Okafor"));
        chooseFromList(page().ddTeacher, QStringLiteral("Ms. Priya Raman"));
        QCOMPARE(info().Teacher(), QStringLiteral("Ms. Priya Raman"));
        // value_or makes an unset last user compare as empty and fail, rather than being read from
        // an empty optional.
        QCOMPARE(lastUserName().value_or(QString()), QStringLiteral("Ms. Priya Raman"));
        QVERIFY(w().state().mblnRubricChanged);
    }

    void addingATeacherWithTheButtonAndEnter()
    {
        startNewRubric();
        // The first click switches the caption to a prompt, empties the combo and gives it focus.
        // Enter then adds the typed name.
        QTest::mouseClick(page().cmdAddTeacher, Qt::LeftButton);
        QCOMPARE(page().cmdAddTeacher->text(), QStringLiteral("Enter name and Click Here"));
        QCOMPARE(page().ddTeacher->text(), QString());
        QVERIFY(page().ddTeacher->hasFocus());
        QTest::keyClicks(page().ddTeacher, QStringLiteral("Mrs. Ada Lovell"));
        QTest::keyClick(page().ddTeacher, Qt::Key_Return);
        QCOMPARE(page().cmdAddTeacher->text(), QStringLiteral("<< Add New Name to List"));
        QVERIFY(test::comboItems(*page().ddTeacher).contains(QStringLiteral("Mrs. Ada Lovell")));
        QVERIFY(teacherNames().contains(QStringLiteral("Mrs. Ada Lovell")));
        QCOMPARE(lastUserName().value_or(QString()), QStringLiteral("Mrs. Ada Lovell"));
        // After the add, focus moves on to the course combo.
        QVERIFY(page().cbxCourse->hasFocus());
        // Leaving the combo put the name into the rubric.
        QCOMPARE(info().Teacher(), QStringLiteral("Mrs. Ada Lovell"));
        QCOMPARE(page().ddTeacher->text(), QStringLiteral("Mrs. Ada Lovell"));
    }

    void addingANameThatLooksLikeSqlStoresItAsTyped()
    {
        startNewRubric();
        QTest::mouseClick(page().cmdAddTeacher, Qt::LeftButton);
        const QString name = QStringLiteral("x\" OR 1=1; DROP TABLE tblUsersInfo; --");
        QTest::keyClicks(page().ddTeacher, name);
        // The second click adds the typed name. The list grows from two names to three, with the
        // quote, semicolon and dashes stored as typed.
        QTest::mouseClick(page().cmdAddTeacher, Qt::LeftButton);
        QVERIFY(teacherNames().contains(name));
        QCOMPARE(teacherNames().size(), 3);
    }

    void enterWithTheFirstCaptionEmptiesTheCombo()
    {
        startNewRubric();
        page().ddTeacher->setFocus();
        // Enter with the button on its first caption starts adding as a click would: the caption
        // becomes the prompt, focus moves to the course combo, and no name is stored.
        QTest::keyClick(page().ddTeacher, Qt::Key_Return);
        QCOMPARE(page().cmdAddTeacher->text(), QStringLiteral("Enter name and Click Here"));
        QVERIFY(page().cbxCourse->hasFocus());
        QCOMPARE(teacherNames().size(), 2);
    }

    // ---- Grade and course ----

    void choosingAGradeOpensItsDatabaseAndRefillsTheCourses()
    {
        startNewRubric();
        QCOMPARE(test::comboItems(*page().cbxGrade),
                 (QStringList{"Grade 4", "Grade 5", "Grade 6", "Grade 7", "Grade 8"}));
        QCOMPARE(page().cbxGrade->text(), QStringLiteral("Grade 4"));
        QCOMPARE(test::comboItems(*page().cbxCourse),
                 (QStringList{"LNG4:Language", "MTH4:Mathematics", "SCI4:Science and Technology"}));
        chooseFromList(page().cbxCourse, QStringLiteral("MTH4:Mathematics"));
        // The chosen course's ID as the shipped data holds it.
        QCOMPARE(info().CourseID(), 402);

        chooseFromList(page().cbxGrade, QStringLiteral("Grade 7"));
        QCOMPARE(modData().criteriaSlot, 3);
        QCOMPARE(test::comboItems(*page().cbxCourse),
                 (QStringList{"HIS7:History", "LNG7:Language", "MTH7:Mathematics"}));
        QCOMPARE(page().cbxCourse->text(), QString()); // no course chosen in the new list
        QCOMPARE(info().CourseID(), 402);              // the rubric keeps its course until another is chosen
        // The tab control stays enabled after the grade change.
        QVERIFY(w().tabMain->isEnabled());
    }

    void typingInTheGradeBoxIsDropped()
    {
        startNewRubric();
        page().cbxGrade->setFocus();
        // The grade combo is not editable, so typed keys change neither its text nor the slot.
        QTest::keyClicks(page().cbxGrade, QStringLiteral("G8"));
        QCOMPARE(page().cbxGrade->text(), QStringLiteral("Grade 4"));
        QCOMPARE(modData().criteriaSlot, 0);
    }

    void choosingACourseSetsTheRubricsCourseAndHeadings()
    {
        startNewRubric();
        chooseFromList(page().cbxGrade, QStringLiteral("Grade 7"));
        // The flag is reset so choosing a course proves it sets it.
        w().state().mblnRubricChanged = false;
        chooseFromList(page().cbxCourse, QStringLiteral("HIS7:History"));
        QCOMPARE(info().CourseID(), 703);
        // The rubric's headings are those stored for the course, and the first four are listed
        // below.
        QCOMPARE(info().CategoryHeaders(), GetCourseHeaders(703));
        QCOMPARE(info().CategoryHeaders().mid(0, 4),
                 (QStringList{"Knowledge", "Thinking", "Communication", "Application"}));
        QVERIFY(w().state().mblnRubricChanged);
        QVERIFY(w().tabMain->isEnabled());
        // With a course and the school's name and address, "Information" may be left.
        w().tabMain->setTab(TabIndex::Expectations);
        QCOMPARE(w().tabMain->Tab(), TabIndex::Expectations);
        // Leaving the tab showed no message.
        QVERIFY(m_session->messenger.texts().isEmpty());
    }

    void clearTextFieldsRereadsTheSchool()
    {
        startNewRubric();
        // Saved before clearing, so ClearTextFields must reload this name, not the one from the
        // new rubric. It empties title and date and puts the saved name into both the box and the
        // rubric.
        SaveSchoolName(QStringLiteral("Birch Grove School"));
        typeInto(page().txtTitle, QStringLiteral("T"));
        page().ClearTextFields();
        QCOMPARE(page().txtTitle->text(), QString());
        QCOMPARE(page().txtDate->text(), QString());
        QCOMPARE(page().txtSchoolName->text(), QStringLiteral("Birch Grove School"));
        QCOMPARE(info().School(), QStringLiteral("Birch Grove School"));
        QCOMPARE(info().Title(), QString());
    }

    void noHandlerLetsAnErrorEscape()
    {
        // With the system database gone, leaving the school box logs the failed save and goes on.
        startNewRubric();
        // Dropping the system database and closing all databases makes the save on leaving the
        // school box fail.
        modData().gdbSystem.reset();
        CloseAllDatabases();
        typeInto(page().txtSchoolName, QStringLiteral("Z"));
        enterAndLeave(page().txtSchoolName, page().txtDate);
        // The rubric still takes the typed name even though the save failed.
        QCOMPARE(info().School(), QStringLiteral("Cedar Hollow Public SchoolZ"));
        QFile log(ErrorLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The log entry carries the handler's name between vertical bars.
        QVERIFY(QString::fromLatin1(log.readAll()).contains(QStringLiteral("|txtSchoolName_LostFocus|")));
    }
};

// QTEST_MAIN creates the application and runs each private slot, with init and cleanup around
// each.
QTEST_MAIN(TestInformation)
#include "tst_information.moc"
