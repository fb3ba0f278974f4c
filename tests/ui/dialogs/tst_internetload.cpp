// The web rubric library dialog against a library served on 127.0.0.1: browsing down and up, the
// summary of a clicked file, downloading, cancelling and showing again, transfers that fail, listing
// names that would lead out of the library or are too long, listings as large as a fetch takes, a list
// scrolled to the end of its widest name, input taken as soon as a long listing arrives, another listing
// shown from its top, steps taken while a folder's listing is on its way, listings in Windows-1252 and
// listings of too many entries.
#include "support/FileBytes.h"
#include "support/TestMessenger.h"
#include "support/WebLibrarySite.h"
#include "support/WidgetItems.h"
#include "ui/common/ProgramIdentity.h"
#include "ui/controls/LazyLineSizes.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbControls.h"
#include "ui/dialogs/frmInternetLoad.h"
#include "web/LibraryAddress.h"
#include "web/WebErrors.h"
#include "web/WebTransfer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace vy;
using vy::test::readBytes;
using vy::test::TestWebServer;
using vy::test::writeBytes;

namespace {

// The summary box shows this text before any summary and whenever a rubric's text yields none.
const QString kNoSummary = QStringLiteral("No Summary Available");

// A failed QVERIFY here returns only from this helper, so the calling test goes on, already marked
// failed.
void chooseRow(VbListBox* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    // Setting the list index selects the row as the program does; as the tests below show, that
    // makes a summary due and enables Open.
    list->setListIndex(list->row(found.first()));
}

// Builds the message the dialog shows for a web error number, with its two lines joined by CR LF
// and the support phone and mail taken from the program identity.
QString unknownError(int number)
{
    return QStringLiteral("Unkown Error Number %1 has occured.  If the error persists\r\n"
                          "contact support at %2 or email at %3")
        .arg(QString::number(number), identity::supportPhone(), identity::supportMail());
}

// Whether text is drawn in the list's viewport between x0 and x1 (viewport coordinates) on the rows of
// `line`.
bool inkBetween(const QImage& picture, const QRect& line, int x0, int x1)
{
    // The row and column ranges are clamped to the picture, because a line can lie partly outside
    // the viewport; any pixel darker than middle gray counts as drawn text.
    for (int y = std::max(0, line.top()); y <= std::min(picture.height() - 1, line.bottom()); ++y) {
        for (int x = std::max(0, x0); x <= std::min(picture.width() - 1, x1); ++x) {
            if (qGray(picture.pixel(x, y)) < 128)
                return true;
        }
    }
    // When the clamped ranges are empty, for example x0 greater than x1 or a line wholly above the
    // viewport, nothing is found.
    return false;
}

// How the teacher leaves the dialog without a download.
enum class CancelBy { Button, Escape, CloseBox };

// How the teacher leaves a folder whose lists are scrolled down.
enum class Leave { IntoAFolderLowInTheList, UpFromFarDown };

// One thing the teacher does in the dialog.
enum class Step { Show, Folder, Up, FileClick, FileDoubleClick, Cancel };

// Posts a click (or a double click) of the left button at `at` to the queue of `widget`, as the window
// system hands it over.
void postClick(QWidget* widget, QPoint at, bool twice = false)
{
    // Each event carries local and global positions, with the buttons still held after it;
    // postEvent takes ownership, and nothing is delivered until the event loop turns.
    const auto post = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QCoreApplication::postEvent(widget, new QMouseEvent(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                                                            buttons, Qt::NoModifier));
    };
    post(QEvent::MouseButtonPress, Qt::LeftButton);
    post(QEvent::MouseButtonRelease, Qt::NoButton);
    // A double click posts a second press, then the double-click event, then a release, after the
    // first press and release.
    if (twice) {
        post(QEvent::MouseButtonPress, Qt::LeftButton);
        post(QEvent::MouseButtonDblClick, Qt::LeftButton);
        post(QEvent::MouseButtonRelease, Qt::NoButton);
    }
}

// What the teacher does in a list that has just been filled.
enum class ListInput { ClickFile, DoubleClickFolder, EndInFiles, EndInFolders, EndAloneInFiles };

} // namespace

// These declarations let the enums be used as QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(CancelBy)
Q_DECLARE_METATYPE(ListInput)
Q_DECLARE_METATYPE(Leave)
Q_DECLARE_METATYPE(Step)

class TestInternetLoad : public QObject {
    Q_OBJECT
private:
    // initTestCase builds the site once and all tests share it; tests that add folders remove them
    // through the guard that addFolder returns.
    test::WebLibrarySite m_site;
    // init clears it before each test, so each test counts only the message boxes that its own
    // steps raised.
    test::TestMessenger m_messenger;
    // Each test creates its own dialog, and cleanup destroys it.
    std::unique_ptr<frmInternetLoad> m_dlg;

    // The dialog loaded at the root and shown, with the program's own time limit: a test machine under
    // load (a sanitizer build beside it) may take more than a second for an answer that does come.
    void open()
    {
        // Showing the dialog makes it load the root listing, which isLoaded then confirms.
        m_dlg = std::make_unique<frmInternetLoad>(m_site.programFolder.path());
        m_dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
        QVERIFY(m_dlg->isLoaded());
    }
    // Double-clicks the directory entry as the teacher does.
    void enter(const QString& directory)
    {
        // The handler is called directly rather than through a mouse event, so it returns only
        // after the listing fetch has ended, and the tests check the result right after the call.
        chooseRow(m_dlg->lstDirectory, directory);
        m_dlg->lstDirectory_DblClick();
    }
    // From here on an answer is given up after a second: for the steps whose answer never comes.
    void awaitNoAnswer() { m_dlg->inetDesiredURL().setTimeLimit(1000); }
    // Clicks a file and lets the summary's timer tick.
    void summarise(const QString& file)
    {
        // Selecting the file only makes the summary due; calling the tick handler fetches it at
        // once, and the summary is no longer due afterwards, even when the fetch fails.
        chooseRow(m_dlg->lstFile, file);
        QVERIFY(m_dlg->isShowTextPending());
        m_dlg->timer_Timer();
        QVERIFY(!m_dlg->isShowTextPending());
    }
    // A folder of the library (with the folders above it) whose listing page is `listing`; the returned
    // guard removes `removed` again.
    [[nodiscard]] auto addFolder(const QString& folder, const QByteArray& listing, const QString& removed)
    {
        // mkpath creates any missing parent folders. The guard captures removed by value, and it
        // must be kept: a discarded guard would remove the folder at once.
        QDir().mkpath(m_site.path(folder));
        writeBytes(m_site.path(folder + "/index.html"), listing);
        return qScopeGuard([this, removed] { QDir(m_site.path(removed)).removeRecursively(); });
    }

private slots:
    void initTestCase()
    {
        // If building the site fails, initTestCase fails and no test runs against a half-built
        // site.
        m_site.build();
        QVERIFY(!QTest::currentTestFailed());
    }
    void init() { m_messenger.clear(); }
    void cleanup() { m_dlg.reset(); }
    // The server is stopped only after every test has run.
    void cleanupTestCase() { m_site.server.reset(); }

