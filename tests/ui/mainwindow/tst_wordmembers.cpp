// The main window's word-processor members: the file name made once at start-up, the criteria count of
// the category lists, the default-printer check, the shared application quit when the window closes,
// and opening a file as "Show Word" does.
#include "data/DataModule.h"
#include "data/ErrorLog.h"
#include "output/worddoc/modWord.h"
#include "support/FileBytes.h"
#include "support/TestMessenger.h"
#include "support/TestSession.h"
#include "ui/controls/VbDragListBox.h"
#include "ui/mainwindow/TabCriteriaPage.h"
#include "ui/mainwindow/WordMembers.h"

#include <QPrinterInfo>
#include <QRegularExpression>

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QtTest>

using namespace vy;
using namespace vy::test;

class Recorder : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

class TestWordMembers : public QObject {
    Q_OBJECT
private slots:
    void fileName_data();
    void fileName();
    void openWord();
    void windowMembers();
};

void TestWordMembers::fileName_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("expected");
    QTest::newRow("9:05:07") << QDateTime(QDate(2003, 1, 6), QTime(9, 5, 7)) << "/prog/20030106.957";
    QTest::newRow("23:59:59") << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)) << "/prog/20261231.235959";
    QTest::newRow("midnight") << QDateTime(QDate(2003, 10, 1), QTime(0, 0, 0)) << "/prog/20031001.000";
}

void TestWordMembers::fileName()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, expected);
    QCOMPARE(WordFileName("/prog", now), expected);
    // Two names made within one second are equal.
    QCOMPARE(WordFileName("/prog", now.addMSecs(400)), WordFileName("/prog", now));
}

void TestWordMembers::openWord()
{
    QTemporaryDir dir;
    InitializeDataModule(dir.path(), SchoolLevel::Elementary);
    TestMessenger messages;
    Recorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    const QString file = dir.filePath("rubric.doc");
    writeBytes(file, "{\\rtf1 x}");
    OpenWord(file);
    QCOMPARE(recorder.opened, QStringList{file});
    // A file that is not there: logged, nothing opened, no message.
    OpenWord(dir.filePath("gone.doc"));
    QCOMPARE(recorder.opened.size(), 1);
    QVERIFY(messages.messages().isEmpty());
    QVERIFY(readBytes(ErrorLogPath()).contains("modCrystalPrinting.OpenWord|5174|"));
    QDesktopServices::unsetUrlHandler("file");
}

void TestWordMembers::windowMembers()
{
    std::unique_ptr<TestSession> session;
    startSession(session);
    session->openWindow();
    frmMain& w = *session->window;
    const QString name = w.GetFileName();
    QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(modData().programFolder) + "/\\d{8}\\.\\d{3,6}$")
                 .match(name)
                 .hasMatch(),
             qPrintable(name));
    QCOMPARE(w.GetFileName(), name); // made once, at load

    for (VbDragListBox* list : w.criteria()->categoryLists())
        list->clear();
    QCOMPARE(w.GetCriteriaCount(), 0L);
    w.criteria()->lstKnowledge->addItem("a");
    w.criteria()->lstThinking->addItem("b");
    w.criteria()->lstThinking->addItem("c");
    w.criteria()->lstApplication->addItem("d");
    QCOMPARE(w.GetCriteriaCount(), 4L);

    if (QPrinterInfo::defaultPrinterName().isEmpty()) {
        QVERIFY(!w.DefaultPrinter());
        QCOMPARE(session->messenger.messages().size(), 1);
        QCOMPARE(session->messenger.messages()[0].title, QString("No Printer Selected"));
        QCOMPARE(session->messenger.messages()[0].icon, MsgIcon::Exclamation);
        QCOMPARE(session->messenger.lastText(),
                 QString("Problems accessing Printer.  Please confirm that there is a default printer "
                         "selected for this machine."));
    } else {
        QVERIFY(w.DefaultPrinter());
    }
    session->messenger.clear();

    // Closing the window quits the shared application; with none started it says nothing.
    word::CreateWordApplication();
    QVERIFY(word::gWordApp);
    w.close();
    QVERIFY(!word::gWordApp);
    QVERIFY(session->messenger.messages().isEmpty());
    session.reset();
}

QTEST_MAIN(TestWordMembers)
#include "tst_wordmembers.moc"
