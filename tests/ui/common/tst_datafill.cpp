// The window-layer fill procedures on real widgets over small fixture databases: which rows a combo box
// and a list take, when a target is cleared or left alone, the criteria pool's message and level boxes,
// and the centring of a window.
#include "data/QueryFixtures.h"

#include "data/CriteriaQueries.h"
#include "document/VbError.h"
#include "document/clsRubric.h"
#include "support/ListLineWidth.h"
#include "support/TestMessenger.h"
#include "support/WidgetItems.h"
#include "ui/common/DataFill.h"
#include "ui/controls/CenterForm.h"
#include "ui/controls/VbControls.h"
#include "ui/controls/VbTabControl.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

using namespace vy;
using vy::test::QueryFixture;
using vy::test::TestMessenger;

// Each slot builds its own fixture and widgets; only chartCategoryCombo touches the global
// gRubric, and it resets it before it ends.
class TestDataFill : public QObject {
    Q_OBJECT

private slots:
    void comboTakesNonBlankRowsWithoutRaisingEvents_data();
    void comboTakesNonBlankRowsWithoutRaisingEvents();
    void listTakesEveryRow();
    void courseCombos();
    void expectationListWithoutRowsKeepsItsItems();
    void expectationSearchListIsClearedWithoutRows();
    void expectationSearchListScrollsToItsLongestLine();
    void otherExpectationFillers();
    void criteriaPool_data();
    void criteriaPool();
    void failingPoolQueryLeavesEverythingAsItWas();
    void criteriaPoolScrollsToItsWidestLineBeforeDrawingIt_data();
    void criteriaPoolScrollsToItsWidestLineBeforeDrawingIt();
    void taskCombos();
    void criteriaSearchListOfEmptyTableIsLeftAlone();
    void teacherComboWithoutTeachersIsLeftAlone();
    void selectLastUserRaisesChange();
    void gradeComboLeavesBlankGradesOut();
    void creditsAreAppended();
    void chartCategoryCombo();
    void centerForm();
};

namespace {

// Two courses, two tasks and three criteria; the third field ties criterion 1 to course 1 and
// criterion 2 to course 2, the last ties them to tasks 1 and 2, and criterion 3 has no course at
// all.
void addCriteria(QueryFixture& fx)
{
    fx.addCourse(1, QStringLiteral("ENG1D"), QStringLiteral("English"));
    fx.addCourse(2, QStringLiteral("MTH1W"), QStringLiteral("Mathematics"));
    fx.addTask(1, QStringLiteral("Essay"));
    fx.addTask(2, QStringLiteral("Quiz"));
    fx.addCriterion({1, QStringLiteral("Writes clearly"), {1}, {}, {1}});
    fx.addCriterion({2, QStringLiteral("Solves problems"), {2}, {}, {2}});
    fx.addCriterion({3, QStringLiteral("Of no course")});
}

} // namespace

void TestDataFill::comboTakesNonBlankRowsWithoutRaisingEvents_data()
{
    // The flag is the second argument of VbComboBox; both rows run the same checks on an editable
    // and a non-editable combo.
    QTest::addColumn<bool>("editable");
    QTest::newRow("drop-down combo") << true;
    QTest::newRow("drop-down list") << false;
}

void TestDataFill::comboTakesNonBlankRowsWithoutRaisingEvents()
{
    QFETCH(bool, editable);
    VbComboBox combo(nullptr, editable);
    combo.addItem(QStringLiteral("old"));
    // Only an editable combo has edit text to set; the fill is expected to clear it as well.
    if (editable)
        combo.setEditText(QStringLiteral("typed"));
    // The spies count the combo's own events; no fill may raise either one, however many items it
    // adds or removes.
    QSignalSpy changes(&combo, &VbComboBox::Change);
    QSignalSpy clicks(&combo, &VbComboBox::Click);

    // Empty, null and all-space rows are dropped, while a row with text between blanks keeps its
    // blanks and a lone tab counts as text: six rows give three items.
    FillComboFromRecordset(combo, {"", "  ", QString(), "a", " b ", "\t"});
    QCOMPARE(test::comboItems(combo), (QStringList{"a", " b ", "\t"}));
    // Nothing is left selected after the fill, whatever was selected before.
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(combo.currentText(), QString());

    // An empty recordset empties the combo rather than leaving it alone.
    FillComboFromRecordset(combo, {});
    QCOMPARE(combo.count(), 0);
    QCOMPARE(combo.currentText(), QString());
    QCOMPARE(changes.count(), 0);
    QCOMPARE(clicks.count(), 0);
}

