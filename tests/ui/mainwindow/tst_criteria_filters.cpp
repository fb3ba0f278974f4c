// The Criteria tab's filters and pool on the shipped Grade 9 database (High School slot 0; ENG1D 901,
// MTH1W 902, SNC1W 903) and, where the build matters, the Grade 4 database of the Elementary build:
// each filter's choosing, typing, clearing, the course filter's resets, the keyword, the pool's message,
// the filter the tab hands the pool query, the expectation filter's refill and the level preview.
#include "CriteriaTabFixture.h"

#include "data/CriteriaQueries.h"
#include "document/Messenger.h"
#include "support/GuiDriving.h"
#include "ui/mainwindow/LevelPreview.h"
#include "ui/controls/Twips.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

using namespace vy;
using vy::test::comboItems;
using vy::test::CriteriaTabFixture;
using vy::test::listItems;

namespace {

// The pool's "nothing found" text, compared word for word with the messenger's record: the CR LF
// line break and the double blanks are part of what is checked.
const QString kNoMatch = QStringLiteral("No criteria match your selection.  Try using fewer Filters.\r\n"
                                        " Filters are removed by clicking on the 'x' above the filter box.");

// The criteria whose text contains the keyword, "*" standing for any run and "?" for one character,
// letter case ignored: worked out here with a regular expression, apart from the pool's query.
QStringList containing(const QStringList& criteria, const QString& keyword)
{
    // Builds the pattern one character at a time; for example "an?lys*tens?on" becomes
    // "an.lys.*tens.on". Any other character is escaped, so a "." or "(" in a keyword matches only
    // itself.
    QString pattern;
    for (const QChar c : keyword) {
        if (c == u'*')
            pattern += QStringLiteral(".*");
        else if (c == u'?')
            pattern += u'.';
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    // The pattern is not anchored, so a match anywhere in the criterion counts. That gives
    // "contains" and not "equals".
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    // Keeps the input's order, so a list from criteriaWhere stays in the pool's NOCASE order and
    // can be compared directly with the pool.
    for (const QString& text : criteria) {
        if (re.match(text).hasMatch())
            out.append(text);
    }
    return out;
}

// Empties the box's edit line and then types the text key by key, so the box's change handling
// runs on each keystroke as it would for a teacher. With empty text only the Backspace is sent,
// which clears the box.
void typeInto(VbComboBox* box, const QString& text)
{
    box->lineEdit()->selectAll();
    QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(box->lineEdit(), text);
}

} // namespace

// Each slot builds its own CriteriaTabFixture, so each test starts from a fresh copy of the
// program folder and a new, empty rubric.
class TestCriteriaFilters : public QObject {
    Q_OBJECT

private slots:
    void wholePoolBeforeAnyFilter();
    // QtTest runs each slot that has a matching _data slot once for every row that slot adds.
    void choosingCourseNarrowsPoolAndTaskTypes_data();
    void choosingCourseNarrowsPoolAndTaskTypes();
    void typingCourse_data();
    void typingCourse();
    void taskFilter();
    void chartCategoryFilterHighSchool();
    void chartCategoryFilterElementary();
    void expectationFilterListsRubricCodes();
    void expectationFoundOnlyOutsideCourseDropsCourseOnce();
    void keyword_data();
    void keyword();
    void keywordWithApostropheSearches();
    void noMatchMessageOnCriteriaTabOnly();
    void choiceFromAFilterListQueriesOnce_data();
    void choiceFromAFilterListQueriesOnce();
    void filterHandedToPoolQuery_data();
    void filterHandedToPoolQuery();
    void failingPoolQueryIsLoggedUnderHandler();
    void levelPreviewOfPoolEntry();
    void poolClickDeselectsCategoryLists();
    void keywordPanelOpensAndCloses();
};

// The fixture's constructor has already filled the pool with no filter set. criteriaWhere() with
// its default condition "1" keeps every row, and the count of 61 ties the test to the shipped
// Grade 9 database.
void TestCriteriaFilters::wholePoolBeforeAnyFilter()
{
    CriteriaTabFixture f;
    QCOMPARE(listItems(*f.page->lstLimitCrit), f.criteriaWhere());
    QCOMPARE(f.page->lstLimitCrit->count(), 61);
    // Every refill empties the level boxes.
    f.page->txtLevel2->setPlainText(QStringLiteral("old"));
    // The search button is used here only to force a refill, which must clear text left in a level
    // box.
    f.page->cmdSearchCriteria_Click();
    QVERIFY(f.page->txtLevel2->toPlainText().isEmpty());
}

void TestCriteriaFilters::choosingCourseNarrowsPoolAndTaskTypes_data()
{
    QTest::addColumn<bool>("otherFiltersSet");
    QTest::newRow("task and expectation boxes empty") << false;
    QTest::newRow("task and expectation boxes filled") << true;
}

void TestCriteriaFilters::choosingCourseNarrowsPoolAndTaskTypes()
{
    QFETCH(bool, otherFiltersSet);
    CriteriaTabFixture f;
    f.showTab(3);
    // In the filled row the task and expectation filters are set first, so the course change has
    // something to clear.
    if (otherFiltersSet) {
        CriteriaTabFixture::choose(f.page->cbxTaskCrit, QStringLiteral("Literary essay"));
        // The new rubric has no expectations, so the code is put into the box by hand for choose()
        // to find it.
        f.page->cbxExpectCrit->addItem(QStringLiteral("A1"));
        CriteriaTabFixture::choose(f.page->cbxExpectCrit, QStringLiteral("A1"));
        QVERIFY(f.state().mlngTaskFilterID > 0);
        QVERIFY(f.state().mlngExpectFilterID > 0);
    }
    // Cleared after setup, so the final check covers only the course change.
    f.messenger.clear();
    // Counted before any course is chosen, to show later that the task list got shorter.
    const int allTasks = f.page->cbxTaskCrit->count();

    // setListIndex acts as a click on the entry, the same as choose(), but without choose()'s
    // check that the entry exists.
    f.page->cbxCourseCrit->setListIndex(f.page->cbxCourseCrit->findText(QStringLiteral("MTH1W")));

    QCOMPARE(f.state().mlngCourseFilterID, 902L);
    // Both filters are off: cleared (-1) when their box held text, else at the course change's own
    // reset values.
    QVERIFY(QList<long>({-1, -1400}).contains(f.state().mlngTaskFilterID));
    QVERIFY(QList<long>({-1, -1500}).contains(f.state().mlngExpectFilterID));
    QVERIFY(f.page->cbxTaskCrit->text().isEmpty());
    QVERIFY(f.page->cbxExpectCrit->text().isEmpty());
    // The expected pool comes from the fixture's own query on tblCourseCriteria for 902. The count
    // check that follows keeps two empty lists from passing as equal.
    QCOMPARE(listItems(*f.page->lstLimitCrit), f.criteriaWhere(CriteriaTabFixture::inCourse(), {902}));
    QVERIFY(f.page->lstLimitCrit->count() > 0);
    // The task box lists the task types of the course's criteria only.
    QCOMPARE(comboItems(*f.page->cbxTaskCrit),
             f.column(QStringLiteral("SELECT DISTINCT t.[Task Description] FROM tblTasks t "
                                     "JOIN tblCriteriaTask ct ON ct.TaskID = t.TaskID "
                                     "JOIN tblCourseCriteria cc ON cc.CriteriaID = ct.CriteriaID "
                                     "WHERE cc.CourseID = 902 ORDER BY 1 COLLATE NOCASE")));
    // Strictly fewer, so the course really narrowed the task types and did not just reorder them.
    QVERIFY(f.page->cbxTaskCrit->count() < allTasks);
    // The hidden expectation list follows the course.
    QCOMPARE(comboItems(*f.page->dbcbxExpectation).size(),
             int(f.number(QStringLiteral("SELECT count(*) FROM tblCourseExpectation WHERE CourseID = 902"))));
    // A course change alone raises no message.
    QVERIFY(f.messenger.texts().isEmpty());
}

void TestCriteriaFilters::typingCourse_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<long>("courseAfter");
    QTest::newRow("known number") << QStringLiteral("SNC1W") << 903L;
    QTest::newRow("known number, other letter case") << QStringLiteral("snc1w") << 903L;
    // An unknown number and a partial one ("SNC") both leave the filter on MTH1W (902) from
    // chooseCourse. Only a whole number, in any letter case, switches it.
    QTest::newRow("unknown number") << QStringLiteral("XYZ9") << 902L;
    QTest::newRow("part of a number") << QStringLiteral("SNC") << 902L;
    // Nothing clears the course filter.
    QTest::newRow("empty") << QString() << 902L;
}

