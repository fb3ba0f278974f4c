// The main window's web library commands: loading the rubric the library dialog downloaded as a template
// (the whole road from a library on 127.0.0.1 into the window), and submitting a rubric through the
// shipped form page.
#include "data/CourseQueries.h"
#include "data/DataModule.h"
#include "document/clsRubric.h"
#include "support/FileBytes.h"
#include "support/GuiDriving.h"
#include "support/TestSession.h"
#include "support/WebLibrarySite.h"
#include "ui/common/ProgramIdentity.h"
#include "ui/controls/VbControls.h"
#include "ui/controls/VbTabControl.h"
#include "ui/controls/VbTextBox.h"
#include "ui/dialogs/frmInternetLoad.h"
#include "ui/mainwindow/DocumentCommands.h"
#include "ui/mainwindow/SubmissionPage.h"
#include "ui/mainwindow/TabInformationPage.h"
#include "ui/mainwindow/frmMain.h"
#include "web/WebTransfer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

using namespace vy;
using vy::test::readBytes;
using vy::test::writeBytes;

namespace {

const QString kLanguageCourseID = QStringLiteral("401");

// Double-clicks the entry of a list with the mouse.
void doubleClickEntry(QListWidget* list, const QString& text)
{
    // The entry must match exactly. It is clicked once to select it and then double-clicked, as
    // the teacher does.
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    const QPoint at = list->visualItemRect(found.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// What a real HTML parser reads from the page: the form's action and the RubricData field's value.
QJsonObject parsedForm(const QString& pagePath)
{
    // python3 is looked up on PATH. If it is missing, an empty object is returned, which the
    // caller turns into a skip.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return {};
    // The parser counts the input and script start tags and records the form's action and the
    // RubricData input's value, with character references converted back to text.
    const char* script = R"(
import html.parser, json, sys
class P(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True); self.out = {"inputs": 0, "scripts": 0}
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "form": self.out["action"] = a.get("action")
        if tag == "input": self.out["inputs"] += 1
        if tag == "script": self.out["scripts"] += 1
        if tag == "input" and a.get("name") == "RubricData": self.out["value"] = a.get("value")
p = P(); p.feed(open(sys.argv[1], encoding="utf-8", newline="").read()); print(json.dumps(p.out))
)";
    QProcess run;
    run.start(python, {QStringLiteral("-c"), QString::fromUtf8(script), pagePath});
    // The parse gets 30 seconds. On a timeout or a non-zero exit, the object carries the standard
    // error under "error" instead of form data.
    if (!run.waitForFinished(30000) || run.exitCode() != 0)
        return {{"error", QString::fromUtf8(run.readAllStandardError())}};
    return QJsonDocument::fromJson(run.readAllStandardOutput()).object();
}

} // namespace

// One library site is built for the whole test case, and each test gets a new session and window
// pointed at it.
class TestWebLibraryCommands : public QObject {
    Q_OBJECT
private:
    test::WebLibrarySite m_site;
    std::unique_ptr<test::TestSession> m_session;

    frmMain& window() { return *m_session->window; }
    DocumentCommands& documents() { return *window().documents(); }
    // The downloaded file lands at this path in the session folder. Two tests write their own file
    // here before cmdInternetTemplate_Click reads it.
    QString downloaded() const { return m_session->folder.filePath(QStringLiteral("an3wq8214")); }
    // SubmitRubric writes the page here and asks the session's dialogs to open it.
    QString submitted() const { return m_session->folder.filePath(QStringLiteral("submittemp.html")); }

