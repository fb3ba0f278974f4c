// Criteria queries: the criteria pool under every kind of filter, the criterion and task look-ups, the
// expectation id behind the expectation filter with its outside-course flag, and the autofill.
#include "QueryFixtures.h"

#include "data/CriteriaQueries.h"
#include "document/VbError.h"
#include "document/clsRubric.h"

#include <QRegularExpression>
#include <QTest>

using namespace vy;
using vy::test::QueryFixture;

// Registering CriteriaPoolFilter with Qt's meta-type system lets it serve as a QTest column type
// and be read with QFETCH.
Q_DECLARE_METATYPE(vy::CriteriaPoolFilter)

class TestCriteriaQueries : public QObject {
    Q_OBJECT

private slots:
    void pool_data();
    void pool();
    void poolStatementBindsEveryValue_data();
    void poolStatementBindsEveryValue();
    void poolOfEmptyDatabaseIsEmpty();

    void criteriaLevels();
    void criteriaLevelsOfUnknownCriterionKeepTheCallersTexts_data();
    void criteriaLevelsOfUnknownCriterionKeepTheCallersTexts();
    void criterionIds_data();
    void criterionIds();
    void criterionCategoryNeedsCategories();

    void expectationIdByCode_data();
    void expectationIdByCode();

    void tasks_data();
    void tasks();
    void criteriaSearch_data();
    void criteriaSearch();
    void criteriaSearchOfEmptyTableGivesNothing();

    void linkedExpectations_data();
    void linkedExpectations();
    void linkedExpectationsOfTheRubricsCourse();
    void lookupsTakeTextsAsValues_data();
    void lookupsTakeTextsAsValues();
};

namespace {

// Each text is chosen for one character or case rule. kApplies starts with a small letter, kEffort
// holds "%", kSolves holds "_", kExplains holds an apostrophe and quotes, and kCompares holds "?"
// and "*".
const QString kAnalyses = QStringLiteral("Analyses texts");
const QString kWrites = QStringLiteral("Writes clearly");
const QString kApplies = QStringLiteral("applies formulas");
const QString kEffort = QStringLiteral("Uses 100% effort");
const QString kOrphan = QStringLiteral("Orphan criterion");
const QString kSolves = QStringLiteral("Solves a_b problems");
const QString kExplains = QStringLiteral("Explains O'Brien's \"theory\"");
const QString kCompares = QStringLiteral("Compares what? and why*");
// The keyword-only texts add a backslash, accented and plain spellings of one word, and a word for
// the case-folding row. They are stored only when a filter has a keyword.
const QString kBackslash = QStringLiteral("Reads a\\b paths");
const QString kEleve = QStringLiteral("Helps each élève eleve");
const QString kKelvin = QStringLiteral("Converts kelvin");

// Two courses (1 ENG1D, 2 MTH1W), four categories, three tasks, expectations and eight criteria.
void addPoolRows(QueryFixture& fx)
{
    fx.addCourse(1, QStringLiteral("ENG1D"), QStringLiteral("English"));
    fx.addCourse(2, QStringLiteral("MTH1W"), QStringLiteral("Mathematics"));
    fx.addCategory(1, QStringLiteral("Knowledge"));
    fx.addCategory(2, QStringLiteral("Thinking"));
    fx.addCategory(3, QStringLiteral("Communication"));
    fx.addCategory(4, QStringLiteral("Application"));
    fx.addTask(1, QStringLiteral("Essay"));
    fx.addTask(2, QStringLiteral("test"));
    fx.addTask(3, QStringLiteral("Oral presentation"));
    fx.addExpectation(11, QStringLiteral("B1"), QStringLiteral("reading"), 1, {1});
    fx.addExpectation(12, QStringLiteral("B1.1"), QStringLiteral("writing"), 0, {1});
    fx.addExpectation(21, QStringLiteral("A1"), QStringLiteral("number sense"), 1, {2});
    // Fields in order are id, text, courses, expectations, tasks and category. Criterion 101
    // belongs to course 1, expectation 11, task 1 and category 2.
    fx.addCriterion({101, kAnalyses, {1}, {11}, {1}, 2});
    fx.addCriterion({102, kWrites, {1}, {11, 12}, {1, 2}, 3});
    fx.addCriterion({103, kApplies, {2}, {21}, {2}, 4});
    // kEffort belongs to both courses and has no expectation; kOrphan belongs to no course, task
    // or expectation.
    fx.addCriterion({104, kEffort, {1, 2}, {}, {3}, 1});
    fx.addCriterion({105, kOrphan, {}, {}, {}, 1});
    fx.addCriterion({106, kSolves, {2}, {}, {2}, 2});
    fx.addCriterion({107, kExplains, {1}, {}, {}, 2});
    fx.addCriterion({108, kCompares, {1}, {}, {}, 1});
}

// Criteria whose texts test the keyword beyond plain letters (a course of their own).
void addKeywordRows(QueryFixture& fx)
{
    // Course 3 keeps these criteria out of the course 1 and course 2 rows. Only the course-less
    // keyword searches can reach them.
    fx.addCourse(3, QStringLiteral("FRA1D"));
    fx.addCriterion({121, kBackslash, {3}});
    fx.addCriterion({122, kEleve, {3}});
    fx.addCriterion({123, kKelvin, {3}});
}

// With the defaults, category, task and expectation are not filtered: filter(1) returns every
// criterion of course 1, as the "course" row shows.
CriteriaPoolFilter filter(long course, long category = -1, long task = -1, long expectation = -1,
                          const QString& keyword = QString(), bool outside = false)
{
    CriteriaPoolFilter f;
    f.courseID = course;
    f.categoryID = category;
    f.taskID = task;
    f.expectationID = expectation;
    f.keyword = keyword;
    f.expectOutsideCourse = outside;
    return f;
}

CriteriaPoolFilter keywordOnly(const QString& keyword)
{
    // Course 0 leaves the course filter off. Keyword results are still limited to criteria of some
    // course.
    return filter(0, -1, -1, -1, keyword);
}

} // namespace