void TestCriteriaFilters::typingCourse()
{
    QFETCH(QString, typed);
    QFETCH(long, courseAfter);
    CriteriaTabFixture f;
    f.chooseCourse(QStringLiteral("MTH1W"));
    QCOMPARE(f.state().mlngCourseFilterID, 902L);

    // typeInto ends with exactly the row's text in the box, so the row's value alone decides the
    // result.
    typeInto(f.page->cbxCourseCrit, typed);

    QCOMPARE(f.state().mlngCourseFilterID, courseAfter);
    // The pool must follow the filter, so on a non-match it also stays on MTH1W's criteria.
    QCOMPARE(listItems(*f.page->lstLimitCrit),
             f.criteriaWhere(CriteriaTabFixture::inCourse(), {qlonglong(courseAfter)}));
}

void TestCriteriaFilters::taskFilter()
{
    CriteriaTabFixture f;
    f.chooseCourse(QStringLiteral("MTH1W"));
    // The Test task's ID is read from the database, not fixed, so the check holds for whatever ID
    // the shipped data gives it.
    const long test =
        f.number(QStringLiteral("SELECT TaskID FROM tblTasks WHERE [Task Description] = 'Test'"));
    const QStringList courseOnly = f.criteriaWhere(CriteriaTabFixture::inCourse(), {902});
    const QStringList courseAndTask = f.criteriaWhere(
        CriteriaTabFixture::inCourse() + QStringLiteral(" AND ") + CriteriaTabFixture::inTask(),
        {902, qlonglong(test)});
    // These guards make sure the task filter really narrows the course's criteria, so the
    // comparisons below can tell the two pools apart.
    QVERIFY(!courseAndTask.isEmpty());
    QVERIFY(courseAndTask.size() < courseOnly.size());

    // Choosing from the list.
    CriteriaTabFixture::choose(f.page->cbxTaskCrit, QStringLiteral("Test"));
    QCOMPARE(f.state().mlngTaskFilterID, test);
    QCOMPARE(listItems(*f.page->lstLimitCrit), courseAndTask);

    // Clearing by its button.
    f.page->cmdClrTask->click();
    // The clear button sets the filter to -1, empties the box's text and brings the pool back to
    // the course alone.
    QCOMPARE(f.state().mlngTaskFilterID, -1L);
    QVERIFY(f.page->cbxTaskCrit->text().isEmpty());
    QCOMPARE(listItems(*f.page->lstLimitCrit), courseOnly);

    // Typing a known text in another letter case sets it; a partial or unknown text changes nothing.
    typeInto(f.page->cbxTaskCrit, QStringLiteral("TEST"));
    QCOMPARE(f.state().mlngTaskFilterID, test);
    QCOMPARE(listItems(*f.page->lstLimitCrit), courseAndTask);
    // One Backspace leaves "TES", which names no task. The filter keeps Test's ID and is not
    // cleared.
    QTest::keyClick(f.page->cbxTaskCrit->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(f.page->cbxTaskCrit->text(), QStringLiteral("TES"));
    QCOMPARE(f.state().mlngTaskFilterID, test);
    // keyClicks types at the cursor, which is at the end, giving "TESTx". This is still unknown,
    // so the ID and the pool stay unchanged.
    QTest::keyClicks(f.page->cbxTaskCrit->lineEdit(), QStringLiteral("Tx"));
    QCOMPARE(f.page->cbxTaskCrit->text(), QStringLiteral("TESTx"));
    QCOMPARE(f.state().mlngTaskFilterID, test);
    QCOMPARE(listItems(*f.page->lstLimitCrit), courseAndTask);

    // Deleting the whole text clears the filter.
    typeInto(f.page->cbxTaskCrit, QString());
    QCOMPARE(f.state().mlngTaskFilterID, -1L);
    QCOMPARE(listItems(*f.page->lstLimitCrit), courseOnly);
}

void TestCriteriaFilters::chartCategoryFilterHighSchool()
{
    CriteriaTabFixture f;
    // SNC1W shows headings of its own: "Knowledge and Understanding", "Thinking and Investigation", ...
    f.chooseCourse(QStringLiteral("SNC1W"));
    // txtCategory2 is the second heading box, so it shows the course's second heading.
    QCOMPARE(f.page->txtCategory2->text(), QStringLiteral("Thinking and Investigation"));
    // The filter list holds the four headings in alphabetical order, not in the order of the
    // heading boxes.
    QCOMPARE(comboItems(*f.page->cbxChartCrit),
             QStringList({QStringLiteral("Application"), QStringLiteral("Communication"),
                          QStringLiteral("Knowledge and Understanding"),
                          QStringLiteral("Thinking and Investigation")}));
    const QStringList courseOnly = f.criteriaWhere(CriteriaTabFixture::inCourse(), {903});
    // The expected pool for course 903 narrowed to one category ID. It is used for both the chosen
    // and the typed value.
    const auto courseAndCategory = [&](int category) {
        return f.criteriaWhere(CriteriaTabFixture::inCourse() + QStringLiteral(" AND ") +
                                   CriteriaTabFixture::inCategory(),
                               {903, category});
    };

    // Choosing a heading filters by its position among the heading boxes.
    CriteriaTabFixture::choose(f.page->cbxChartCrit, QStringLiteral("Thinking and Investigation"));
    // The heading is second in the heading boxes, which gives ID 2, although it is fourth in the
    // sorted list.
    QCOMPARE(f.state().mlngCategoryFilterID, 2L);
    QCOMPARE(listItems(*f.page->lstLimitCrit), courseAndCategory(2));
    QVERIFY(!courseAndCategory(2).isEmpty());

    // Typing selects by the chart category's own name: a heading of the course's own is no chart
    // category, so the filter is "not found" and filters nothing.
    typeInto(f.page->cbxChartCrit, QStringLiteral("knowledge and understanding"));
    // -200 is the "not found" value. The pool equals the course-only pool, which the pool-query
    // test's "category not found is off" row also expects.
    QCOMPARE(f.state().mlngCategoryFilterID, -200L);
    QCOMPARE(listItems(*f.page->lstLimitCrit), courseOnly);
    typeInto(f.page->cbxChartCrit, QStringLiteral("Communication"));
    // "Communication" is the name of a chart category, so typing it sets that category's ID, 3.
    QCOMPARE(f.state().mlngCategoryFilterID, 3L);
    QCOMPARE(listItems(*f.page->lstLimitCrit), courseAndCategory(3));

    // Clearing sets the filter back to -1 and the pool back to the course alone.
    f.page->cmdClrCat->click();
    QCOMPARE(f.state().mlngCategoryFilterID, -1L);
    QVERIFY(f.page->cbxChartCrit->text().isEmpty());
    QCOMPARE(listItems(*f.page->lstLimitCrit), courseOnly);
}

void TestCriteriaFilters::chartCategoryFilterElementary()
{
    CriteriaTabFixture f(SchoolLevel::Elementary);
    // The course with the lowest CourseID is used, so no Grade 4 course number is written into the
    // test.
    const QString course =
        f.column(QStringLiteral("SELECT [Course Number] FROM tblCourses ORDER BY CourseID")).first();
    const long id = f.courseID(course);
    f.chooseCourse(course);
    QCOMPARE(f.state().mlngCourseFilterID, id);
    // The Elementary build looks the category up by the filter box's text.
    CriteriaTabFixture::choose(f.page->cbxChartCrit, QStringLiteral("Application"));
    // Looking up the category by its text gives ID 4 for "Application" in this build.
    QCOMPARE(f.state().mlngCategoryFilterID, 4L);
    const QStringList expected = f.criteriaWhere(CriteriaTabFixture::inCourse() + QStringLiteral(" AND ") +
                                                     CriteriaTabFixture::inCategory(),
                                                 {qlonglong(id), 4});
    QVERIFY(!expected.isEmpty());
    QCOMPARE(listItems(*f.page->lstLimitCrit), expected);
}

void TestCriteriaFilters::expectationFilterListsRubricCodes()
{
    CriteriaTabFixture f;
    f.chooseCourse(QStringLiteral("MTH1W"));
    // Each line is added as both of Add's arguments. "no colon here" is the one line the code
    // cutting cannot handle.
    for (const char* line : {"F1 : Apply financial literacy", "B1.2 : Solve problems",
                             "B1 : Apply number sense", "no colon here", "C1.1 : Represent relations"})
        gRubric->Expectations()->Add(QString::fromLatin1(line), QString::fromLatin1(line));
    // The filter is set beforehand to show that the refill resets it, to -500 below.
    f.state().mlngExpectFilterID = 14;

    f.page->UpdateExpectationList();

    // The codes, sorted; a text without ":" cannot be cut and is left out (logged).
    QCOMPARE(comboItems(*f.page->cbxExpectCrit), QStringList({QStringLiteral("B1"), QStringLiteral("B1.2"),
                                                              QStringLiteral("C1.1"), QStringLiteral("F1")}));
    QVERIFY(f.page->cbxExpectCrit->text().isEmpty());
    QCOMPARE(f.state().mlngExpectFilterID, -500L);
    // The entry names the routine frmMain_UpdateExpectationList and the number 5, set between
    // bars.
    QVERIFY(f.errorLog().contains(QStringLiteral("|frmMain_UpdateExpectationList|5|")));

    // Choosing a code filters by the course's expectation of that code.
    const long b12 = f.number(
        QStringLiteral("SELECT e.ID FROM tblExpectations e JOIN tblCourseExpectation ce "
                       "ON ce.ExpectationID = e.ID WHERE e.Expectation = 'B1.2' AND ce.CourseID = 902"));
    CriteriaTabFixture::choose(f.page->cbxExpectCrit, QStringLiteral("B1.2"));
    QCOMPARE(f.state().mlngExpectFilterID, b12);
    const QStringList expected = f.criteriaWhere(CriteriaTabFixture::inCourse() + QStringLiteral(" AND ") +
                                                     CriteriaTabFixture::inExpectation(),
                                                 {902, qlonglong(b12)});
    QVERIFY(!expected.isEmpty());
    QCOMPARE(listItems(*f.page->lstLimitCrit), expected);

    // The clear button sets the filter to -1, and the pool falls back to the course's criteria.
    f.page->cmdClrExp->click();
    QCOMPARE(f.state().mlngExpectFilterID, -1L);
    QCOMPARE(listItems(*f.page->lstLimitCrit), f.criteriaWhere(CriteriaTabFixture::inCourse(), {902}));
}

void TestCriteriaFilters::expectationFoundOnlyOutsideCourseDropsCourseOnce()
{
    CriteriaTabFixture f;
    f.showTab(3);
    f.chooseCourse(QStringLiteral("MTH1W"));
    // A1 belongs to ENG1D only.
    gRubric->Expectations()->Add(QStringLiteral("A1 : Listen and speak"),
                                 QStringLiteral("A1 : Listen and speak"));
    // The refill is needed before A1 appears as a code in the expectation box.
    f.page->UpdateExpectationList();
    const long a1 = f.number(QStringLiteral("SELECT ID FROM tblExpectations WHERE Expectation = 'A1'"));

    CriteriaTabFixture::choose(f.page->cbxExpectCrit, QStringLiteral("A1"));

    // This pool leaves the course out ...
    QCOMPARE(f.state().mlngExpectFilterID, a1);
    const QStringList linked = f.criteriaWhere(CriteriaTabFixture::inExpectation(), {qlonglong(a1)});
    const QStringList linkedInCourse = f.criteriaWhere(
        CriteriaTabFixture::inCourse() + QStringLiteral(" AND ") + CriteriaTabFixture::inExpectation(),
        {902, qlonglong(a1)});
    // The course pool holds fewer A1 criteria than A1 holds over all courses, so a pool equal to
    // "linked" shows that the course was left out.
    QVERIFY(linkedInCourse.size() < linked.size());
    QCOMPARE(listItems(*f.page->lstLimitCrit), linked);
    // The outside-course flag is already false once the pool has been filled. It counts for that
    // single query.
    QVERIFY(!gblnExpectOutsideCourse);
    // ... the next one has it again.
    f.page->cmdSearchCriteria_Click();
    QCOMPARE(listItems(*f.page->lstLimitCrit), linkedInCourse);
}

// Each row's keyword must find at least one ENG1D criterion; keyword() checks this before it
// searches.
void TestCriteriaFilters::keyword_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::newRow("plain word") << QStringLiteral("presentation");
    // Trailing blanks count: "presentation " leaves out the criterion that ends in "presentation".
    QTest::newRow("trailing blank kept") << QStringLiteral("presentation ");
    QTest::newRow("letter case ignored") << QStringLiteral("EVIDENCE");
    QTest::newRow("? is one character") << QStringLiteral("vis?al aids");
    QTest::newRow("* is any run") << QStringLiteral("uses*message");
    QTest::newRow("both wildcards") << QStringLiteral("an?lys*tens?on");
}

