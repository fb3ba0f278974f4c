// The main window's word-processor members: the file name made once at start-up, the criteria count of
// the category lists, the default-printer check, the shared application quit when the window closes,
// the document built from the window's fields and lists, and opening a file as "Show Word" does.
#include "data/DataHandles.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/ErrorLog.h"
#include "output/worddoc/modWord.h"
#include "output/worddoc/tst_worddoc_fixture.h"
#include "support/FileBytes.h"
#include "support/TestMessenger.h"
#include "support/TestSession.h"
#include "support/VbErrorCapture.h"
#include "ui/controls/VbControls.h"
#include "ui/controls/VbDragListBox.h"
#include "ui/controls/VbTextBox.h"
#include "ui/mainwindow/TabCriteriaPage.h"
#include "ui/mainwindow/RubricWindowFixture.h"
#include "ui/mainwindow/TabInformationPage.h"
#include "ui/mainwindow/WordMembers.h"

#include <QPrinterInfo>
#include <QRegularExpression>

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QtTest>

using namespace vy;
using namespace vy::test;

// Registered as the handler for "file" URLs, so a file that OpenWord hands to QDesktopServices
// lands in `opened` and no viewer is launched; the slot name must match the "open" string given to
// setUrlHandler.
class Recorder : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    // Stores the local path so the test can compare it with the exact path it passed to OpenWord.
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

class TestWordMembers : public QObject {
    Q_OBJECT
private slots:
    void fileName_data();
    void fileName();
    void openWord();
    void windowMembers();
    void documentFromLists_data();
    void documentFromLists();
    void documentFromListsWithoutWordProcessor();
};

namespace {
// The first `count` criteria of the criteria database whose text no earlier criterion has: each text
// followed by its four level texts.
QList<QStringList> criteriaWithLevels(int count)
{
    // The correlated subquery keeps a row only when its ID is the smallest among rows with the
    // same text, ignoring case, so duplicate texts count once; ORDER BY ID with LIMIT then takes
    // the first `count`. A database with fewer distinct texts returns fewer rows.
    Recordset rs = criteriaDb().openSnapshot(
        "SELECT Criteria, [Level 1], [Level 2], [Level 3], [Level 4] FROM tblCriteria AS c WHERE ID = "
        "(SELECT MIN(ID) FROM tblCriteria WHERE Criteria = c.Criteria COLLATE NOCASE) ORDER BY ID LIMIT ?",
        {count});
    QList<QStringList> rows;
    for (; !rs.isEOF(); rs.moveNext())
        rows << QStringList{rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4)};
    return rows;
}
} // namespace

void TestWordMembers::fileName_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("expected");
    // The expected name is the folder, the date as yyyyMMdd, a dot, then hour, minute and second
    // without leading zeros: 9:05:07 gives "957", 23:59:59 gives "235959" and midnight gives
    // "000".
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
    // Initialising the data module in the temporary folder puts the error log there, where the
    // checks below read it.
    InitializeDataModule(dir.path(), SchoolLevel::Elementary);
    TestMessenger messages;
    Recorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    const QString file = dir.filePath("rubric.doc");
    // The file has to exist for OpenWord to hand it on; its bytes are a minimal RTF body.
    writeBytes(file, "{\\rtf1 x}");
    OpenWord(file);
    QCOMPARE(recorder.opened, QStringList{file});
    // A file that is not there: logged, nothing opened, no message.
    OpenWord(dir.filePath("gone.doc"));
    QCOMPARE(recorder.opened.size(), 1);
    QVERIFY(messages.messages().isEmpty());
    // The log line holds the routine's name and the error number between pipes.
    QVERIFY(readBytes(ErrorLogPath()).contains("modCrystalPrinting.OpenWord|5174|"));
    // Removes the handler before `recorder` goes out of scope.
    QDesktopServices::unsetUrlHandler("file");
}

void TestWordMembers::windowMembers()
{
    std::unique_ptr<TestSession> session;
    startSession(session);
    session->openWindow();
    frmMain& w = *session->window;
    const QString name = w.GetFileName();
    // The pattern allows three to six digits after the dot, which covers every time of day, as the
    // fileName rows show.
    QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(modData().programFolder) + "/\\d{8}\\.\\d{3,6}$")
                 .match(name)
                 .hasMatch(),
             qPrintable(name));
    QCOMPARE(w.GetFileName(), name); // made once, at load

    // All category lists are cleared first, so the count starts at zero whatever the session
    // loaded.
    for (VbDragListBox* list : w.criteria()->categoryLists())
        list->clear();
    QCOMPARE(w.GetCriteriaCount(), 0L);
    w.criteria()->lstKnowledge->addItem("a");
    w.criteria()->lstThinking->addItem("b");
    w.criteria()->lstThinking->addItem("c");
    w.criteria()->lstApplication->addItem("d");
    // The count is the sum of entries over every category list: 1 + 2 + 1 = 4.
    QCOMPARE(w.GetCriteriaCount(), 4L);

    // The expected result depends on the host. Without a default printer, DefaultPrinter returns
    // false and shows exactly one exclamation box.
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
    // Clearing here means the empty check after close sees only messages from the close itself.
    session->messenger.clear();

    // Closing the window quits the shared application; with none started it says nothing.
    word::CreateWordApplication();
    QVERIFY(word::gWordApp);
    w.close();
    // Closing the window quits the application and resets the shared pointer.
    QVERIFY(!word::gWordApp);
    QVERIFY(session->messenger.messages().isEmpty());
    session.reset();
}

