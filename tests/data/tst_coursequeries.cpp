// Course, expectation and category queries over small fixture databases.
#include "QueryFixtures.h"

#include "data/CategoryQueries.h"
#include "data/CourseQueries.h"
#include "data/ExpectationQueries.h"
#include "data/TextHelpers.h"
#include "document/VbError.h"

#include <QTest>

using namespace vy;
using vy::test::QueryFixture;

class TestCourseQueries : public QObject {
    Q_OBJECT

private slots:
    // Each slot whose name ends in _data fills a table of rows; QTest then runs the slot of the
    // same name once per row, and that slot reads the columns with QFETCH.
    void courseListsAreOrderedIgnoringCase();
    void courseIdByNumber_data();
    void courseIdByNumber();
    void courseTextsOfUnknownIdAreMinus1100();
    void courseTextsReadNullDescriptionAsEmpty();

    void expectationListsFollowTheCondition_data();
    void expectationListsFollowTheCondition();
    void expectationSearchIgnoresCase_data();
    void expectationSearchIgnoresCase();
    void overallOrSpecific_data();
    void overallOrSpecific();
    void expectationCodeLists();

    void categoryIdByDescription_data();
    void categoryIdByDescription();
    void findCategoryIdComparesExactly();
    void findCategoryIdOnEmptyTableIsZero();

    void replaceApostrophesChangesTheCallersText();
    void expectationCodeIsTheTextBeforeTheColon_data();
    void expectationCodeIsTheTextBeforeTheColon();

    void queriesWithoutCriteriaDatabaseFailWithError91();
    void lookupsTakeTextsAsValues_data();
    void lookupsTakeTextsAsValues();
};

// The courses are added out of order, so the order checked here comes from the queries: a100,
// A300, b200, C100 sorts letters without regard to case. Course 3 has no description and still
// yields the line "C100:", with nothing after the colon.
void TestCourseQueries::courseListsAreOrderedIgnoringCase()
{
    QueryFixture fx;
    fx.addCourse(1, QStringLiteral("b200"), QStringLiteral("Biology"));
    fx.addCourse(2, QStringLiteral("A300"), QStringLiteral("Art"));
    fx.addCourse(3, QStringLiteral("C100")); // no description
    fx.addCourse(4, QStringLiteral("a100"), QStringLiteral("algebra"));
    QCOMPARE(courseLines(), (QStringList{"a100:algebra", "A300:Art", "b200:Biology", "C100:"}));
    QCOMPARE(courseNumbers(), (QStringList{"a100", "A300", "b200", "C100"}));
}

// The hostile rows must get the same ids as courseIdByNumber gives them. Both loops walk
// hostileTexts() in the same order from 100, so the n-th text expects id 100 + n.
void TestCourseQueries::courseIdByNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<long>("expected");
    QTest::newRow("exact") << "ENG1D" << 10L;
    // Numbers match regardless of case, but "%" and "_" match only themselves. A search for "ENG%"
    // or "ENG1_" therefore finds nothing rather than ENG1D.
    QTest::newRow("other letter case") << "eng1d" << 10L;
    QTest::newRow("unknown") << "ENG9Z" << -100L;
    QTest::newRow("empty") << "" << -100L;
    QTest::newRow("wildcard % is no wildcard") << "ENG%" << -100L;
    QTest::newRow("wildcard _ is no wildcard") << "ENG1_" << -100L;
    QTest::newRow("injection") << "x' OR '1'='1" << -100L;
    // This counter must start at the same value as the one in courseIdByNumber, or every "stored"
    // row expects the wrong id.
    long id = 100;
    for (const QString& text : vy::test::hostileTexts())
        QTest::newRow(qPrintable("stored " + text)) << QString("stored " + text) << id++;
}

void TestCourseQueries::courseIdByNumber()
{
    QFETCH(QString, number);
    QFETCH(long, expected);
    QueryFixture fx;
    fx.addCourse(10, QStringLiteral("ENG1D"), QStringLiteral("English"));
    long id = 100;
    for (const QString& text : vy::test::hostileTexts())
        fx.addCourse(id++, "stored " + text);
    // Course 10 (ENG1D) and the "stored " courses are in every row's database, so unknown, empty
    // and hostile numbers are all looked up against real rows.
    QCOMPARE(GetCourseIDByNumber(number), expected);
}