void TestCriteriaFilters::keyword()
{
    QFETCH(QString, keyword);
    CriteriaTabFixture f;
    // ENG1D is course 901, and the expected list is worked out from its criteria with
    // containing().
    f.chooseCourse(QStringLiteral("ENG1D"));
    const QStringList course = f.criteriaWhere(CriteriaTabFixture::inCourse(), {901});
    const QStringList expected = containing(course, keyword);
    QVERIFY2(!expected.isEmpty(), "the case must find something");

    // Opens the keyword panel before the text box gets keystrokes.
    f.page->cmdFindHide_Click();
    QTest::keyClicks(f.page->txtFilterItem, keyword);
    // Return runs the search, just as the search button does.
    QTest::keyClick(f.page->txtFilterItem, Qt::Key_Return);

    // The box keeps the keyword exactly as typed, trailing blank included.
    QCOMPARE(f.page->txtFilterItem->text(), keyword);
    QCOMPARE(listItems(*f.page->lstLimitCrit), expected);
    // For the trailing-blank row, the blank must cut the matches below those of the trimmed word.
    if (keyword.endsWith(u' '))
        QVERIFY(expected.size() < containing(course, keyword.trimmed()).size());
}

void TestCriteriaFilters::keywordWithApostropheSearches()
{
    CriteriaTabFixture f;
    // The doubled quote is SQL escaping, so the stored criterion has a single apostrophe. ID 990
    // is then linked to course 901 so the ENG1D pool can show it.
    f.db().execute(
        QStringLiteral("INSERT INTO tblCriteria (ID, Criteria, [Level 1], [Level 2], [Level 3], [Level 4]) "
                       "VALUES (990, 'Explains the author''s purpose', 'a', 'b', 'c', 'd')"));
    f.db().execute(QStringLiteral("INSERT INTO tblCourseCriteria (CourseID, CriteriaID) VALUES (901, 990)"));
    f.chooseCourse(QStringLiteral("ENG1D"));
    f.page->txtFilterItem->setText(QStringLiteral("author's"));
    f.page->cmdSearchCriteria_Click();
    QCOMPARE(listItems(*f.page->lstLimitCrit),
             QStringList({QStringLiteral("Explains the author's purpose")}));
    // An empty log shows that the quote did not make the query fail.
    QVERIFY2(f.errorLog().isEmpty(), qPrintable(f.errorLog()));
    // A keyword that reads like SQL is only text.
    f.page->txtFilterItem->setText(QStringLiteral("' OR '1'='1"));
    f.page->cmdSearchCriteria_Click();
    // A count of 0 means the text was searched for as written: no criterion contains it.
    QCOMPARE(f.page->lstLimitCrit->count(), 0);
}