void TestCriteriaQueries::pool_data()
{
    QTest::addColumn<CriteriaPoolFilter>("poolFilter");
    QTest::addColumn<QStringList>("expected");

    // This is the expected result for "*": every criterion that belongs to a course, including the
    // keyword rows, sorted regardless of case. kOrphan is the one left out.
    const QStringList inSomeCourse{kAnalyses, kApplies,   kCompares, kKelvin, kExplains,
                                   kEleve,    kBackslash, kSolves,   kEffort, kWrites};
    // With no filter at all, kOrphan is listed and the keyword rows are not in the database.
    QTest::newRow("no filter: every criterion, ordered ignoring case")
        << CriteriaPoolFilter{}
        << QStringList{kAnalyses, kApplies, kCompares, kExplains, kOrphan, kSolves, kEffort, kWrites};
    QTest::newRow("course") << filter(1) << QStringList{kAnalyses, kCompares, kExplains, kEffort, kWrites};
    // Course -1 and -100 filter down to nothing. Course 0 and -1100 switch the course filter off
    // but still keep only criteria of some course: category 2 then gives Analyses, Explains and
    // Solves.
    QTest::newRow("course -1 before any choice filters") << filter(-1) << QStringList{};
    QTest::newRow("course -100 not found filters") << filter(-100) << QStringList{};
    QTest::newRow("course 0 is off, criteria of some course")
        << filter(0, 2) << QStringList{kAnalyses, kExplains, kSolves};
    QTest::newRow("course -1100 is off") << filter(-1100, 2) << QStringList{kAnalyses, kExplains, kSolves};
    // With the outside-course flag set, course 2 stops filtering and expectation 11 of ENG1D alone
    // selects Analyses and Writes. Without the flag the same filter is empty.
    QTest::newRow("course dropped by the outside-course flag")
        << filter(2, -1, -1, 11, QString(), true) << QStringList{kAnalyses, kWrites};
    QTest::newRow("course with expectation of another course") << filter(2, -1, -1, 11) << QStringList{};
    QTest::newRow("category") << filter(1, 2) << QStringList{kAnalyses, kExplains};
    // Category 0 is a real filter value; no category has id 0, so nothing passes.
    QTest::newRow("category 0 filters (no category 0)") << filter(1, 0) << QStringList{};
    // Category -200, task -400 and -1400, and expectation -500 and -1500 each turn their filter
    // off. The results equal the course filter alone.
    QTest::newRow("category -200 is off")
        << filter(1, -200) << QStringList{kAnalyses, kCompares, kExplains, kEffort, kWrites};
    QTest::newRow("task") << filter(0, -1, 2) << QStringList{kApplies, kSolves, kWrites};
    QTest::newRow("task -400 is off") << filter(2, -1, -400) << QStringList{kApplies, kSolves, kEffort};
    QTest::newRow("task -1400 is off") << filter(2, -1, -1400) << QStringList{kApplies, kSolves, kEffort};
    QTest::newRow("expectation") << filter(1, -1, -1, 11) << QStringList{kAnalyses, kWrites};
    QTest::newRow("expectation -500 is off")
        << filter(2, -1, -1, -500) << QStringList{kApplies, kSolves, kEffort};
    QTest::newRow("expectation -1500 is off")
        << filter(2, -1, -1, -1500) << QStringList{kApplies, kSolves, kEffort};
    // kWrites is linked to two tasks and two expectations, yet it appears once. The pool holds no
    // duplicates from those links.
    QTest::newRow("criterion of two tasks and two expectations once") << filter(1, 3) << QStringList{kWrites};
    // Every filter applies at once: course 1, category 3, task 2 and expectation 12 leave kWrites.
    // Keyword "CLEAR" matches "clearly" regardless of case, and "muddled" then empties the result.
    QTest::newRow("every filter") << filter(1, 3, 2, 12, QStringLiteral("CLEAR")) << QStringList{kWrites};
    QTest::newRow("every filter, one too many")
        << filter(1, 3, 2, 12, QStringLiteral("muddled")) << QStringList{};

    QTest::newRow("keyword ignores case") << keywordOnly(QStringLiteral("WRITES")) << QStringList{kWrites};
    QTest::newRow("keyword keeps criteria of some course only")
        << keywordOnly(QStringLiteral("orphan")) << QStringList{};
    QTest::newRow("keyword with course")
        << filter(2, -1, -1, -1, QStringLiteral("s")) << QStringList{kApplies, kSolves, kEffort};
    QTest::newRow("keyword % is literal") << keywordOnly(QStringLiteral("%")) << QStringList{kEffort};
    QTest::newRow("keyword 100%") << keywordOnly(QStringLiteral("100%")) << QStringList{kEffort};
    QTest::newRow("keyword _ is literal") << keywordOnly(QStringLiteral("_")) << QStringList{kSolves};
    QTest::newRow("keyword apostrophe") << keywordOnly(QStringLiteral("O'Brien's")) << QStringList{kExplains};
    QTest::newRow("keyword double quote")
        << keywordOnly(QStringLiteral("\"theory\"")) << QStringList{kExplains};
    QTest::newRow("keyword injection") << keywordOnly(QStringLiteral("x' OR '1'='1")) << QStringList{};
    // In the pool keyword, "*" matches any run of characters, so it alone returns every criterion
    // of some course.
    QTest::newRow("keyword * is a wildcard") << keywordOnly(QStringLiteral("*")) << inSomeCourse;
    QTest::newRow("keyword * inside") << keywordOnly(QStringLiteral("uses*effort")) << QStringList{kEffort};
    // "?" matches exactly one character. "a?b" finds "a\b" and "a_b", "what?" finds its own "?",
    // and "effort?" fails because kEffort ends at "effort".
    QTest::newRow("keyword ? stands for one character")
        << keywordOnly(QStringLiteral("a?b")) << QStringList{kBackslash, kSolves};
    QTest::newRow("keyword ? matches a ? too")
        << keywordOnly(QStringLiteral("what?")) << QStringList{kCompares};
    QTest::newRow("keyword ? needs a character") << keywordOnly(QStringLiteral("effort?")) << QStringList{};
    // Blanks are kept as typed: "texts " needs a blank after "texts", which "Analyses texts"
    // lacks.
    QTest::newRow("keyword trailing blank is kept") << keywordOnly(QStringLiteral("texts ")) << QStringList{};
    QTest::newRow("keyword inner blank")
        << keywordOnly(QStringLiteral("Analyses ")) << QStringList{kAnalyses};
    // "[", "]", "#" and backslash are plain characters here. No criterion contains "[a]#", and
    // "\\" finds only kBackslash.
    QTest::newRow("keyword brackets and # are literal")
        << keywordOnly(QStringLiteral("[a]#")) << QStringList{};
    QTest::newRow("keyword backslash is literal")
        << keywordOnly(QStringLiteral("\\")) << QStringList{kBackslash};
    // kEleve holds a plain "eleve" as well as the accented spelling, and the accented capitals in
    // the next row match the accented one regardless of case.
    QTest::newRow("keyword ASCII finds text beyond ASCII")
        << keywordOnly(QStringLiteral("ELEVE")) << QStringList{kEleve};
    QTest::newRow("keyword accented capitals") << keywordOnly(QStringLiteral("ÉLÈVE")) << QStringList{kEleve};
    QTest::newRow("keyword ? takes an accented letter")
        << keywordOnly(QStringLiteral("l?ve")) << QStringList{kEleve};
    // The row name says this first character folds to "k", so case-insensitive matching finds
    // "Converts kelvin".
    QTest::newRow("keyword Kelvin sign folds to k")
        << keywordOnly(QString(QChar(0x212A)) + "elvin") << QStringList{kKelvin};
}

