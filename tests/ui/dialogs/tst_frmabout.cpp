// The About box: versions, school and credits; the status log in place of the credits, then copied to
// the clipboard exactly as the box shows it.
#include "data/DataModule.h"
#include "data/ErrorLog.h"
#include "data/ProgramData.h"
#include "data/TeacherSchoolData.h"
#include "support/TestSession.h"
#include "ui/common/ProgramIdentity.h"
#include "ui/controls/Twips.h"
#include "ui/dialogs/frmAbout.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace vy;

class TestFrmAbout : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestSession> m_session;

private slots:
    void init()
    {
        test::startSession(m_session);
        if (QTest::currentTestFailed())
            return;
        OpenCriteriaDatabaseSlot0();
        OpenSystemDatabase();
        OpenProgramDatabase();
        DeleteErrorLog();
    }
    void cleanup() { m_session.reset(); }

    void showsVersionsSchoolMakerAndCredits()
    {
        frmAbout about;
        about.Form_Load();
        QCOMPARE(about.windowTitle(), QStringLiteral("Vellumry Version 4.0.8"));
        QCOMPARE(about.lblPrgVer->text(), QStringLiteral("Program Version: 4.0"));
        QVERIFY(!GetDatabaseVersion().isEmpty());
        QCOMPARE(about.lblDBVersion->text(), QStringLiteral("DB Ver: ") + GetDatabaseVersion());
        QVERIFY(!GetSchoolName().isEmpty());
        QCOMPARE(about.lblSchoolName->text(), GetSchoolName());
        QCOMPARE(about.lblSchoolAddr->text(),
                 GetSchoolAddress().replace(QLatin1String("\r\n"), QLatin1String("\n")));
        QVERIFY(!aboutCreditsText().isEmpty());
        QCOMPARE(about.txtCredits->toPlainText(),
                 aboutCreditsText().replace(QLatin1String("\r\n"), QLatin1String("\n")));
        QCOMPARE(about.lblMaker[0]->text(), identity::makerName());
        QVERIFY(about.lblMaker[4]->text().contains(identity::supportPhone()));
        QCOMPARE(about.cmdViewStatusLog->text(), QStringLiteral("&View Status Log"));
        QVERIFY(about.txtCredits->isReadOnly());
        QVERIFY(about.isModal());
        QCOMPARE(about.size(), QSize(twipsToPixels(7620), twipsToPixels(4620)));
        QVERIFY(m_session->messenger.messages().isEmpty()); // no step failed
    }

    void theStatusLogReplacesTheCreditsThenGoesToTheClipboard()
    {
        const VbError first(13, QStringLiteral("Type mismatch"));
        LogError(QStringLiteral("txtTitle_LostFocus"), first);
        LogError(QStringLiteral("frmMain_UpdateCourse"), VbError(5));

        frmAbout about;
        about.Form_Load();
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const QString credits = about.txtCredits->toPlainText();

        QTest::mouseClick(about.cmdViewStatusLog, Qt::LeftButton);
        QCOMPARE(about.cmdViewStatusLog->text(), QStringLiteral("&Copy Status Log"));
        const QString shown = about.txtCredits->toPlainText();
        QVERIFY(shown != credits);
        QCOMPARE(shown,
                 StatusLogText(GetDatabaseVersion()).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        QVERIFY(shown.startsWith(QLatin1String("<Vellumry \tv4.0.8>\n<Database \tv") + GetDatabaseVersion() +
                                 u'>'));
        QVERIFY(shown.contains(QLatin1String("txtTitle_LostFocus")));
        QVERIFY(shown.indexOf(QLatin1String("txtTitle_LostFocus")) <
                shown.indexOf(QLatin1String("frmMain_UpdateCourse")));
        QVERIFY(!shown.contains(QLatin1String("Software running optimally.")));

        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        QTest::mouseClick(about.cmdViewStatusLog, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), shown);
        QCOMPARE(about.cmdViewStatusLog->text(), QStringLiteral("&Copy Status Log"));

        // Opened again, the box shows the credits and offers the log again.
        frmAbout again;
        again.Form_Load();
        QCOMPARE(again.txtCredits->toPlainText(), credits);
        QCOMPARE(again.cmdViewStatusLog->text(), QStringLiteral("&View Status Log"));
    }

    void withNothingLoggedTheLogSaysAllIsWell()
    {
        frmAbout about;
        about.Form_Load();
        about.cmdViewStatusLog_Click();
        QVERIFY(about.txtCredits->toPlainText().endsWith(QLatin1String("\nSoftware running optimally.")));
    }
};

QTEST_MAIN(TestFrmAbout)
#include "tst_frmabout.moc"
