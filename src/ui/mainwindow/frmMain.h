// The main window: the tab control with its seven pages, the row of command buttons under it,
// the state record, start-up and shut-down, navigation, the resize layout and the Help menu.
#pragma once

#include <QDateTime>

#include "ui/mainwindow/MainState.h"
#include "ui/mainwindow/MainWindowLayout.h"
#include "ui/controls/VbTabControl.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QTimer;

namespace vy {

class TabSetupPage;
class TabInformationPage;
class TabExpectationsPage;
class TabCriteriaPage;
class TabPrintFormatPage;
class TabViewEditPage;
class TabPrintPage;
class DocumentCommands;
class frmQuickHelp;
class frmMain;

namespace TabIndex {
inline constexpr int Setup = 0;
inline constexpr int Information = 1;
inline constexpr int Expectations = 2;
inline constexpr int Criteria = 3;
inline constexpr int PrintFormat = 4;
inline constexpr int ViewEdit = 5;
inline constexpr int Print = 6;
} // namespace TabIndex

// When the pages of the tabs not shown are made: with the window, or when first needed (a page's
// accessor, its tab shown, buildAllPages), so the program's window paints before them.
enum class HiddenPages { BuildNow, BuildWhenNeeded };

// Keeps the main window's tab control disabled while a work runs (a command, a tab change, a choice of
// grade or course). Works nest and run the event loop, where what the teacher clicked runs and may start
// another (a tab change inside a course's load, a course chosen inside Open): the first to begin disables
// the tabs and only the last to end enables them, so an inner work can neither enable them under one
// still running nor leave them disabled.
class TabsBusy {
public:
    explicit TabsBusy(frmMain& main);
    ~TabsBusy();
    TabsBusy(const TabsBusy&) = delete;
    TabsBusy& operator=(const TabsBusy&) = delete;

private:
    frmMain& m_main;
};

class frmMain : public QWidget {
    Q_OBJECT
    friend class TabsBusy;

public:
    explicit frmMain(QWidget* parent = nullptr, HiddenPages hiddenPages = HiddenPages::BuildNow);
    ~frmMain() override;

    MainState& state() { return m_state; }

    // Each accessor makes its page if it is not made yet.
    TabSetupPage* setup() const;
    TabInformationPage* information() const;
    TabExpectationsPage* expectations() const;
    TabCriteriaPage* criteria() const;
    TabPrintFormatPage* printFormat() const;
    TabViewEditPage* viewEdit() const;
    TabPrintPage* print() const;
    void buildAllPages();
    DocumentCommands* documents() const { return m_documents; }

    VbTabControl* tabMain = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdautfillexpectations = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdQuit = nullptr;
    QTimer* tmrsavereminder = nullptr;

    // The Help button's pop-up menu and its entries, in menu order.
    QMenu* mnuHelp = nullptr;
    QAction* mnuQuickHelp = nullptr;
    QAction* mnuFAQ = nullptr;
    QAction* mnuUpdate = nullptr;
    QAction* mnuEmailSupport = nullptr;
    QAction* mnuEmailComments = nullptr;
    QAction* mnuAbout = nullptr;

    // The window's load: opens the databases, resets the state, makes a new current rubric, shows Quick
    // Help on the first run and opens a rubric file named on the command line (empty: none).
    void Form_Load(const QString& commandLine = {});
    // Each activation closes the splash screen if it is still there.
    void Form_Activate();

    // Rewrites the caption from the document kind and the current rubric's title and file.
    void UpdateWindowCaption();
    static QString WindowCaption(long rubricKind, const QString& title, const QString& filePath);

    // Navigation. Every change of tabMain's tab runs tabMain_Click with the tab shown before.
    void tabMain_Click(int previousTab);
    void cmdNext_Click();
    void cmdPrev_Click();

    // The name of the word-processor file made once at load: the program folder, "/" and the date and
    // time as "yyyymmdd.hms". GetFileName returns it.
    QString CreateWordFileName(const QDateTime& now = QDateTime::currentDateTime());
    QString GetFileName() const;
    // How many criteria the four category lists show (0 after a logged error).
    long GetCriteriaCount() const;
    // True when the system has a default printer; otherwise the "No Printer Selected" warning, false.
    bool DefaultPrinter();

    // "&Quit": the save question, then the databases are closed and the program ends at once.
    void cmdQuit_Click();
    void tmrsavereminder_Timer();

    void cmdHelp_MouseUp(Qt::MouseButton button, const QPoint& globalPos);
    void mnuQuickHelp_Click();
    void mnuFAQ_Click();
    void mnuUpdate_Click();
    void mnuEmailSupport_Click();
    void mnuEmailComments_Click();
    void mnuAbout_Click();
    frmQuickHelp* quickHelp() const; // null when not loaded

    // The window's outer size in twips, as the layout rules measure it.
    double outerWidthTwips() const;
    double outerHeightTwips() const;
    // Lays out the frame and the tab now shown for the current size (the resize event's work).
    void Form_Resize();
    // Sets the window's outer size (frame included) in twips.
    void resizeToOuterTwips(double W, double H);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override; // the window's unload
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFrame(HiddenPages hiddenPages);
    void buildHelpMenu();
    // Work of the window's load on pages: done now when they are made, otherwise as soon as they are.
    void whenPagesBuilt(std::initializer_list<int> pages, std::function<void()> work);
    void runWorkOfBuiltPages();
    // Lays out the tab now shown for the outer size the tab control and the buttons were laid out for.
    void Resizing();
    // The save question of closing and Quit: false when the teacher keeps the window.
    bool mayDiscardOrSaveChanges();
    // The minimum is an outer size; the frame's share is known only once the window is shown.
    void updateMinimumSize();

    MainState m_state;
    // The outer size (twips) of the last layout of the tab control and the buttons: the page shown is
    // laid out for the same size, however the frame's share changed since.
    std::optional<layout::OuterSize> m_laidOutSize;
    DocumentCommands* m_documents = nullptr;
    QPointer<frmQuickHelp> m_quickHelp;
    struct PageWork {
        std::vector<int> pages;
        std::function<void()> work;
    };
    std::vector<PageWork> m_pageWork;
    int m_tabsBusy = 0; // the TabsBusy works now running
};

} // namespace vy