// For a known id all three text look-ups return stored values. Ids -1 and 0, and the missing id 6,
// all get the text "-1100" instead of an empty string or an exception.
void TestCourseQueries::courseTextsOfUnknownIdAreMinus1100()
{
    QueryFixture fx;
    fx.addCourse(5, QStringLiteral("MTH1W"), QStringLiteral("Mathematics"));
    QCOMPARE(GetCourseDescription(5), QStringLiteral("Mathematics"));
    QCOMPARE(GetCourseNumber(5), QStringLiteral("MTH1W"));
    // Number and description are joined with a bare colon and no blanks, unlike the "code :
    // description" lines of expectations.
    QCOMPARE(GetCourseNumberAndDescription(5), QStringLiteral("MTH1W:Mathematics"));
    for (long unknown : {-1L, 0L, 6L}) {
        QCOMPARE(GetCourseDescription(unknown), QStringLiteral("-1100"));
        QCOMPARE(GetCourseNumber(unknown), QStringLiteral("-1100"));
        QCOMPARE(GetCourseNumberAndDescription(unknown), QStringLiteral("-1100"));
    }
}

// A course added without a description reads back as an empty, non-null string, so the joined text
// ends in the colon.
void TestCourseQueries::courseTextsReadNullDescriptionAsEmpty()
{
    QueryFixture fx;
    fx.addCourse(7, QStringLiteral("SCI1W"));
    QCOMPARE(GetCourseDescription(7), QString(""));
    QCOMPARE(GetCourseNumberAndDescription(7), QStringLiteral("SCI1W:"));
}

namespace {

// Two courses; expectations overall, specific, Null-flagged and of no course.
void addExpectationRows(QueryFixture& fx)
{
    // Expectation 12 (a1) belongs to both courses, so course-wide lists show it once per course.
    // Expectation 15 (C1) has a Null flag. Expectation 16 (D1) is given no course list.
    fx.addCourse(1, QStringLiteral("ENG1D"));
    fx.addCourse(2, QStringLiteral("MTH1W"));
    fx.addExpectation(11, QStringLiteral("B1"), QStringLiteral("reading for meaning"), 1, {1});
    fx.addExpectation(12, QStringLiteral("a1"), QStringLiteral("oral communication"), 1, {1, 2});
    fx.addExpectation(13, QStringLiteral("B1.2"), QStringLiteral("use strategies"), 0, {1});
    fx.addExpectation(14, QStringLiteral("A1.1"), QVariant(), 0, {2});
    fx.addExpectation(15, QStringLiteral("C1"), QStringLiteral("flag not set"), QVariant(), {1, 2});
    fx.addExpectation(16, QStringLiteral("D1"), QStringLiteral("of no course"), 1);
}

} // namespace

// Course 0 turns the course filter off. "overall, every course" shows a1 twice because expectation
// 12 belongs to courses 1 and 2. The Null-flagged C1 is in neither list. D1 belongs to no course
// and never appears.
void TestCourseQueries::expectationListsFollowTheCondition_data()
{
    QTest::addColumn<bool>("overall");
    QTest::addColumn<long>("course"); // 0: every course
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("overall, every course")
        << true << 0L
        << QStringList{"a1 : oral communication", "a1 : oral communication", "B1 : reading for meaning"};
    // A1.1 has a Null description, which yields the line "A1.1 : " with nothing after the
    // separator.
    QTest::newRow("specific, every course") << false << 0L << QStringList{"A1.1 : ", "B1.2 : use strategies"};
    QTest::newRow("overall, course 1")
        << true << 1L << QStringList{"a1 : oral communication", "B1 : reading for meaning"};
    QTest::newRow("specific, course 2") << false << 2L << QStringList{"A1.1 : "};
    // Course 3 has no rows and -100 names no course; both give an empty list, not an error.
    QTest::newRow("course without rows") << true << 3L << QStringList{};
    QTest::newRow("not-found course id") << true << -100L << QStringList{};
}

void TestCourseQueries::expectationListsFollowTheCondition()
{
    QFETCH(bool, overall);
    QFETCH(long, course);
    QFETCH(QStringList, expected);
    QueryFixture fx;
    addExpectationRows(fx);
    ExpectationListCondition condition =
        overall ? ExpectationListCondition::Overall() : ExpectationListCondition::Specific();
    // inCourse returns the narrowed condition, so its result is assigned back. A course of 0
    // leaves the condition unfiltered by course.
    if (course != 0)
        condition = condition.inCourse(course);
    QCOMPARE(expectationLines(condition), expected);
}