void TestCriteriaFilters::noMatchMessageOnCriteriaTabOnly()
{
    CriteriaTabFixture f;
    f.chooseCourse(QStringLiteral("MTH1W"));
    // "zzzz" matches no criterion, so every search below finds nothing.
    f.page->txtFilterItem->setText(QStringLiteral("zzzz"));

    f.showTab(2); // any tab but "Criteria" (leaving "Information" would ask for a course)
    f.messenger.clear();
    // Off the Criteria tab the pool still empties, but silently.
    f.page->cmdSearchCriteria_Click();
    QCOMPARE(f.page->lstLimitCrit->count(), 0);
    QVERIFY(f.messenger.texts().isEmpty());

    f.showTab(3);
    f.messenger.clear();
    // On the Criteria tab the same search shows exactly one message, with an OK button, no icon
    // and the title compared below.
    f.page->cmdSearchCriteria_Click();
    QCOMPARE(f.page->lstLimitCrit->count(), 0);
    QCOMPARE(f.messenger.messages().size(), 1);
    QCOMPARE(f.messenger.messages().first().text, kNoMatch);
    QCOMPARE(f.messenger.messages().first().buttons, MsgButtons::OK);
    QCOMPARE(f.messenger.messages().first().icon, MsgIcon::None);
    QCOMPARE(f.messenger.messages().first().title, QStringLiteral("Vellumry"));
}