    void loadShowsTheRoot()
    {
        open();
        // The title shows the site's root address, while the location box shows the Internet Link
        // name.
        QCOMPARE(m_dlg->windowTitle(), QStringLiteral("Load Rubric From ") + m_site.root());
        QCOMPARE(m_dlg->txtLocation->text(), QStringLiteral("Internet Link"));
        QCOMPARE(test::listItems(*m_dlg->lstDirectory), (QStringList{"Grade09", "Grade10", "Hostile"}));
        QCOMPARE(test::listItems(*m_dlg->lstFile),
                 (QStringList{"away.rub", "cut.rub", "huge.rub", "missing.rub", "notarubric.rub", "slow.rub",
                              "welcome.rub"}));
        QVERIFY(!m_dlg->cmdLevelUp->isEnabled());
        QVERIFY(!m_dlg->cmdOpen->isEnabled());
        QCOMPARE(m_dlg->txtSummary->toPlainText(), kNoSummary);
        QCOMPARE(m_dlg->txtURL->text(), m_site.root() + "/index.html");
        // The site's root is served under /private, so the root listing is requested as
        // /private/index.html.
        QCOMPARE(m_site.server->requests().last(), QStringLiteral("/private/index.html"));
        QVERIFY(m_messenger.messages().isEmpty());
        // The working controls lie below the visible form.
        for (QWidget* hidden :
             {static_cast<QWidget*>(m_dlg->txtURL), static_cast<QWidget*>(m_dlg->txtResult),
              static_cast<QWidget*>(m_dlg->cmdShowText), static_cast<QWidget*>(m_dlg->cmdFilter)})
            QVERIFY(hidden->geometry().top() >= m_dlg->height());
    }

    void downTwoLevelsAndUpAgain()
    {
        open();
        enter("Grade09");
        // The location is a path of names under Internet Link, while currentAddress is the web
        // address under the site root; both move together.
        QCOMPARE(m_dlg->location(), QStringLiteral("Internet Link/Grade09"));
        QCOMPARE(m_dlg->txtLocation->text(), QStringLiteral("Internet Link/Grade09"));
        QCOMPARE(test::listItems(*m_dlg->lstDirectory), QStringList{"Science"});
        QCOMPARE(test::listItems(*m_dlg->lstFile), QStringList{"volcano.rub"});
        QVERIFY(m_dlg->cmdLevelUp->isEnabled());

        enter("Science");
        QCOMPARE(m_dlg->location(), QStringLiteral("Internet Link/Grade09/Science"));
        QCOMPARE(m_dlg->currentAddress(), m_site.root() + "/Grade09/Science");
        QCOMPARE(test::listItems(*m_dlg->lstFile), QStringList{"habitat.rub"});

        QTest::mouseClick(m_dlg->cmdLevelUp, Qt::LeftButton);
        QCOMPARE(m_dlg->location(), QStringLiteral("Internet Link/Grade09"));
        QCOMPARE(test::listItems(*m_dlg->lstFile), QStringList{"volcano.rub"});
        QVERIFY(m_dlg->cmdLevelUp->isEnabled());

        QTest::mouseClick(m_dlg->cmdLevelUp, Qt::LeftButton);
        QCOMPARE(m_dlg->location(), QStringLiteral("Internet Link"));
        QCOMPARE(m_dlg->currentAddress(), m_site.root());
        QCOMPARE(test::listItems(*m_dlg->lstDirectory), (QStringList{"Grade09", "Grade10", "Hostile"}));
        QVERIFY(!m_dlg->cmdLevelUp->isEnabled());
        // Called at the root anyway, it goes nowhere.
        m_dlg->cmdLevelUp_Click();
        QCOMPARE(m_dlg->currentAddress(), m_site.root());
        QVERIFY(m_messenger.messages().isEmpty());
    }

