/*
 * Runs the main window: a tab control of seven pages, each made when first needed unless BuildNow
 * is given, plus the bottom command buttons, the Help menu and a save-reminder timer. Form_Load
 * opens the databases, makes an empty rubric and queues the work that needs pages through
 * whenPagesBuilt, which runs each piece once all of its pages exist. Every tab change goes through
 * tabMain_Click, which disables the tabs and shows the hourglass while it checks the rubric state
 * and refreshes the page entered. Resizes and frame changes recompute the layout in twips and pass
 * the outer size to the current page's applyLayout. Most steps run inside Trap, so an error is
 * logged and the next step still runs.
 */
#include "ui/mainwindow/frmMain.h"

#include "data/DataModule.h"
#include "data/Database.h"
#include "data/ErrorLog.h"
#include "data/ProgramData.h"
#include "document/Messenger.h"
#include "document/clsRubric.h"
#include "output/worddoc/modWord.h"
#include "ui/common/ProgramIdentity.h"
#include "ui/common/WindowHelpers.h"
#include "ui/controls/CenterForm.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbDragListBox.h"
#include "ui/controls/VbFonts.h"
#include "ui/controls/VbTabControl.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmQuickHelp.h"
#include "ui/dialogs/frmSplash.h"
#include "ui/mainwindow/DocumentCommands.h"
#include "ui/mainwindow/MainWindowLayout.h"
#include "ui/mainwindow/TabCriteriaPage.h"
#include "ui/mainwindow/TabExpectationsPage.h"
#include "ui/mainwindow/TabInformationPage.h"
#include "ui/mainwindow/TabPrintFormatPage.h"
#include "ui/mainwindow/TabPrintPage.h"
#include "ui/mainwindow/TabSetupPage.h"
#include "ui/mainwindow/TabViewEditPage.h"
#include "ui/mainwindow/WordMembers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace vy {
namespace {

const QString kSaveQuestion = QStringLiteral("Do you wish to save changes made to this rubric?");
// This message is shown when a tab beyond Setup, or Next from Setup, is asked for before any
// rubric is started.
const QString kSelectOption = QStringLiteral("Please select an option before continuing.");

// Disables the tab control and shows the hourglass over the window while a tab change runs.
class TabChangeBusy {
public:
    // The TabsBusy is made in place, before the cursor changes.
    explicit TabChangeBusy(frmMain& main) : m_main(main), m_tabs(std::in_place, main)
    {
        m_main.setCursor(Qt::WaitCursor);
    }
    ~TabChangeBusy()
    {
        // The reset is explicit so the tabs are enabled again before the cursor is restored, the
        // reverse of the constructor's order.
        m_tabs.reset();
        m_main.unsetCursor();
    }
    TabChangeBusy(const TabChangeBusy&) = delete;
    TabChangeBusy& operator=(const TabChangeBusy&) = delete;

private:
    frmMain& m_main;
    std::optional<TabsBusy> m_tabs;
};

// Every bottom button starts at the same design top and height; Form_Resize later moves them all
// to sit above the window's bottom edge.
QPushButton* makeBottomButton(QWidget* parent, const char* name, const QString& caption, double left,
                              double width, bool bold = false)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    if (bold) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
    }
    setTwipsGeometry(button, left, 6090, width, layout::kButtonHeight);
    return button;
}

} // namespace

// Nested holders share m_tabsBusy, so only the outermost disables and re-enables the tabs. For
// example, when a nested TabsBusy starts inside another, the count goes 0, 1, 2, back to 1 and
// then 0, and the tabs come back only at 0.
TabsBusy::TabsBusy(frmMain& main) : m_main(main)
{
    // Counted before the tabs are disabled: disabling them takes the focus from the control that has
    // it, whose handler may run the event loop (leaving the course box loads the course) and so a
    // nested work, before this call returns.
    if (m_main.m_tabsBusy++ == 0)
        m_main.tabMain->setEnabled(false);
}