void TestCriteriaQueries::pool()
{
    QFETCH(CriteriaPoolFilter, poolFilter);
    QFETCH(QStringList, expected);
    QueryFixture fx;
    addPoolRows(fx);
    // The keyword rows are added only for keyword filters, so they never show up in the course,
    // category, task and expectation rows.
    if (poolFilter.hasKeyword())
        addKeywordRows(fx);
    QCOMPARE(criteriaPool(poolFilter), expected);
}

// The values column counts the filter values that must end up bound as parameters: 0 for no
// filter, 1 per set field, 5 when all five are set.
void TestCriteriaQueries::poolStatementBindsEveryValue_data()
{
    QTest::addColumn<CriteriaPoolFilter>("poolFilter");
    QTest::addColumn<int>("values");
    QTest::newRow("none") << CriteriaPoolFilter{} << 0;
    QTest::newRow("course") << filter(7) << 1;
    QTest::newRow("all five") << filter(7, 1, 2, 3, QStringLiteral("x' OR '1'='1")) << 5;
    QTest::newRow("keyword only") << keywordOnly(QStringLiteral("'; DROP TABLE tblCriteria; --")) << 1;
    QTest::newRow("keyword beyond ASCII")
        << keywordOnly(QStringLiteral("é'; DROP TABLE tblCriteria; --")) << 1;
}