void TestCriteriaFilters::filterHandedToPoolQuery_data()
{
    QTest::addColumn<long>("course");
    QTest::addColumn<long>("category");
    QTest::addColumn<long>("task");
    QTest::addColumn<long>("expectation");
    QTest::addColumn<bool>("outside");
    QTest::addColumn<QString>("keyword");
    // The letters list the conditions the filter must hold; an empty string means no condition at
    // all.
    QTest::addColumn<QString>("conditions"); // c course, g category, t task, e expectation, k keyword

    // Course 0 adds no condition, while -1 and -100 still do. Only -1100 turns the course off.
    QTest::newRow("nothing set") << 0L << -1L << -1L << -1L << false << QString() << QString();
    QTest::newRow("course -1 before any choice still filters")
        << -1L << -1L << -1L << -1L << false << QString() << QStringLiteral("c");
    QTest::newRow("course not found still filters")
        << -100L << -1L << -1L << -1L << false << QString() << QStringLiteral("c");
    QTest::newRow("course -1100 is off") << -1100L << -1L << -1L << -1L << false << QString() << QString();
    // The outside flag drops the course condition, even though 902 is set, and keeps the
    // expectation.
    QTest::newRow("course dropped for an outside expectation")
        << 902L << -1L << -1L << 14L << true << QString() << QStringLiteral("e");
    // Category 0 counts as a value that filters; -200 does not.
    QTest::newRow("category 0 filters")
        << 0L << 0L << -1L << -1L << false << QString() << QStringLiteral("g");
    QTest::newRow("category not found is off")
        << 0L << -200L << -1L << -1L << false << QString() << QString();
    // The reset values -1400/-1500 and the not-found values -400/-500 all count as off.
    QTest::newRow("task reset by course is off")
        << 902L << -1L << -1400L << -1500L << false << QString() << QStringLiteral("c");
    QTest::newRow("task not found is off") << 0L << -1L << -400L << -500L << false << QString() << QString();
    // The keyword " x " with blanks checks that the keyword is handed on untrimmed.
    QTest::newRow("all five") << 902L << 2L << 7L << 14L << false << QStringLiteral(" x ")
                              << QStringLiteral("cgtek");
}