TabsBusy::~TabsBusy()
{
    // Only the holder that brings the count back to zero enables the tabs.
    if (--m_main.m_tabsBusy == 0)
        m_main.tabMain->setEnabled(true);
}

frmMain::frmMain(QWidget* parent, HiddenPages hiddenPages) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kProgramTitle);
    applyClassicFont(this);
    buildFrame(hiddenPages);
    buildHelpMenu();
    m_documents = new DocumentCommands(*this);
    updateMinimumSize();
    // These are the initial position and design size in twips. updateMinimumSize runs again on
    // show, resize and move, as the frame becomes known.
    setGeometry(twipsRect(2730, 2865, layout::kDesignWidth, layout::kDesignHeight));
}

frmMain::~frmMain()
{
    // Quick Help is created with no parent in mnuQuickHelp_Click, so it is not deleted along with
    // this window and is deleted here.
    if (m_quickHelp)
        delete m_quickHelp.data();
}

TabSetupPage* frmMain::setup() const
{
    // Each accessor casts the tab at a fixed TabIndex, which relies on buildFrame adding the pages
    // in TabIndex order.
    return static_cast<TabSetupPage*>(tabMain->widget(TabIndex::Setup));
}
TabInformationPage* frmMain::information() const
{
    return static_cast<TabInformationPage*>(tabMain->widget(TabIndex::Information));
}
TabExpectationsPage* frmMain::expectations() const
{
    return static_cast<TabExpectationsPage*>(tabMain->widget(TabIndex::Expectations));
}
TabCriteriaPage* frmMain::criteria() const
{
    return static_cast<TabCriteriaPage*>(tabMain->widget(TabIndex::Criteria));
}
TabPrintFormatPage* frmMain::printFormat() const
{
    return static_cast<TabPrintFormatPage*>(tabMain->widget(TabIndex::PrintFormat));
}
TabViewEditPage* frmMain::viewEdit() const
{
    return static_cast<TabViewEditPage*>(tabMain->widget(TabIndex::ViewEdit));
}
TabPrintPage* frmMain::print() const
{
    return static_cast<TabPrintPage*>(tabMain->widget(TabIndex::Print));
}

void frmMain::buildAllPages()
{
    tabMain->buildAllPages();
}

