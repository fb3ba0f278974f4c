// The start of the program: splash screen, then the main window; the splash screen's texts.
#include "data/ChildProcess.h"
#include "data/DataModule.h"
#include "data/ProgramData.h"
#include "support/TestSession.h"
#include "ui/ProgramStart.h"
#include "ui/common/ProgramIdentity.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbControls.h"
#include "ui/controls/VbTabControl.h"
#include "ui/dialogs/frmSplash.h"
#include "ui/mainwindow/TabInformationPage.h"
#include "ui/mainwindow/frmMain.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace vy;
using namespace std::chrono_literals;

// Before every test function, init fills m_session through test::startSession, and cleanup resets
// it afterwards, so no test sees another's session. The tests read the session's messenger for the
// messages the program showed, and its folder for the profile's files.
class TestProgramStart : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestSession> m_session;

private slots:
    void init() { test::startSession(m_session); }
    void cleanup() { m_session.reset(); }

    void theSplashScreenShowsMakerAndVersions()
    {
        frmSplash splash;
        // Form_Load fills the labels, so every check on their texts below depends on this call
        // coming first.
        splash.Form_Load();
        // The company label holds four lines joined by '\n', and the maker's name is the first of
        // them.
        QCOMPARE(splash.lblCompany->text().split(QLatin1Char('\n')).size(), 4);
        QCOMPARE(splash.lblCompany->text().split(QLatin1Char('\n')).first(), identity::makerName());
        QCOMPARE(splash.lblCR1->text(), QStringLiteral("\u00A9"));
        QVERIFY(!splash.lblWarning->text().isEmpty());
        QCOMPARE(splash.lblExpect->text().split(QLatin1Char('\n')).size(), 3);
        QVERIFY(!GetDatabaseVersion().isEmpty());
        QCOMPARE(splash.lblDBVer->text(), QStringLiteral("DB Ver: ") + GetDatabaseVersion());
        QCOMPARE(splash.lblPrgVer->text(), QStringLiteral("Program Version: 4.0"));
        // The expected size is written in twips and converted with twipsToPixels. The check
        // therefore follows whatever scale that conversion uses rather than a fixed pixel count.
        QCOMPARE(splash.size(), QSize(twipsToPixels(7605), twipsToPixels(4740)));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        // Loading the splash screen must leave the session's messenger empty: no warning or error
        // is shown on the way.
        QVERIFY(m_session->messenger.messages().isEmpty());
    }

    void withoutTheDelayTheMainWindowShowsAtOnce()
    {
        // A zero delay lets begin show the main window before it returns, which is why the checks
        // below need no waiting.
        ProgramStart start(QString(), 0ms);
        start.begin();
        frmMain* main = start.mainWindow();
        QVERIFY(main);
        QVERIFY(main->isVisible());
        // The expected title keeps its trailing blank, and the comparison is exact.
        QCOMPARE(main->windowTitle(), QStringLiteral("Vellumry "));
        QCOMPARE(main->tabMain->Tab(), TabIndex::Setup);
        // This is polled with events processed, because the splash screen need not be unloaded yet
        // when begin returns.
        QTRY_VERIFY(!frmSplash::loaded());
    }

    void theOtherTabsPagesAreMadeAfterTheFirstPaint()
    {
        ProgramStart start(QString(), 0ms);
        start.begin();
        VbTabControl& tabs = *start.mainWindow()->tabMain;
        // Right after begin only the selected Setup page exists. Information is still unbuilt
        // until the event loop has run.
        QVERIFY(tabs.isPageBuilt(TabIndex::Setup));
        QVERIFY(!tabs.isPageBuilt(TabIndex::Information));
        QTRY_VERIFY(tabs.isPageBuilt(TabIndex::Information) && tabs.isPageBuilt(TabIndex::Print));
        // Every tab from 0 to Tabs() - 1 must end up built, not just the two waited for above.
        for (int tab = 0; tab < tabs.Tabs(); ++tab)
            QVERIFY(tabs.isPageBuilt(tab));
        // Two entries in the teacher list show that the page's load step ran when the page was
        // built, not merely that a widget exists.
        QCOMPARE(start.mainWindow()->information()->ddTeacher->count(), 2); // the load's work on the page
        // Building the other pages switches neither the selected tab nor the visible page.
        QCOMPARE(tabs.Tab(), TabIndex::Setup);
        QVERIFY(!tabs.widget(TabIndex::Information)->isVisible());
    }

    // Copies of documents shown before they were saved, left by an earlier run: those older than a day go
    // once the window is up; a recent one stays, a viewer may still be reading it.
    void oldDocumentCopiesGoAfterTheFirstPaint()
    {
        QTemporaryDir temp;
        const QByteArray oldTemp = qgetenv("TMPDIR");
        // TMPDIR points at the temporary folder, so the per-user documents folder the program
        // cleans is looked for inside it.
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        const auto restore = qScopeGuard([&] {
            // qgetenv gives a null array for an unset variable and an empty, non-null one for a
            // variable set to nothing. So the guard unsets only what was unset, and restores the
            // old value otherwise.
            if (oldTemp.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", oldTemp);
        });
        // The folder name carries the effective user id. Its permissions are then limited to the
        // owner's read, write and search.
        const QString folder = temp.filePath(QStringLiteral("vellumry-documents-%1").arg(::geteuid()));
        QVERIFY(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString old = folder + QStringLiteral("/Document1.docx");
        const QString recent = folder + QStringLiteral("/Document2.docx");
        for (const QString& path : {old, recent}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("PK");
        }
        // utimbuf holds the access time and then the modification time. Both go back 2 × 24 × 3600
        // = 172800 seconds, past the one-day age, and only the old file gets them.
        const utimbuf twoDaysAgo{::time(nullptr) - 2 * 24 * 3600, ::time(nullptr) - 2 * 24 * 3600};
        QCOMPARE(::utime(QFile::encodeName(old).constData(), &twoDaysAgo), 0);

        ProgramStart start(QString(), 0ms);
        start.begin();
        QTRY_VERIFY(!QFile::exists(old));
        QVERIFY(QFile::exists(recent));
    }

    void theSplashScreenStaysForThreeTicks()
    {
        // Each splash tick lasts 20 ms, and right after begin the splash screen is up while no
        // main window exists yet.
        ProgramStart start(QString(), 20ms);
        QSignalSpy shown(&start, &ProgramStart::mainWindowShown);
        QElapsedTimer clock;
        clock.start();
        start.begin();
        QVERIFY(frmSplash::loaded() && frmSplash::loaded()->isVisible());
        QVERIFY(!start.mainWindow());
        QVERIFY(shown.wait(2000));
        // Three ticks of 20 ms make 60 ms. Asking for at least 55 ms leaves a little room for
        // timer coarseness while still ruling out an early show.
        QVERIFY(clock.elapsed() >= 55);
        QVERIFY(start.mainWindow()->isVisible());
        QTRY_VERIFY(!frmSplash::loaded());
    }

    void aSecondRunningCopyIsRefusedBeforeAnyWindowShows()
    {
        // The child process holds the profile's first criteria file open with the data password.
        // If it is not holding, its output becomes the failure text.
        test::HoldingChild firstCopy(m_session->folder.filePath(modData().profile->criteriaFiles[0]),
                                     modData().password);
        QVERIFY2(firstCopy.isHolding(), qPrintable(firstCopy.output()));
        ProgramStart start(QString(), 0ms);
        // begin must throw ProgramEnded and not return. The single critical message uses CRLF
        // between its two sentences, and neither window may be visible afterwards.
        QVERIFY_THROWS_EXCEPTION(test::ProgramEnded, start.begin());
        QCOMPARE(m_session->messenger.texts(),
                 QStringList{QStringLiteral(
                     "The criteria database is already opened by another instance of Vellumry.\r\n"
                     "The single-user version can only be used by one instance at a time.")});
        QCOMPARE(m_session->messenger.messages().first().icon, MsgIcon::Critical);
        QVERIFY(!start.mainWindow());
        QVERIFY(!frmSplash::loaded() || !frmSplash::loaded()->isVisible());
    }

    void theCommandLineIsOneFileName_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("text");
        // The program name is dropped and the remaining arguments are joined with single blanks.
        // With no arguments the text is empty, and an unquoted name with a blank comes back whole.
        QTest::newRow("none") << QStringList{"vellumry"} << "";
        QTest::newRow("one") << QStringList{"vellumry", "/r/a.rub"} << "/r/a.rub";
        QTest::newRow("a name with blanks, unquoted")
            << QStringList{"vellumry", "/r/My", "rubric.rub"} << "/r/My rubric.rub";
    }
    void theCommandLineIsOneFileName()
    {
        QFETCH(QStringList, arguments);
        // QTEST compares the result with this row's "text" column.
        QTEST(commandLineText(arguments), "text");
    }
};

int main(int argc, char** argv)
{
    // With --child as its first argument the executable runs test::runChild and returns its
    // result. In that case no QApplication is made and no test runs.
    if (argc >= 2 && std::strcmp(argv[1], "--child") == 0)
        return vy::test::runChild(argc, argv);
    QApplication app(argc, argv);
    TestProgramStart test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_programstart.moc"