void TestWordMembers::documentFromLists_data()
{
    // The four category lists; "#n" stands for the n-th criterion of the criteria database.
    QTest::addColumn<QList<QStringList>>("lists");
    QTest::newRow("lists filled") << QList<QStringList>{
        {"#0", "#1"}, {"#2"}, {"A criterion of the teacher's own"}, {"#3"}};
    QTest::newRow("lists empty") << QList<QStringList>{{}, {}, {}, {}};
}

void TestWordMembers::documentFromLists()
{
    if (!haveProgram("pandoc"))
        QSKIP("pandoc is needed to read the document back");
    QFETCH(QList<QStringList>, lists);
    std::unique_ptr<RubricWindowFixture> fx;
    openNewFixture(fx);
    // openNewFixture reports its failures through QTest, so the test returns before it
    // dereferences a fixture that failed to open.
    if (QTest::currentTestFailed())
        return;
    frmMain& w = *fx->window;
    TabInformationPage& info = *w.information();
    // Markup characters in the title must come out literally in the document text.
    info.txtTitle->setText("Building a <bridge> & more");
    // The CRLF-separated description should come out as two separate lines.
    info.setDescriptionFromRubric("Design it.\r\nThen build it.");
    info.txtDate->setText("Mon. Jan 6, 2003");
    info.ddTeacher->setText(QString::fromUtf8("Mme Côté"));

    const QList<QStringList> known = criteriaWithLevels(4);
    QCOMPARE(known.size(), 4);
    const QStringList names{"Knowledge/Understanding", "Thinking", "Communication", "Application"};
    QStringList expected = normalizedLines("Building a <bridge> & more\nDesign it.\nThen build it.\n"
                                           "Mon. Jan 6, 2003\n" +
                                           QString::fromUtf8("Mme Côté\n") + kLanguageCourse);
    expected += QStringList{"Categories", "Level 1", "Level 2", "Level 3", "Level 4"};
    // There is one list per table row. The header row has five cells of width 1, each category row
    // has a single cell five wide, and each criterion row has five cells of width 1.
    QList<QList<int>> shape{{1, 1, 1, 1, 1}};
    for (int c = 0; c < 4; ++c) {
        fx->categoryList(c)->clear();
        expected += names[c];
        shape << QList<int>{5};
        for (const QString& item : lists[c]) {
            // A criterion the database does not hold has no level texts.
            const QStringList row = item.startsWith('#') ? known[item.mid(1).toInt()] : QStringList{item};
            // Only the criterion text goes into the list; the level texts in `expected` have to
            // come from the window's own lookup.
            fx->categoryList(c)->addItem(row[0]);
            for (const QString& text : row)
                expected += normalizedLines(text);
            shape << QList<int>(5, 1);
        }
    }
    // The rows are the header, the four category rows and one row per criterion. For "lists
    // filled" that is 5 criteria plus 5, which gives 10.
    QCOMPARE(long(shape.size()), w.GetCriteriaCount() + 5);

    const QString file = w.GetFileName();
    const QString log = fx->errorLog();
    // Removing the file first means its existence afterwards proves that this call saved it.
    QFile::remove(file);
    word::setWordApplicationFactory({});
    word::CreateWordApplication();
    MakeWordDocumentFromLists(w);
    QCOMPARE(word::gWordApp->documentCount(), 0); // closed after its save
    word::QuitWordApplication();
    QVERIFY(fx->messenger.messages().isEmpty());
    // An unchanged log shows that building the document logged no error.
    QCOMPARE(fx->errorLog(), log);

    QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    QString error;
    // The saved file is read back as docx, and its text lines must match the expected title block,
    // headings and criterion rows in order.
    QCOMPARE(normalizedLines(pandocDocumentText(file, "docx", &error)), expected);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const auto tables = pandocTableShapes(file, "docx");
    QCOMPARE(tables.size(), 1);
    QCOMPARE(tables[0], shape);
}

void TestWordMembers::documentFromListsWithoutWordProcessor()
{
    // No word processor started: the error goes to the caller, nothing is logged, told or saved.
    std::unique_ptr<RubricWindowFixture> fx;
    openNewFixture(fx);
    if (QTest::currentTestFailed())
        return;
    fx->categoryList(0)->addItem("a");
    // This makes sure no word-processor application is running when the document is built.
    word::QuitWordApplication();
    const QString log = fx->errorLog();
    // errorOf returns the number of the error that the call raises to its caller, here 91.
    QCOMPARE(errorOf([&] { MakeWordDocumentFromLists(*fx->window); }), 91);
    QVERIFY(fx->messenger.messages().isEmpty());
    QCOMPARE(fx->errorLog(), log);
    // No document was saved under the window's file name.
    QVERIFY(!QFileInfo::exists(fx->window->GetFileName()));
}

QTEST_MAIN(TestWordMembers)
#include "tst_wordmembers.moc"