void TestCourseQueries::expectationSearchIgnoresCase_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");
    // The search is run over the "code : description" line and ignores letter case, including
    // accented capitals: "ÉCRIRE" finds "écrire".
    QTest::newRow("capitals find small letters") << "READING" << QStringList{"B1 : reading for meaning"};
    QTest::newRow("small letters find capitals") << "use" << QStringList{"B1 : Use Strategies"};
    QTest::newRow("accented capitals") << "ÉCRIRE" << QStringList{"C1 : écrire"};
    // An empty search string filters nothing, so all four expectations of course 1 come back in
    // code order.
    QTest::newRow("empty finds all") << ""
                                     << QStringList{"B1 : reading for meaning", "B1 : Use Strategies",
                                                    "C1 : écrire", "D1 : 100% of 'it' \"quoted\""};
    // "b1 :" matches both B1 lines only because the search sees the code, the blank and the colon
    // together.
    QTest::newRow("code and separator")
        << "b1 :" << QStringList{"B1 : reading for meaning", "B1 : Use Strategies"};
    // "%", "_" and "*" are matched as plain characters. Only D1 contains "100%", and no stored
    // text contains "_" or "*".
    QTest::newRow("percent is literal") << "100%" << QStringList{"D1 : 100% of 'it' \"quoted\""};
    QTest::newRow("underscore is literal") << "_" << QStringList{};
    QTest::newRow("star is literal") << "*" << QStringList{};
    QTest::newRow("apostrophe") << "'it'" << QStringList{"D1 : 100% of 'it' \"quoted\""};
    QTest::newRow("double quote") << "\"quoted\"" << QStringList{"D1 : 100% of 'it' \"quoted\""};
    QTest::newRow("injection") << "x' OR '1'='1" << QStringList{};
}

// All four expectations are overall and in course 1, so the Overall condition in course 1 leaves
// the search text as the only filter.
void TestCourseQueries::expectationSearchIgnoresCase()
{
    QFETCH(QString, search);
    QFETCH(QStringList, expected);
    QueryFixture fx;
    fx.addCourse(1, QStringLiteral("ENG1D"));
    fx.addExpectation(1, QStringLiteral("B1"), QStringLiteral("reading for meaning"), 1, {1});
    fx.addExpectation(2, QStringLiteral("B1"), QStringLiteral("Use Strategies"), 1, {1});
    fx.addExpectation(3, QStringLiteral("C1"), QStringLiteral("écrire"), 1, {1});
    fx.addExpectation(4, QStringLiteral("D1"), QStringLiteral("100% of 'it' \"quoted\""), 1, {1});
    QCOMPARE(expectationSearchLines(ExpectationListCondition::Overall().inCourse(1), search), expected);
}

// The answer is "O" for a flag of 1 and "S" for a flag of 0. A Null flag (C1) also reads as "S".
// When no row matches, the answer is a null QString, which the "<empty>" marker stands for.
void TestCourseQueries::overallOrSpecific_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected"); // "<empty>" stands for Empty
    QTest::newRow("overall") << "B1"
                             << "O";
    QTest::newRow("specific") << "B1.2"
                              << "S";
    QTest::newRow("Null flag reads as specific") << "C1"
                                                 << "S";
    QTest::newRow("other letter case") << "b1"
                                       << "O";
    // "B1 " and the whole line "B1.2 : use strategies" both resolve to their code, so callers may
    // pass a list line directly.
    QTest::newRow("code with the blank before the colon") << "B1 "
                                                          << "O";
    QTest::newRow("whole expectation line") << "B1.2 : use strategies"
                                            << "S";
    QTest::newRow("unknown code") << "Z9"
                                  << "<empty>";
    QTest::newRow("empty code") << ""
                                << "<empty>";
    // "B%" and "B_" are not wildcards: no code is literally "B%" or "B_", so both give the null
    // answer.
    QTest::newRow("percent") << "B%"
                             << "<empty>";
    QTest::newRow("underscore") << "B_"
                                << "<empty>";
    QTest::newRow("injection") << "x' OR '1'='1"
                               << "<empty>";
    // This code is stored only by overallOrSpecific itself, as expectation 20. The row checks that
    // an apostrophe and a double quote inside a code are matched as text.
    QTest::newRow("stored apostrophe and quote") << "O'K\"1"
                                                 << "O";
}

void TestCourseQueries::overallOrSpecific()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QueryFixture fx;
    addExpectationRows(fx);
    fx.addExpectation(20, QStringLiteral("O'K\"1"), QStringLiteral("odd code"), 1, {1});
    const QString answer = GetOverallOrSpecific(code);
    // isNull separates "no row" from an empty answer. QVERIFY2 prints the unexpected answer when
    // the check fails.
    if (expected == QLatin1String("<empty>"))
        QVERIFY2(answer.isNull(), qPrintable(answer));
    else
        QCOMPARE(answer, expected);
}