void TestCriteriaQueries::poolStatementBindsEveryValue()
{
    QFETCH(CriteriaPoolFilter, poolFilter);
    QFETCH(int, values);
    QVariantList params;
    // criteriaPoolSql returns the statement text and fills params. Each bound value must appear as
    // one "?" placeholder, with params in the same count.
    const QString sql = criteriaPoolSql(poolFilter, params);
    QCOMPARE(params.size(), values);
    QCOMPARE(sql.count(QLatin1Char('?')), values);
    // None of the values may appear in the statement text itself: not the course 7, not the
    // keyword's DROP, and not its OR '1'.
    QVERIFY(!sql.contains(QStringLiteral("7")));
    QVERIFY(!sql.contains(QStringLiteral("DROP")));
    QVERIFY(!sql.contains(QStringLiteral("OR '1'")));
    if (poolFilter.hasKeyword())
        QCOMPARE(params.last().toString(), "*" + poolFilter.keyword + "*");
    // And the statement runs: the hostile keyword is only a value.
    QueryFixture fx;
    addPoolRows(fx);
    // Every filter here with values finds nothing: course 7 does not exist, and the hostile
    // keywords match no criterion. Afterwards the unfiltered pool must still hold all 8 criteria.
    QCOMPARE(criteriaPool(poolFilter).isEmpty(), values != 0);
    QCOMPARE(criteriaPool(CriteriaPoolFilter{}).size(), 8);
}

// An empty database yields an empty list both with no filter and with every filter set.
void TestCriteriaQueries::poolOfEmptyDatabaseIsEmpty()
{
    QueryFixture fx;
    QCOMPARE(criteriaPool(CriteriaPoolFilter{}), QStringList{});
    QCOMPARE(criteriaPool(filter(1, 1, 1, 1, QStringLiteral("a"))), QStringList{});
}

// The fourth level list entry is Null and the criterion is looked up in capitals. The second level
// still reads back as an empty string and replaces the caller's "b".
void TestCriteriaQueries::criteriaLevels()
{
    QueryFixture fx;
    fx.addCriterion({1,
                     QStringLiteral("Plans the work"),
                     {},
                     {},
                     {},
                     0,
                     {QStringLiteral("limited"), QVariant(), QStringLiteral("considerable"),
                      QStringLiteral("thorough")}});
    QString l1 = "a", l2 = "b", l3 = "c", l4 = "d";
    // GetCriteriaLevels returns true on a match and writes the four levels into the caller's
    // strings, which it takes by reference.
    QVERIFY(GetCriteriaLevels(QStringLiteral("PLANS THE WORK"), l1, l2, l3, l4));
    QCOMPARE(l1, QStringLiteral("limited"));
    QCOMPARE(l2, QString(""));
    QCOMPARE(l3, QStringLiteral("considerable"));
    QCOMPARE(l4, QStringLiteral("thorough"));
}

