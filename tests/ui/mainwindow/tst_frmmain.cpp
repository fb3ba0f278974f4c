// The main window on real widgets: start-up, the tab change with its refusals, Next and Prev, the
// layout at the minimum and at a large size, Quick Help, the Help menu, the save question on closing
// and Quit, and the save reminder.
#include "data/CourseQueries.h"
#include "data/DataModule.h"
#include "data/ErrorLog.h"
#include "data/ProgramData.h"
#include "document/clsRubric.h"
#include "support/TestSession.h"
#include "support/WidgetItems.h"
#include "ui/common/ProgramIdentity.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbControls.h"
#include "ui/controls/VbTabControl.h"
#include "ui/controls/VbTextBox.h"
#include "ui/dialogs/frmQuickHelp.h"
#include "ui/dialogs/frmSplash.h"
#include "ui/mainwindow/CriteriaTabLayout.h"
#include "ui/mainwindow/DocumentCommands.h"
#include "ui/mainwindow/TabCriteriaPage.h"
#include "ui/mainwindow/TabInformationPage.h"
#include "ui/mainwindow/TabSetupPage.h"
#include "ui/mainwindow/TabViewEditPage.h"
#include "ui/mainwindow/frmMain.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTimer>
#include <memory>

using namespace vy;
using vy::test::ProgramEnded;
using vy::test::TestMessenger;

namespace {

// Drives a real frmMain through Qt Test. Each slot works in a TestSession that init starts and
// cleanup drops, builds a fresh window with openWindow or windowWithRubricOn, and acts on it by
// mouse clicks, key presses or direct calls to its handlers. It then checks tab indexes, geometry
// worked out in twips, and what the session's TestMessenger recorded. On the messenger, answerNext
// sets the reply the next question gets, whileShown runs while a message is up, and clear drops
// what earlier steps recorded. The message texts below are compared whole, including their \r\n
// breaks, so any change to the window's wording must be copied here.
const QString kSelectOption = QStringLiteral("Please select an option before continuing.");
const QString kNoCourse =
    QStringLiteral("You have to select a course on the Information tab \r\nto continue on in the rubric.");
const QString kNoSchool =
    QStringLiteral("You should enter a school name and address.\r\nYou need to do this ONLY ONCE");
const QString kAutofill = QStringLiteral(
    "Do you wish to have the program automatically\r\nselect appropriate expectations for you?");
const QString kSaveQuestion = QStringLiteral("Do you wish to save changes made to this rubric?");

// Clicks the centre of the tab's rectangle on the bar, so the change takes the same mouse path a
// teacher's click does and meets the page checks that the refusal tests count on.
void clickTab(frmMain& w, int index)
{
    QTabBar* bar = w.tabMain->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Scans every top-level widget for a frmQuickHelp. This works after the frmMain is gone, when no
// quickHelp() accessor is left to ask.
bool frmQuickHelpIsOpen()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<frmQuickHelp*>(window))
            return true;
    return false;
}

// What the window's load does to pages other than the first tab's.
struct LoadWorkOnPages {
    // Teacher names as listed in the Information page's ddTeacher combo box.
    QStringList teachers;
    // Geometry of the Criteria page's fraAdvanced frame.
    QRect keywordPanel;
    QString criteriaInstructions;
    // One entry per list box name in the loop below, in that order. A list that cannot be found
    // gives -1, so a missing list never compares equal to a present one.
    QList<int> listExtents;

    // Reads every value through the window's own accessors, so one struct serves the reference
    // window and the window that builds its pages later. The two are then compared field by field.
    explicit LoadWorkOnPages(frmMain& w)
        : teachers(test::comboItems(*w.information()->ddTeacher)),
          keywordPanel(w.criteria()->fraAdvanced->geometry()),
          criteriaInstructions(w.viewEdit()->lblCriteriaInstructions->text())
    {
        // The lists are found by object name anywhere under the window, whichever page they sit
        // on. On the reference window the test requires each horizontalExtent to be neither -1 nor
        // 0.
        for (const char* name :
             {"lstLimitCrit", "lstSuggestExpect", "lstGlobalOverallExpect", "lstSuggSpecificExpect",
              "lstGlobalSpecificExpect", "lstSelectOverallExpect", "lstSelectSpecificExpect"}) {
            auto* list = w.findChild<VbListBox*>(QLatin1String(name));
            listExtents << (list ? list->horizontalExtent() : -1);
        }
    }
};

// Reads the whole error log as Latin-1. A log that cannot be opened gives an empty string, and the
// page test reads an empty string as nothing logged.
QString errorLog()
{
    QFile log(ErrorLogPath());
    return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString();
}

} // namespace

// Every slot gets its own session from init and loses it in cleanup, so recorded messages and
// queued answers never carry over between slots. The tests reach the session's messenger, folder
// and dialogs through m_session.
class TestFrmMain : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestSession> m_session;

    // A loaded and shown main window.
    std::unique_ptr<frmMain> openWindow(const QString& commandLine = {})
    {
        // Form_Load runs before show. The command line, empty by default, is passed to the load,
        // which opens a rubric file when one is named.
        auto w = std::make_unique<frmMain>();
        w->Form_Load(commandLine);
        w->show();
        // A window that is never exposed only raises a warning, so the test still goes on.
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("window not exposed");
        return w;
    }

    // A window with a rubric started (as after New), on the given tab.
    std::unique_ptr<frmMain> windowWithRubricOn(int tab)
    {
        auto w = openWindow();
        // Setting mintRubricKind directly marks a rubric as started without running New. The
        // Information page's course and school boxes therefore stay empty.
        w->state().mintRubricKind = RubricKind::New;
        w->tabMain->setTab(tab); // from "Setup": no check runs
        // Drops what the load and the tab change recorded, so each caller counts only the messages
        // its own steps raise.
        m_session->messenger.clear();
        return w;
    }