// Expectation 17 repeats code B1 in small letters for course 2. This shows which lists keep both
// spellings and which merge them.
void TestCourseQueries::expectationCodeLists()
{
    QueryFixture fx;
    addExpectationRows(fx);
    fx.addExpectation(17, QStringLiteral("b1"), QStringLiteral("same code, small letters"), 1, {2});
    // The full list includes C1 (Null flag) and D1 (no course). It keeps B1 and b1 as separate
    // lines and sorts them together regardless of case.
    QCOMPARE(allExpectationLines(),
             (QStringList{"a1 : oral communication", "A1.1 : ", "B1 : reading for meaning",
                          "b1 : same code, small letters", "B1.2 : use strategies", "C1 : flag not set",
                          "D1 : of no course"}));
    // Course 1 has expectations 11, 12, 13 and 15, which give a1, B1, B1.2 and C1. A course id
    // with no rows gives an empty list.
    QCOMPARE(courseExpectationCodes(1), (QStringList{"a1", "B1", "B1.2", "C1"}));
    QCOMPARE(courseExpectationCodes(99), QStringList{});
    // Each code once (letter case ignored), only codes of some course.
    const QStringList codes = expectationCodes();
    // The five codes are a1, A1.1, one of B1/b1, B1.2 and C1. D1 is left out because it belongs to
    // no course.
    QCOMPARE(codes.size(), 5);
    QCOMPARE(codes.at(0), QStringLiteral("a1"));
    QCOMPARE(codes.at(1), QStringLiteral("A1.1"));
    // Which spelling of B1 survives the merge is not fixed, so only its upper-case form is
    // compared.
    QCOMPARE(codes.at(2).toUpper(), QStringLiteral("B1"));
    QCOMPARE(codes.mid(3), (QStringList{"B1.2", "C1"}));
}

// The two look-ups differ. GetCategoryIDByDescription ignores letter case and returns -200 when
// nothing matches. FindCategoryID compares exactly and returns 0 instead.
void TestCourseQueries::categoryIdByDescription_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<long>("byDescription");
    QTest::addColumn<long>("found");
    QTest::newRow("exact") << "Knowledge" << 1L << 1L;
    QTest::newRow("other letter case") << "KNOWLEDGE" << 1L << 0L;
    QTest::newRow("unknown") << "Wisdom" << -200L << 0L;
    QTest::newRow("empty") << "" << -200L << 0L;
    QTest::newRow("percent") << "Know%" << -200L << 0L;
    QTest::newRow("injection") << "x' OR '1'='1" << -200L << 0L;
    // A stored description holding an apostrophe and double quotes is found by both look-ups under
    // its id 5.
    QTest::newRow("stored apostrophe") << "Teacher's \"own\"" << 5L << 5L;
}

void TestCourseQueries::categoryIdByDescription()
{
    QFETCH(QString, description);
    QFETCH(long, byDescription);
    QFETCH(long, found);
    QueryFixture fx;
    fx.addCategory(1, QStringLiteral("Knowledge"));
    fx.addCategory(2, QStringLiteral("Thinking"));
    fx.addCategory(5, QStringLiteral("Teacher's \"own\""));
    QCOMPARE(GetCategoryIDByDescription(description), byDescription);
    QCOMPARE(FindCategoryID(description), found);
}

// FindCategoryID neither trims nor folds case: one trailing blank or a small first letter already
// gives 0.
void TestCourseQueries::findCategoryIdComparesExactly()
{
    QueryFixture fx;
    fx.addCategory(3, QStringLiteral("Communication"));
    fx.addCategory(4, QStringLiteral("Application"));
    QCOMPARE(FindCategoryID(QStringLiteral("Application")), 4L);
    QCOMPARE(FindCategoryID(QStringLiteral("Application ")), 0L);
    QCOMPARE(FindCategoryID(QStringLiteral("application")), 0L);
}

// With no categories at all, each look-up still returns its usual no-match value.
void TestCourseQueries::findCategoryIdOnEmptyTableIsZero()
{
    QueryFixture fx;
    QCOMPARE(FindCategoryID(QStringLiteral("Knowledge")), 0L);
    QCOMPARE(GetCategoryIDByDescription(QStringLiteral("Knowledge")), -200L);
}