void TestCriteriaQueries::criteriaLevelsOfUnknownCriterionKeepTheCallersTexts_data()
{
    QTest::addColumn<QString>("criterion");
    QTest::newRow("unknown") << "Not there";
    QTest::newRow("empty") << "";
    QTest::newRow("percent") << "Plans%";
    QTest::newRow("injection") << "x' OR '1'='1";
}

// On no match the function returns false and leaves all four of the caller's strings as they were.
void TestCriteriaQueries::criteriaLevelsOfUnknownCriterionKeepTheCallersTexts()
{
    QFETCH(QString, criterion);
    QueryFixture fx;
    fx.addCriterion({1, QStringLiteral("Plans the work")});
    QString l1 = "a", l2 = "b", l3 = "c", l4 = "d";
    QVERIFY(!GetCriteriaLevels(criterion, l1, l2, l3, l4));
    QCOMPARE(QStringList({l1, l2, l3, l4}), (QStringList{"a", "b", "c", "d"}));
}

// GetCriteriaIDByText ignores letter case and returns -300 on no match. GetCriteriaCategoryID
// returns -300 both for an unknown criterion and for one without a category.
void TestCriteriaQueries::criterionIds_data()
{
    QTest::addColumn<QString>("criterion");
    QTest::addColumn<long>("id");
    QTest::addColumn<long>("category");
    QTest::newRow("found") << kWrites << 102L << 3L;
    QTest::newRow("other letter case") << kWrites.toUpper() << 102L << 3L;
    // "Plain" (id 200) exists but has no category, so the id is found while the category is -300.
    QTest::newRow("no category") << "Plain" << 200L << -300L;
    QTest::newRow("unknown") << "Unknown" << -300L << -300L;
    QTest::newRow("empty") << "" << -300L << -300L;
    // "_" is not a one-character wildcard: "Solves a_b problem_" does not find "Solves a_b
    // problems".
    QTest::newRow("underscore is literal") << "Solves a_b problem_" << -300L << -300L;
    QTest::newRow("injection") << "x' OR '1'='1" << -300L << -300L;
    QTest::newRow("apostrophe and quote") << kExplains << 107L << 2L;
    QTest::newRow("star and question mark") << kCompares << 108L << 1L;
}

void TestCriteriaQueries::criterionIds()
{
    QFETCH(QString, criterion);
    QFETCH(long, id);
    QFETCH(long, category);
    QueryFixture fx;
    addPoolRows(fx);
    fx.addCriterion({200, QStringLiteral("Plain")});
    QCOMPARE(GetCriteriaIDByText(criterion), id);
    QCOMPARE(GetCriteriaCategoryID(criterion), category);
}

void TestCriteriaQueries::criterionCategoryNeedsCategories()
{
    // The category look-up reads through tblCategories: without any category it finds nothing.
    QueryFixture fx;
    fx.addCriterion({1, QStringLiteral("Plans the work")});
    // The link row to category 3 is written directly, before category 3 exists. The look-up still
    // gives -300 until the category row is added.
    fx.criteria().execute(
        QStringLiteral("INSERT INTO tblCriteriaCategory (CriteriaID, CategoryID) VALUES (1, 3)"));
    QCOMPARE(GetCriteriaCategoryID(QStringLiteral("Plans the work")), -300L);
    fx.addCategory(3, QStringLiteral("Communication"));
    QCOMPARE(GetCriteriaCategoryID(QStringLiteral("Plans the work")), 3L);
}