void TestCriteriaFilters::filterHandedToPoolQuery()
{
    QFETCH(long, course);
    QFETCH(long, category);
    QFETCH(long, task);
    QFETCH(long, expectation);
    QFETCH(bool, outside);
    QFETCH(QString, keyword);
    QFETCH(QString, conditions);
    CriteriaTabFixture f;
    // The state is set directly and the filter is built without the window, so each row tests only
    // GenerateCritLimitString's reading of these values.
    f.state().mlngCourseFilterID = course;
    f.state().mlngCategoryFilterID = category;
    f.state().mlngTaskFilterID = task;
    f.state().mlngExpectFilterID = expectation;
    f.page->txtFilterItem->setText(keyword);
    gblnExpectOutsideCourse = outside;

    const CriteriaPoolFilter filter = f.page->GenerateCritLimitString();

    QCOMPARE(filter.hasCourse(), conditions.contains(u'c'));
    QCOMPARE(filter.hasCategory(), conditions.contains(u'g'));
    QCOMPARE(filter.hasTask(), conditions.contains(u't'));
    QCOMPARE(filter.hasExpectation(), conditions.contains(u'e'));
    QCOMPARE(filter.hasKeyword(), conditions.contains(u'k'));
    if (filter.hasCategory())
        QCOMPARE(filter.categoryID, category); // the High School build uses the value itself
    QCOMPARE(filter.keyword, keyword);         // as typed, blanks included
    QVERIFY(!gblnExpectOutsideCourse);         // the flag counts for one filter only
    // A second build right away gets no outside flag, because the first build has already reset
    // it.
    QVERIFY(!f.page->GenerateCritLimitString().expectOutsideCourse);
}