    // Shows the library dialog modally; the teacher opens Grade09 and double-clicks the file.
    void downloadWithTheDialog(const QString& file)
    {
        // The dialog belongs to DocumentCommands and stays loaded after exec returns. Each
        // transfer is limited to 2000 milliseconds.
        frmInternetLoad& dlg = documents().internetLoad();
        dlg.inetDesiredURL().setTimeLimit(2000);
        // exec blocks, so the teacher's steps run in a callback once the modal dialog shows.
        test::whenModalShows<frmInternetLoad>([file](frmInternetLoad& shown) {
            // A step that fails leaves the dialog rather than the test waiting on it.
            const auto leave = qScopeGuard([&shown] {
                if (shown.isVisible())
                    QTest::mouseClick(shown.cmdCancel, Qt::LeftButton);
            });
            // The listing arrives over the network after the dialog shows, so the check waits for
            // Grade09 to appear.
            QTRY_VERIFY(
                !shown.lstDirectory->findItems(QStringLiteral("Grade09"), Qt::MatchExactly).isEmpty());
            doubleClickEntry(shown.lstDirectory, QStringLiteral("Grade09"));
            QTRY_VERIFY(!shown.lstFile->findItems(file, Qt::MatchExactly).isEmpty());
            doubleClickEntry(shown.lstFile, file);
        });
        dlg.exec();
        QVERIFY(!dlg.bCancelled);
        QVERIFY(documents().isInternetLoadLoaded()); // hidden, still loaded, until its file is read
    }

private slots:
    void initTestCase()
    {
        // build reports its own failures through QTest, so a failed build stops the whole case
        // here.
        m_site.build();
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(QDir(m_site.path("Grade09")).exists());
        // Adds a rubric to Grade09 whose title and assignment contain quotes, angle brackets and
        // ampersands, for course 401.
        test::WebLibrarySite::writeRubric(m_site.path("Grade09/hostile.rub"),
                                          QStringLiteral("\"><script>alert(1)</script>"),
                                          QStringLiteral("A & B's <b>task</b>"), 401);
    }
    void init()
    {
        test::startSession(m_session);
        // The program folder points at the site, so the library dialog lists its directories.
        m_site.pointProgramFolderAt(m_session->folder.path());
        m_session->openWindow();
        // Messages raised while the window opened are cleared, so each test sees only its own
        // messages.
        m_session->messenger.clear();
    }
    void cleanup() { m_session.reset(); }
    void cleanupTestCase() { m_site.server.reset(); }

    void downloadedRubricOpensAsATemplate()
    {
        documents().cmdNew_Click();
        m_session->messenger.clear();
        downloadWithTheDialog(QStringLiteral("volcano.rub"));
        // The saved download is the library file byte for byte, followed by a trailing CRLF.
        QCOMPARE(readBytes(downloaded()), readBytes(m_site.path("Grade09/volcano.rub")) + "\r\n");
        // The Setup tab is chosen so the later check proves that loading the template moved the
        // window to the Information tab.
        window().tabMain->setTab(TabIndex::Setup);

        // Reads the downloaded file and unloads the dialog. It opens the rubric as an unchanged
        // template with no file path, and the window title gains the TEMPLATE suffix.
        documents().cmdInternetTemplate_Click();
        QVERIFY(!documents().isInternetLoadLoaded());
        QCOMPARE(gRubric->Info()->Title(), QStringLiteral("Volcano Report"));
        QCOMPARE(gRubric->Info()->Assignment(), QStringLiteral("Build a model volcano."));
        QCOMPARE(window().state().mintRubricKind, RubricKind::Template);
        QVERIFY(!window().state().mblnRubricChanged);
        QVERIFY(gRubric->FilePath().isEmpty()); // the next save asks for a name of its own
        QCOMPARE(window().tabMain->Tab(), TabIndex::Information);
        QCOMPARE(window().information()->txtTitle->text(), QStringLiteral("Volcano Report"));
        QCOMPARE(window().information()->cbxCourse->text(), GetCourseNumberAndDescription(401));
        QVERIFY(window().windowTitle().endsWith(QStringLiteral(" - TEMPLATE ")));
        QVERIFY2(m_session->messenger.messages().isEmpty(),
                 qPrintable(m_session->messenger.texts().join('|')));
    }