void TestDataFill::listTakesEveryRow()
{
    QListWidget list;
    list.addItem(QStringLiteral("old"));
    // A list takes each row as it comes, blank ones included; the null row becomes an empty item.
    FillListFromRecordset(list, {"", "  ", QString(), "a"});
    QCOMPARE(test::listItems(list), (QStringList{"", "  ", "", "a"}));
    FillListFromRecordset(list, {});
    QCOMPARE(list.count(), 0);
}

void TestDataFill::courseCombos()
{
    QueryFixture fx;
    VbComboBox courses, numbers;
    // Before the fixture has any course the combo stays empty.
    FillCourseCombo(courses);
    QCOMPARE(courses.count(), 0);
    addCriteria(fx);
    FillCourseCombo(courses);
    FillCourseNumberCombo(numbers);
    // The course combo shows code and name joined by a colon, the number combo the code alone.
    QCOMPARE(test::comboItems(courses), (QStringList{"ENG1D:English", "MTH1W:Mathematics"}));
    QCOMPARE(test::comboItems(numbers), (QStringList{"ENG1D", "MTH1W"}));
}

void TestDataFill::expectationListWithoutRowsKeepsItsItems()
{
    QueryFixture fx;
    QListWidget list;
    list.addItems({"kept 1", "kept 2"});
    // With no matching rows the list keeps its old items instead of being cleared.
    FillExpectationList(list, ExpectationListCondition::Specific());
    QCOMPARE(test::listItems(list), (QStringList{"kept 1", "kept 2"}));

    fx.addCourse(1, QStringLiteral("ENG1D"));
    fx.addExpectation(1, QStringLiteral("B1.1"), QStringLiteral("specific"), 0, {1});
    fx.addExpectation(2, QStringLiteral("A1.1"), QString(""), 0, {1});
    FillExpectationList(list, ExpectationListCondition::Specific().inCourse(1));
    // Items read code, " : ", text, ordered by code: A1.1 comes first though added second, and an
    // empty text still leaves the separator.
    QCOMPARE(test::listItems(list), (QStringList{"A1.1 : ", "B1.1 : specific"}));
}

void TestDataFill::expectationSearchListIsClearedWithoutRows()
{
    QueryFixture fx;
    QListWidget list;
    list.addItem(QStringLiteral("old"));
    // Unlike the plain expectation list, the search list is emptied when nothing matches.
    FillExpectationSearchList(list, ExpectationListCondition::Overall(), QStringLiteral("x"));
    QCOMPARE(list.count(), 0);
    fx.addCourse(1, QStringLiteral("ENG1D"));
    fx.addExpectation(1, QStringLiteral("A1"), QStringLiteral("Reading"), 1, {1});
    fx.addExpectation(2, QStringLiteral("A2"), QStringLiteral("Writing"), 1, {1});
    // The search ignores case, so READ finds Reading.
    FillExpectationSearchList(list, ExpectationListCondition::Overall().inCourse(1), QStringLiteral("READ"));
    QCOMPARE(test::listItems(list), QStringList{"A1 : Reading"});
}