private slots:
    void init() { test::startSession(m_session); }
    void cleanup() { m_session.reset(); }

    void startsOnSetupWithNothingStarted()
    {
        auto w = openWindow();
        QCOMPARE(w->tabMain->Tab(), TabIndex::Setup);
        QCOMPARE(w->tabMain->Tabs(), 7);
        QCOMPARE(w->windowTitle(), QStringLiteral("Vellumry "));
        QCOMPARE(w->state().mintRubricKind, RubricKind::None);
        QVERIFY(!w->state().mblnRubricChanged);
        QCOMPARE(w->state().mlngCourseFilterID, -1L);
        QCOMPARE(w->state().mlngExpectFilterID, -1L);
        // The Word file name sits directly in the session folder and ends in eight digits, a dot
        // and three to six digits. It varies, so it is checked by pattern rather than by value.
        QVERIFY(w->state().mstrWordFileName.startsWith(m_session->folder.path() + QLatin1Char('/')));
        QVERIFY(QRegularExpression(QStringLiteral("/\\d{8}\\.\\d{3,6}$"))
                    .match(w->state().mstrWordFileName)
                    .hasMatch());
        QVERIFY(w->setup()->lblAboutVY->text().contains(QLatin1String("1999 - 2003")));
        QVERIFY(m_session->messenger.messages().isEmpty());
        const QStringList captions = {"Setup",        "Information", "Expectations", "Criteria",
                                      "Print Format", "View/Edit",   "Print"};
        // The captions are checked in tab order, one per TabIndex value from Setup to Print.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(w->tabMain->tabText(i), captions[i]);
        // The autofill button stays disabled while no rubric is started.
        QVERIFY(!w->cmdautfillexpectations->isEnabled());
    }

    void everyOtherTabIsRefusedUntilARubricIsStarted_data()
    {
        QTest::addColumn<int>("tab");
        // Rows 1 to 6 cover every tab except Setup.
        for (int tab = 1; tab <= 6; ++tab)
            QTest::addRow("tab %d", tab) << tab;
    }
    void everyOtherTabIsRefusedUntilARubricIsStarted()
    {
        QFETCH(int, tab);
        auto w = openWindow();
        clickTab(*w, tab);
        QCOMPARE(w->tabMain->Tab(), TabIndex::Setup);
        QVERIFY(w->setup()->isVisible());
        // Exactly one message is recorded: the refusal is raised once, not again when the tab
        // control returns to Setup.
        QCOMPARE(m_session->messenger.messages().size(), 1);
        const test::RecordedMessage& m = m_session->messenger.messages().first();
        QCOMPARE(m.text, kSelectOption);
        QCOMPARE(m.icon, MsgIcon::Exclamation);
        QCOMPARE(m.buttons, MsgButtons::OK);
        QCOMPARE(m.title, QStringLiteral("Vellumry"));
        // The change ends with the tab control usable and the normal pointer.
        QVERIFY(w->tabMain->isEnabled());
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    }

    void nextOnSetupAsksForAnOptionWithItsOwnTitle()
    {
        auto w = openWindow();
        QTest::mouseClick(w->cmdNext, Qt::LeftButton);
        QCOMPARE(w->tabMain->Tab(), TabIndex::Setup);
        QCOMPARE(m_session->messenger.messages().size(), 1);
        QCOMPARE(m_session->messenger.messages().first().text, kSelectOption);
        // Next on Setup raises the same text as a refused tab click but under its own title, so
        // the two paths can be told apart by title.
        QCOMPARE(m_session->messenger.messages().first().title, QStringLiteral("Rubrics"));
        QCOMPARE(m_session->messenger.messages().first().icon, MsgIcon::Exclamation);
    }

    void prevOnSetupDoesNothing()
    {
        auto w = openWindow();
        // With a rubric started the only refusal on Setup is gone, so any message here could only
        // come from Prev itself.
        w->state().mintRubricKind = RubricKind::New;
        QTest::mouseClick(w->cmdPrev, Qt::LeftButton);
        QCOMPARE(w->tabMain->Tab(), TabIndex::Setup);
        QVERIFY(m_session->messenger.messages().isEmpty());
    }

    void nextFromSetupGoesToInformationOnceARubricIsStarted()
    {
        auto w = openWindow();
        w->state().mintRubricKind = RubricKind::New;
        QTest::mouseClick(w->cmdNext, Qt::LeftButton);
        QCOMPARE(w->tabMain->Tab(), TabIndex::Information);
        QVERIFY(m_session->messenger.messages().isEmpty());
    }

    void nextOnTheLastTabDoesNothingAndPrevStepsBack()
    {
        auto w = windowWithRubricOn(TabIndex::Print);
        QTest::mouseClick(w->cmdNext, Qt::LeftButton);
        QCOMPARE(w->tabMain->Tab(), TabIndex::Print);
        // Steps back from View/Edit to Information one tab at a time, with no message at any step.
        // Leaving Criteria backwards raises no autofill question, and the loop stops on
        // Information, because leaving that tab for Setup would ask for the school.
        for (int expected = TabIndex::ViewEdit; expected >= TabIndex::Information; --expected) {
            QTest::mouseClick(w->cmdPrev, Qt::LeftButton);
            QCOMPARE(w->tabMain->Tab(), expected);
        }
        QVERIFY(m_session->messenger.messages().isEmpty());
    }

    void leavingInformationForwardsAsksForTheCourseThenTheSchool()
    {
        // The Information page's course and school boxes are empty.
        auto w = windowWithRubricOn(TabIndex::Information);
        QTest::mouseClick(w->cmdNext, Qt::LeftButton);
        QCOMPARE(w->tabMain->Tab(), TabIndex::Information);
        // Both checks run on one Next, course first and school second, and the tab still stays on
        // Information.
        QCOMPARE(m_session->messenger.texts(), (QStringList{kNoCourse, kNoSchool}));
        for (const auto& m : m_session->messenger.messages()) {
            QCOMPARE(m.icon, MsgIcon::Information);
            QCOMPARE(m.title, QStringLiteral("Vellumry"));
        }
        QVERIFY(w->tabMain->isEnabled());
    }

    // The tab the teacher clicked shows behind the message that sends them back: laid out for the window,
    // not left at its design places in the corner.
    void aTabRefusedForWantOfACourseIsLaidOutBehindTheMessage()
    {
        auto w = windowWithRubricOn(TabIndex::Information);
        // A size other than the default, so a page left at its design places could not match the
        // computed layout.
        w->resize(1300, 950);
        // Lets the resize and its layout settle before the click.
        QCoreApplication::processEvents();
        QWidget* pool = w->findChild<QWidget*>(QStringLiteral("lstLimitCrit"));
        QVERIFY(pool);
        int tabBehind = -1;
        QRect poolBehind;
        // Captures the tab index and the lstLimitCrit geometry while the course message is up.
        // That is the moment after the tab has moved to Criteria and before it is sent back.
        m_session->messenger.whileShown = [&](const test::RecordedMessage& m) {
            if (m.text != kNoCourse)
                return;
            tabBehind = w->tabMain->Tab();
            poolBehind = pool->geometry();
        };
        clickTab(*w, TabIndex::Criteria);
        // Cleared because the lambda holds references to locals of this slot, which end when the
        // slot returns.
        m_session->messenger.whileShown = nullptr;
        QCOMPARE(tabBehind, int(TabIndex::Criteria));
        // The Criteria layout in twips for the window's outer size; the pool's width and height
        // are converted to pixels for the comparison.
        const auto expected = layout::criteria::criteriaTabLayout(w->outerWidthTwips(), w->outerHeightTwips());
        QCOMPARE(poolBehind.width(), twipsToPixels(expected.poolWidth));
        QCOMPARE(poolBehind.height(), twipsToPixels(expected.poolHeight));
        QCOMPARE(w->tabMain->Tab(), TabIndex::Information);
    }

    void leavingInformationForSetupAsksOnlyForTheSchool()
    {
        auto w = windowWithRubricOn(TabIndex::Information);
        // Going back to Setup skips the course check but still runs the school check.
        clickTab(*w, TabIndex::Setup);
        QCOMPARE(w->tabMain->Tab(), TabIndex::Information);
        QCOMPARE(m_session->messenger.texts(), QStringList{kNoSchool});
    }

    void leavingCriteriaForwardsOffersTheAutofill_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("asked");
        // Each forward target from Criteria gets the autofill question; going back to Expectations
        // gets none.
        QTest::newRow("Print Format") << int(TabIndex::PrintFormat) << true;
        QTest::newRow("View/Edit") << int(TabIndex::ViewEdit) << true;
        QTest::newRow("Print") << int(TabIndex::Print) << true;
        QTest::newRow("back to Expectations") << int(TabIndex::Expectations) << false;
    }
    void leavingCriteriaForwardsOffersTheAutofill()
    {
        QFETCH(int, target);
        QFETCH(bool, asked);
        auto w = windowWithRubricOn(TabIndex::Criteria);
        // The queued No answers the autofill question on the forward rows.
        m_session->messenger.answerNext(MsgAnswer::No);
        clickTab(*w, target);
        QCOMPARE(w->tabMain->Tab(), target); // the tab stays where it is either way
        if (asked) {
            QCOMPARE(m_session->messenger.texts(), QStringList{kAutofill});
            QCOMPARE(m_session->messenger.messages().first().buttons, MsgButtons::YesNo);
            // The question comes with Yes and No buttons and no icon.
            QCOMPARE(m_session->messenger.messages().first().icon, MsgIcon::None);
        } else {
            QVERIFY(m_session->messenger.messages().isEmpty());
        }
    }

    // After New the school's name and address come from the system database; the course is not chosen.
    void informationChecksAfterNew_data()
    {
        QTest::addColumn<bool>("chooseCourse");
        QTest::addColumn<QString>("emptyBox"); // "", "name" or "address"
        QTest::addColumn<int>("target");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("endTab");
        const int info = TabIndex::Information;
        QTest::newRow("no course, forwards")
            << false << "" << int(TabIndex::Expectations) << QStringList{kNoCourse} << info;
        // Going back to Setup with both school boxes filled by New raises nothing, and the missing
        // course does not hold the tab.
        QTest::newRow("no course, back to Setup")
            << false << "" << int(TabIndex::Setup) << QStringList{} << 0;
        QTest::newRow("no course, far forwards")
            << false << "" << int(TabIndex::Print) << QStringList{kNoCourse} << info;
        QTest::newRow("course, no address")
            << true << "address" << int(TabIndex::Expectations) << QStringList{kNoSchool} << info;
        QTest::newRow("course, no name, to Setup")
            << true << "name" << int(TabIndex::Setup) << QStringList{kNoSchool} << info;
        // An empty address on the way back to Setup brings only the school message, since the
        // course is checked only on forward moves.
        QTest::newRow("no course, no address, to Setup")
            << false << "address" << int(TabIndex::Setup) << QStringList{kNoSchool} << info;
        // Forwards with course and name both missing: the course message comes first, then the
        // school message, the same order as a Next from Information.
        QTest::newRow("no course, no name")
            << false << "name" << int(TabIndex::Criteria) << QStringList{kNoCourse, kNoSchool} << info;
        QTest::newRow("all there") << true << "" << int(TabIndex::Expectations) << QStringList{}
                                   << int(TabIndex::Expectations);
    }
    void informationChecksAfterNew()
    {
        QFETCH(bool, chooseCourse);
        QFETCH(QString, emptyBox);
        QFETCH(int, target);
        QFETCH(QStringList, messages);
        QFETCH(int, endTab);
        auto w = openWindow();
        // cmdNew_Click runs the real New. Unlike windowWithRubricOn, it moves the window to
        // Information and fills both school boxes.
        w->documents()->cmdNew_Click();
        QCOMPARE(w->tabMain->Tab(), TabIndex::Information);
        TabInformationPage* page = w->information();
        QVERIFY(!page->schoolNameText().isEmpty());
        QVERIFY(!page->schoolAddressText().isEmpty());
        if (chooseCourse) {
            // Chooses the first course line on offer; courseText shows the choice took effect.
            page->chooseCourseLine(courseLines().first());
            QVERIFY(!page->courseText().isEmpty());
        }
        // Blanks one box after New filled it, so only that half of the school check fails.
        if (emptyBox == QLatin1String("name"))
            page->txtSchoolName->setText(QString());
        else if (emptyBox == QLatin1String("address"))
            page->txtSchoolAddress->setPlainText(QString());
        // Drops the messages New raised, so only the tab click's messages are compared.
        m_session->messenger.clear();
        m_session->messenger.answerNext(
            MsgAnswer::No); // an autofill question would come only from "Criteria"
        clickTab(*w, target);
        QCOMPARE(m_session->messenger.texts(), messages);
        QCOMPARE(w->tabMain->Tab(), endTab);
        QVERIFY(w->tabMain->isEnabled());
    }

    void aRubricNamedOnTheCommandLineOpensAsOpenWould()
    {
        OpenCriteriaDatabaseSlot0();
        const QString line = courseLines().first();
        // The course number is the text before the first colon of a course line. Looking it up
        // gives an ID that exists in slot 0's database, so the saved rubric names a real course.
        const long courseID = GetCourseIDByNumber(line.section(QLatin1Char(':'), 0, 0));
        QVERIFY(courseID > 0);
        clsRubric rubric;
        rubric.Info()->setTitle(QStringLiteral("Poetry unit"));
        rubric.Info()->setCourseID(qint32(courseID));
        // The file name contains a space, so the command line must carry the path whole.
        rubric.setFilePath(m_session->folder.filePath(QStringLiteral("rubrics/poetry unit.rub")));
        QVERIFY(rubric.Save());

        // The rubric's path, passed as the command line, makes the load open it.
        auto w = openWindow(rubric.FilePath());
        QCOMPARE(w->tabMain->Tab(), TabIndex::Information);
        QCOMPARE(w->state().mintRubricKind, RubricKind::File);
        QVERIFY(!w->state().mblnRubricChanged);
        // The caption has the File form from captions, holding the title and the path in brackets.
        QCOMPARE(w->windowTitle(), QStringLiteral("Vellumry  - Poetry unit - (%1)").arg(rubric.FilePath()));
        QCOMPARE(w->information()->courseText(), line);
        // The global rubric the load opened now points at the saved file.
        QCOMPARE(gRubric->FilePath(), rubric.FilePath());
        QVERIFY(m_session->messenger.messages().isEmpty());
        QVERIFY(w->close()); // nothing changed: no question
        QVERIFY(m_session->messenger.messages().isEmpty());
    }

    void layoutAtTheMinimumSize()
    {
        auto w = openWindow();
        // Asks for 3000 by 2250 twips; the window is held at its minimum of 9720 by 6850.
        w->resizeToOuterTwips(3000, 2250); // far below the minimum: raised to it
        QCOMPARE(w->frameGeometry().width(), twipsToPixels(9720));
        QCOMPARE(w->frameGeometry().height(), twipsToPixels(6850));
        const double H = pixelsToTwips(w->frameGeometry().height()); // whole pixels: 6855 at 96 dpi
        // tabMain: W - 350 by H - 1000 at 60, 120.
        QCOMPARE(w->tabMain->geometry(), twipsRect(60, 120, 9370, H - 1000));
        // Left edges of Prev, Next, autofill, Save, Help and Quit, in that order.
        const QList<double> lefts = {30, 1528, 3156, 4768, 6296, 7824};
        const QList<QPushButton*> buttons = {w->cmdPrev, w->cmdNext, w->cmdautfillexpectations,
                                             w->cmdSave, w->cmdHelp, w->cmdQuit};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(buttons[i]->x(), twipsToPixels(lefts[i]));
            // Every button has the same top, 315 + 450 twips above the measured window height.
            QCOMPARE(buttons[i]->y(), twipsToPixels(H - 315 - 450));
        }
        // Setup with s = 83.
        TabSetupPage* setup = w->setup();
        // cmdNew, cmdOpen and cmdTemplate stand at 583, 1874 and 3165: equal steps of 1291 twips.
        QCOMPARE(setup->cmdNew->y(), twipsToPixels(583));
        QCOMPARE(setup->cmdOpen->y(), twipsToPixels(1874));
        QCOMPARE(setup->cmdTemplate->y(), twipsToPixels(3165));
        // Each description sits 350 twips below its button, for example 933 - 583 = 350.
        QCOMPARE(setup->lblDescription[0]->y(), twipsToPixels(933));
        QCOMPARE(setup->lblDescription[1]->y(), twipsToPixels(2224));
        QCOMPARE(setup->lblDescription[2]->y(), twipsToPixels(3515));
        // The about label's bottom edge stays 200 twips above the tab control's bottom edge,
        // whatever the label's own height.
        const double aboutTop =
            twipsTop(w->tabMain) + twipsHeight(w->tabMain) - (twipsHeight(setup->lblAboutVY) + 200);
        QCOMPARE(setup->lblAboutVY->y(), twipsToPixels(aboutTop));
        // Centred on the 9720-twip window width, not on the tab control's width.
        QCOMPARE(setup->lblAboutVY->x(), twipsToPixels((9720 - twipsWidth(setup->lblAboutVY)) / 2));
        // Every control of the tab lies inside the tab control.
        for (QWidget* control : setup->findChildren<QWidget*>())
            QVERIFY2(setup->rect().contains(control->geometry()), qPrintable(control->objectName()));
    }

    void layoutAtALargeSize()
    {
        auto w = openWindow();
        w->resizeToOuterTwips(18000, 13500);
        // At this size nothing is clamped, so the outer size reads back exactly.
        QCOMPARE(w->outerWidthTwips(), 18000.0);
        QCOMPARE(w->outerHeightTwips(), 13500.0);
        // The same rules as at the minimum: 18000 - 350 = 17650 wide, 13500 - 1000 = 12500 high,
        // at 60, 120.
        QCOMPARE(w->tabMain->geometry(), twipsRect(60, 120, 17650, 12500));
        const QList<double> lefts = {30, 2562, 5224, 10972, 13534, 16096};
        const QList<QPushButton*> buttons = {w->cmdPrev, w->cmdNext, w->cmdautfillexpectations,
                                             w->cmdSave, w->cmdHelp, w->cmdQuit};
        for (int i = 0; i < 6; ++i) {
            // Buttons sit at 13500 - 315 - 450 = 12735, each 315 high and 1550 wide, except
            // autofill at 1575.
            QCOMPARE(buttons[i]->geometry(),
                     twipsRect(lefts[i], 12735, buttons[i] == w->cmdautfillexpectations ? 1575 : 1550, 315));
        }
        TabSetupPage* setup = w->setup();
        QCOMPARE(setup->cmdNew->geometry(), twipsRect(350, 1414, 1575, 1125));
        // The steps grow to 4367 - 1414 = 2953 twips, while each description stays 350 below its
        // button.
        QCOMPARE(setup->cmdOpen->y(), twipsToPixels(4367));
        QCOMPARE(setup->cmdTemplate->y(), twipsToPixels(7320));
        QCOMPARE(setup->lblDescription[0]->y(), twipsToPixels(1764));
        QCOMPARE(setup->lblDescription[1]->y(), twipsToPixels(4717));
        QCOMPARE(setup->lblDescription[2]->y(), twipsToPixels(7670));
        // 120 + 12500 is the tab control's bottom edge in twips.
        QCOMPARE(setup->lblAboutVY->y(), twipsToPixels(120 + 12500 - (twipsHeight(setup->lblAboutVY) + 200)));
        QCOMPARE(setup->lblAboutVY->x(), twipsToPixels((18000 - twipsWidth(setup->lblAboutVY)) / 2));
    }

    void aTabEnteredAfterAResizeIsLaidOutForTheNewSize()
    {
        auto w = windowWithRubricOn(TabIndex::Print);
        w->resizeToOuterTwips(18000, 13500); // Setup is not shown: not laid out now
        // Checks the stale position first, so the next comparison proves that entering the tab did
        // the layout.
        QVERIFY(w->setup()->cmdNew->y() != twipsToPixels(1414));
        w->tabMain->setTab(TabIndex::Setup);
        QCOMPARE(w->setup()->cmdNew->y(), twipsToPixels(1414));
    }

    void quickHelpStandsByTheRightEdgeAndTurnsWithTheTab()
    {
        auto w = windowWithRubricOn(TabIndex::Criteria);
        // A known window position, so the help window's top can be expected at 50 pixels plus 1800
        // twips.
        w->move(100, 50);
        w->mnuQuickHelp_Click();
        frmQuickHelp* help = w->quickHelp();
        QVERIFY(help && help->isVisible());
        QVERIFY(help->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(help->windowTitle(), QStringLiteral("Quick Help"));
        const QRect main = w->frameGeometry();
        // The help window's right edge stands 200 twips inside the main window's right edge.
        QCOMPARE(help->frameGeometry().left(),
                 main.left() + main.width() - twipsToPixels(200) - help->frameGeometry().width());
        QCOMPARE(help->frameGeometry().top(), 50 + twipsToPixels(1800));
        QCOMPARE(help->currentPage(), TabIndex::Criteria);

        m_session->messenger.answerNext(MsgAnswer::No); // the autofill question on leaving "Criteria"
        clickTab(*w, TabIndex::PrintFormat);
        QCOMPARE(help->currentPage(), TabIndex::PrintFormat);
        // Keeps the Print Format text, so the next change can be shown to alter the page text and
        // not just currentPage.
        const QString page4 = help->rtBox->toPlainText();
        clickTab(*w, TabIndex::Print);
        QCOMPARE(help->currentPage(), TabIndex::Print);
        QVERIFY(help->rtBox->toPlainText() != page4);

        // Moved away, then asked for again: back beside the window, on the current tab's page.
        help->move(0, 0);
        w->mnuQuickHelp_Click();
        // Asking again reuses the same help window instead of opening a second one.
        QCOMPARE(w->quickHelp(), help);
        // The top is back at 50 pixels plus 1800 twips after being moved to 0, 0.
        QCOMPARE(help->frameGeometry().top(), 50 + twipsToPixels(1800));

        // Closed, it stays closed when the tab changes.
        QTest::mouseClick(help->cmdClose, Qt::LeftButton);
        // Polled, since the help window may go only after the click has returned to the event
        // loop.
        QTRY_VERIFY(!w->quickHelp());
        clickTab(*w, TabIndex::ViewEdit);
        QVERIFY(!w->quickHelp());
    }

    void quickHelpOpensOnTheFirstRunOnly()
    {
        // In a fresh session the first window opens Quick Help by itself, on Setup's page.
        auto first = openWindow();
        frmQuickHelp* help = first->quickHelp();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->currentPage(), TabIndex::Setup);
        // Page text 1 is compared as plain text, because the browser's stored HTML need not match
        // the source HTML.
        QCOMPARE(help->rtBox->toPlainText(),
                 QTextDocumentFragment::fromHtml(GetQuickHelpText(1)).toPlainText());
        // Guards against both sides being empty and so matching trivially.
        QVERIFY(!help->rtBox->toPlainText().isEmpty());
        const QRect main = first->frameGeometry();
        QCOMPARE(help->frameGeometry().left(),
                 main.left() + main.width() - twipsToPixels(200) - help->frameGeometry().width());
        QCOMPARE(help->frameGeometry().top(), main.top() + twipsToPixels(1800));
        first.reset();
        // Destroying the first window also takes its help window away.
        QVERIFY(!frmQuickHelpIsOpen());

        auto second = openWindow(); // the flag in the program database is off now
        QVERIFY(!second->quickHelp());
        QVERIFY(m_session->messenger.messages().isEmpty());
    }

    void aPageNumberOutOfRangeIsLoggedAndThePageStays()
    {
        frmQuickHelp help;
        help.Form_Load();
        help.SetHelpPage(2);
        const QString shown = help.rtBox->toHtml();
        // The help pages follow TabIndex, so 7 and -1 both fall outside them. Each call logs one
        // line naming frmQuickHelp_setHelpPage, which gives the count of 2, and page 2 with its
        // text stays.
        help.SetHelpPage(7);
        help.SetHelpPage(-1);
        QCOMPARE(help.currentPage(), 2);
        QCOMPARE(help.rtBox->toHtml(), shown);
        QCOMPARE(errorLog().count(QLatin1String("frmQuickHelp_setHelpPage")), 2);
    }

    void theHelpButtonOpensItsMenuOnALeftRelease()
    {
        auto w = openWindow();
        // A right click opens nothing.
        QTest::mouseClick(w->cmdHelp, Qt::RightButton);
        QVERIFY(!w->mnuHelp->isVisible());
        w->cmdHelp->setFocus();
        QTest::keyClick(w->cmdHelp, Qt::Key_Space); // the keyboard opens nothing
        QVERIFY(!w->mnuHelp->isVisible());
        QTest::mouseClick(w->cmdHelp, Qt::LeftButton);
        // Polled, since the menu opens from the left button's release.
        QTRY_VERIFY(w->mnuHelp->isVisible());
        QStringList entries;
        for (QAction* action : w->mnuHelp->actions())
            entries << action->text();
        // Six entries in this order; the two mail entries are built from the identity addresses.
        QCOMPARE(entries, (QStringList{QStringLiteral("Quick Help"), QStringLiteral("Go to FAQ Online..."),
                                       QStringLiteral("Update Info Online..."),
                                       QStringLiteral("Email ") + identity::supportMail(),
                                       QStringLiteral("Email ") + identity::commentsMail(),
                                       QStringLiteral("About Vellumry")}));
        // Hidden so the popup does not outlive this slot's window.
        w->mnuHelp->hide();
    }

    void theMenusWebAndMailEntriesOpenTheMakersAddresses()
    {
        auto w = openWindow();
        w->mnuFAQ->trigger();
        w->mnuUpdate->trigger();
        w->mnuEmailSupport->trigger();
        w->mnuEmailComments->trigger();
        // The session records each address opened, in trigger order: the FAQ page, the update
        // page, then a mailto link for each mail address.
        QCOMPARE(m_session->dialogs.opened,
                 (QStringList{identity::faqUrl(), identity::updateUrl(),
                              QStringLiteral("mailto:") + identity::supportMail(),
                              QStringLiteral("mailto:") + identity::commentsMail()}));
    }

    void theAboutEntryShowsTheBoxModal()
    {
        auto w = openWindow();
        QString caption;
        bool modal = false;
        // trigger blocks while the modal box runs, so the check is queued beforehand. The zero
        // timer fires inside the box's loop, reads its caption and modality, and closes it so
        // trigger can return.
        QTimer::singleShot(0, this, [&] {
            QWidget* box = QApplication::activeModalWidget();
            // With no modal widget, caption stays empty and the comparison below fails.
            if (!box)
                return;
            caption = box->windowTitle();
            modal = box->isModal();
            box->close();
        });
        w->mnuAbout->trigger();
        QCOMPARE(caption, QStringLiteral("Vellumry Version 4.0.8"));
        QVERIFY(modal);
    }

    void closingWithUnsavedChanges_data()
    {
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("Cancel keeps the window") << MsgAnswer::Cancel << false;
        // Yes opens the save dialog; cancelling it leaves the window open, as Cancel does.
        QTest::newRow("Yes with the save dialog cancelled keeps it") << MsgAnswer::Yes << false;
        QTest::newRow("No closes it") << MsgAnswer::No << true;
    }
    void closingWithUnsavedChanges()
    {
        QFETCH(MsgAnswer, answer);
        QFETCH(bool, closed);
        auto w = windowWithRubricOn(TabIndex::Setup);
        w->state().mblnRubricChanged = true;
        m_session->messenger.answerNext(answer);
        // close returns whether the close went through, which the answer decides.
        QCOMPARE(w->close(), closed);
        QCOMPARE(w->isVisible(), !closed);
        // Whatever the answer, the first recorded message is the save question with Yes, No and
        // Cancel.
        QCOMPARE(m_session->messenger.messages().first().text, kSaveQuestion);
        QCOMPARE(m_session->messenger.messages().first().buttons, MsgButtons::YesNoCancel);
        QCOMPARE(m_session->messenger.messages().first().icon, MsgIcon::Question);
    }

    void closingWithoutChangesAsksNothingAndUnloadsTheOtherWindows()
    {
        auto w = openWindow();
        w->mnuQuickHelp_Click();
        // QPointer becomes null when the help window is deleted, which the last check waits for.
        QPointer<frmQuickHelp> help = w->quickHelp();
        QVERIFY(help && help->isVisible());
        QVERIFY(w->close());
        QVERIFY(m_session->messenger.messages().isEmpty());
        QTRY_VERIFY(!help);
    }

    void quitWithoutChangesEndsAtOnce()
    {
        auto w = openWindow();
        // With nothing changed, cmdQuit_Click ends the program at once by throwing ProgramEnded,
        // and asks nothing first.
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, w->cmdQuit_Click());
        QVERIFY(m_session->messenger.messages().isEmpty());
    }

    void quitWithChanges_data()
    {
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<bool>("ended");
        QTest::newRow("Cancel") << MsgAnswer::Cancel << false;
        QTest::newRow("Yes, save cancelled") << MsgAnswer::Yes << false;
        QTest::newRow("No") << MsgAnswer::No << true;
    }
    void quitWithChanges()
    {
        QFETCH(MsgAnswer, answer);
        QFETCH(bool, ended);
        auto w = openWindow();
        w->state().mblnRubricChanged = true;
        m_session->messenger.answerNext(answer);
        // The call is wrapped by hand because only the No row throws, and every row still has its
        // question checked afterwards.
        bool threw = false;
        try {
            w->cmdQuit_Click();
        } catch (const ProgramEnded&) {
            threw = true;
        }
        QCOMPARE(threw, ended);
        QCOMPARE(m_session->messenger.texts().first(), kSaveQuestion);
    }

    void theSaveReminderAsksEveryTenthTick()
    {
        auto w = openWindow();
        // The reminder is not running after the load, and its interval is one minute.
        QVERIFY(!w->tmrsavereminder->isActive());
        QCOMPARE(w->tmrsavereminder->interval(), 60000);
        // Started by hand. The handler is then called directly for each tick, so the test never
        // waits for real minutes.
        w->tmrsavereminder->start();
        // Nine ticks pass without a message; the tenth raises the reminder.
        for (int tick = 1; tick <= 9; ++tick)
            w->tmrsavereminder_Timer();
        QVERIFY(m_session->messenger.messages().isEmpty());
        m_session->messenger.answerNext(MsgAnswer::No);
        w->tmrsavereminder_Timer();
        QCOMPARE(m_session->messenger.messages().size(), 1);
        QCOMPARE(m_session->messenger.messages().first().title, QStringLiteral("Auto - Save reminder"));
        QVERIFY(m_session->messenger.messages().first().text.startsWith(
            QLatin1String("Please save your work periodically.\r\n")));
        // Answering No keeps the reminder running.
        QVERIFY(w->tmrsavereminder->isActive());
        for (int tick = 1; tick <= 9; ++tick)
            w->tmrsavereminder_Timer();
        // Ten ticks after the first reminder the second one comes, and Cancel stops the timer.
        m_session->messenger.answerNext(MsgAnswer::Cancel);
        w->tmrsavereminder_Timer();
        QCOMPARE(m_session->messenger.messages().size(), 2);
        QVERIFY(!w->tmrsavereminder->isActive()); // Cancel: no more reminders
    }

    void aCommandLineNamingNoFileGivesAnEmptyWindow()
    {
        auto w = openWindow(m_session->folder.filePath(QStringLiteral("rubrics/no such rubric.rub")));
        // A missing file raises a single message with no icon, and the window is left as if no
        // file had been named.
        QCOMPARE(m_session->messenger.texts(), QStringList{QStringLiteral("Not a valid Vellumry File.")});
        QCOMPARE(m_session->messenger.messages().first().icon, MsgIcon::None);
        QCOMPARE(m_session->messenger.messages().first().title, QStringLiteral("Vellumry"));
        QCOMPARE(w->tabMain->Tab(), TabIndex::Setup);
        QCOMPARE(w->windowTitle(), QStringLiteral("Vellumry "));
        QCOMPARE(w->state().mintRubricKind, RubricKind::None);
    }

    // The program's own window makes only the first tab's page before it shows. A page made later, by
    // any road, gets the same work of the window's load as a page made with the window.
    void pagesMadeAfterTheLoadGetTheLoadsWork_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("all at once, as after the first paint") << "all";
        QTest::newRow("through the accessors, criteria first") << "accessors";
        QTest::newRow("by showing their tabs") << "tabs";
    }
    void pagesMadeAfterTheLoadGetTheLoadsWork()
    {
        QFETCH(QString, road);
        // Shows each tab from "Setup"; Information last, as leaving it asks for a course and sends the
        // teacher back.
        const auto walkTheTabs = [](frmMain& w) {
            w.state().mintRubricKind = RubricKind::New;
            for (const int tab :
                 {TabIndex::Criteria, TabIndex::Expectations, TabIndex::ViewEdit, TabIndex::Information}) {
                // Returns to Setup before each tab, so every change starts from Setup, where no
                // check runs.
                w.tabMain->setTab(TabIndex::Setup);
                w.tabMain->setTab(tab);
                QCOMPARE(w.tabMain->currentWidget(), w.tabMain->widget(tab));
                QVERIFY(w.tabMain->widget(tab)->isVisible());
                // Setup being hidden shows the switch really took place.
                QVERIFY(!w.setup()->isVisible());
            }
        };
        // The reference window. On the tabs road it is walked too, so both windows have been
        // through the same tab changes before they are compared.
        const auto eager = openWindow();
        if (road == QLatin1String("tabs"))
            walkTheTabs(*eager);
        const LoadWorkOnPages expected(*eager);
        // The session's data gives two teachers.
        QCOMPARE(expected.teachers.size(), 2);
        QVERIFY(!expected.criteriaInstructions.isEmpty());
        QVERIFY(!expected.listExtents.contains(-1) && !expected.listExtents.contains(0));

        // HiddenPages::BuildWhenNeeded leaves every page except Setup unbuilt after the load, as
        // the loop checks. The tab bar still carries all seven tabs and their captions.
        frmMain later(nullptr, HiddenPages::BuildWhenNeeded);
        later.Form_Load();
        later.show();
        QVERIFY(QTest::qWaitForWindowExposed(&later));
        QVERIFY(later.tabMain->isPageBuilt(TabIndex::Setup));
        for (int tab = TabIndex::Information; tab <= TabIndex::Print; ++tab)
            QVERIFY(!later.tabMain->isPageBuilt(tab));
        QCOMPARE(later.tabMain->Tabs(), 7);
        QCOMPARE(later.tabMain->tabText(TabIndex::Print), QStringLiteral("Print"));

        if (road == QLatin1String("all")) {
            later.buildAllPages();
        } else if (road == QLatin1String("accessors")) {
            QVERIFY(later.criteria());
            // criteria() did not also build the Expectations page.
            QVERIFY(!later.tabMain->isPageBuilt(TabIndex::Expectations));
            QVERIFY(later.expectations() && later.information() && later.viewEdit());
        } else {
            walkTheTabs(later);
        }
        const LoadWorkOnPages made(later);
        QCOMPARE(made.teachers, expected.teachers);
        QCOMPARE(made.keywordPanel, expected.keywordPanel);
        QCOMPARE(made.criteriaInstructions, expected.criteriaInstructions);
        QCOMPARE(made.listExtents, expected.listExtents);
        // No page build wrote to the error log.
        QVERIFY(errorLog().isEmpty());
    }

    void activatingTheWindowClosesTheSplash()
    {
        // frmSplash::loaded returns this splash until it goes, and activating the main window must
        // make that happen.
        auto* splash = new frmSplash();
        QCOMPARE(frmSplash::loaded(), splash);
        auto w = openWindow();
        w->Form_Activate();
        // Polled, since the splash may go only through the event loop.
        QTRY_VERIFY(!frmSplash::loaded());
    }

    void captions_data()
    {
        // The kind column is a long, so the RubricKind values and the out-of-range 9L share one
        // type.
        QTest::addColumn<long>("kind");
        QTest::addColumn<QString>("caption");
        // With nothing started the caption is the program name and a trailing space, with no title
        // or path.
        QTest::newRow("nothing started") << RubricKind::None << "Vellumry ";
        QTest::newRow("new") << RubricKind::New << "Vellumry  - Grade 7 Poetry - New Rubric";
        QTest::newRow("file") << RubricKind::File
                              << "Vellumry  - Grade 7 Poetry - (/home/t/rubrics/poetry.rub)";
        QTest::newRow("template") << RubricKind::Template << "Vellumry  - Grade 7 Poetry - TEMPLATE ";
        // A kind outside the known ones takes the File form, with the path in brackets.
        QTest::newRow("unknown kind shows the file")
            << 9L << "Vellumry  - Grade 7 Poetry - (/home/t/rubrics/poetry.rub)";
    }
    void captions()
    {
        QFETCH(long, kind);
        // WindowCaption is called as a static, without a window; QTEST compares its result with
        // the row's caption column.
        QTEST(frmMain::WindowCaption(kind, QStringLiteral("Grade 7 Poetry"),
                                     QStringLiteral("/home/t/rubrics/poetry.rub")),
              "caption");
    }
};

// QTEST_MAIN builds the application and runs every private slot, each framed by init and cleanup.
// The moc include is needed because this .cpp declares a Q_OBJECT class.
QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