void TestCriteriaFilters::failingPoolQueryIsLoggedUnderHandler()
{
    CriteriaTabFixture f;
    f.chooseCourse(QStringLiteral("MTH1W"));
    CriteriaTabFixture::choose(f.page->cbxTaskCrit, QStringLiteral("Test"));
    const QStringList before = listItems(*f.page->lstLimitCrit);
    const long taskBefore = f.state().mlngTaskFilterID;
    // The log is emptied so only this test's failures are checked.
    DeleteErrorLog();
    // The criteria database goes away behind the window.
    modData().gdbCriteria.reset();

    f.page->cmdSearchCriteria_Click();
    // Choosing the list's first entry is the second failing path. The log checks below tell it
    // apart from the search.
    f.page->cbxTaskCrit->setListIndex(0);

    // Pool and filter keep what they had; the search logs its failure, the list choice passes over
    // error 91 quietly.
    QCOMPARE(listItems(*f.page->lstLimitCrit), before);
    QCOMPARE(f.state().mlngTaskFilterID, taskBefore);
    const QString log = f.errorLog();
    // The entry names the failing handler and error 91, set between bars.
    QVERIFY2(log.contains(QStringLiteral("|cmdSearchCriteria_Click|91|")), qPrintable(log));
    QVERIFY2(!log.contains(QStringLiteral("|cbxTaskCrit_Click|")), qPrintable(log));
}

void TestCriteriaFilters::levelPreviewOfPoolEntry()
{
    CriteriaTabFixture f;
    // Any pool entry will do; its levels come from the fixture's own query of tblCriteria.
    const QString text = f.page->lstLimitCrit->item(5)->text();
    const QStringList levels = f.levelsOf(text);

    // select() raises the list's Click, and that fills the level boxes.
    CriteriaTabFixture::select(f.page->lstLimitCrit, text);

    const auto boxes = f.page->levelBoxes();
    for (int n = 0; n < 4; ++n) {
        QTextEdit* box = boxes[size_t(n)];
        QCOMPARE(box->toPlainText(), QStringLiteral("Level %1: ").arg(n + 1) + levels[n]);
        // "Level n:" bold and blue, the rest in the box's normal style.
        QTextCursor cursor(box->document());
        // A cursor's char format is that of the character before it. Position 1 is the "L", 8 is
        // the ":" of "Level 1: ", and 12 is inside the level text, which starts at 9.
        cursor.setPosition(1);
        QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(0, 0, 255));
        cursor.setPosition(8);
        QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
        cursor.setPosition(12);
        QVERIFY(cursor.charFormat().fontWeight() < QFont::Bold);
        QVERIFY(cursor.charFormat().foreground().color() != QColor(0, 0, 255));
        // The boxes are left with the cursor at the start and nothing selected.
        QCOMPARE(box->textCursor().position(), 0);
        QVERIFY(!box->textCursor().hasSelection());
    }

    // An entry the database does not know leaves the boxes as they are.
    f.page->lstLimitCrit->addItem(QStringLiteral("Not in the database"));
    // An entry the database does not know still raises the Click. The level boxes keep the earlier
    // entry's text.
    CriteriaTabFixture::select(f.page->lstLimitCrit, QStringLiteral("Not in the database"));
    QCOMPARE(f.page->txtLevel4->toPlainText(), QStringLiteral("Level 4: ") + levels[3]);
}

void TestCriteriaFilters::poolClickDeselectsCategoryLists()
{
    CriteriaTabFixture f;
    CriteriaTabFixture::select(f.page->lstLimitCrit, f.page->lstLimitCrit->item(0)->text());
    // Adds the selected pool entry to a category list. Only one list then has an entry, which the
    // loop finds.
    f.page->cmdAddCriteria_Click();
    VbDragListBox* list = nullptr;
    for (VbDragListBox* l : f.page->categoryLists())
        if (l->count() == 1)
            list = l;
    QVERIFY(list);
    // Clicking a category entry clears the pool's selection, and the next click clears it the
    // other way round.
    CriteriaTabFixture::select(list, list->item(0)->text());
    QVERIFY(f.page->lstLimitCrit->selectedItems().isEmpty());

    CriteriaTabFixture::select(f.page->lstLimitCrit, f.page->lstLimitCrit->item(3)->text());
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(f.page->lstLimitCrit->text(), f.page->lstLimitCrit->item(3)->text());
    // The in-click flag is back to false once the Click has finished.
    QVERIFY(!f.state().mblnInListClick);
}