// GetExpectationIDByCode clears gblnExpectOutsideCourse when the code is found in the named
// course. It sets the flag when the id comes from another course or nothing is found. An empty
// code returns -500 and leaves the flag as it was.
void TestCriteriaQueries::expectationIdByCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("courseNumber");
    QTest::addColumn<bool>("flagBefore");
    QTest::addColumn<long>("id");
    QTest::addColumn<bool>("flagAfter");
    QTest::newRow("in the course") << "B1"
                                   << "ENG1D" << true << 11L << false;
    QTest::newRow("other letter case") << "b1"
                                       << "eng1d" << true << 11L << false;
    QTest::newRow("whole line") << "B1 : reading"
                                << "ENG1D" << true << 11L << false;
    QTest::newRow("code with trailing blank") << "B1 "
                                              << "ENG1D" << true << 11L << false;
    // A1 exists only in MTH1W, so asking within ENG1D still returns 21 and sets the flag.
    QTest::newRow("only in another course") << "A1"
                                            << "ENG1D" << false << 21L << true;
    // A course number naming no course still finds B1 (11), but the flag is set, as it is for an
    // expectation found outside the course.
    QTest::newRow("course filter names no course") << "B1"
                                                   << "NOPE" << false << 11L << true;
    QTest::newRow("found nowhere") << "Z9"
                                   << "ENG1D" << false << -500L << true;
    // N1 belongs to no course, so it is not found at all, even though its row exists.
    QTest::newRow("of no course") << "N1"
                                  << "ENG1D" << false << -500L << true;
    QTest::newRow("empty code leaves the flag (false)") << ""
                                                        << "ENG1D" << false << -500L << false;
    QTest::newRow("empty code leaves the flag (true)") << ""
                                                       << "ENG1D" << true << -500L << true;
    QTest::newRow("percent") << "B%"
                             << "ENG1D" << false << -500L << true;
    QTest::newRow("injection in code") << "x' OR '1'='1"
                                       << "ENG1D" << false << -500L << true;
    QTest::newRow("injection in course") << "B1"
                                         << "x' OR '1'='1" << false << 11L << true;
    QTest::newRow("stored apostrophe") << "Q'1\""
                                       << "ENG1D" << true << 31L << false;
}

void TestCriteriaQueries::expectationIdByCode()
{
    QFETCH(QString, code);
    QFETCH(QString, courseNumber);
    QFETCH(bool, flagBefore);
    QFETCH(long, id);
    QFETCH(bool, flagAfter);
    QueryFixture fx;
    addPoolRows(fx);
    fx.addExpectation(30, QStringLiteral("N1"), QStringLiteral("of no course"), 1);
    fx.addExpectation(31, QStringLiteral("Q'1\""), QStringLiteral("odd"), 1, {1});
    // The flag is a global that the look-up may or may not write. Setting it per row is what lets
    // the empty-code rows show it left unchanged.
    gblnExpectOutsideCourse = flagBefore;
    QCOMPARE(GetExpectationIDByCode(code, courseNumber), id);
    QCOMPARE(gblnExpectOutsideCourse, flagAfter);
}

// GetTaskIDByDescription ignores letter case and returns -400 on no match. "%" is not a wildcard,
// and a stored apostrophe and quotes match as text.
void TestCriteriaQueries::tasks_data()
{
    QTest::addColumn<QString>("task");
    QTest::addColumn<long>("id");
    QTest::newRow("found") << "Essay" << 1L;
    QTest::newRow("other letter case") << "TEST" << 2L;
    QTest::newRow("unknown") << "Quiz" << -400L;
    QTest::newRow("empty") << "" << -400L;
    QTest::newRow("percent") << "Ess%" << -400L;
    QTest::newRow("injection") << "x' OR '1'='1" << -400L;
    QTest::newRow("stored quote") << "Teacher's \"pick\"" << 9L;
}

void TestCriteriaQueries::tasks()
{
    QFETCH(QString, task);
    QFETCH(long, id);
    QueryFixture fx;
    addPoolRows(fx);
    fx.addTask(9, QStringLiteral("Teacher's \"pick\""));
    QCOMPARE(GetTaskIDByDescription(task), id);
    // All tasks are listed regardless of course, sorted without regard to case, so "test" comes
    // last.
    QCOMPARE(taskDescriptions(), (QStringList{"Essay", "Oral presentation", "Teacher's \"pick\"", "test"}));
    // Course tasks are the tasks of that course's criteria. Course 1 reaches tasks 1, 2 and 3;
    // course 2 reaches 2 and 3. Task 9 is linked to no criterion and is never listed.
    QCOMPARE(courseTaskDescriptions(1), (QStringList{"Essay", "Oral presentation", "test"}));
    QCOMPARE(courseTaskDescriptions(2), (QStringList{"Oral presentation", "test"}));
    QCOMPARE(courseTaskDescriptions(-100), QStringList{});
}

// criteriaSearch matches text regardless of case and also finds criteria of no course. Unlike the
// pool keyword, "*" and "%" match only themselves.
void TestCriteriaQueries::criteriaSearch_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("capitals find small letters") << "APPLIES" << QStringList{kApplies};
    QTest::newRow("small letters find capitals") << "writes" << QStringList{kWrites};
    QTest::newRow("criteria of no course too") << "orphan" << QStringList{kOrphan};
    QTest::newRow("no match") << "nothing like it" << QStringList{};
    QTest::newRow("star is literal") << "why*" << QStringList{kCompares};
    QTest::newRow("percent is literal") << "%" << QStringList{kEffort};
    QTest::newRow("apostrophe") << "o'brien" << QStringList{kExplains};
    QTest::newRow("injection") << "x' OR '1'='1" << QStringList{};
}

