// The About box: versions, school and credits; the status log in place of the credits, then copied to
// the clipboard exactly as the box shows it; the labels over the picture clear of its rule.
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

// Each test gets a fresh session and fresh databases from init, and loses them in cleanup, so no
// state passes from one test to the next.
class TestFrmAbout : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestSession> m_session;

private slots:
    void init()
    {
        // If the session cannot start, the test is already marked failed, so init returns before
        // opening any database without one.
        test::startSession(m_session);
        if (QTest::currentTestFailed())
            return;
        OpenCriteriaDatabaseSlot0();
        OpenSystemDatabase();
        OpenProgramDatabase();
        // Deleting the error log leaves every test starting with an empty log, which the status
        // log tests below depend on.
        DeleteErrorLog();
    }
    // Dropping the session after each test lets the next init start a new one in its place.
    void cleanup() { m_session.reset(); }

    void showsVersionsSchoolMakerAndCredits()
    {
        // Form_Load fills every label and the credits; the expected texts come from the same
        // getters, so the test checks the wiring rather than fixed values.
        frmAbout about;
        about.Form_Load();
        QCOMPARE(about.windowTitle(), QStringLiteral("Vellumry Version 4.0.8"));
        QCOMPARE(about.lblPrgVer->text(), QStringLiteral("Program Version: 4.0"));
        // Each getter is checked as non-empty first, so the comparison after it cannot pass on two
        // empty strings.
        QVERIFY(!GetDatabaseVersion().isEmpty());
        QCOMPARE(about.lblDBVersion->text(), QStringLiteral("DB Ver: ") + GetDatabaseVersion());
        QVERIFY(!GetSchoolName().isEmpty());
        QCOMPARE(about.lblSchoolName->text(), GetSchoolName());
        // The stored address may hold CR LF; the label is expected to show LF only, so the
        // expected text is converted before the comparison.
        QCOMPARE(about.lblSchoolAddr->text(),
                 GetSchoolAddress().replace(QLatin1String("\r\n"), QLatin1String("\n")));
        QVERIFY(!aboutCreditsText().isEmpty());
        QCOMPARE(about.txtCredits->toPlainText(),
                 aboutCreditsText().replace(QLatin1String("\r\n"), QLatin1String("\n")));
        QCOMPARE(about.lblMaker[0]->text(), identity::makerName());
        // lblMaker is an array of labels, and the support phone need only appear somewhere in the
        // fifth one.
        QVERIFY(about.lblMaker[4]->text().contains(identity::supportPhone()));
        QCOMPARE(about.cmdViewStatusLog->text(), QStringLiteral("&View Status Log"));
        QVERIFY(about.txtCredits->isReadOnly());
        QVERIFY(about.isModal());
        // The design size of 7620 by 4620 twips is converted through the same twipsToPixels the
        // form uses.
        QCOMPARE(about.size(), QSize(twipsToPixels(7620), twipsToPixels(4620)));
        // The test messenger stays empty only if no step of Form_Load reported a failure.
        QVERIFY(m_session->messenger.messages().isEmpty()); // no step failed
    }

    void theStatusLogReplacesTheCreditsThenGoesToTheClipboard()
    {
        // Two errors are logged before the box opens, so the log shows entries in the order they
        // were logged.
        const VbError first(13, QStringLiteral("Type mismatch"));
        LogError(QStringLiteral("txtTitle_LostFocus"), first);
        LogError(QStringLiteral("frmMain_UpdateCourse"), VbError(5));

        frmAbout about;
        about.Form_Load();
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // The credits are kept so the test can show the log replaced them, and can compare them
        // with a second box later.
        const QString credits = about.txtCredits->toPlainText();

        // The first click puts the status log in place of the credits and relabels the button
        // Copy.
        QTest::mouseClick(about.cmdViewStatusLog, Qt::LeftButton);
        QCOMPARE(about.cmdViewStatusLog->text(), QStringLiteral("&Copy Status Log"));
        const QString shown = about.txtCredits->toPlainText();
        QVERIFY(shown != credits);
        QCOMPARE(shown,
                 StatusLogText(GetDatabaseVersion()).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        // The log opens with a program line and a database line, each holding a tab, before any
        // logged entries.
        QVERIFY(shown.startsWith(QLatin1String("<Vellumry \tv4.0.8>\n<Database \tv") + GetDatabaseVersion() +
                                 u'>'));
        QVERIFY(shown.contains(QLatin1String("txtTitle_LostFocus")));
        QVERIFY(shown.indexOf(QLatin1String("txtTitle_LostFocus")) <
                shown.indexOf(QLatin1String("frmMain_UpdateCourse")));
        // The all-is-well line appears only when nothing was logged; the last test covers that
        // case.
        QVERIFY(!shown.contains(QLatin1String("Software running optimally.")));

        // The clipboard is set to other text first, so the comparison proves that the second click
        // wrote to it.
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        QTest::mouseClick(about.cmdViewStatusLog, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), shown);
        QCOMPARE(about.cmdViewStatusLog->text(), QStringLiteral("&Copy Status Log"));

        // Opened again, the box shows the credits and offers the log again.
        frmAbout again;
        // A new box starts from the credits and the View label, so the log view is held by each
        // box and not carried over.
        again.Form_Load();
        QCOMPARE(again.txtCredits->toPlainText(), credits);
        QCOMPARE(again.cmdViewStatusLog->text(), QStringLiteral("&View Status Log"));
    }

    // The labels over the picture stay where the design puts them, and the text each draws stays clear
    // of the rule the picture draws under its title.
    void labelsStandClearOfThePicturesRule_data()
    {
        // Each row names a label by its object name, picks one among labels of that name, and
        // gives its design position in twips.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index"); // among the labels of that name
        QTest::addColumn<QPoint>("designTwips");
        QTest::newRow("Credits") << "Label1" << 0 << QPoint(3720, 2265);
        QTest::newRow("database version") << "lblDBVersion" << 0 << QPoint(90, 180);
        QTest::newRow("program version") << "lblPrgVer" << 0 << QPoint(120, 360);
        QTest::newRow("school name") << "lblSchoolName" << 0 << QPoint(210, 2370);
        QTest::newRow("school address") << "lblSchoolAddr" << 0 << QPoint(210, 2580);
        QTest::newRow("maker's name") << "lblMaker" << 0 << QPoint(210, 3315);
    }
    void labelsStandClearOfThePicturesRule()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QPoint, designTwips);
        frmAbout about;
        about.Form_Load();
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // findChildren searches the frame by object name, and the index chooses among labels that
        // share a name.
        const QList<QLabel*> named = about.fraBackground->findChildren<QLabel*>(name);
        QVERIFY(index < named.size());
        const QLabel* label = named.at(index);
        QVERIFY(!label->text().isEmpty());
        // Only the top left of the twips rectangle is compared, so the width and height of 1 play
        // no part.
        QCOMPARE(label->pos(), twipsRect(designTwips.x(), designTwips.y(), 1, 1).topLeft());

        // The picture is shown at its own size, so its pixels are the frame's from the image's corner.
        QCOMPARE(about.Image1->size(), identity::splashPicture().size());
        // The rule is given in picture coordinates, and moving it by the image's position puts it
        // in the frame's coordinates.
        const QRect rule = identity::splashRule().translated(about.Image1->pos());
        // Alignment and word wrap are combined so that boundingRect lays out the text as the label
        // draws it.
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        // The text's rectangle is cut to the label, since text outside it is not drawn, then moved
        // by the label's position into the frame's coordinates, where the rule lies.
        const QRect text = label->fontMetrics()
                               .boundingRect(label->contentsRect(), flags, label->text())
                               .intersected(label->rect())
                               .translated(label->pos());
        // Empty text would never intersect the rule, so it is checked first.
        QVERIFY(!text.isEmpty());
        QVERIFY2(!text.intersects(rule), qPrintable(QStringLiteral("text %1,%2 %3x%4 meets rule %5,%6 %7x%8")
                                                        .arg(text.x())
                                                        .arg(text.y())
                                                        .arg(text.width())
                                                        .arg(text.height())
                                                        .arg(rule.x())
                                                        .arg(rule.y())
                                                        .arg(rule.width())
                                                        .arg(rule.height())));
    }

    void withNothingLoggedTheLogSaysAllIsWell()
    {
        frmAbout about;
        about.Form_Load();
        // The slot is called directly; init emptied the log, so the text ends with the all-is-well
        // line.
        about.cmdViewStatusLog_Click();
        QVERIFY(about.txtCredits->toPlainText().endsWith(QLatin1String("\nSoftware running optimally.")));
    }
};

QTEST_MAIN(TestFrmAbout)
#include "tst_frmabout.moc"