    // After a cancel inside Grade09, showing the dialog again must still list the root, since the
    // download below opens Grade09 from the directory list.
    void libraryShownAgainAfterACancelStartsAtTheRoot()
    {
        documents().cmdNew_Click();
        m_session->messenger.clear();
        frmInternetLoad& dlg = documents().internetLoad();
        dlg.inetDesiredURL().setTimeLimit(2000);
        test::whenModalShows<frmInternetLoad>([](frmInternetLoad& shown) {
            const auto leave = qScopeGuard([&shown] { QTest::mouseClick(shown.cmdCancel, Qt::LeftButton); });
            QTRY_VERIFY(
                !shown.lstDirectory->findItems(QStringLiteral("Grade09"), Qt::MatchExactly).isEmpty());
            doubleClickEntry(shown.lstDirectory, QStringLiteral("Grade09"));
            QTRY_COMPARE(shown.location(), QStringLiteral("Internet Link/Grade09"));
        });
        dlg.exec();
        QVERIFY(dlg.bCancelled);

        downloadWithTheDialog(QStringLiteral("volcano.rub"));
        QCOMPARE(readBytes(downloaded()), readBytes(m_site.path("Grade09/volcano.rub")) + "\r\n");
        documents().cmdInternetTemplate_Click();
        QCOMPARE(gRubric->Info()->Title(), QStringLiteral("Volcano Report"));
        QCOMPARE(window().state().mintRubricKind, RubricKind::Template);
        QVERIFY2(m_session->messenger.messages().isEmpty(),
                 qPrintable(m_session->messenger.texts().join('|')));
    }

    void aDownloadThatIsNoRubricKeepsTheTeachersRubric()
    {
        documents().cmdNew_Click();
        gRubric->Info()->setTitle(QStringLiteral("My own work"));
        window().state().mblnRubricChanged = false;
        // The same shared pointer is kept to prove afterwards that no new rubric replaced it.
        const auto mine = gRubric;
        // A file the reader refuses: its font size is no number.
        writeBytes(downloaded(),
                   "\x1B" + QByteArrayList{"Title", "Task", "", "Mon. Jan 6, 2003", "", "", "", "401", "",
                                           "Arial", "not a number", "0", "2", "-1", "\r\n"}
                                .join('\x1B'));
        // Loads the dialog, so the command sees the state left after a download.
        documents().internetLoad(); // loaded, as after a download
        m_session->messenger.clear();

        // The reader refuses the file, so the teacher's rubric, its title and its New kind stay.
        // The dialog is unloaded all the same.
        documents().cmdInternetTemplate_Click();
        QVERIFY(gRubric == mine);
        QCOMPARE(gRubric->Info()->Title(), QStringLiteral("My own work"));
        QCOMPARE(window().state().mintRubricKind, RubricKind::New);
        QVERIFY(!documents().isInternetLoadLoaded());
    }

    void cancelAtTheSaveQuestionLoadsNothing()
    {
        documents().cmdNew_Click();
        const auto mine = gRubric;
        window().state().mblnRubricChanged = true;
        test::WebLibrarySite::writeRubric(downloaded(), QStringLiteral("Downloaded"), QString(), 401);
        m_session->messenger.clear();
        // The save question is answered with Cancel, so the command stops before reading the file
        // and leaves the changed flag set.
        m_session->messenger.answerNext(MsgAnswer::Cancel);
        documents().cmdInternetTemplate_Click();
        QCOMPARE(m_session->messenger.texts(),
                 QStringList{QStringLiteral("Do you wish to save changes made to this rubric?")});
        QVERIFY(gRubric == mine);
        QVERIFY(window().state().mblnRubricChanged);
    }

    void submitWithoutADocumentOnlySaysSo()
    {
        // With no document, SubmitRubric shows a single information message, writes no page and
        // opens nothing.
        window().state().mintRubricKind = RubricKind::None;
        documents().SubmitRubric();
        QCOMPARE(m_session->messenger.messages().size(), 1);
        const test::RecordedMessage& box = m_session->messenger.messages().first();
        QCOMPARE(box.text, QStringLiteral("Please create a new rubric or open an existing one to submit"));
        QCOMPARE(box.icon, MsgIcon::Information);
        QVERIFY(!QFile::exists(submitted()));
        QVERIFY(m_session->dialogs.opened.isEmpty());
    }