void frmMain::buildFrame(HiddenPages hiddenPages)
{
    tabMain = new VbTabControl(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    setTwipsGeometry(tabMain, layout::kTabLeft, layout::kTabTop, 9435, 5910);
    // Each time a page is made, the queued page work is tried again.
    connect(tabMain, &VbTabControl::pageBuilt, this, &frmMain::runWorkOfBuiltPages);
    tabMain->addTab([this] { return new TabSetupPage(*this); }, QStringLiteral("Setup"));
    tabMain->addTab([this] { return new TabInformationPage(*this); }, QStringLiteral("Information"));
    tabMain->addTab([this] { return new TabExpectationsPage(*this); }, QStringLiteral("Expectations"));
    tabMain->addTab([this] { return new TabCriteriaPage(*this); }, QStringLiteral("Criteria"));
    tabMain->addTab([this] { return new TabPrintFormatPage(*this); }, QStringLiteral("Print Format"));
    tabMain->addTab([this] { return new TabViewEditPage(*this); }, QStringLiteral("View/Edit"));
    tabMain->addTab([this] { return new TabPrintPage(*this); }, QStringLiteral("Print"));
    // Otherwise each page is made when first shown, and load-time work that needs it waits in
    // whenPagesBuilt.
    if (hiddenPages == HiddenPages::BuildNow)
        tabMain->buildAllPages();
    connect(tabMain, &VbTabControl::Click, this, &frmMain::tabMain_Click);

    cmdPrev = makeBottomButton(this, "cmdPrev", QStringLiteral("<< &Prev"), 30, 1550, true);
    cmdNext = makeBottomButton(this, "cmdNext", QStringLiteral("&Next >>"), 1560, 1550, true);
    cmdautfillexpectations = makeBottomButton(this, "cmdautfillexpectations",
                                              QStringLiteral("&Autofill Expectations"), 3180, 1575);
    cmdautfillexpectations->setEnabled(false);
    cmdSave = makeBottomButton(this, "cmdSave", QStringLiteral("&Save"), 4800, 1550);
    cmdHelp = makeBottomButton(this, "cmdHelp", QStringLiteral("&Help"), 6390, 1550);
    cmdQuit = makeBottomButton(this, "cmdQuit", QStringLiteral("&Quit"), 7980, 1550);

    connect(cmdPrev, &QPushButton::clicked, this, &frmMain::cmdPrev_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmMain::cmdNext_Click);
    // The lambdas look the page up when clicked, so the Expectations page need not exist when this
    // is connected.
    connect(cmdautfillexpectations, &QPushButton::clicked, this,
            [this] { expectations()->cmdautfillexpectations_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { m_documents->cmdSave_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, &frmMain::cmdQuit_Click);
    // The Help button acts on the release of a mouse button only; it has no click action of its own.
    cmdHelp->installEventFilter(this);

    tmrsavereminder = new QTimer(this);
    tmrsavereminder->setObjectName(QStringLiteral("tmrsavereminder"));
    // The timer ticks once a minute; tmrsavereminder_Timer asks only on every tenth tick.
    tmrsavereminder->setInterval(60000);
    connect(tmrsavereminder, &QTimer::timeout, this, &frmMain::tmrsavereminder_Timer);
}

void frmMain::buildHelpMenu()
{
    mnuHelp = new QMenu(this);
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuQuickHelp = mnuHelp->addAction(QStringLiteral("Quick Help"), this, &frmMain::mnuQuickHelp_Click);
    mnuFAQ = mnuHelp->addAction(QStringLiteral("Go to FAQ Online..."), this, &frmMain::mnuFAQ_Click);
    mnuUpdate = mnuHelp->addAction(QStringLiteral("Update Info Online..."), this, &frmMain::mnuUpdate_Click);
    // The captions are built from the identity's mail addresses, so each item names where its mail
    // goes.
    mnuEmailSupport = mnuHelp->addAction(QStringLiteral("Email ") + identity::supportMail(), this,
                                         &frmMain::mnuEmailSupport_Click);
    mnuEmailComments = mnuHelp->addAction(QStringLiteral("Email ") + identity::commentsMail(), this,
                                          &frmMain::mnuEmailComments_Click);
    mnuAbout = mnuHelp->addAction(QStringLiteral("About Vellumry"), this, &frmMain::mnuAbout_Click);
}

// ---- Start-up and shut-down ----

void frmMain::Form_Load(const QString& commandLine)
{
    // A failing step is logged and the load goes on, so the teacher always gets a window.
    const QString log = QStringLiteral("frmMain_Form_Load");
    // This is queued first, so the keyword search collapses as soon as the Criteria page exists,
    // even if that happens later in this load.
    whenPagesBuilt({TabIndex::Criteria},
                   [this, log] { Trap(log, [this] { criteria()->collapseKeywordSearch(); }); });

    // A database that is missing or held by another running copy ends the program here.
    OpenCriteriaDatabaseSlot0();
    OpenSystemDatabase();
    OpenProgramDatabase();

    Trap(log, [] { DeleteErrorLog(); }); // the log holds this run's errors only
    whenPagesBuilt({TabIndex::Information},
                   [this, log] { Trap(log, [this] { information()->FillTeacherCombo(); }); });

    m_state.mlngCourseFilterID = -1;
    m_state.mlngCategoryFilterID = -1;
    m_state.mlngTaskFilterID = -1;
    m_state.mlngExpectFilterID = -1;
    // Setup is the only tab allowed while no rubric is started; tabMain_Click sends any other
    // choice back here.
    tabMain->setTab(TabIndex::Setup);

    // The name is made once per run from the clock; GetFileName returns it for every document
    // built later.
    m_state.mstrWordFileName = CreateWordFileName();

    // A plain caption is set first. UpdateWindowCaption with RubricKind::None then gives the same
    // "Vellumry " text, so a failure between the two leaves a consistent title.
    setWindowTitle(QStringLiteral("Vellumry "));
    Trap(log, [] { gRubric = std::make_shared<clsRubric>(); });
    m_state.mblnRubricChanged = false;
    // With no rubric kind, Next and the tab control keep the teacher on Setup until a rubric is
    // started.
    m_state.mintRubricKind = RubricKind::None;
    UpdateWindowCaption();

    // This needs both list pages, so it waits until the later of the two is built.
    whenPagesBuilt({TabIndex::Expectations, TabIndex::Criteria},
                   [this, log] { Trap(log, [this] { SetListHorizontalExtents(*this); }); });
    Trap(log, [this] {
        if (ShouldShowQuickHelp())
            mnuQuickHelp_Click();
    });

    // A rubric file named on the command line opens as the Open command opens one.
    if (!commandLine.isEmpty()) {
        Trap(log, [&] {
            // A path that is missing or is a folder gets the message instead of an open.
            if (QFileInfo(commandLine).isFile())
                m_documents->LoadRubric(commandLine);
            else
                MsgBox(QStringLiteral("Not a valid Vellumry File."), MsgButtons::OK, MsgIcon::None);
        });
    }

    // The reminder count starts over; each timer tick raises it by one.
    gintSaveReminderCount = 0;
    whenPagesBuilt({TabIndex::ViewEdit}, [this, log] {
        Trap(log, [this] {
            // The label is looked up by name among the window's children; if none has that name,
            // nothing changes. The text keeps a CR LF line break.
            if (auto* label = findChild<QLabel*>(QStringLiteral("lblCriteriaInstructions")))
                label->setText(
                    QStringLiteral("To edit an existing criteria, DOUBLE CLICK on the cell that you wish to "
                                   "change.\r\nTo add a custom criteria to this Rubric, click here --->"));
        });
    });
    Trap(log, [this] { setup()->lblAboutVY->setText(identity::setupAboutText()); });
    Trap(log, [this] { CenterForm(*this); });
}

// The work is queued together with the pages it needs, and the queue is tried at once, so work
// whose pages already exist runs before this returns.
void frmMain::whenPagesBuilt(std::initializer_list<int> pages, std::function<void()> work)
{
    m_pageWork.push_back(PageWork{std::vector<int>(pages), std::move(work)});
    runWorkOfBuiltPages();
}

void frmMain::runWorkOfBuiltPages()
{
    // Work taken out before it runs: it may make another page, which comes back here.
    for (std::size_t i = 0; i < m_pageWork.size();) {
        const auto& pages = m_pageWork[i].pages;
        if (std::all_of(pages.begin(), pages.end(),
                        [this](int page) { return tabMain->isPageBuilt(page); })) {
            const std::function<void()> work = std::move(m_pageWork[i].work);
            m_pageWork.erase(m_pageWork.begin() + std::ptrdiff_t(i));
            work();
            // The scan restarts from the front: the work just run may have built pages or queued
            // more work, so earlier entries may now be ready and old indices no longer hold.
            i = 0;
        } else {
            ++i;
        }
    }
}

void frmMain::Form_Activate()
{
    frmSplash::unloadIfLoaded();
}

void frmMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // This runs only when the window gains activation, not when it loses it, and again on each
    // later activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Trap(QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
}

// Returns true when the caller may go on: nothing changed, the answer was No, or Yes and the save
// succeeded. Cancel, or a save that returns false, gives false.
bool frmMain::mayDiscardOrSaveChanges()
{
    if (!m_state.mblnRubricChanged)
        return true;
    switch (MsgBox(kSaveQuestion, MsgButtons::YesNoCancel, MsgIcon::Question)) {
    case MsgAnswer::Cancel:
        return false;
    case MsgAnswer::Yes:
        return m_documents->SaveRubric();
    default:
        return true;
    }
}

void frmMain::closeEvent(QCloseEvent* event)
{
    const QString log = QStringLiteral("frmMain_Form_Unload");
    bool close = false;
    // A save question that fails keeps the window, so unsaved work is never thrown away by an error.
    Trap(log, [&] { close = mayDiscardOrSaveChanges(); });
    if (!close) {
        event->ignore();
        return;
    }
    Trap(log, [] { word::QuitWordApplication(); }); // the shared word processor, if one was started
    Trap(log, [] { Database::closeAll(); });
    Trap(log, [this] {
        // The list is a copy, so windows that close during the loop do not disturb it. Quick Help
        // is closed whether or not it is visible.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows)
            if (window != this && window->isVisible())
                window->close();
        if (m_quickHelp)
            m_quickHelp->close();
    });
    event->accept();
}

// If building the name fails, the error is logged and an empty name is returned.
QString frmMain::CreateWordFileName(const QDateTime& now)
{
    QString name;
    Trap(QStringLiteral("frmMain_CreateWordFileName"),
         [&] { name = WordFileName(modData().programFolder, now); });
    return name;
}

QString frmMain::GetFileName() const { return m_state.mstrWordFileName; }

long frmMain::GetCriteriaCount() const
{
    long count = 0;
    // An error partway through returns 0, not a partial count.
    const bool ok = Trap(QStringLiteral("GetCriteriaCount"), [&] {
        for (const VbDragListBox* list : criteria()->categoryLists())
            count += list->count();
    });
    return ok ? count : 0;
}

bool frmMain::DefaultPrinter()
{
    bool found = false;
    Trap(QStringLiteral("DefaultPrinter"), [&] {
        // This only checks that a default printer name is set; the message appears only when none
        // is.
        if (!QPrinterInfo::defaultPrinterName().isEmpty()) {
            found = true;
            return;
        }
        MsgBox(QStringLiteral("Problems accessing Printer.  Please confirm that there is a default printer "
                              "selected for this machine."),
               MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("No Printer Selected"));
    });
    return found;
}

void frmMain::cmdQuit_Click()
{
    const QString log = QStringLiteral("cmdQuit_Click");
    bool goOn = false;
    // It asks the same save question as closing the window, then closes the databases and ends the
    // program; the word-processor step and window closing in closeEvent are not run.
    Trap(log, [&] { goOn = mayDiscardOrSaveChanges(); });
    if (!goOn)
        return;
    Trap(log, [] { Database::closeAll(); });
    messenger().endProgram(); // at once: no window's unload runs
}

void frmMain::tmrsavereminder_Timer()
{
    Trap(QStringLiteral("tmrSaveReminder_Timer"), [this] {
        // Ticks 1 to 9 return here; the tenth shows the reminder and sets the count back to 0, so
        // at one tick a minute it asks every ten minutes. Cancel stops the timer for the rest of
        // the run, and No does nothing.
        if (++gintSaveReminderCount != 10)
            return;
        gintSaveReminderCount = 0;
        const MsgAnswer answer =
            MsgBox(QStringLiteral("Please save your work periodically.\r\n"
                                  "If you wish to not receive this reminder again, select CANCEL.\r\n"
                                  "If you wish to save now select YES."),
                   MsgButtons::YesNoCancel, MsgIcon::None, QStringLiteral("Auto - Save reminder"));
        if (answer == MsgAnswer::Cancel)
            tmrsavereminder->stop();
        else if (answer == MsgAnswer::Yes)
            m_documents->SaveRubric();
    });
}

// For example, kind New with the title "Essay" gives "Vellumry  - Essay - New Rubric", with two
// spaces after the name. Any kind not listed adds the file path in parentheses.
QString frmMain::WindowCaption(long rubricKind, const QString& title, const QString& filePath)
{
    QString caption = QStringLiteral("Vellumry ");
    switch (rubricKind) {
    case RubricKind::None:
        break;
    case RubricKind::New:
        caption += QStringLiteral(" - ") + title + QStringLiteral(" - New Rubric");
        break;
    case RubricKind::Template:
        caption += QStringLiteral(" - ") + title + QStringLiteral(" - TEMPLATE ");
        break;
    default:
        caption += QStringLiteral(" - ") + title + QStringLiteral(" - (") + filePath + QLatin1Char(')');
        break;
    }
    return caption;
}

void frmMain::UpdateWindowCaption()
{
    Trap(QStringLiteral("UpdateWindowCaption"), [this] {
        // gRubric must exist here, since the caption reads its title and file path.
        setWindowTitle(WindowCaption(m_state.mintRubricKind, gRubric->Info()->Title(), gRubric->FilePath()));
    });
}

// ---- Navigation ----

void frmMain::tabMain_Click(int previousTab)
{
    // previousTab is the tab being left, while tabMain->Tab() is the one entered; a check below
    // can change the tab while this handler runs.
    const QString log = QStringLiteral("tabMain_Click");
    // This is held for the whole handler: the tabs stay disabled (counted with any outer holder)
    // and the hourglass shows until return.
    const TabChangeBusy busy(*this);

    // Nothing started yet: only "Setup" can be shown.
    if (tabMain->Tab() > TabIndex::Setup && m_state.mintRubricKind == RubricKind::None) {
        Trap(log, [this] { tabMain->setTab(TabIndex::Setup); });
        Trap(log, [] { MsgBox(kSelectOption, MsgButtons::OK, MsgIcon::Exclamation); });
        return;
    }

    // The tab entered is laid out before any message can show over it (and again at the end, after
    // what the steps below change).
    Resizing();

    // Coming straight from Setup, the grid is not rebuilt here.
    if (tabMain->Tab() == TabIndex::ViewEdit && previousTab != TabIndex::Setup)
        Trap(log, [this] { viewEdit()->LoadPreviewTab(); });

    // Leaving "Information": a course is needed to go on (not to go back to "Setup"), and the school's
    // name and address in every case.
    if (previousTab == TabIndex::Information && m_state.mintRubricKind != RubricKind::None) {
        bool noCourse = false;
        Trap(log, [&] { noCourse = information()->courseText().isEmpty(); });
        if (noCourse && tabMain->Tab() != TabIndex::Setup) {
            Trap(log, [] {
                MsgBox(QStringLiteral("You have to select a course on the Information tab \r\nto continue on "
                                      "in the rubric."),
                       MsgButtons::OK, MsgIcon::Information);
            });
            Trap(log, [this] { tabMain->setTab(TabIndex::Information); });
        }
        // This check runs even when the course check has already moved back to Information. Only a
        // missing school name or address returns early. Otherwise the steps below test
        // tabMain->Tab() again and see the tab actually shown now.
        bool noSchool = false;
        Trap(log, [&] {
            noSchool =
                information()->schoolNameText().isEmpty() || information()->schoolAddressText().isEmpty();
        });
        if (noSchool) {
            Trap(log, [] {
                MsgBox(QStringLiteral(
                           "You should enter a school name and address.\r\nYou need to do this ONLY ONCE"),
                       MsgButtons::OK, MsgIcon::Information);
            });
            Trap(log, [this] { tabMain->setTab(TabIndex::Information); });
            return;
        }
    }

    // Each refresh tests the current tab, so a tab sent back above skips the refresh meant for the
    // tab first asked for.
    if (tabMain->Tab() == TabIndex::Expectations) {
        Trap(log, [this] { expectations()->MakeSuggestedExpList(); });
        Trap(log, [this] { expectations()->showCourseListTab(); });
    }
    if (tabMain->Tab() == TabIndex::Criteria)
        Trap(log, [this] { criteria()->UpdateExpectationList(); });

    // Leaving "Criteria" forwards with no expectations chosen: offer to choose them from the criteria.
    if (tabMain->Tab() > TabIndex::Criteria && previousTab == TabIndex::Criteria) {
        Trap(log, [this] {
            // The question is asked only while the rubric has no expectations. Answering No leaves
            // the list empty, so the question comes back on the next forward move from Criteria.
            if (gRubric->Expectations()->Count() != 0)
                return;
            if (MsgBox(QStringLiteral("Do you wish to have the program automatically\r\n"
                                      "select appropriate expectations for you?"),
                       MsgButtons::YesNo, MsgIcon::None) == MsgAnswer::Yes)
                expectations()->MakeSuggestedExpListREAL();
        });
    }

    Resizing();
    Trap(log, [this] { criteria()->UpdateAutofillButton(); });
    Trap(log, [this] {
        if (m_quickHelp && m_quickHelp->isVisible())
            m_quickHelp->SetHelpPage(tabMain->Tab());
    });
}

void frmMain::cmdNext_Click()
{
    Trap(QStringLiteral("cmdNext_Click"), [this] {
        // Next from Setup with no rubric is stopped here with the message, before any tab change
        // happens.
        if (tabMain->Tab() == TabIndex::Setup && m_state.mintRubricKind == RubricKind::None) {
            MsgBox(kSelectOption, MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Rubrics"));
            return;
        }
        // Next stops at the last tab, Tabs() - 1.
        if (tabMain->Tab() < tabMain->Tabs() - 1)
            tabMain->setTab(tabMain->Tab() + 1);
    });
}

void frmMain::cmdPrev_Click()
{
    Trap(QStringLiteral("cmdPrev_Click"), [this] {
        // Prev stops at Setup.
        if (tabMain->Tab() > TabIndex::Setup)
            tabMain->setTab(tabMain->Tab() - 1);
    });
}

// ---- Layout ----

double frmMain::outerWidthTwips() const
{
    // Both outer sizes use frameGeometry, so the window frame is included, unlike size().
    return pixelsToTwips(frameGeometry().width());
}
double frmMain::outerHeightTwips() const
{
    return pixelsToTwips(frameGeometry().height());
}

void frmMain::resizeToOuterTwips(double W, double H)
{
    // frame is the outer size minus the client size; subtracting it turns an outer size into the
    // client size that resize() takes. At 15 twips a pixel, W 9000 is 600 px, and with a 16 px
    // frame the client gets 584.
    const QSize frame = frameGeometry().size() - size();
    resize(twipsToPixels(W) - frame.width(), twipsToPixels(H) - frame.height());
}

void frmMain::updateMinimumSize()
{
    const QSize frame = frameGeometry().size() - size();
    const QSize minimum(twipsToPixels(layout::kMinimumWidth) - frame.width(),
                        twipsToPixels(layout::kMinimumHeight) - frame.height());
    // The minimum is set only when it changes; this runs on every show, resize and move.
    if (minimumSize() != minimum)
        setMinimumSize(minimum);
}

void frmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The frame is known once the window shows, so the minimum is figured again here.
    updateMinimumSize();
    // Quick Help, when the first run opened it during the load, stands beside the window where it is
    // now shown, frame included.
    if (!event->spontaneous() && m_quickHelp && m_quickHelp->isVisible())
        Trap(QStringLiteral("mnuQuickHelp_Click"), [this] {
            m_quickHelp->placeBeside(*this);
            m_quickHelp->raise(); // above the main window even where nothing keeps it on top
        });
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateMinimumSize();
    Form_Resize();
}

void frmMain::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A window manager frames the window after it shows, and the frame can change later: the outer
    // size changes with it, while the client area keeps its size and raises no resize.
    if (m_laidOutSize && *m_laidOutSize != layout::OuterSize{outerWidthTwips(), outerHeightTwips()}) {
        updateMinimumSize();
        Form_Resize();
    }
}

void frmMain::Form_Resize()
{
    const QString log = QStringLiteral("Form_Resize");
    // Nothing is laid out while the window is minimized.
    if (isMinimized())
        return;
    const double W = outerWidthTwips();
    const double H = outerHeightTwips();
    // A window below the minimum is resized up and this call returns; the resize that follows
    // comes back here with a size that passes.
    if (const auto raised = layout::minimumSizeCorrection(W, H)) {
        Trap(log, [&] { resizeToOuterTwips(raised->W, raised->H); });
        return;
    }
    // The size is recorded before layout, so Resizing uses it and moveEvent compares against it.
    m_laidOutSize = layout::OuterSize{W, H};
    const layout::FrameLayout frame = layout::frameLayout(W, H);
    Trap(log, [&] { setTwipsWidth(tabMain, frame.tabWidth); });
    Trap(log, [&] { setTwipsHeight(tabMain, frame.tabHeight); });
    QPushButton* const buttons[] = {cmdPrev, cmdNext, cmdautfillexpectations, cmdSave, cmdHelp, cmdQuit};
    // The buttons sit 450 twips above the bottom edge, measured from their own height: H 7000 with
    // a button 495 high gives a top of 6055.
    const double buttonTop = H - twipsHeight(cmdPrev) - 450;
    for (QPushButton* button : buttons)
        Trap(log, [&] { setTwipsTop(button, buttonTop); });
    // Index 0 (Prev) keeps its left edge; only the five buttons after it move.
    for (int i = 1; i < 6; ++i)
        Trap(log, [&] { setTwipsLeft(buttons[i], frame.buttonLefts[size_t(i)]); });
    Resizing();
}

void frmMain::Resizing()
{
    Trap(QStringLiteral("frmMain_Resizing"), [this] {
        // Until Form_Resize has recorded a size, the current outer size is used.
        const layout::OuterSize size =
            m_laidOutSize.value_or(layout::OuterSize{outerWidthTwips(), outerHeightTwips()});
        // Only the page on show is laid out; another page is laid out when tabMain_Click enters
        // it.
        if (auto* page = qobject_cast<TabPage*>(tabMain->currentWidget()))
            page->applyLayout(size.W, size.H);
    });
}

// ---- Help menu ----

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Every event still passes on; the filter only adds the menu on a release.
    if (watched == cmdHelp && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        cmdHelp_MouseUp(mouse->button(), mouse->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

void frmMain::cmdHelp_MouseUp(Qt::MouseButton button, const QPoint& globalPos)
{
    Trap(QStringLiteral("cmdHelp_MouseUp"), [&] {
        // Only the left button opens the menu, at the point of release.
        if (button == Qt::LeftButton)
            mnuHelp->popup(globalPos);
    });
}

void frmMain::mnuQuickHelp_Click()
{
    Trap(QStringLiteral("mnuQuickHelp_Click"), [this] {
        // Quick Help is made and loaded once; later calls show the same window again.
        if (!m_quickHelp) {
            m_quickHelp = new frmQuickHelp();
            m_quickHelp->Form_Load();
        }
        m_quickHelp->show();
        m_quickHelp->placeBeside(*this); // once shown, its frame counts in its width
        // The page shown follows the current tab; tabMain_Click updates it on later changes while
        // it is visible.
        m_quickHelp->SetHelpPage(tabMain->Tab());
    });
}

frmQuickHelp* frmMain::quickHelp() const
{
    return m_quickHelp.data();
}

void frmMain::mnuFAQ_Click()
{
    OpenFaqPage();
}
void frmMain::mnuUpdate_Click()
{
    OpenUpdatePage();
}
void frmMain::mnuEmailSupport_Click()
{
    EmailSupport();
}
void frmMain::mnuEmailComments_Click()
{
    EmailComments();
}

void frmMain::mnuAbout_Click()
{
    Trap(QStringLiteral("mnuAbout_Click"), [this] {
        // The About dialog is modal and made on the stack, so it is gone when exec returns.
        frmAbout about(this);
        about.Form_Load();
        about.exec();
    });
}

} // namespace vy