    void summaryOfRubricText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("summary");
        // E is a one-character string holding ESC, the separator the summary parser splits on.
        const QString E(QChar(27));
        QTest::newRow("no ESC (an HTML page)") << "<html><body>Not Found</body></html>" << kNoSummary;
        QTest::newRow("one ESC") << E + "Title only" << kNoSummary;
        // With two ESCs only the text between the first and second is used as the title; the task
        // after the second needs a third ESC to count.
        QTest::newRow("two ESCs: the title") << E + "Title" + E + "Task"
                                             << "Title";
        QTest::newRow("three ESCs: title and task") << E + "Title" + E + "Task" + E + "more"
                                                    << "Title\nTask";
        // Empty parts are kept: ESC ESC Task ESC gives an empty title, then a line break, then
        // Task.
        QTest::newRow("empty title with a task") << E + E + "Task" + E << "\nTask";
        QTest::newRow("both empty: an empty line") << E + E + E + "x"
                                                   << "\n";
        QTest::newRow("empty text") << "" << kNoSummary;
    }
    void summaryOfRubricText()
    {
        QFETCH(QString, text);
        QFETCH(QString, summary);
        // SummaryOfRubricText is static, so it is tested here without a dialog.
        QCOMPARE(frmInternetLoad::SummaryOfRubricText(text), summary);
    }

    void clickedFileShowsItsSummaryOnTheNextTick()
    {
        open();
        enter("Grade09");
        // The request count is taken before the click, so the checks below can show that the fetch
        // waits for the timer and then happens exactly once.
        const int before = m_site.server->requestCount("/private/Grade09/volcano.rub");
        chooseRow(m_dlg->lstFile, "volcano.rub");
        QVERIFY(m_dlg->cmdOpen->isEnabled());
        QCOMPARE(m_dlg->txtSummary->toPlainText(), kNoSummary);
        QCOMPARE(m_dlg->txtURL->text(), m_site.root() + "/Grade09/volcano.rub");
        QVERIFY(m_dlg->timer->isActive());
        QCOMPARE(m_site.server->requestCount("/private/Grade09/volcano.rub"), before); // not yet
        // QTRY waits, for up to five seconds, for the dialog's own timer to fire and fill the
        // summary.
        QTRY_COMPARE_WITH_TIMEOUT(m_dlg->txtSummary->toPlainText(),
                                  QStringLiteral("Volcano Report\nBuild a model volcano."), 5000);
        QCOMPARE(m_site.server->requestCount("/private/Grade09/volcano.rub"), before + 1);
        QVERIFY(!m_dlg->isShowTextPending());
    }

    void htmlWhereARubricIsExpectedHasNoSummary()
    {
        open();
        // notarubric.rub is served as an HTML page with no ESC, so the summary fetch succeeds but
        // yields no summary and raises no message.
        summarise("notarubric.rub");
        QCOMPARE(m_dlg->txtSummary->toPlainText(), kNoSummary);
        QVERIFY(m_messenger.messages().isEmpty());
    }

    void failedSummaryFetch_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("number");
        // Each file on the site is served badly in the way the row names, and number is the WebErr
        // value the message must carry.
        QTest::newRow("no answer within the time limit") << "slow.rub" << WebErr::TimedOut;
        QTest::newRow("404") << "missing.rub" << WebErr::TransferFailed;
        QTest::newRow("closed mid-body") << "cut.rub" << WebErr::TransferFailed;
        QTest::newRow("redirect to another host") << "away.rub" << WebErr::TransferFailed;
        QTest::newRow("too large") << "huge.rub" << WebErr::TooLarge;
    }
    void failedSummaryFetch()
    {
        QFETCH(QString, file);
        QFETCH(int, number);
        open();
        // Only the time-out row shortens the limit; the other files fail without waiting.
        if (number == WebErr::TimedOut)
            awaitNoAnswer();
        summarise(file);
        QCOMPARE(m_messenger.messages().size(), 1);
        const test::RecordedMessage& box = m_messenger.messages().first();
        QCOMPARE(box.text, unknownError(number));
        QCOMPARE(box.title, QStringLiteral("Unkown Error"));
        QCOMPARE(box.icon, MsgIcon::Information);
        QCOMPARE(m_dlg->txtSummary->toPlainText(), kNoSummary);
        // The transfer must be idle after the failure, or the next fetch would find it busy.
        QVERIFY(!m_dlg->inetDesiredURL().isBusy());
    }

    void failedStepIntoADirectoryStaysWhereItWas()
    {
        // Going down two levels and back up first means the dialog has moved before the failing
        // step, so the test shows that only the failed step is undone.
        open();
        enter("Grade09");
        enter("Science");
        QTest::mouseClick(m_dlg->cmdLevelUp, Qt::LeftButton);
        QTest::mouseClick(m_dlg->cmdLevelUp, Qt::LeftButton);
        m_messenger.clear();
        awaitNoAnswer();
        enter("Grade10"); // its listing never comes
        QCOMPARE(m_messenger.texts(), QStringList{unknownError(WebErr::TimedOut)});
        QCOMPARE(m_dlg->location(), QStringLiteral("Internet Link"));
        QCOMPARE(m_dlg->txtLocation->text(), QStringLiteral("Internet Link"));
        QCOMPARE(m_dlg->currentAddress(), m_site.root());
        QCOMPARE(test::listItems(*m_dlg->lstDirectory), (QStringList{"Grade09", "Grade10", "Hostile"}));
        // Up stays disabled, because the dialog is still at the root.
        QVERIFY(!m_dlg->cmdLevelUp->isEnabled());
    }

    void failedStepUpKeepsTheListingAfterASummary()
    {
        open();
        enter("Grade09");
        enter("Science");
        // In a listing, "*" ends a directory name and "~" ends a file name, so this summary text
        // would parse as a listing.
        summarise("habitat.rub"); // its text, holding "*" and "~", is the text fetched last
        QCOMPARE(m_dlg->txtSummary->toPlainText(),
                 QStringLiteral("Habitat Diorama\nShow an animal's habitat * with labels ~ and a key."));
        // The Grade09 listing is made never to answer; the click returns only after the time
        // limit, and the behaviour is cleared at once so later tests get answers again.
        m_site.server->setBehaviour("/private/Grade09/index.html", TestWebServer::Behaviour::NeverAnswer);
        m_messenger.clear();
        awaitNoAnswer();
        QTest::mouseClick(m_dlg->cmdLevelUp, Qt::LeftButton);
        m_site.server->clearBehaviour("/private/Grade09/index.html");
        QCOMPARE(m_messenger.texts(), QStringList{unknownError(WebErr::TimedOut)});
        QCOMPARE(m_dlg->location(), QStringLiteral("Internet Link/Grade09/Science"));
        QCOMPARE(m_dlg->currentAddress(), m_site.root() + "/Grade09/Science");
        // The lists still show Science's listing, with no folders and habitat.rub, rather than
        // names parsed from the summary text fetched last.
        QCOMPARE(test::listItems(*m_dlg->lstDirectory), QStringList{});
        QCOMPARE(test::listItems(*m_dlg->lstFile), QStringList{"habitat.rub"});
        QVERIFY(m_dlg->cmdLevelUp->isEnabled());
    }

    void namesThatLeadElsewhereAreShownButNotFollowed_data()
    {
        // directory selects which list the hostile name is taken from; each name would lead out of
        // the library or break an address.
        QTest::addColumn<bool>("directory");
        QTest::addColumn<QString>("name");
        QTest::newRow("directory ../../etc") << true << "../../etc";
        QTest::newRow("directory with a line break") << true << "\r\nGrade10";
        QTest::newRow("directory with a scheme") << true << "http:";
        QTest::newRow("file ..") << false << "..";
        QTest::newRow("file /etc/passwd") << false << "/etc/passwd";
        QTest::newRow("file on another host") << false << "https://evil.example/x.rub";
        QTest::newRow("file with backslashes") << false << "\\\\server\\share.rub";
    }
    void namesThatLeadElsewhereAreShownButNotFollowed()
    {
        QFETCH(bool, directory);
        QFETCH(QString, name);
        open();
        enter("Hostile");
        // Every hostile name is listed as served, next to an ordinary ok entry.
        QCOMPARE(test::listItems(*m_dlg->lstDirectory),
                 (QStringList{"../../etc", "\r\nGrade10", "http:", "ok"}));
        QCOMPARE(test::listItems(*m_dlg->lstFile),
                 (QStringList{"..", "/etc/passwd", "https://evil.example/x.rub", "\\\\server\\share.rub",
                              "ok.rub"}));
        const QString address = m_dlg->currentAddress();
        const qsizetype requestsBefore = m_site.server->requests().size();
        // A marker in the download file shows afterwards that no download replaced it.
        writeBytes(m_site.downloaded(), "previous download");
        m_messenger.clear();
        if (directory) {
            enter(name);
        } else {
            chooseRow(m_dlg->lstFile, name);
            m_dlg->timer_Timer();
            m_dlg->cmdOpen_Click();
        }
        QVERIFY(!m_messenger.messages().isEmpty());
        for (const QString& text : m_messenger.texts())
            QCOMPARE(text, unknownError(WebErr::BadAddress));
        QCOMPARE(m_dlg->currentAddress(), address);
        QCOMPARE(m_dlg->location(), QStringLiteral("Internet Link/Hostile"));
        // An unchanged request count shows that the server never saw the hostile address.
        QCOMPARE(m_site.server->requests().size(), requestsBefore); // nothing was requested
        QVERIFY(m_dlg->isVisible());
        QCOMPARE(readBytes(m_site.downloaded()), QByteArray("previous download"));
    }

    void openDownloadsTheChosenFile()
    {
        open();
        enter("Grade09");
        chooseRow(m_dlg->lstFile, "volcano.rub");
        QTest::mouseClick(m_dlg->cmdOpen, Qt::LeftButton);
        QVERIFY(!m_dlg->bCancelled);
        QVERIFY(!m_dlg->isVisible());
        // The file as served, then CR LF.
        QCOMPARE(readBytes(m_site.downloaded()), readBytes(m_site.path("Grade09/volcano.rub")) + "\r\n");
        QVERIFY(m_messenger.messages().isEmpty());
    }

    void failedDownloadKeepsTheDialogAndThePreviousFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("number");
        QTest::newRow("404") << "missing.rub" << WebErr::TransferFailed;
        QTest::newRow("closed mid-body") << "cut.rub" << WebErr::TransferFailed;
        QTest::newRow("too large") << "huge.rub" << WebErr::TooLarge;
        QTest::newRow("no answer") << "slow.rub" << WebErr::TimedOut;
        // An HTML page gives no summary without a message, but downloading it fails as not a
        // rubric.
        QTest::newRow("an HTML page") << "notarubric.rub" << WebErr::NotARubric;
    }
    void failedDownloadKeepsTheDialogAndThePreviousFile()
    {
        QFETCH(QString, file);
        QFETCH(int, number);
        open();
        if (number == WebErr::TimedOut)
            awaitNoAnswer();
        writeBytes(m_site.downloaded(), "previous download");
        // In the time-out row the summary fetch also times out and reports, so the messages are
        // cleared before Open.
        summarise(file);
        m_messenger.clear();
        m_dlg->cmdOpen_Click();
        QCOMPARE(m_messenger.texts(), QStringList{unknownError(number)});
        QVERIFY(m_dlg->isVisible());
        QCOMPARE(readBytes(m_site.downloaded()), QByteArray("previous download"));
        // QStringList::filter matches substrings, so any file whose name contains vytmp, hidden
        // ones included, fails the check that no temporary file is left behind.
        QVERIFY(QDir(m_site.programFolder.path())
                    .entryList(QDir::Hidden | QDir::Files)
                    .filter("vytmp")
                    .isEmpty());
    }

    void doubleClickStartsNoSummaryFetchOfItsOwn()
    {
        open();
        enter("Grade09");
        summarise("volcano.rub");
        const int before = m_site.server->requestCount("/private/Grade09/volcano.rub");
        // After a summary, the double click adds only the download's request and makes no summary
        // due.
        m_dlg->lstFile_DblClick();
        QVERIFY(!m_dlg->isShowTextPending());
        QCOMPARE(m_site.server->requestCount("/private/Grade09/volcano.rub"), before + 1); // the download
        QVERIFY(!m_dlg->isVisible());
        QCOMPARE(readBytes(m_site.downloaded()), readBytes(m_site.path("Grade09/volcano.rub")) + "\r\n");
    }

    void hiddenDialogFetchesNoSummary()
    {
        open();
        enter("Grade09");
        chooseRow(m_dlg->lstFile, "volcano.rub"); // a summary is due
        const int before = m_site.server->requestCount("/private/Grade09/volcano.rub");
        // The double click downloads and hides the dialog, which must stop the timer and drop the
        // summary that was due.
        m_dlg->lstFile_DblClick();
        QVERIFY(!m_dlg->isVisible());
        QVERIFY(!m_dlg->timer->isActive());
        QVERIFY(!m_dlg->isShowTextPending());
        // The wait runs past the time the timer would have fired, and the count shows that only
        // the download was requested.
        QTest::qWait(1200); // a tick would have come
        QCOMPARE(m_site.server->requestCount("/private/Grade09/volcano.rub"),
                 before + 1); // the download only
    }

    void pendingSummaryWaitsUntilTheDownloadEnds()
    {
        open();
        // The limit of 1600 ms lets the timer tick while the download of slow.rub waits for its
        // answer.
        m_dlg->inetDesiredURL().setTimeLimit(1600); // longer than one tick of the timer
        chooseRow(m_dlg->lstFile, "slow.rub");      // a summary is due on the next tick
        QVERIFY(m_dlg->isShowTextPending());
        const qsizetype before = m_site.server->requests().size();
        m_dlg->lstFile_DblClick(); // the download waits for the time limit while the timer ticks
        // The only request is the download, so no summary was fetched while it ran, and the
        // summary is still due once it has ended.
        QCOMPARE(m_site.server->requests().mid(before), QStringList{"/private/slow.rub"});
        QCOMPARE(m_messenger.texts(), QStringList{unknownError(WebErr::TimedOut)});
        QVERIFY(m_dlg->isShowTextPending()); // still due, now that the download has ended
    }

    void cancelLeavesTheDownloadedFileUntouched()
    {
        open();
        // The marker written before browsing must still be there after the cancel.
        writeBytes(m_site.downloaded(), "previous download");
        enter("Grade09");
        summarise("volcano.rub");
        QTest::mouseClick(m_dlg->cmdCancel, Qt::LeftButton);
        QVERIFY(m_dlg->bCancelled);
        QVERIFY(!m_dlg->isVisible());
        QCOMPARE(readBytes(m_site.downloaded()), QByteArray("previous download"));
    }

    void cancelledDialogShownAgainStartsAtTheRoot_data()
    {
        QTest::addColumn<CancelBy>("cancelBy");
        QTest::newRow("Cancel") << CancelBy::Button;
        QTest::newRow("Escape") << CancelBy::Escape;
        QTest::newRow("close box") << CancelBy::CloseBox;
    }
    void cancelledDialogShownAgainStartsAtTheRoot()
    {
        QFETCH(CancelBy, cancelBy);
        open();
        writeBytes(m_site.downloaded(), "previous download");
        enter("Grade09");
        enter("Science");
        summarise("habitat.rub");
        // The file box is scrolled so the test can show that showing the dialog again puts the
        // file list back at x 0.
        m_dlg->scrlFileBox->setValue(500);
        switch (cancelBy) {
        case CancelBy::Button:
            QTest::mouseClick(m_dlg->cmdCancel, Qt::LeftButton);
            break;
        case CancelBy::Escape:
            QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
            break;
        case CancelBy::CloseBox:
            // close returns true when the close is accepted, which must count as a cancel like the
            // other two ways.
            QVERIFY(m_dlg->close());
            break;
        }
        QVERIFY(m_dlg->bCancelled);
        QVERIFY(!m_dlg->isVisible());

        m_dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
        // Showing the dialog again clears bCancelled and resets location, lists, selection,
        // summary and scroll.
        QVERIFY(!m_dlg->bCancelled);
        QCOMPARE(m_dlg->location(), QStringLiteral("Internet Link"));
        QCOMPARE(m_dlg->txtLocation->text(), QStringLiteral("Internet Link"));
        QCOMPARE(m_dlg->currentAddress(), m_site.root());
        QCOMPARE(test::listItems(*m_dlg->lstDirectory), (QStringList{"Grade09", "Grade10", "Hostile"}));
        QVERIFY(!m_dlg->lstFile->findItems("welcome.rub", Qt::MatchExactly).isEmpty());
        QVERIFY(!m_dlg->cmdLevelUp->isEnabled());
        QVERIFY(!m_dlg->cmdOpen->isEnabled());
        QCOMPARE(m_dlg->txtSummary->toPlainText(), kNoSummary);
        QCOMPARE(m_dlg->scrlFileBox->value(), 0);
        QCOMPARE(m_dlg->lstFile->x(), 0);

        // A download now is a download.
        chooseRow(m_dlg->lstFile, "welcome.rub");
        QTest::mouseClick(m_dlg->cmdOpen, Qt::LeftButton);
        QVERIFY(!m_dlg->bCancelled);
        QVERIFY(!m_dlg->isVisible());
        QCOMPARE(readBytes(m_site.downloaded()), readBytes(m_site.path("welcome.rub")) + "\r\n");
        QVERIFY(m_messenger.messages().isEmpty());
    }

    void overlongNameIsNotRequested_data()
    {
        QTest::addColumn<bool>("directory");
        QTest::newRow("directory") << true;
        QTest::newRow("file") << false;
    }
    void overlongNameIsNotRequested()
    {
        QFETCH(bool, directory);
        // Each name is 100000 characters long, and in the listing "*" ends the directory name and
        // "~" ends the file name.
        const QString longDirectory(100000, QLatin1Char('d'));
        const QString longFile = QString(100000, QLatin1Char('f')) + ".rub";
        const auto removal =
            addFolder("Long", longDirectory.toLatin1() + "*" + longFile.toLatin1() + "~", "Long");
        // Shown cut short, as no address holds them.
        const QString shownDirectory = longDirectory.left(kLongestLibraryAddress) + QChar(0x2026);
        // A name is cut to kLongestLibraryAddress characters and an ellipsis added, so a shown
        // name is one character longer than the longest address.
        const QString shownFile = longFile.left(kLongestLibraryAddress) + QChar(0x2026);
        open();
        enter("Long");
        QCOMPARE(test::listItems(*m_dlg->lstDirectory), QStringList{shownDirectory});
        QCOMPARE(test::listItems(*m_dlg->lstFile), QStringList{shownFile});
        const qsizetype requestsBefore = m_site.server->requests().size();
        writeBytes(m_site.downloaded(), "previous download");
        m_messenger.clear();
        if (directory) {
            // Choosing the cut name must not request anything, since the cut name is not the
            // served one.
            enter(shownDirectory);
        } else {
            chooseRow(m_dlg->lstFile, shownFile);
            m_dlg->timer_Timer();
            m_dlg->cmdOpen_Click();
        }
        QVERIFY(!m_messenger.messages().isEmpty());
        for (const QString& text : m_messenger.texts())
            QCOMPARE(text, unknownError(WebErr::BadAddress));
        QCOMPARE(m_site.server->requests().size(), requestsBefore); // nothing was requested
        QCOMPARE(m_dlg->location(), QStringLiteral("Internet Link/Long"));
        QCOMPARE(m_dlg->currentAddress(), m_site.root() + "/Long");
        QVERIFY(m_dlg->isVisible());
        QCOMPARE(readBytes(m_site.downloaded()), QByteArray("previous download"));
    }

    // Listings as large as a fetch takes: one name filling the body (a file's or a directory's), or many
    // names each longer than an address can be, beside an ordinary rubric.
    void largestListingLeavesTheDialogUsable_data()
    {
        QTest::addColumn<QByteArray>("listing");
        const QByteArray ordinary = "ok.rub~";
        // room is the limit less the ordinary entry, so a name of room minus one bytes plus its
        // separator fills room exactly and the listing reaches the limit.
        const qsizetype room = WebTransfer::kDefaultSizeLimit - ordinary.size();
        QTest::newRow("one file name") << QByteArray(room - 1, 'f') + "~" + ordinary;
        QTest::newRow("one directory name") << QByteArray(room - 1, 'd') + "*" + ordinary;
        QByteArray many;
        // Each chunk is 4000 letters plus a separator, 4001 bytes, and chunks are added only while
        // one more still fits in room.
        while (many.size() + 4001 <= room)
            many += QByteArray(4000, char('a' + many.size() % 26)) + "~";
        QTest::newRow("many long file names") << many + ordinary;
    }
    void largestListingLeavesTheDialogUsable()
    {
        QFETCH(QByteArray, listing);
        // A listing within the limit is fetched whole, so the dialog must cope with it rather than
        // report it too large.
        QVERIFY(listing.size() <= WebTransfer::kDefaultSizeLimit); // a fetch takes all of it
        const auto removal = addFolder("Large", listing, "Large");
        test::WebLibrarySite::writeRubric(m_site.path("Large/ok.rub"), QStringLiteral("Fine"),
                                          QStringLiteral("Harmless."), 401);
        writeBytes(m_site.downloaded(), "previous download");
        open();
        enter("Large");
        // Grabbing the dialog makes it paint every control with the long names in them.
        QVERIFY(!m_dlg->grab().isNull()); // drawn as the teacher sees it
        QCOMPARE(m_dlg->location(), QStringLiteral("Internet Link/Large"));
        QVERIFY(m_messenger.messages().isEmpty());
        // Every shown name must be cut: at most kLongestLibraryAddress characters plus the
        // ellipsis.
        for (const VbListBox* list : {m_dlg->lstDirectory, m_dlg->lstFile})
            for (const QString& shown : test::listItems(*list))
                QVERIFY2(shown.size() <= kLongestLibraryAddress + 1, qPrintable(shown.left(20)));
        QVERIFY(!m_dlg->lstFile->findItems("ok.rub", Qt::MatchExactly).isEmpty());

        QTest::mouseClick(m_dlg->cmdCancel, Qt::LeftButton);
        QVERIFY(m_dlg->bCancelled);
        QVERIFY(!m_dlg->isVisible());
        QCOMPARE(readBytes(m_site.downloaded()), QByteArray("previous download"));

        // Shown again, the ordinary rubric beside the long names downloads.
        m_dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
        enter("Large");
        chooseRow(m_dlg->lstFile, "ok.rub");
        QTest::mouseClick(m_dlg->cmdOpen, Qt::LeftButton);
        QVERIFY(!m_dlg->bCancelled);
        QVERIFY(!m_dlg->isVisible());
        QCOMPARE(readBytes(m_site.downloaded()), readBytes(m_site.path("Large/ok.rub")) + "\r\n");
        QVERIFY(m_messenger.messages().isEmpty());
    }

    // More names than a list lays out at once, the widest far down among names of more letters: the
    // directory list scrolls sideways to that name's end, and its last letter is drawn there.
    void widestNameScrollsToItsEnd()
    {
        constexpr int kNames = 60;
        constexpr int kWidest = 45;
        // The widest name has fewer letters than the others, 1501 against 3000, but W and M are
        // wide where i is narrow; the check below makes sure of this in the list's font.
        const QString widestName = QString(1500, QLatin1Char('W')) + QLatin1Char('M');
        QByteArray listing;
        for (int row = 0; row < kNames; ++row)
            listing += (row == kWidest ? widestName.toLatin1() : QByteArray(3000, 'i')) + "*";
        const auto removal = addFolder("Wide", listing + "ok.rub~", "Wide");
        open();
        enter("Wide");
        VbListBox* list = m_dlg->lstDirectory;
        QCOMPARE(list->count(), kNames);
        QListWidgetItem* widest = list->item(kWidest);
        QCOMPARE(widest->text(), widestName);
        const QFontMetrics metrics(list->font());
        const int textWidth = metrics.horizontalAdvance(widestName);
        QVERIFY(textWidth > metrics.horizontalAdvance(list->item(0)->text()) + list->viewport()->width());

        QScrollBar* bar = list->horizontalScrollBar();
        const int viewWidth = list->viewport()->width();
        // The sideways range may be set only after lines are measured, so QTRY waits until the
        // scrollable width, maximum plus view width, covers the name.
        QTRY_VERIFY2(bar->maximum() + viewWidth >= textWidth,
                     qPrintable(QStringLiteral("the list scrolls over %1 pixels, the name is %2")
                                    .arg(bar->maximum() + viewWidth)
                                    .arg(textWidth)));
        // The row is first scrolled into view, then the list is scrolled fully sideways to bring
        // the name's end into view.
        list->scrollToItem(widest);
        bar->setValue(bar->maximum());
        const QRect line = list->visualItemRect(widest);
        QVERIFY(line.intersects(list->viewport()->rect()));
        // The last letter starts at the row's left plus the width of the name without its last
        // character.
        const int lastLetterLeft = line.left() + metrics.horizontalAdvance(widestName.chopped(1));
        QVERIFY2(lastLetterLeft >= 0 && line.left() + textWidth <= viewWidth, "the name's end is in view");
        const QImage picture = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Ink is looked for from the last letter's left to six pixels past the name's end.
        QVERIFY2(inkBetween(picture, line, lastLetterLeft, line.left() + textWidth + 6),
                 "the name's last letter is not drawn");
    }

    // A teacher's input sent the moment a listing of many long names has arrived, before anything else
    // has run: a click on a row in view selects it, a double click follows it, End after the click
    // selects the last entry and shows it, and the summary fetched is that of the row selected. The rows
    // in view are drawn at once.
    void inputRightAfterALongListingArrives_data()
    {
        QTest::addColumn<ListInput>("input");
        QTest::newRow("click on a file") << ListInput::ClickFile;
        QTest::newRow("double click on a folder") << ListInput::DoubleClickFolder;
        QTest::newRow("click on a file, then End") << ListInput::EndInFiles;
        QTest::newRow("click on a folder, then End") << ListInput::EndInFolders;
        QTest::newRow("End in the files, nothing selected") << ListInput::EndAloneInFiles;
    }
    void inputRightAfterALongListingArrives()
    {
        QFETCH(ListInput, input);
        // Of 150 rows of each list, Target is folder row 1, ok.rub is file row 2 and last.rub is
        // the final file row, 149.
        constexpr int kNames = 150;
        constexpr int kFolderRow = 1;
        constexpr int kFileRow = 2;
        // Long names, and among them names of two lines, which the list shows two lines high.
        const auto longName = [](int row) {
            // Rows where row % 10 equals 7 hold two 40-letter lines; every other row holds 3000
            // copies of one letter.
            return row % 10 == 7 ? QByteArray(40, 'x') + "\n" + QByteArray(40, 'y')
                                 : QByteArray(3000, char('a' + row % 26));
        };
        QByteArray listing;
        for (int row = 0; row < kNames; ++row)
            listing += (row == kFolderRow ? QByteArray("Target") : longName(row)) + "*";
        for (int row = 0; row < kNames; ++row) {
            const QByteArray name = row == kFileRow     ? QByteArray("ok.rub")
                                    : row == kNames - 1 ? "last.rub"
                                                        : longName(row);
            listing += name + "~";
        }
        const auto removal = addFolder("Crowd", listing, "Crowd");
        // Target holds a single rubric, so following it is shown by the file list.
        QDir().mkpath(m_site.path("Crowd/Target"));
        writeBytes(m_site.path("Crowd/Target/index.html"), "inside.rub~");
        test::WebLibrarySite::writeRubric(m_site.path("Crowd/ok.rub"), QStringLiteral("Fine"),
                                          QStringLiteral("Harmless."), 401);
        test::WebLibrarySite::writeRubric(m_site.path("Crowd/last.rub"), QStringLiteral("Last"),
                                          QStringLiteral("At the end."), 401);
        open();
        // Input is sent straight after this call returns, before the event loop can lay out or
        // measure anything.
        enter("Crowd"); // returns as the lists are filled, with no turn of the event loop since

        const bool inFiles = input == ListInput::ClickFile || input == ListInput::EndInFiles ||
                             input == ListInput::EndAloneInFiles;
        VbListBox* list = inFiles ? m_dlg->lstFile : m_dlg->lstDirectory;
        QCOMPARE(list->count(), kNames);
        // A row in view: the folder to follow, or the rubric beside the long names.
        const int clicked = inFiles ? kFileRow : kFolderRow;
        const QRect clickedLine = list->visualItemRect(list->item(clicked));
        // The click lands 4 pixels in from the row's left edge, inside the viewport, so it hits
        // the row even though the names are very wide.
        const QPoint at(clickedLine.left() + 4, clickedLine.center().y());
        QVERIFY(list->viewport()->rect().contains(at));
        // For End alone, the list only takes focus, so no row is selected before End is pressed.
        if (input == ListInput::EndAloneInFiles)
            list->setFocus();
        else
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        int expected = clicked;
        if (input == ListInput::DoubleClickFolder) {
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        } else if (input != ListInput::ClickFile) {
            QTest::keyClick(list, Qt::Key_End);
            expected = kNames - 1;
        }

        if (input == ListInput::DoubleClickFolder) {
            QCOMPARE(m_dlg->location(), QStringLiteral("Internet Link/Crowd/Target"));
            QCOMPARE(test::listItems(*m_dlg->lstFile), QStringList{"inside.rub"});
            QVERIFY(m_messenger.messages().isEmpty());
            return;
        }
        QCOMPARE(list->listIndex(), expected);
        // The selected row is in view, and the rows in view are drawn: the unselected row above or below
        // it shows its letters.
        const auto inView = [list](const QRect& line) {
            // A row counts as in view when it lies wholly inside the viewport's height and starts
            // at or left of x 0, that is, the list is not scrolled sideways.
            return line.top() >= 0 && line.bottom() < list->viewport()->height() && line.left() <= 0;
        };
        QVERIFY(inView(list->visualItemRect(list->item(expected))));
        // The neighbour is the row below, or the row above when the selected row is the last.
        const int neighbour = expected == kNames - 1 ? expected - 1 : expected + 1;
        const QRect other = list->visualItemRect(list->item(neighbour));
        QVERIFY(inView(other));
        const QImage picture = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(inkBetween(picture, other, 0, picture.width() - 1), "the rows in view are not drawn");
        if (inFiles) {
            // The summary fetched must be that of the row selected: ok.rub for the click, last.rub
            // after End.
            QVERIFY(m_dlg->isShowTextPending());
            m_dlg->timer_Timer();
            QCOMPARE(m_dlg->txtSummary->toPlainText(), expected == kFileRow
                                                           ? QStringLiteral("Fine\nHarmless.")
                                                           : QStringLiteral("Last\nAt the end."));
        }
        QVERIFY(m_messenger.messages().isEmpty());

        // Once every line has its own height, the selected row is still the one in view.
        const auto* lines = qobject_cast<const LazyLineSizes*>(list->itemDelegate());
        QVERIFY(lines);
        QTRY_VERIFY(lines->allMeasured());
        QCoreApplication::processEvents(); // the last layout it asked for
        QVERIFY(inView(list->visualItemRect(list->item(expected))));
        const int twoLines = list->visualItemRect(list->item(7)).height();
        QVERIFY2(twoLines > list->visualItemRect(list->item(8)).height() * 3 / 2,
                 qPrintable(QStringLiteral("a name of two lines is %1 pixels high").arg(twoLines)));
        QCOMPARE(list->listIndex(), expected);
    }

    // A list filled with another folder's listing starts at its first entry, with none selected,
    // wherever the folder left shows its lists; and stays there once every line has been measured.
    void newListingStartsAtItsTop_data()
    {
        QTest::addColumn<Leave>("leave");
        QTest::newRow("double click on a folder low in the list") << Leave::IntoAFolderLowInTheList;
        QTest::newRow("Up from a folder scrolled far down") << Leave::UpFromFarDown;
    }
    void newListingStartsAtItsTop()
    {
        QFETCH(Leave, leave);
        // Folders are named FolderN with row 7 replaced by a 300-W name, and files are named
        // fileN.rub.
        const auto listingOf = [](int entries) {
            QByteArray listing;
            // One name wider than the lists, so they scroll sideways too.
            for (int row = 0; row < entries; ++row)
                listing += (row == 7 ? QByteArray(300, 'W') : "Folder" + QByteArray::number(row)) + "*";
            for (int row = 0; row < entries; ++row)
                listing += "file" + QByteArray::number(row) + ".rub~";
            return listing;
        };
        const auto removal = addFolder("Tall", listingOf(40), "Tall");
        // The inner guard is destroyed first, so Folder30 is removed before Tall.
        const auto inner = addFolder("Tall/Folder30", listingOf(2500), "Tall/Folder30");
        open();
        enter("Tall");
        if (leave == Leave::UpFromFarDown)
            enter("Folder30");
        // The lists are scrolled well down, to row 2000 of Folder30's 2500 or row 26 of Tall's 40,
        // so that a listing shown from the top stands out.
        const int scrolledTo = leave == Leave::UpFromFarDown ? 2000 : 26;
        for (VbListBox* list : {m_dlg->lstDirectory, m_dlg->lstFile}) {
            list->scrollToItem(list->item(scrolledTo), QAbstractItemView::PositionAtTop);
            QCOMPARE(list->indexAt(QPoint(2, 2)).row(), scrolledTo);
        }
        QScrollBar* sideways = m_dlg->lstDirectory->horizontalScrollBar();
        // The sideways range appears only once the wide name is measured, so QTRY waits for it
        // before scrolling to the far right.
        QTRY_VERIFY(sideways->maximum() > 0);
        sideways->setValue(sideways->maximum());
        if (leave == Leave::UpFromFarDown) {
            QTest::mouseClick(m_dlg->cmdLevelUp, Qt::LeftButton);
            QCOMPARE(m_dlg->location(), QStringLiteral("Internet Link/Tall"));
        } else {
            VbListBox* list = m_dlg->lstDirectory;
            // The click is at the middle of the viewport on row 30, which the scrolling put in
            // view.
            const QPoint at(list->viewport()->width() / 2, list->visualItemRect(list->item(30)).center().y());
            QCOMPARE(list->indexAt(at).row(), 30);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(m_dlg->location(), QStringLiteral("Internet Link/Tall/Folder30"));
        }
        QVERIFY(m_messenger.messages().isEmpty());
        // The first entry shown whole at the top left, none selected.
        const auto atItsTop = [](VbListBox* list) {
            // The list must be scrolled to 0 both ways, with its first row whole at the top left
            // and listIndex -1, meaning no row selected.
            const QRect first = list->visualItemRect(list->item(0));
            return list->verticalScrollBar()->value() == 0 && list->horizontalScrollBar()->value() == 0 &&
                   first.topLeft() == QPoint(0, 0) && first.bottom() < list->viewport()->height() &&
                   list->listIndex() == -1;
        };
        const auto shown = [](VbListBox* list) {
            return QStringLiteral("row %1 at the top, scrolled %2 pixels sideways, row %3 selected")
                .arg(list->indexAt(QPoint(2, 2)).row())
                .arg(list->horizontalScrollBar()->value())
                .arg(list->listIndex());
        };
        // Each list is checked as soon as it is filled, then again after all lines are measured,
        // as measuring could move the scroll.
        for (VbListBox* list : {m_dlg->lstDirectory, m_dlg->lstFile}) {
            QVERIFY2(atItsTop(list), qPrintable(shown(list)));
            const auto* lines = qobject_cast<const LazyLineSizes*>(list->itemDelegate());
            QVERIFY(lines);
            QTRY_VERIFY(lines->allMeasured());
            QCoreApplication::processEvents(); // the last layout it asked for
            QVERIFY2(atItsTop(list), qPrintable(shown(list)));
        }
    }

    // A second step taken while a folder's listing is on its way, either sent together with the first
    // (both in the queue before either runs) or while the site is slow to answer the first: the folder
    // asked for first is shown, its location, lists and address agree, and a file then downloaded comes
    // from it. Cancel still cancels.
    void stepWhileAFolderIsOnItsWay_data()
    {
        QTest::addColumn<Step>("first");
        QTest::addColumn<Step>("second");
        // together sends both steps into the queue before either runs; otherwise the second step
        // is taken while the server holds the first step's listing.
        QTest::addColumn<bool>("together");
        QTest::newRow("folder and Up together") << Step::Folder << Step::Up << true;
        QTest::newRow("Up and folder together") << Step::Up << Step::Folder << true;
        QTest::newRow("Up while a folder loads") << Step::Folder << Step::Up << false;
        QTest::newRow("folder while Up loads") << Step::Up << Step::Folder << false;
        QTest::newRow("file click while a folder loads") << Step::Folder << Step::FileClick << false;
        QTest::newRow("folder and file double click together")
            << Step::Folder << Step::FileDoubleClick << true;
        QTest::newRow("Cancel while a folder loads") << Step::Folder << Step::Cancel << false;
        QTest::newRow("showing and folder together") << Step::Show << Step::Folder << true;
    }
    void stepWhileAFolderIsOnItsWay()
    {
        QFETCH(Step, first);
        QFETCH(Step, second);
        QFETCH(bool, together);
        // Shown, the dialog lists the root; else it starts in Grade09, which holds Science and volcano.rub.
        if (first == Step::Show) {
            // Constructed but not shown, the dialog has not yet loaded, so the Show step is the
            // one that lists the root.
            m_dlg = std::make_unique<frmInternetLoad>(m_site.programFolder.path());
        } else {
            open();
            enter("Grade09");
            QCOMPARE(m_dlg->lstDirectory->item(0)->text(), QStringLiteral("Science"));
            QCOMPARE(m_dlg->lstFile->item(0)->text(), QStringLiteral("volcano.rub"));
        }
        writeBytes(m_site.downloaded(), "previous download");
        // The click points are taken from the lists before any step, so both steps aim at what the
        // teacher saw; fileAt is unused after Show, as no row pairs a file step with it.
        const QPoint folderAt = m_dlg->lstDirectory->visualItemRect(m_dlg->lstDirectory->item(0)).center();
        const QPoint fileAt =
            first == Step::Show ? QPoint() : m_dlg->lstFile->visualItemRect(m_dlg->lstFile->item(0)).center();
        // take does a step either queued, through posted events or a queued show that run when
        // events are processed, or at once through QTest's events.
        const auto take = [&](Step step, bool queued) {
            switch (step) {
            case Step::Show:
                if (queued)
                    QMetaObject::invokeMethod(m_dlg.get(), &QWidget::show, Qt::QueuedConnection);
                else
                    m_dlg->show();
                break;
            case Step::Folder:
            case Step::FileDoubleClick: {
                VbListBox* list = step == Step::Folder ? m_dlg->lstDirectory : m_dlg->lstFile;
                const QPoint at = step == Step::Folder ? folderAt : fileAt;
                if (queued) {
                    // A folder or file double click is sent as a click followed by a double click,
                    // the way the teacher does it.
                    postClick(list->viewport(), at, true);
                } else {
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                }
                break;
            }
            case Step::FileClick:
                if (queued)
                    postClick(m_dlg->lstFile->viewport(), fileAt);
                else
                    QTest::mouseClick(m_dlg->lstFile->viewport(), Qt::LeftButton, {}, fileAt);
                break;
            case Step::Up:
            case Step::Cancel: {
                QPushButton* button = step == Step::Up ? m_dlg->cmdLevelUp : m_dlg->cmdCancel;
                if (queued)
                    postClick(button, button->rect().center());
                else
                    QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
            }
        };

        // The listing of the folder asked for first comes only when the test lets it.
        const QString slow =
            first == Step::Folder ? "/private/Grade09/Science/index.html" : "/private/index.html";
        // While a held path is requested, the server keeps the answer back and emits held, which
        // runs the handler below.
        m_site.server->setBehaviour(slow, TestWebServer::Behaviour::Held);
        // The guard clears the behaviour and releases anything held even if the test returns
        // early.
        const auto answerAgain = qScopeGuard([&] {
            m_site.server->clearBehaviour(slow);
            m_site.server->releaseHeld();
        });
        // With together, secondTaken starts true, so the handler only releases the answer.
        bool secondTaken = together;
        const QMetaObject::Connection whileHeld =
            connect(m_site.server.get(), &TestWebServer::held, m_dlg.get(), [&] {
                if (!secondTaken) {
                    secondTaken = true;
                    take(second, false);
                }
                m_site.server->releaseHeld();
            });
        const auto disconnectHeld = qScopeGuard([&] { disconnect(whileHeld); });
        const qsizetype requestsBefore = m_site.server->requests().size();
        if (together) {
            take(first, true);
            take(second, true);
            // processEvents runs the two queued steps in order, and the second arrives while the
            // first may still be fetching.
            QCoreApplication::processEvents();
        } else {
            take(first, false);
        }
        // The second step must have been taken, either queued or by the handler.
        QVERIFY(secondTaken);
        // The test waits until the transfer is idle, then processes what remains and ticks any
        // summary that is due, so any summary request would show in the request check below.
        QTRY_VERIFY(!m_dlg->inetDesiredURL().isBusy());
        QCoreApplication::processEvents();
        if (m_dlg->isShowTextPending())
            m_dlg->timer_Timer();
        QCOMPARE(m_messenger.texts(), QStringList{});

        // Cancel taken while the folder loads must still cancel, hide the dialog and leave the
        // previous download alone.
        if (second == Step::Cancel) {
            QVERIFY(m_dlg->bCancelled);
            QVERIFY(!m_dlg->isVisible());
            QCOMPARE(readBytes(m_site.downloaded()), QByteArray("previous download"));
            return;
        }
        QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
        QCOMPARE(readBytes(m_site.downloaded()), QByteArray("previous download"));
        // Only the folder asked for first was requested, and no file of the listing it replaced.
        QCOMPARE(m_site.server->requests().mid(requestsBefore), QStringList{slow});
        const bool inScience = first == Step::Folder;
        const QString location = inScience ? "Internet Link/Grade09/Science" : "Internet Link";
        QCOMPARE(m_dlg->location(), location);
        QCOMPARE(m_dlg->txtLocation->text(), location);
        QCOMPARE(m_dlg->currentAddress(), m_site.root() + (inScience ? "/Grade09/Science" : ""));
        QCOMPARE(test::listItems(*m_dlg->lstDirectory),
                 inScience ? QStringList() : (QStringList{"Grade09", "Grade10", "Hostile"}));
        const QString file = inScience ? "habitat.rub" : "welcome.rub";
        QVERIFY(!m_dlg->lstFile->findItems(file, Qt::MatchExactly).isEmpty());
        QCOMPARE(m_dlg->cmdLevelUp->isEnabled(), inScience);
        // Open is disabled and the summary is the default, so no selection from the steps is
        // carried into the listing shown.
        QVERIFY(!m_dlg->cmdOpen->isEnabled());
        QCOMPARE(m_dlg->txtSummary->toPlainText(), kNoSummary);

        chooseRow(m_dlg->lstFile, file);
        // Downloading from the listing shown proves that the address agrees with the lists.
        QTest::mouseClick(m_dlg->cmdOpen, Qt::LeftButton);
        QVERIFY(!m_dlg->isVisible());
        QCOMPARE(readBytes(m_site.downloaded()),
                 readBytes(m_site.path(inScience ? "Grade09/Science/habitat.rub" : "welcome.rub")) + "\r\n");
        QCOMPARE(m_messenger.texts(), QStringList{});
    }

    void windows1252ListingIsRequestedInWindows1252()
    {
        // The test server reads a requested path as UTF-8, so to it a Windows-1252 "é" is U+FFFD: on disk
        // the folder and the file are named so, and only their Windows-1252 addresses reach them.
        const QString unreadable(QChar(0xFFFD));
        // The listing is the single Windows-1252 byte for é followed by the directory separator.
        const auto removal = addFolder("Windows1252", "Caf\xE9*", "Windows1252");
        const QString folder = "Windows1252/Caf" + unreadable;
        QDir().mkpath(m_site.path(folder));
        writeBytes(m_site.path(folder + "/index.html"), "r\xE9sum\xE9.rub~");
        const QString file = folder + "/r" + unreadable + "sum" + unreadable + ".rub";
        test::WebLibrarySite::writeRubric(m_site.path(file), QStringLiteral("Résumé"),
                                          QStringLiteral("Write one."), 401);
        open();
        enter("Windows1252");
        QCOMPARE(test::listItems(*m_dlg->lstDirectory), QStringList{"Café"});
        enter("Café");
        QCOMPARE(m_messenger.texts(), QStringList{});
        QCOMPARE(m_dlg->location(), QStringLiteral("Internet Link/Windows1252/Café"));
        // The address carries the Windows-1252 byte percent-encoded, which is how the server
        // reaches the folder.
        QCOMPARE(m_dlg->currentAddress(), m_site.root() + "/Windows1252/Caf%E9");
        // The file name is read from Windows-1252 for display, like the folder name.
        QCOMPARE(test::listItems(*m_dlg->lstFile), QStringList{"résumé.rub"});
        summarise("résumé.rub");
        QCOMPARE(m_dlg->txtSummary->toPlainText(), QStringLiteral("Résumé\nWrite one."));
        m_dlg->cmdOpen_Click();
        QVERIFY(!m_dlg->isVisible());
        QCOMPARE(readBytes(m_site.downloaded()), readBytes(m_site.path(file)) + "\r\n");
        QCOMPARE(m_messenger.texts(), QStringList{});
    }

    void listingOfTooManyEntriesShowsTheFirstAndSaysSo()
    {
        // Each "*" ends an empty directory name, so the listing holds 100000 directory entries
        // before a.rub; only the first 5000 are kept, and a.rub, coming after them, is not listed.
        const auto removal = addFolder("Crowded", QByteArray(100000, '*') + "a.rub~", "Crowded");
        open();
        enter("Crowded");
        QCOMPARE(m_dlg->lstDirectory->count(), 5000);
        QCOMPARE(m_dlg->lstFile->count(), 0);
        QCOMPARE(m_dlg->location(), QStringLiteral("Internet Link/Crowded"));
        // Exactly one information box reports the cut.
        QCOMPARE(m_messenger.messages().size(), 1);
        const test::RecordedMessage& box = m_messenger.messages().first();
        QCOMPARE(box.text, QStringLiteral("This directory lists more than 5000 entries; only the first 5000 "
                                          "are shown."));
        QCOMPARE(box.icon, MsgIcon::Information);
    }

    void cancelStopsARunningTransferAtOnce()
    {
        open();
        chooseRow(m_dlg->lstFile, "slow.rub");
        // The single shot fires 200 ms into the summary fetch of slow.rub, which never answers,
        // and calls Cancel from inside the running tick.
        QTimer::singleShot(200, m_dlg.get(), [this] { m_dlg->cmdCancel_Click(); });
        QElapsedTimer clock;
        clock.start();
        m_dlg->timer_Timer();
        // Returning within five seconds shows that the cancel stopped the transfer without waiting
        // for the time limit.
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(m_dlg->bCancelled);
        QVERIFY(m_messenger.messages().isEmpty()); // a transfer stopped by the teacher is no error
    }

    void escapeCountsAsCancel()
    {
        open();
        // Escape alone, with nothing chosen, sets bCancelled and hides the dialog.
        QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
        QVERIFY(m_dlg->bCancelled);
        QVERIFY(!m_dlg->isVisible());
    }

    void scrollBarSlidesTheFileList()
    {
        open();
        // The scroll bar's value moves the file list left by that many twips: at 500 it stands at
        // -500, with its top, width and height unchanged.
        m_dlg->scrlFileBox->setValue(500);
        QCOMPARE(m_dlg->lstFile->geometry(), twipsRect(-500, 450, 2525, 2010));
        m_dlg->scrlFileBox->setValue(0);
        QCOMPARE(m_dlg->lstFile->x(), 0);
    }

    void screenshotOfTheLibrary()
    {
        open();
        enter("Grade09");
        chooseRow(m_dlg->lstFile, "volcano.rub");
        m_dlg->timer_Timer();
        // The window shows the local library's address; the picture shows what the teacher sees.
        const QPixmap picture = m_dlg->grab();
        QVERIFY(!picture.isNull());
        // The picture is saved only when VY_SCREENSHOT_DIR is set; otherwise the test checks only
        // that the grab worked.
        const QString folder = qEnvironmentVariable("VY_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            QVERIFY(picture.save(QDir(folder).filePath("screen-internet-load.png")));
    }
};

QTEST_MAIN(TestInternetLoad)
#include "tst_internetload.moc"