void TestCriteriaQueries::criteriaSearch()
{
    QFETCH(QString, search);
    QFETCH(QStringList, expected);
    QueryFixture fx;
    addPoolRows(fx);
    // The result is an optional: it has a value (possibly an empty list, as in "no match") when
    // the table has rows.
    const std::optional<QStringList> found = vy::criteriaSearch(search);
    QVERIFY(found.has_value());
    QCOMPARE(*found, expected);
}

void TestCriteriaQueries::criteriaSearchOfEmptyTableGivesNothing()
{
    QueryFixture fx;
    // With the criteria table empty, the search returns no value at all, not an empty list.
    QVERIFY(!vy::criteriaSearch(QStringLiteral("a")).has_value());
}

// Overall lines come first, then specific ones. Within each group the order follows the criteria
// as given, and each line appears once. Course 2 keeps only A1, the one expectation shared with
// course 2.
void TestCriteriaQueries::linkedExpectations_data()
{
    QTest::addColumn<QList<long>>("criteria");
    QTest::addColumn<long>("course");
    QTest::addColumn<QStringList>("expected"); // "O " or "S " before each line
    QTest::newRow("overall first, then specific, in the order of the criteria")
        << QList<long>{2, 1} << 1L
        << QStringList{"O B2 : second overall", "O A1 : first overall", "S A1.1 : first specific"};
    QTest::newRow("other order of criteria")
        << QList<long>{1, 2} << 1L
        << QStringList{"O A1 : first overall", "O B2 : second overall", "S A1.1 : first specific"};
    QTest::newRow("expectations of the rubric's course only")
        << QList<long>{1, 2} << 2L << QStringList{"O A1 : first overall"};
    QTest::newRow("each line once") << QList<long>{1, 3, 1} << 1L
                                    << QStringList{"O A1 : first overall", "S A1.1 : first specific"};
    QTest::newRow("unknown criterion matches nothing") << QList<long>{-300} << 1L << QStringList{};
    QTest::newRow("no criteria") << QList<long>{} << 1L << QStringList{};
    // Criterion 4 links only C1, whose flag is Null, so it lands in neither group and the result
    // is empty.
    QTest::newRow("Null flag is in neither list") << QList<long>{4} << 1L << QStringList{};
}

void TestCriteriaQueries::linkedExpectations()
{
    QFETCH(QList<long>, criteria);
    QFETCH(long, course);
    QFETCH(QStringList, expected);
    QueryFixture fx;
    fx.addCourse(1, QStringLiteral("ENG1D"));
    fx.addCourse(2, QStringLiteral("ENG2D"));
    fx.addExpectation(10, QStringLiteral("A1"), QStringLiteral("first overall"), 1, {1, 2});
    fx.addExpectation(11, QStringLiteral("A1.1"), QStringLiteral("first specific"), 0, {1});
    fx.addExpectation(12, QStringLiteral("B2"), QStringLiteral("second overall"), 1, {1});
    fx.addExpectation(13, QStringLiteral("C1"), QStringLiteral("unflagged"), QVariant(), {1});
    // Criterion 1 links the specific 11 before the overall 10. A1 still comes first because
    // overall lines lead.
    fx.addCriterion({1, QStringLiteral("first"), {1}, {11, 10}});
    fx.addCriterion({2, QStringLiteral("second"), {1}, {12}});
    fx.addCriterion({3, QStringLiteral("third"), {1}, {10, 11}});
    fx.addCriterion({4, QStringLiteral("fourth"), {1}, {13}});
    QStringList got;
    for (const LinkedExpectation& e : AddLinkedExpectations(criteria, course))
        got.append((e.overall ? "O " : "S ") + e.line);
    QCOMPARE(got, expected);
}