// A line far wider than the list can be scrolled to its end; a later search with short lines keeps the
// range.
void TestDataFill::expectationSearchListScrollsToItsLongestLine()
{
    QueryFixture fx;
    fx.addCourse(1, QStringLiteral("ENG1D"));
    // The forty w's make the line far wider than the 200-pixel list.
    const QString wording =
        QStringLiteral("Reading ") + QString(40, QLatin1Char('w')) +
        QStringLiteral(" and a great deal more text than the list shows at once, to the end");
    fx.addExpectation(1, QStringLiteral("A1"), wording, 1, {1});
    fx.addExpectation(2, QStringLiteral("A2"), QStringLiteral("Reading"), 1, {1});
    QWidget window;
    window.resize(400, 300);
    auto* list = new VbListBox(&window);
    // The list sits in a shown window so that its viewport and scroll bar get real sizes.
    list->setGeometry(10, 10, 200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    FillExpectationSearchList(*list, ExpectationListCondition::Overall().inCourse(1), QStringLiteral("read"));
    QCOMPARE(list->count(), 2);
    // The expected extent is the item's text plus two trailing blanks, measured in the font the
    // list inherits from the window.
    const int lineWidth = QFontMetrics(window.font())
                              .horizontalAdvance(QStringLiteral("A1 : ") + wording + QStringLiteral("  "));
    QCOMPARE(list->horizontalExtent(), lineWidth);
    QScrollBar* bar = list->horizontalScrollBar();
    QVERIFY(bar->isVisible());
    // The scroll range plus the visible width must cover the whole line, so its end can be brought
    // into view.
    QVERIFY2(bar->maximum() + list->viewport()->width() >= lineWidth,
             qPrintable(QStringLiteral("%1 + %2").arg(bar->maximum()).arg(list->viewport()->width())));

    // A2 matches only the short line, yet the extent stays at the long line's width instead of
    // shrinking.
    FillExpectationSearchList(*list, ExpectationListCondition::Overall().inCourse(1), QStringLiteral("A2"));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->horizontalExtent(), lineWidth);
}

void TestDataFill::otherExpectationFillers()
{
    QueryFixture fx;
    fx.addCourse(1, QStringLiteral("ENG1D"));
    fx.addExpectation(1, QStringLiteral("A1"), QStringLiteral("Reading"), 1, {1});
    // A code of one blank sorts first and shows as two blanks before the colon.
    fx.addExpectation(2, QStringLiteral(" "), QStringLiteral("blank code"), 0, {1});
    // This expectation belongs to no course, and the all-expectations list still shows it.
    fx.addExpectation(3, QStringLiteral("Z9"), QStringLiteral("of no course"), 0);
    QListWidget all;
    FillAllExpectationsList(all);
    QCOMPARE(test::listItems(all), (QStringList{"  : blank code", "A1 : Reading", "Z9 : of no course"}));
    VbComboBox courseCodes, codes;
    FillCourseExpectationCodeCombo(courseCodes, 1);
    QCOMPARE(test::comboItems(courseCodes), QStringList{"A1"}); // the blank code is left out
    FillExpectationCodeCombo(codes);
    QCOMPARE(test::comboItems(codes), (QStringList{" ", "A1"})); // blank ones too
    // The code combo ends with nothing selected.
    QCOMPARE(codes.currentText(), QString());
}

void TestDataFill::criteriaPool_data()
{
    // course is the filter's course, tab the tab control's current page, pool the expected items
    // and message whether the no-match box is expected.
    QTest::addColumn<long>("course");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("pool");
    QTest::addColumn<bool>("message");
    QTest::newRow("rows on the Criteria tab") << 1L << 3 << QStringList{"Writes clearly"} << false;
    // No course has id -1; only with the Criteria tab current, index 3, does the empty result show
    // the message.
    QTest::newRow("no rows on the Criteria tab") << -1L << 3 << QStringList{} << true;
    QTest::newRow("no rows on the Setup tab") << -1L << 0 << QStringList{} << false;
    // Course -100 on the Information tab, index 1, also gives an empty pool without a message.
    QTest::newRow("no rows on the Information tab") << -100L << 1 << QStringList{} << false;
}

