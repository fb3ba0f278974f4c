// A teacher's whole road through the real program, once for each build, on a copy of its program folder:
// start, New, Information, Expectations, Criteria (filter and real drags), Print Format, View/Edit, Print
// (orientation, font size, preview, print to PDF, export for Word), Save and Quit; then the program is
// started again with the saved file on its command line, and the file is opened once more through the
// open dialog. Each time every field, list, grid cell and print option must be as the teacher left them,
// and the printed PDF and the exported document must hold the level text the teacher wrote.
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "document/clsRubric.h"
#include "support/GuiDriving.h"
#include "support/ProgramFolderFixture.h"
#include "support/TestDialogs.h"
#include "support/TestMessenger.h"
#include "support/WidgetItems.h"
#include "ui/ProgramStart.h"
#include "ui/controls/SpellTextBox.h"
#include "ui/controls/VbDragListBox.h"
#include "ui/controls/VbTextBox.h"
#include "ui/dialogs/LocalFileControls.h"
#include "ui/dialogs/ReportViewer.h"
#include "ui/dialogs/frmCrystalPrinting.h"
#include "ui/dialogs/frmLocalLoad.h"
#include "ui/dialogs/frmQuickHelp.h"
#include "ui/mainwindow/DocumentCommands.h"
#include "ui/mainwindow/TabCriteriaPage.h"
#include "ui/mainwindow/TabExpectationsPage.h"
#include "ui/mainwindow/TabInformationPage.h"
#include "ui/mainwindow/TabPrintFormatPage.h"
#include "ui/mainwindow/TabPrintPage.h"
#include "ui/mainwindow/TabSetupPage.h"
#include "ui/mainwindow/TabViewEditPage.h"
#include "ui/mainwindow/frmMain.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

using namespace vy;
using namespace vy::test;