// ReplaceApostrophes takes its argument by reference. It turns every apostrophe into a backtick,
// and the caller's variable holds the same text as the return value.
void TestCourseQueries::replaceApostrophesChangesTheCallersText()
{
    QString text = QStringLiteral("Mary's class's rubric");
    const QString result = ReplaceApostrophes(text);
    QCOMPARE(result, QStringLiteral("Mary`s class`s rubric"));
    QCOMPARE(text, result);
    // Text without apostrophes comes back unchanged; double quotes are left alone.
    QString plain = QStringLiteral("No apostrophe \"here\"");
    QCOMPARE(ReplaceApostrophes(plain), QStringLiteral("No apostrophe \"here\""));
    QCOMPARE(plain, QStringLiteral("No apostrophe \"here\""));
}

// The code is the text before the first colon, trimmed at both ends. "C2 : ratio 1:2" gives C2,
// and a text without a colon is trimmed as a whole.
void TestCourseQueries::expectationCodeIsTheTextBeforeTheColon_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::newRow("line") << "B1.2 : use strategies"
                          << "B1.2";
    QTest::newRow("line without blank before colon") << "B1.2: use strategies"
                                                     << "B1.2";
    QTest::newRow("code with trailing blank") << "B1 "
                                              << "B1";
    QTest::newRow("code with leading blank") << " B1"
                                             << "B1";
    QTest::newRow("bare code") << "B1"
                               << "B1";
    QTest::newRow("description holding a colon") << "C2 : ratio 1:2"
                                                 << "C2";
    // An empty text gives an empty code.
    QTest::newRow("empty") << ""
                           << "";
}

void TestCourseQueries::expectationCodeIsTheTextBeforeTheColon()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    QCOMPARE(expectationCode(text), code);
}

void TestCourseQueries::queriesWithoutCriteriaDatabaseFailWithError91()
{
    // With every database closed, a course look-up throws VbError number 91. QFAIL is reached only
    // if no exception is thrown.
    CloseAllDatabases();
    try {
        GetCourseIDByNumber(QStringLiteral("ENG1D"));
        QFAIL("no error");
    } catch (const VbError& e) {
        QCOMPARE(e.number(), 91);
    }
}

void TestCourseQueries::lookupsTakeTextsAsValues_data()
{
    QTest::addColumn<QString>("text");
    for (const QString& text : vy::test::hostileTexts())
        QTest::newRow(qPrintable(text)) << text;
}

void TestCourseQueries::lookupsTakeTextsAsValues()
{
    // Each text is stored beside a decoy that only a wildcard or a broken quote would match.
    QFETCH(QString, text);
    // The decoy must differ from the text, or a correct look-up and a wrongly matching one would
    // be indistinguishable.
    const QString decoy = vy::test::decoyOf(text);
    QVERIFY(decoy != text);
    QueryFixture fx;
    fx.addCourse(1, QStringLiteral("ENG1D"));
    // The decoy gets the lower ids. A wildcard or quote read wrongly that matched it would return
    // 1, not 2.
    fx.addCategory(1, decoy);
    fx.addCategory(2, text);
    fx.addExpectation(1, decoy, QStringLiteral("decoy"), 1, {1});
    // The text's expectation is specific (flag 0) and the decoy's is overall. Correct look-ups
    // therefore answer "S" and never "O".
    fx.addExpectation(2, text, QStringLiteral("stored ") + text, 0, {1});

    QCOMPARE(GetCategoryIDByDescription(text), 2L);
    QCOMPARE(FindCategoryID(text), 2L);
    QCOMPARE(GetOverallOrSpecific(text), QStringLiteral("S"));
    // The whole "code : description" line resolves to the same code before the flag is read.
    QCOMPARE(GetOverallOrSpecific(text + QStringLiteral(" : stored ") + text), QStringLiteral("S"));
    QCOMPARE(expectationSearchLines(ExpectationListCondition::Specific(), text),
             QStringList{text + QStringLiteral(" : stored ") + text});

    // Appending "!" gives a text that no row holds exactly. Each look-up must then return its
    // no-match value rather than fall back to a partial match.
    const QString missing = text + QStringLiteral("!");
    QCOMPARE(GetCategoryIDByDescription(missing), -200L);
    QCOMPARE(FindCategoryID(missing), 0L);
    QVERIFY(GetOverallOrSpecific(missing).isNull());
    // The Overall condition is used here so that only the decoy, which is overall, could show up
    // if the text were misread.
    QCOMPARE(expectationSearchLines(ExpectationListCondition::Overall(), missing), QStringList{});
}

// QTEST_GUILESS_MAIN runs the slots without a GUI application. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestCourseQueries)
#include "tst_coursequeries.moc"