    void submitAHostileRubric()
    {
        documents().cmdNew_Click();
        // The title and assignment contain quotes, angle brackets, ampersands and a CRLF. The
        // parsed page must give back exactly SubmitString and the shipped action, with no extra
        // input or script.
        gRubric->Info()->setTitle(
            QStringLiteral("\"><script>alert('x')</script><input name=\"RubricData\" value=\""));
        gRubric->Info()->setAssignment(QStringLiteral("Tom & Jerry's \"task\"\r\n<b>bold</b> &amp; more"));
        m_session->messenger.clear();

        documents().SubmitRubric();
        QVERIFY2(m_session->messenger.messages().isEmpty(), qPrintable(m_session->messenger.lastText()));
        QCOMPARE(m_session->dialogs.opened, QStringList{submitted()});
        const QByteArray bytes = readBytes(submitted());
        // The page ends with "</html>\n" followed by a CRLF.
        QVERIFY(bytes.endsWith("</html>\n\r\n"));

        const QJsonObject form = parsedForm(submitted());
        if (form.isEmpty())
            QSKIP("python3 is needed to parse the page");
        QVERIFY2(!form.contains("error"), qPrintable(form.value("error").toString()));
        QCOMPARE(form.value("value").toString(), gRubric->SubmitString());
        QCOMPARE(form.value("action").toString(), identity::rubricSubmissionUrl());
        QCOMPARE(form.value("inputs").toInt(), 2); // the rubric's field and the button, nothing added
        QCOMPARE(form.value("scripts").toInt(), 0);
    }

    void submissionThatCannotOpenTheBrowserIsCancelled()
    {
        documents().cmdNew_Click();
        // When the desktop cannot open the page, one exclamation message under the program title
        // cancels the submission.
        m_session->dialogs.desktopCanOpen = false;
        m_session->messenger.clear();
        documents().SubmitRubric();
        QCOMPARE(m_session->messenger.messages().size(), 1);
        const test::RecordedMessage& box = m_session->messenger.messages().first();
        QCOMPARE(box.text,
                 QStringLiteral("Unable to establish internet connection.  Rubric submission cancelled"));
        QCOMPARE(box.icon, MsgIcon::Exclamation);
        QCOMPARE(box.title, kProgramTitle);
    }

    void submissionPageNeedsItsMarker_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("fails");
        QTest::newRow("empty page") << "" << true;
        QTest::newRow("no marker") << "<form><input name=\"Other\" value=\"\"></form>" << true;
        QTest::newRow("marker") << "<input name=\"RubricData\" value=\"\">" << false;
    }
    void submissionPageNeedsItsMarker()
    {
        QFETCH(QString, page);
        QFETCH(bool, fails);
        bool failed = false;
        QString built;
        try {
            // submissionPage throws when the page has no RubricData marker. With the marker, the
            // value is escaped: < " & ' > become &lt; &quot; &amp; &#39; &gt;.
            built = submissionPage(page, QStringLiteral("https://a.example/x"), QStringLiteral("<\"&'>"));
        } catch (const std::exception&) {
            failed = true;
        }
        QCOMPARE(failed, fails);
        if (!fails)
            QCOMPARE(built, QStringLiteral("<input name=\"RubricData\" value=\"&lt;&quot;&amp;&#39;&gt;\">"));
    }

    void shippedFormHoldsTheMarkerOnce()
    {
        const QString form = shippedSubmissionForm();
        // The shipped form must hold the value marker exactly once, together with the address
        // placeholder.
        QCOMPARE(form.count(QStringLiteral("name=\"RubricData\" value=\"")), 1);
        QVERIFY(form.contains(QStringLiteral("@SUBMIT_ADDRESS@")));
    }
};

// Creates the application object and runs every private slot, including the library dialog's event
// loop.
QTEST_MAIN(TestWebLibraryCommands)
#include "tst_weblibrarycommands.moc"