namespace {

// What the teacher chooses and types on one build's road.
struct Road {
    // Chooses the copy of the program folder that TeacherRoad's fixture makes, one for each build.
    SchoolLevel level = SchoolLevel::Elementary;
    QString grade;
    QString courseLine;
    QString teacher; // not the one the program proposes
    QString title;
    QString description;
    QString school;
};

// Typed over one level cell on View/Edit, then looked for in exactly one grid row, in the printed
// PDF and in the exported document.
const QString kEditedLevel = QStringLiteral("Roadtest own words");

// A column of the open criteria database.
QStringList column(const QString& sql, const QVariantList& params)
{
    // Reads the first field of every row of a snapshot of the criteria database, so the test can
    // build the lists it expects without going through the window.
    QStringList out;
    Recordset rs = modData().gdbCriteria->openSnapshot(sql, params);
    for (; !rs.isEOF(); rs.moveNext())
        out << rs.text(0);
    return out;
}

QString textOf(const QString& program, const QStringList& arguments, int timeoutMs = 120000)
{
    // Runs a helper program and waits up to two minutes for it. On a timeout or a nonzero exit it
    // returns a marker holding the error output, so the later contains() checks fail and print
    // that marker.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Words only: line breaks and runs of blanks as a reader lays the text out do not count.
QString words(const QString& text)
{
    // Collapses whitespace, so "a\n   b" becomes "a b" and line wrapping in the PDF or office text
    // does not change the comparison.
    return text.simplified();
}

// The text of a PDF file, as pdftotext reads it.
QString pdfText(const QString& pdf)
{
    // Passing "-" as the output makes pdftotext write the text to standard output, which textOf
    // returns.
    return words(textOf(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
}

// The text of a document as LibreOffice reads it (converted to plain text in a folder of its own).
QString officeText(const QString& document, const QString& workFolder)
{
    // LibreOffice gets a user profile of its own inside the work folder, so the conversion does
    // not use or change the profile of the person running the tests.
    const QString profile = QStringLiteral("file://") + workFolder + QStringLiteral("/office-profile");
    const QString out = workFolder + QStringLiteral("/office-out");
    const QString log =
        textOf(QStringLiteral("soffice"),
               {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=") + profile,
                QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                QStringLiteral("--outdir"), out, document});
    // The converted file is named after the document: "rubric.doc" gives "office-out/rubric.txt".
    QFile text(out + QLatin1Char('/') + QFileInfo(document).completeBaseName() + QStringLiteral(".txt"));
    // If the text file is missing, the conversion log is returned in its place, so a failed
    // assertion shows why.
    if (!text.open(QIODevice::ReadOnly))
        return QStringLiteral("<no text: %1>").arg(log);
    return words(QString::fromUtf8(text.readAll()));
}

// Drives one run of the program. It owns the copied program folder, a separate work folder for the
// print outputs, the test messenger and dialogs, and the running program; the steps must be called
// in road order, because each one starts from the tab the one before left open.
class TeacherRoad {
public:
    // The fixture copies the program folder for the build named by the road's school level.
    explicit TeacherRoad(const Road& road) : m_road(road), m_folder(road.level) {}

    // The error text comes only from the folder fixture; a failed temporary work folder gives no
    // message.
    bool isValid() const { return m_folder.isValid() && m_work.isValid(); }
    QString errorString() const { return m_folder.errorString(); }

    // The rubric is saved inside the copied program folder, while the PDF and the export go to the
    // temporary work folder.
    QString rubricPath() const { return m_folder.filePath(QStringLiteral("rubrics/Road test.rub")); }
    QString pdfPath() const { return m_work.filePath(QStringLiteral("rubric.pdf")); }
    QString exportPath() const { return m_work.filePath(QStringLiteral("rubric.doc")); }
    QString workFolder() const { return m_work.path(); }

    // Dereferences the started program without a check, so it may only be called after start().
    frmMain& w() { return *m_start->mainWindow(); }

    // The program starts as main() starts it, without the splash screen's wait.
    void start(const QString& commandLine)
    {
        // Any earlier program must already have been ended by stop(), which start() does not do
        // itself.
        m_start = std::make_unique<ProgramStart>(commandLine, std::chrono::milliseconds(0));
        m_start->begin();
        QVERIFY(m_start->mainWindow());
        if (frmQuickHelp* help = w().quickHelp()) // shown on the first run
            help->close();
        // A fixed window size lays out the tab bar, lists and grid the same way on each run, so
        // clicks made by position land on the intended widgets.
        w().resize(1200, 860);
        w().activateWindow();
        // Mouse and key events are only sent reliably to an active window, so the steps wait for
        // it first.
        QVERIFY(QTest::qWaitForWindowActive(&w()));
    }

    // Ends the program's windows, as the end of the process would.
    void stop()
    {
        // An open print preview is closed before the program is torn down; the short wait then
        // lets pending events run before the next start.
        if (frmCrystalPrinting* preview = frmCrystalPrinting::loaded())
            preview->close();
        m_start.reset();
        QTest::qWait(20);
    }

    void click(QAbstractButton* button)
    {
        // A failure here returns only from this helper, so callers check
        // QTest::currentTestFailed() before going on; the button's object name appears in the
        // message.
        QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(button->objectName()));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void clickTab(int tab)
    {
        QTabBar* bar = w().tabMain->tabBar();
        // Clicks the middle of the tab's header like a user would, then checks that the main
        // window really switched to that page.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        QCOMPARE(w().tabMain->Tab(), tab);
    }

    void clickEntry(QListWidget* list, int row)
    {
        // Scrolls first, because visualItemRect gives a point outside the viewport for an entry
        // that is not shown, and the click would miss it.
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    // ---- The road, step by step ----

    void newRubric()
    {
        // New is reached from the Setup tab; the program is expected to move on to Information by
        // itself and mark the rubric as new.
        clickTab(TabIndex::Setup);
        click(w().setup()->cmdNew);
        QCOMPARE(w().tabMain->Tab(), TabIndex::Information);
        QCOMPARE(w().state().mintRubricKind, RubricKind::New);
    }

    void information()
    {
        TabInformationPage& page = *w().information();
        typeInto(page.txtTitle, m_road.title);
        typeInto(page.txtDescription, m_road.description);
        chooseFromList(page.cbxGrade, m_road.grade);
        chooseFromList(page.cbxCourse, m_road.courseLine);
        chooseFromList(page.ddTeacher, m_road.teacher);
        // The school box holds a proposed name, so it is selected first and typing replaces it;
        // moving focus away afterwards is what lets the rubric take the new name checked below.
        page.txtSchoolName->setFocus(Qt::MouseFocusReason);
        page.txtSchoolName->selectAll();
        typeInto(page.txtSchoolName, m_road.school);
        page.txtTitle->setFocus(Qt::TabFocusReason); // leaves the school box

        const clsInfo& info = *gRubric->Info();
        QCOMPARE(info.Title(), m_road.title);
        // The rubric keeps CRLF line ends: "Build a model settlement.\nPresent it to the class."
        // is stored with "\r\n" between the sentences.
        QCOMPARE(info.Assignment(),
                 QString(m_road.description).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
        QCOMPARE(info.Teacher(), m_road.teacher);
        QCOMPARE(info.School(), m_road.school);
        // The course line is "number:name", so "HIS7:History" gives "HIS7", whose CourseID is then
        // looked up in tblCourses.
        const QString courseNumber = m_road.courseLine.section(QLatin1Char(':'), 0, 0);
        QCOMPARE(
            long(info.CourseID()),
            long(modData()
                     .gdbCriteria
                     ->scalar(QStringLiteral("SELECT CourseID FROM tblCourses WHERE [Course Number] = ?"),
                              {courseNumber})
                     .toLongLong()));
        // Typing into the fields must mark the rubric as changed; save() later checks that saving
        // clears this flag.
        QVERIFY(w().state().mblnRubricChanged);
    }

    // The first overall expectation of the course list, then the first specific one.
    void expectations()
    {
        click(w().cmdNext);
        QCOMPARE(w().tabMain->Tab(), TabIndex::Expectations);
        TabExpectationsPage& page = *w().expectations();
        QVERIFY(page.lstSuggestExpect->count() > 0);
        QVERIFY(page.lstSuggSpecificExpect->count() > 0);
        // The texts are read before adding, so the comparisons do not depend on what the
        // suggestion lists show afterwards.
        const QString overall = page.lstSuggestExpect->item(0)->text();
        clickEntry(page.lstSuggestExpect, 0);
        click(page.cmdAddExpectation);
        const QString specific = page.lstSuggSpecificExpect->item(0)->text();
        clickEntry(page.lstSuggSpecificExpect, 0);
        click(page.cmdAddExpectation);

        QCOMPARE(test::listItems(*page.lstSelectOverallExpect), QStringList{overall});
        QCOMPARE(test::listItems(*page.lstSelectSpecificExpect), QStringList{specific});
        QCOMPARE(gRubric->Expectations()->Count(), 2);
    }

    // Narrows the pool to the course's most common task, then drags three criteria into three categories.
    void criteria()
    {
        click(w().cmdNext);
        QCOMPARE(w().tabMain->Tab(), TabIndex::Criteria);
        TabCriteriaPage& page = *w().criteria();
        const qint32 course = gRubric->Info()->CourseID();
        // Remembered so the filtered pool can be shown to be smaller than the whole course's pool.
        const int wholeCourse = page.lstLimitCrit->count();
        // Before filtering, the pool must hold every criterion linked to the course, sorted
        // ignoring case like the query's COLLATE NOCASE.
        QCOMPARE(test::listItems(*page.lstLimitCrit),
                 column(QStringLiteral("SELECT c.Criteria FROM tblCriteria c WHERE c.ID IN "
                                       "(SELECT CriteriaID FROM tblCourseCriteria WHERE CourseID = ?) "
                                       "ORDER BY c.Criteria COLLATE NOCASE"),
                        {course}));

        // Picks the task shared by the most criteria of the course, the lowest TaskID breaking
        // ties. With no task, value(0) gives an empty string and chooseFromList fails.
        const QString task =
            column(QStringLiteral("SELECT t.[Task Description] FROM tblTasks t "
                                  "JOIN tblCriteriaTask ct ON ct.TaskID = t.TaskID "
                                  "JOIN tblCourseCriteria cc ON cc.CriteriaID = ct.CriteriaID "
                                  "WHERE cc.CourseID = ? GROUP BY t.TaskID "
                                  "ORDER BY COUNT(*) DESC, t.TaskID LIMIT 1"),
                   {course})
                .value(0);
        chooseFromList(page.cbxTaskCrit, task);
        // chooseFromList reports failure only inside itself, so the step stops here.
        if (QTest::currentTestFailed())
            return;
        const QStringList filtered =
            column(QStringLiteral("SELECT c.Criteria FROM tblCriteria c WHERE "
                                  "c.ID IN (SELECT CriteriaID FROM tblCourseCriteria WHERE CourseID = ?) AND "
                                  "c.ID IN (SELECT CriteriaID FROM tblCriteriaTask ct JOIN tblTasks t "
                                  "ON t.TaskID = ct.TaskID WHERE t.[Task Description] = ?) "
                                  "ORDER BY c.Criteria COLLATE NOCASE"),
                   {course, task});
        QCOMPARE(test::listItems(*page.lstLimitCrit), filtered);
        // At least three entries are needed for the three drags, and fewer than the whole course
        // shows that the task filter narrowed the pool.
        QVERIFY(filtered.size() >= 3);
        QVERIFY(filtered.size() < wholeCourse);

        VbDragListBox* targets[] = {page.lstKnowledge, page.lstThinking, page.lstApplication};
        // Row n of the pool is expected to land in target n, so the pool keeps its entries after a
        // drag and row n is still filtered[n].
        for (int n = 0; n < 3; ++n) {
            realDrag(&w(), page.lstLimitCrit, n, targets[n]);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(test::listItems(*targets[n]), QStringList{filtered[n]});
        }
        QCOMPARE(page.lstCommunication->count(), 0);
        // The Knowledge, Thinking and Application lists map to the rubric's categories 0, 1 and 3;
        // Communication, left empty, is category 2.
        const int categories[] = {0, 1, 3};
        for (int n = 0; n < 3; ++n) {
            const auto& category = *gRubric->Categories()->byIndex(categories[n]);
            QCOMPARE(category.Count(), 1);
            QCOMPARE((*category.begin())->Description(), filtered[n]);
        }
        // Remembered so View/Edit can find this criterion's row in the grid.
        m_knowledgeCriterion = filtered[0];
    }

    void printFormat()
    {
        click(w().cmdNext);
        QCOMPARE(w().tabMain->Tab(), TabIndex::PrintFormat);
        // The second layout picture selects layout 3; its frame must show and the first picture's
        // frame must hide.
        QTest::mouseClick(w().printFormat()->imgLayout[1], Qt::LeftButton);
        QCOMPARE(gRubric->PrintOptions()->Layout(), 3);
        QVERIFY(!w().printFormat()->rctSelectedFormat[1]->isHidden());
        QVERIFY(w().printFormat()->rctSelectedFormat[0]->isHidden());
    }

    // Rewrites the level 4 text of the Knowledge criterion (the first level column, levels 4 to 1).
    void viewEdit()
    {
        click(w().cmdNext);
        QCOMPARE(w().tabMain->Tab(), TabIndex::ViewEdit);
        TabViewEditPage& page = *w().viewEdit();
        int row = -1;
        // Grid rows start at 1, heading rows are skipped, and column 3 holds the criterion text;
        // if the text appeared twice, the last match would be kept.
        for (int r = 1; r < page.gridRowCount(); ++r)
            if (!page.isHeadingRow(r) && page.cellText(r, 3) == m_knowledgeCriterion)
                row = r;
        QVERIFY2(row > 0, qPrintable(m_knowledgeCriterion));
        QTableWidget* flex = page.flex;
        // The table is one row below the grid's numbering, so grid row 5 is table row 4; column 4
        // is the level 4 text.
        QTableWidgetItem* cell = flex->item(row - 1, 4);
        flex->scrollToItem(cell);
        // A single click selects the cell and the double-click opens the editor, which may appear
        // after a delay, hence the retrying check.
        QTest::mouseClick(flex->viewport(), Qt::LeftButton, {}, flex->visualItemRect(cell).center());
        QTest::mouseDClick(flex->viewport(), Qt::LeftButton, {}, flex->visualItemRect(cell).center());
        QTRY_VERIFY(page.txtEdit->isVisible());
        QCOMPARE(page.editRow(), row);
        QCOMPARE(page.editColumn(), 4);
        page.txtEdit->selectAll();
        QTest::keyClicks(page.txtEdit, kEditedLevel);
        // Return commits the text and hides the editor, after which both the cell and the rubric's
        // level 4 hold it.
        QTest::keyClick(page.txtEdit, Qt::Key_Return);
        QVERIFY(!page.txtEdit->isVisible());
        QCOMPARE(page.cellText(row, 4), kEditedLevel);

        // The criterion is now the teacher's own.
        const auto& knowledge = *gRubric->Categories()->byIndex(0);
        QCOMPARE(knowledge.Count(), 1);
        const auto& criterion = *knowledge.begin();
        QCOMPARE(criterion->Levels()->Count(), 4);
        QCOMPARE(criterion->Levels()->Item(4)->Description(), kEditedLevel);
    }

    void print()
    {
        click(w().cmdNext);
        QCOMPARE(w().tabMain->Tab(), TabIndex::Print);
        TabPrintPage& page = *w().print();
        // The second orientation button stores orientation 1. The font size is typed into a
        // selected box and taken only when focus leaves it, as with the school name.
        click(page.optOrientation[1]);
        page.txtfontsize->setFocus(Qt::MouseFocusReason);
        page.txtfontsize->selectAll();
        QTest::keyClicks(page.txtfontsize, QStringLiteral("10"));
        page.optOrientation[1]->setFocus(Qt::TabFocusReason); // leaves the font size box
        QCOMPARE(int(gRubric->PrintOptions()->Orientation()), 1);
        QCOMPARE(int(gRubric->PrintOptions()->FontSize()), 10);

        click(page.cmdPreviewStudent);
        frmCrystalPrinting* preview = frmCrystalPrinting::loaded();
        QVERIFY(preview);
        QTRY_VERIFY(preview->isVisible());
        // At least one page in the viewer shows that the report was actually produced.
        QVERIFY(preview->CRViewer1->pageCount() >= 1);
        click(preview->cmdClose);
        // After Close, the preview may be gone or only hidden; either counts.
        QTRY_VERIFY(!frmCrystalPrinting::loaded() || !frmCrystalPrinting::loaded()->isVisible());

        // The test dialogs answer the next print dialog with the PDF path; exactly one print
        // dialog must appear, and the file must not be empty.
        m_dialogs.answerPrintNext(pdfPath());
        click(page.cmdPrintStudent);
        QCOMPARE(m_dialogs.printDialogsShown, 1);
        QVERIFY(QFileInfo(pdfPath()).size() > 0);

        m_dialogs.answerFileNext(exportPath());
        m_messenger.answerNext(MsgAnswer::No); // do not open it in the word processor
        click(page.cmdExport);
        QVERIFY(QFileInfo(exportPath()).size() > 0);
        // Answering No means no file is opened afterwards.
        QVERIFY(m_dialogs.opened.isEmpty());
        QCOMPARE(m_messenger.texts().size(), 1); // the question answered above
        // Cleared so that the last check of the run covers only messages shown after this point.
        m_messenger.clear();
    }

    void save()
    {
        // The test dialogs answer the save dialog with the rubric path; afterwards the file
        // exists, the changed flag is cleared and the rubric remembers its path.
        m_dialogs.answerFileNext(rubricPath());
        click(w().cmdSave);
        QVERIFY(QFileInfo(rubricPath()).isFile());
        QVERIFY(!w().state().mblnRubricChanged);
        QCOMPARE(gRubric->FilePath(), rubricPath());
    }

    // Quit ends the program at once; the test's messenger turns that end into an exception.
    void quit()
    {
        bool ended = false;
        try {
            // click() runs its checks before the mouse click, so a failed check returns normally
            // and leaves ended false.
            click(w().cmdQuit);
        } catch (const ProgramEnded&) {
            ended = true;
        }
        QVERIFY(ended);
        QVERIFY(m_messenger.programEnded());
    }

    // Opens the saved file with the open dialog, from a new rubric.
    void openThroughDialog()
    {
        // Starts from a new, blank rubric, so fields that match afterwards can only have come from
        // the opened file.
        newRubric();
        QCOMPARE(w().information()->txtTitle->text(), QString());
        clickTab(TabIndex::Setup);
        // Prepares the open dialog to choose the saved file by name before Open is clicked.
        pickInOpenDialog(QFileInfo(rubricPath()).fileName());
        click(w().setup()->cmdOpen);
        QCOMPARE(gRubric->FilePath(), rubricPath());
    }

    // Everything the window shows of the rubric, one "what: value" line each; visits every tab.
    QStringList shown()
    {
        // Line order is fixed: title, description, then the date at index 2, which wholeRoad
        // relies on.
        QStringList out;
        const TabInformationPage& info = *w().information();
        out << "title: " + info.txtTitle->text() << "description: " + info.descriptionAsRubricText()
            << "date: " + info.txtDate->text() << "teacher: " + info.ddTeacher->text()
            << "grade: " + info.cbxGrade->text() << "course: " + info.cbxCourse->text()
            << "class: " + info.txtClassDescription->text() << "school: " + info.txtSchoolName->text()
            << "address: " + info.schoolAddressAsRubricText();
        const TabExpectationsPage& expect = *w().expectations();
        out << "overall: " + test::listItems(*expect.lstSelectOverallExpect).join(QLatin1Char('|'))
            << "specific: " + test::listItems(*expect.lstSelectSpecificExpect).join(QLatin1Char('|'));
        const TabCriteriaPage& criteria = *w().criteria();
        // Each of the four categories gives its heading text and its list entries joined by '|'.
        for (int n = 0; n < 4; ++n)
            out << QStringLiteral("category %1: %2 = %3")
                       .arg(n)
                       .arg(criteria.categoryHeadings()[size_t(n)]->text(),
                            test::listItems(*criteria.categoryLists()[size_t(n)]).join(QLatin1Char('|')));
        const TabPrintFormatPage& format = *w().printFormat();
        // The bools are passed as numbers, so the line reads like "layout framed: 0 1".
        out << QStringLiteral("layout framed: %1 %2")
                   .arg(!format.rctSelectedFormat[0]->isHidden())
                   .arg(!format.rctSelectedFormat[1]->isHidden());
        const TabPrintPage& print = *w().print();
        out << QStringLiteral("orientation: %1 %2")
                   .arg(print.optOrientation[0]->isChecked())
                   .arg(print.optOrientation[1]->isChecked())
            << "font size: " + print.txtfontsize->text()
            << QStringLiteral("full expectations: %1").arg(print.chkfullexp->isChecked())
            << QStringLiteral("marking column: %1").arg(print.chkmarkingcol->isChecked());
        // The grid is built when its tab shows.
        clickTab(TabIndex::ViewEdit);
        const TabViewEditPage& grid = *w().viewEdit();
        // Grid rows from 1 and cell columns 1 to 7 are read, so the level texts are compared along
        // with the criterion texts.
        for (int r = 1; r < grid.gridRowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 7; ++c)
                cells << grid.cellText(r, c);
            out << QStringLiteral("row %1: %2").arg(r).arg(cells.join(QLatin1Char('|')));
        }
        return out;
    }

    Road m_road;
    TestMessenger m_messenger;
    TestDialogs m_dialogs;
    ProgramFolderFixture m_folder;
    QTemporaryDir m_work;
    std::unique_ptr<ProgramStart> m_start;
    QString m_knowledgeCriterion;
};

} // namespace

// Lets Road be used as a column type in wholeRoad_data.
Q_DECLARE_METATYPE(Road)

class TestTeacherRoadXvfb : public QObject {
    Q_OBJECT

private slots:
    // Qt's test mode points standard locations at separate test folders, so settings the program
    // writes do not touch the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void wholeRoad_data()
    {
        QTest::addColumn<Road>("road");
        QTest::newRow("Elementary") << Road{
            SchoolLevel::Elementary,
            QStringLiteral("Grade 7"),
            QStringLiteral("HIS7:History"),
            QStringLiteral("Ms. Priya Raman"),
            QStringLiteral("Settlers of the valley"),
            QStringLiteral("Build a model settlement.\nPresent it to the class."),
            QStringLiteral("Birch Creek Public School")};
        QTest::newRow("High School") << Road{
            SchoolLevel::HighSchool,
            QStringLiteral("Grade 10"),
            QStringLiteral("CHC2D:Canadian History Since 1914"),
            QStringLiteral("Mr. Samuel Achterberg"),
            QStringLiteral("The home front"),
            QStringLiteral("Write a report on the home front.\nUse three sources."),
            QStringLiteral("Northgate Secondary School")};
    }

    void wholeRoad()
    {
        QFETCH(Road, road);
        TeacherRoad t(road);
        QVERIFY2(t.isValid(), qPrintable(t.errorString()));

        t.start(QString());
        // The steps run through member pointers in road order; the run stops at the first failure,
        // since a check inside a step returns only from that step.
        for (auto step : {&TeacherRoad::newRubric, &TeacherRoad::information, &TeacherRoad::expectations,
                          &TeacherRoad::criteria, &TeacherRoad::printFormat, &TeacherRoad::viewEdit,
                          &TeacherRoad::print, &TeacherRoad::save}) {
            (t.*step)();
            if (QTest::currentTestFailed())
                return;
        }
        QStringList before = t.shown();
        // A new rubric's box shows today in a form of its own; the rubric keeps today in its default form,
        // and that is what an opened rubric shows.
        QCOMPARE(before.indexOf("date: " + t.w().information()->txtDate->text()), 2);
        // The date line is replaced with the rubric's own form of the date, which is what the
        // reopened rubric shows.
        before[2] = "date: " + gRubric->Info()->AssignmentDate();
        QVERIFY(before.contains("title: " + road.title));
        QVERIFY(before.contains("teacher: " + road.teacher));
        QVERIFY(before.contains("grade: " + road.grade));
        QVERIFY(before.contains("course: " + road.courseLine));
        QVERIFY(before.contains("school: " + road.school));
        QVERIFY(before.contains(QStringLiteral("layout framed: 0 1")));
        QVERIFY(before.contains(QStringLiteral("orientation: 0 1")));
        QVERIFY(before.contains(QStringLiteral("font size: 10")));
        // The edited level text must appear in exactly one grid row.
        QVERIFY(before.filter(QStringLiteral("row ")).filter(kEditedLevel).size() == 1);
        // Visiting every tab in shown() must not mark the saved rubric as changed.
        QVERIFY(!t.w().state().mblnRubricChanged);
        t.quit();
        if (QTest::currentTestFailed())
            return;
        // Quit left the program's windows in place; stop() removes them before the files are
        // checked and the program starts again.
        t.stop();

        // What the teacher printed and exported holds the level text written on View/Edit.
        const QString printed = pdfText(t.pdfPath());
        QVERIFY2(printed.contains(kEditedLevel), qPrintable(printed.left(2000)));
        QVERIFY2(printed.contains(road.title), qPrintable(printed.left(2000)));
        const QString exported = officeText(t.exportPath(), t.workFolder());
        QVERIFY2(exported.contains(kEditedLevel), qPrintable(exported.left(2000)));
        QVERIFY2(exported.contains(road.title), qPrintable(exported.left(2000)));

        // Started again with the saved file on the command line.
        t.start(t.rubricPath());
        QCOMPARE(t.w().state().mintRubricKind, RubricKind::File);
        QCOMPARE(gRubric->FilePath(), t.rubricPath());
        QVERIFY2(t.w().windowTitle().contains(road.title), qPrintable(t.w().windowTitle()));
        // Every field, list, grid cell and print option must match what was shown before quitting.
        QCOMPARE(t.shown(), before);
        QCOMPARE(int(gRubric->PrintOptions()->Orientation()), 1);
        QCOMPARE(int(gRubric->PrintOptions()->FontSize()), 10);
        QCOMPARE(int(gRubric->PrintOptions()->Layout()), 3);
        QVERIFY(!t.w().state().mblnRubricChanged);

        // Opened again through the open dialog.
        t.openThroughDialog();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(t.shown(), before);
        QVERIFY(!t.w().state().mblnRubricChanged);
        // No message may have appeared since the export question was cleared, throughout the
        // restart and both openings.
        QVERIFY2(t.m_messenger.texts().isEmpty(), qPrintable(t.m_messenger.texts().join(QLatin1Char('\n'))));
        t.stop();
    }
};

// Needs a full GUI application, unlike the encoding test, because the real windows are shown and
// clicked.
QTEST_MAIN(TestTeacherRoadXvfb)
#include "tst_teacher_road_xvfb.moc"