void TestCriteriaQueries::linkedExpectationsOfTheRubricsCourse()
{
    QueryFixture fx;
    fx.addCourse(1, QStringLiteral("ENG1D"));
    fx.addCourse(2, QStringLiteral("ENG2D"));
    fx.addExpectation(10, QStringLiteral("A1"), QStringLiteral("of course 1"), 1, {1});
    fx.addExpectation(20, QStringLiteral("A1"), QStringLiteral("of course 2"), 1, {2});
    fx.addCriterion({1, QStringLiteral("first"), {1, 2}, {10, 20}});
    // The one-argument call takes the course from gRubric. With gRubric empty it throws VbError.
    gRubric.reset();
    QVERIFY_THROWS_EXCEPTION(VbError, AddLinkedExpectations({1}));
    gRubric = std::make_shared<clsRubric>();
    gRubric->Info()->setCourseID(2);
    // With the rubric set to course 2, only expectation 20 is listed, though both A1 expectations
    // are linked to criterion 1. Each line is "code : description" with its overall flag.
    QCOMPARE(AddLinkedExpectations({1}),
             (QList<LinkedExpectation>{{QStringLiteral("A1 : of course 2"), true}}));
    gRubric->Info()->setCourseID(-1); // no course chosen: nothing
    QCOMPARE(AddLinkedExpectations({1}), QList<LinkedExpectation>{});
    // gRubric is global; clearing it keeps the rubric from reaching later tests.
    gRubric.reset();
}

void TestCriteriaQueries::lookupsTakeTextsAsValues_data()
{
    QTest::addColumn<QString>("text");
    for (const QString& text : vy::test::hostileTexts())
        QTest::newRow(qPrintable(text)) << text;
}

void TestCriteriaQueries::lookupsTakeTextsAsValues()
{
    // Each text is stored beside a decoy that only a wildcard or a broken quote would match.
    QFETCH(QString, text);
    const QString decoy = vy::test::decoyOf(text);
    QueryFixture fx;
    // Course, task, expectation and criterion names each store the decoy at id 1 and the text at
    // id 2. The decoy expectation is in both courses, and the text expectation only in course 2.
    fx.addCourse(1, decoy);
    fx.addCourse(2, text);
    fx.addCategory(1, QStringLiteral("Knowledge"));
    fx.addCategory(2, QStringLiteral("Thinking"));
    fx.addTask(1, decoy);
    fx.addTask(2, text);
    fx.addExpectation(1, decoy, QStringLiteral("decoy"), 1, {1, 2});
    fx.addExpectation(2, text, QStringLiteral("stored"), 1, {2});
    fx.addCriterion({1, decoy, {1}, {1}, {1}, 1, {"d1", "d2", "d3", "d4"}});
    fx.addCriterion({2, text, {2}, {2}, {2}, 2, {"t1", "t2", "t3", "t4"}});

    QCOMPARE(GetCriteriaIDByText(text), 2L);
    QCOMPARE(GetCriteriaCategoryID(text), 2L);
    QString l1, l2, l3, l4;
    QVERIFY(GetCriteriaLevels(text, l1, l2, l3, l4));
    QCOMPARE(QStringList({l1, l2, l3, l4}), (QStringList{"t1", "t2", "t3", "t4"}));
    QCOMPARE(GetTaskIDByDescription(text), 2L);
    // With the text as both code and course number, expectation 2 is found inside the course named
    // by the text, so the flag is cleared.
    QCOMPARE(GetExpectationIDByCode(text, text), 2L);
    QCOMPARE(gblnExpectOutsideCourse, false);
    QCOMPARE(GetExpectationIDByCode(decoy, text), 1L); // the decoy code is in the text-named course too
    QCOMPARE(gblnExpectOutsideCourse, false);
    // The search returns only the text's criterion; a decoy match would add a second line.
    QCOMPARE(vy::criteriaSearch(text).value(), QStringList{text});

    // The missing text makes every look-up return its no-match value. The expectation look-up also
    // sets the outside-course flag, and the search gives an empty list because the table has rows.
    const QString missing = text + QStringLiteral("!");
    QCOMPARE(GetCriteriaIDByText(missing), -300L);
    QCOMPARE(GetCriteriaCategoryID(missing), -300L);
    QVERIFY(!GetCriteriaLevels(missing, l1, l2, l3, l4));
    QCOMPARE(GetTaskIDByDescription(missing), -400L);
    QCOMPARE(GetExpectationIDByCode(missing, missing), -500L);
    QCOMPARE(gblnExpectOutsideCourse, true);
    QCOMPARE(vy::criteriaSearch(missing).value(), QStringList{});
}

// The moc include is needed because the Q_OBJECT class is defined in this file.
QTEST_GUILESS_MAIN(TestCriteriaQueries)
#include "tst_criteriaqueries.moc"