void TestDataFill::criteriaPool()
{
    QFETCH(long, course);
    QFETCH(int, tab);
    QFETCH(QStringList, pool);
    QFETCH(bool, message);
    QueryFixture fx;
    addCriteria(fx);
    // The messenger's messages() is read below to tell whether the fill showed the no-match box.
    TestMessenger messenger;
    VbTabControl tabs;
    // Seven pages, so that each tab index used by the rows exists; their contents do not matter.
    for (int i = 0; i < 7; ++i)
        tabs.addTab(new QWidget, QString::number(i));
    tabs.setCurrentIndex(tab);
    QListWidget list;
    list.addItem(QStringLiteral("old"));
    QTextEdit level1, level2, level3, level4;
    // The level boxes start with formatted text so that their clearing can be seen.
    for (QTextEdit* box : {&level1, &level2, &level3, &level4})
        box->setHtml(QStringLiteral("<b>Level</b> text"));

    CriteriaPoolFilter filter;
    filter.courseID = course;
    // After the fill all four level boxes are empty, and the list's old item is gone whether or
    // not rows came back.
    FillCriteriaPool(list, filter, &tabs, {&level1, &level2, &level3, &level4});
    QCOMPARE(test::listItems(list), pool);
    for (QTextEdit* box : {&level1, &level2, &level3, &level4})
        QCOMPARE(box->toPlainText(), QString());
    if (message) {
        QCOMPARE(messenger.messages().size(), 1);
        const auto& m = messenger.messages().first();
        QCOMPARE(m.text, QStringLiteral("No criteria match your selection.  Try using fewer Filters.\r\n"
                                        " Filters are removed by clicking on the 'x' above the filter box."));
        QCOMPARE(m.title, QStringLiteral("Vellumry"));
        QCOMPARE(m.icon, MsgIcon::None);
        QCOMPARE(m.buttons, MsgButtons::OK);
    } else {
        QCOMPARE(messenger.messages().size(), 0);
    }

    // The whole pool, without a filter, holds the criterion of no course too.
    FillCriteriaPool(list, CriteriaPoolFilter{}, &tabs, {});
    // Sorted by text, the unfiltered pool lists all three criteria.
    QCOMPARE(test::listItems(list), (QStringList{"Of no course", "Solves problems", "Writes clearly"}));
}

void TestDataFill::failingPoolQueryLeavesEverythingAsItWas()
{
    QueryFixture fx;
    // Dropping the link table makes the pool's query fail once a course is filtered on.
    fx.criteria().execute(QStringLiteral("DROP TABLE tblCourseCriteria"));
    QListWidget list;
    list.addItem(QStringLiteral("old"));
    QTextEdit level;
    level.setPlainText(QStringLiteral("Level 1: shown"));
    CriteriaPoolFilter filter;
    filter.courseID = 1;
    // The failure surfaces as a VbError; a null tab control is passed, as no message is wanted.
    QVERIFY_THROWS_EXCEPTION(VbError, FillCriteriaPool(list, filter, nullptr, {&level}));
    // Nothing is cleared before the query succeeds: the old item and the level text both survive.
    QCOMPARE(test::listItems(list), QStringList{"old"});
    QCOMPARE(level.toPlainText(), QStringLiteral("Level 1: shown"));
}

// The pool, its lines of one size, measures the lines of its longest texts as it is filled: its sideways
// range reaches the end of the widest of them before any line is drawn (the list lays itself out but
// draws nothing), wherever they lie in it, and a refill with shorter lines scrolls less far.
void TestDataFill::criteriaPoolScrollsToItsWidestLineBeforeDrawingIt_data()
{
    QTest::addColumn<int>("shortBefore"); // short criteria sorted before the long ones
    QTest::newRow("longest texts first") << 0;
    QTest::newRow("longest texts after the eighth row") << 10;
}