void TestCriteriaFilters::keywordPanelOpensAndCloses()
{
    CriteriaTabFixture f;
    f.chooseCourse(QStringLiteral("SNC1W"));
    // Lays the page out for a 9720 × 6850 twip area, so the twip positions below are fixed.
    // Collapsing first makes the panel start closed.
    f.page->applyLayout(9720, 6850);
    f.page->collapseKeywordSearch();
    const QStringList whole = listItems(*f.page->lstLimitCrit);
    QCOMPARE(f.page->cmdFindHide->text(), QStringLiteral("Word Search"));
    QVERIFY(f.page->fraAdvanced->isHidden());

    f.page->cmdFindHide->click();

    // Open: grown leftwards from the button (at 5720) to 15 left of the expectation filter.
    QCOMPARE(f.page->cmdFindHide->text(), QStringLiteral("Hide Find"));
    QVERIFY(!f.page->fraAdvanced->isHidden());
    // The frame's right edge is 15 left of 5720. It is 2150 wide, so it starts at 3570, with top
    // 150 and height 690.
    QCOMPARE(f.page->fraAdvanced->geometry(), twipsRect(5720 - 15 - 2135, 150, 15 + 2135, 690));
    // The positions are measured inside the 2150-wide frame: the clear button at 1775, the search
    // button at 1435, and the text box 1305 wide.
    QCOMPARE(f.page->cmdClrCriteriaSearch->x(), twipsToPixels(2150 - 375));
    QCOMPARE(f.page->cmdSearchCriteria->x(), twipsToPixels(2150 - 715));
    QCOMPARE(f.page->txtFilterItem->width(), twipsToPixels(2150 - 715 - 130));
    QVERIFY(!f.page->cmdSearchCriteria->isHidden());
    QCOMPARE(listItems(*f.page->lstLimitCrit), whole); // opening does not refill

    f.page->txtFilterItem->setText(QStringLiteral("presentation"));
    f.page->cmdSearchCriteria->click();
    // A search while the panel is open narrows the pool, so the later refill can be seen.
    QVERIFY(f.page->lstLimitCrit->count() < whole.size());

    f.page->cmdFindHide->click();

    // Closed: the keyword emptied, the pool refilled, the panel hidden.
    QCOMPARE(f.page->cmdFindHide->text(), QStringLiteral("Word Search"));
    QVERIFY(f.page->fraAdvanced->isHidden());
    QVERIFY(f.page->txtFilterItem->text().isEmpty());
    QCOMPARE(listItems(*f.page->lstLimitCrit), whole);
    // When closed, the frame keeps a width of 14 twips.
    QCOMPARE(f.page->fraAdvanced->width(), twipsToPixels(14));
}

// A choice from a filter box's drop-down list is one Click, not also a Change: the pool is queried once,
// so with a keyword that matches nothing the teacher is told so once.
void TestCriteriaFilters::choiceFromAFilterListQueriesOnce_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("entry"); // "": the first entry other than the box's text
    QTest::newRow("task type") << "cbxTaskCrit" << "Test";
    QTest::newRow("chart category") << "cbxChartCrit" << "";
    QTest::newRow("course") << "cbxCourseCrit" << "";
}
// Runs with the window shown, so that chooseFromList can work the real drop-down.
void TestCriteriaFilters::choiceFromAFilterListQueriesOnce()
{
    QFETCH(QString, box);
    QFETCH(QString, entry);
    CriteriaTabFixture f;
    f.chooseCourse(QStringLiteral("MTH1W"));
    f.showTab(3);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // The box is found by the object name given in the data row.
    auto* combo = f.page->findChild<VbComboBox*>(box);
    QVERIFY(combo);
    // Takes the first entry that differs from the box's text, so the choice changes the filter.
    for (int i = 0; i < combo->count() && entry.isEmpty(); ++i)
        if (combo->itemText(i) != combo->text())
            entry = combo->itemText(i);
    QVERIFY2(combo->findText(entry) >= 0, qPrintable(comboItems(*combo).join('|')));
    // "zzzq" matches nothing, so every query that runs shows the message once. The number of
    // messages then counts the queries.
    f.page->txtFilterItem->setText(QStringLiteral("zzzq"));
    f.messenger.clear();
    vy::test::chooseFromList(combo, entry);
    QCOMPARE(combo->text(), entry);
    QCOMPARE(f.page->lstLimitCrit->count(), 0);
    // Exactly one message means the choice ran the pool query only once.
    QCOMPARE(f.messenger.texts(), QStringList{kNoMatch});
}

// QTEST_MAIN supplies main(), and the moc include is there because the Q_OBJECT class lives in
// this .cpp file.
QTEST_MAIN(TestCriteriaFilters)
#include "tst_criteria_filters.moc"