void TestDataFill::criteriaPoolScrollsToItsWidestLineBeforeDrawingIt()
{
    QFETCH(int, shortBefore);
    QueryFixture fx;
    fx.addCourse(1, QStringLiteral("ENG1D"), QStringLiteral("English"));
    fx.addCourse(2, QStringLiteral("MTH1W"), QStringLiteral("Mathematics"));
    long id = 0;
    for (int n = 0; n < shortBefore; ++n)
        fx.addCriterion({++id, QStringLiteral("A short criterion %1").arg(n, 2, 10, QLatin1Char('0')), {1}});
    // Seven long criteria in small letters, and one in capitals with fewer letters that is wider still:
    // the eight longest by their bytes, the widest not the longest.
    const QString tail =
        QStringLiteral(" explains every step of the reasoning clearly and in order, with examples");
    for (int n = 0; n < 7; ++n)
        fx.addCriterion({++id, QStringLiteral("Lists %1").arg(n) + tail + QStringLiteral(" too"), {1}});
    // Capitals are wider per letter, so "MAKES" plus the upper-cased tail, tail plus five letters,
    // outgrows the Lists lines with tail plus eleven.
    const QString widest = QStringLiteral("MAKES") + tail.toUpper();
    fx.addCriterion({++id, widest, {1}});
    // After them, short ones: the list sizes its lines of one size by its first or last line alone.
    for (int n = 0; n < 3; ++n)
        fx.addCriterion({++id, QStringLiteral("Writes %1").arg(n), {1}});
    // The other course's criteria: longer than the extent, narrower than the widest.
    const QString medium = QStringLiteral("Models") + tail.left(40);
    fx.addCriterion({++id, medium, {2}});
    fx.addCriterion({++id, QStringLiteral("Measures angles"), {2}});

    QWidget window;
    window.resize(300, 250);
    auto* list = new VbListBox(&window);
    list->setGeometry(10, 10, 200, 150);
    list->setUniformItemSizes(true);
    constexpr int kExtent = 250;
    // The preset extent lies below every long line, so the checks below pass only if the fill sets
    // the extent from the lines themselves.
    list->setHorizontalExtent(kExtent);
    const int widestWidth = test::plainListLineWidth(widest, list->font());
    const int mediumWidth = test::plainListLineWidth(medium, list->font());
    // The 20-pixel margins keep the three widths apart, so no small error in measuring can pass by
    // chance.
    QVERIFY2(mediumWidth > kExtent + 20 && mediumWidth < widestWidth - 20,
             qPrintable(QStringLiteral("%1 and %2 pixels").arg(mediumWidth).arg(widestWidth)));
    const QString longestByBytes = QStringLiteral("Lists 0") + tail + QStringLiteral(" too");
    QVERIFY(longestByBytes.size() > widest.size());
    // The text with the most letters is narrower than the widest one, so measuring by letters
    // alone would give the wrong extent.
    QVERIFY(test::plainListLineWidth(longestByBytes, list->font()) < widestWidth - 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // From here on the list lays itself out but draws nothing.
    list->viewport()->setUpdatesEnabled(false);

    CriteriaPoolFilter filter;
    filter.courseID = 1;
    // A null tab control and no level boxes: only the list is filled.
    FillCriteriaPool(*list, filter, nullptr, {});
    // The short ones, seven Lists lines, the widest and three Writes lines: 11 rows, or 21 with
    // ten short ones.
    QCOMPARE(list->count(), shortBefore + 11);
    // The widest line follows the short ones and the seven Lists lines: row 7, or 17.
    QCOMPARE(list->row(list->findItems(widest, Qt::MatchExactly).value(0)), shortBefore + 7);
    QScrollBar* bar = list->horizontalScrollBar();
    // The range settles after layout, hence the retrying compare; its maximum is the widest line's
    // width less the viewport's.
    QTRY_COMPARE(bar->maximum(), widestWidth - list->viewport()->width());

    filter.courseID = 2;
    FillCriteriaPool(*list, filter, nullptr, {});
    QCOMPARE(list->count(), 2);
    // Refilled with course 2's two criteria, the range drops to the medium line, so this list's
    // extent shrinks as well as grows.
    QTRY_COMPARE(bar->maximum(), mediumWidth - list->viewport()->width());
}

void TestDataFill::taskCombos()
{
    QueryFixture fx;
    addCriteria(fx);
    VbComboBox all, ofCourse;
    FillTaskCombo(all);
    QCOMPARE(test::comboItems(all), (QStringList{"Essay", "Quiz"}));
    ofCourse.addItem(QStringLiteral("old"));
    // Only the tasks tied to course 2 through its criteria remain, and the old item is replaced.
    FillCourseTaskCombo(ofCourse, 2);
    QCOMPARE(test::comboItems(ofCourse), QStringList{"Quiz"});
    // A course that does not exist empties the combo.
    FillCourseTaskCombo(ofCourse, -100);
    QCOMPARE(ofCourse.count(), 0);
}

void TestDataFill::criteriaSearchListOfEmptyTableIsLeftAlone()
{
    QueryFixture fx;
    QListWidget list;
    list.addItem(QStringLiteral("kept"));
    // On an empty criteria table the search leaves the list alone; once criteria exist, a search
    // without hits clears it.
    FillCriteriaSearchList(list, QStringLiteral("x"));
    QCOMPARE(test::listItems(list), QStringList{"kept"});
    addCriteria(fx);
    FillCriteriaSearchList(list, QStringLiteral("nothing"));
    QCOMPARE(list.count(), 0);
    // The search ignores case.
    FillCriteriaSearchList(list, QStringLiteral("SOLVES"));
    QCOMPARE(test::listItems(list), QStringList{"Solves problems"});
}

void TestDataFill::teacherComboWithoutTeachersIsLeftAlone()
{
    QueryFixture fx;
    VbComboBox combo;
    combo.addItem(QStringLiteral("kept"));
    combo.setEditText(QStringLiteral("typed"));
    // Without teachers both the items and the typed text stay as they were.
    FillTeacherCombo(combo);
    QCOMPARE(test::comboItems(combo), QStringList{"kept"});
    QCOMPARE(combo.currentText(), QStringLiteral("typed"));
    fx.system().execute(
        QStringLiteral("INSERT INTO tblUsersInfo (Name) VALUES ('Mr. Bloom'), (' '), ('Ms. Adair')"));
    FillTeacherCombo(combo);
    // The name of one blank is left out.
    QCOMPARE(test::comboItems(combo), (QStringList{"Mr. Bloom", "Ms. Adair"}));
}

void TestDataFill::selectLastUserRaisesChange()
{
    QueryFixture fx;
    fx.system().execute(QStringLiteral(
        "INSERT INTO tblUsersInfo (Name, LastUser) VALUES ('Mr. Bloom', 0), ('Ms. Adair', 0)"));
    VbComboBox combo;
    FillTeacherCombo(combo);
    combo.setEditText(QStringLiteral("typed"));
    QSignalSpy changes(&combo, &VbComboBox::Change);
    // With no user marked as last, the typed text stays and no Change is raised.
    SelectLastUser(combo);
    QCOMPARE(combo.currentText(), QStringLiteral("typed"));
    QCOMPARE(changes.count(), 0);
    fx.system().execute(QStringLiteral("UPDATE tblUsersInfo SET LastUser = 1 WHERE Name = 'Ms. Adair'"));
    SelectLastUser(combo);
    QCOMPARE(combo.currentText(), QStringLiteral("Ms. Adair"));
    // Unlike the fills, selecting the marked user raises Change, once.
    QCOMPARE(changes.count(), 1);
}

void TestDataFill::gradeComboLeavesBlankGradesOut()
{
    QueryFixture fx;
    fx.program().execute(
        QStringLiteral("INSERT INTO tblGrades (Grade, Slot) VALUES ('Grade 9', 0), (' ', 1), "
                       "(NULL, 2), ('Grade 12', 3)"));
    VbComboBox combo(nullptr, false);
    FillGradeCombo(combo);
    // Blank and null grades are dropped, and Grade 9 stays ahead of Grade 12, where text order
    // would put Grade 12 first.
    QCOMPARE(test::comboItems(combo), (QStringList{"Grade 9", "Grade 12"}));
}

void TestDataFill::creditsAreAppended()
{
    QueryFixture fx;
    fx.program().execute(QStringLiteral("INSERT INTO tblCredits (Contribution, Name, Seq) VALUES "
                                        "('Programming', 'Ann Lee', 1), ('Programming', 'Bo Chen', 2)"));
    QPlainTextEdit plain;
    plain.setPlainText(QStringLiteral("Vellumry"));
    FillAboutCredits(plain);
    // The credits follow the existing text: the contribution on a line of its own, each name
    // indented by a tab.
    QCOMPARE(plain.toPlainText(), QStringLiteral("Vellumry\nProgramming\n\tAnn Lee\n\tBo Chen\n"));
    QTextEdit rich;
    rich.setPlainText(QStringLiteral("Vellumry"));
    FillAboutCredits(rich);
    // A rich-text box gets the same lines as the plain one.
    QCOMPARE(rich.toPlainText(), QStringLiteral("Vellumry\nProgramming\n\tAnn Lee\n\tBo Chen\n"));
}

void TestDataFill::chartCategoryCombo()
{
    QueryFixture fx;
    fx.addCategory(1, QStringLiteral("Knowledge"));
    fx.addCategory(2, QStringLiteral("Thinking"));
    fx.addCategory(3, QStringLiteral("Communication"));
    fx.addCategory(4, QStringLiteral("Application"));
    {
        DatabasePtr header = fx.header();
        header->execute(QStringLiteral("INSERT INTO tblCatHeader (CatHeaderID, CatHeader) VALUES "
                                       "(1, 'understanding'), (2, 'Inquiry'), (3, 'Expression')"));
        // Course 10 links headings 1, 2 and 3, and -1 in the fourth place.
        header->execute(QStringLiteral("INSERT INTO tblCourseHeaderLink VALUES (10, 1, 2, 3, -1)"));
        // A leftover temporary table that the fill is expected to drop, as checked below.
        header->execute(QStringLiteral("CREATE TABLE TempTblHeaders (Header1 TEXT)"));
    }
    VbComboBox combo;
    gRubric.reset();
    // With no rubric loaded, the fill throws VbError.
    QVERIFY_THROWS_EXCEPTION(VbError, FillChartCategoryCombo(combo));

    gRubric = std::make_shared<clsRubric>();
    gRubric->Info()->setCourseID(10);
    FillChartCategoryCombo(combo);
    // The rubric takes the three linked headings and empty fourth and fifth ones; the combo lists
    // the non-empty ones sorted, lowercase "understanding" last.
    QCOMPARE(gRubric->Info()->CategoryHeaders(), (QStringList{"understanding", "Inquiry", "Expression", ""}));
    QCOMPARE(test::comboItems(combo), (QStringList{"Expression", "Inquiry", "understanding"}));
    QVERIFY(!fx.header()->hasTable(QStringLiteral("TempTblHeaders")));

    // Course 11 has no link row, so the fill falls back on the four categories.
    gRubric->Info()->setCourseID(11); // no headings of its own
    FillChartCategoryCombo(combo);
    QCOMPARE(gRubric->Info()->CategoryHeaders(),
             (QStringList{"Knowledge", "Thinking", "Communication", "Application", ""}));
    QCOMPARE(test::comboItems(combo), (QStringList{"Application", "Communication", "Knowledge", "Thinking"}));

    // For a course given, the rubric keeps its headings.
    QCOMPARE(FillChartCategoryCombo(combo, 10), (QStringList{"understanding", "Inquiry", "Expression", ""}));
    QCOMPARE(test::comboItems(combo), (QStringList{"Expression", "Inquiry", "understanding"}));
    QCOMPARE(gRubric->Info()->CategoryHeaders().first(), QStringLiteral("Knowledge"));
    // Reset so that no rubric outlives this test.
    gRubric.reset();
}

void TestDataFill::centerForm()
{
    QWidget form;
    form.resize(400, 300);
    CenterForm(form);
    const QRect screen = form.screen()->geometry();
    const QRect frame = form.frameGeometry();
    // The frame, not the client area, is centred: the gap to the screen's left edge is half the
    // width left over, rounded down by integer division.
    QCOMPARE(frame.left() - screen.left(), (screen.width() - frame.width()) / 2);
    QCOMPARE(frame.top() - screen.top(), (screen.height() - frame.height()) / 2);
}

// Supplies main and the QApplication that every widget here needs.
QTEST_MAIN(TestDataFill)
#include "tst_datafill.moc"
