// The header database: a course's four headings with their fallback, the heading look-ups and inserts,
// saving a course's link, the sorted chart-category list and the two table-creation routines.
#include "QueryFixtures.h"

#include "data/HeaderDatabase.h"
#include "document/VbError.h"
#include "document/clsRubric.h"

#include <QTest>

using namespace vy;
using vy::test::QueryFixture;

// Each slot checks one header-database routine through QueryFixture, which supplies the data
// folder, the header database (fx.header()) and the criteria files.
class TestHeaderDatabase : public QObject {
    Q_OBJECT

private slots:
    void headerFileOfEachBuild_data();
    void headerFileOfEachBuild();
    void courseHeadersFromTheLink();
    void courseHeadersFallBackToSlotZerosCategories();
    void headingLookups_data();
    void headingLookups();
    void addingAKnownOrEmptyHeadingFails();
    void savingALinkTwiceLeavesOneRow();
    void savingALinkOfUnknownHeadingsStoresMinusOne();
    void savingFewerThanFourHeadingsChangesNothing();
    void aFailedSaveKeepsTheOldLink();
    void chartCategoriesAreSortedIgnoringCase();
    void chartCategoriesDropALeftoverScratchTable();
    void createCategoryHeaderTable();
    void createCourseHeaderLinkTable();
    void testCourseHeaderLink();
};

namespace {

// Inserts a heading with an explicit ID and skips AddCategoryHeader, so tests can pick IDs and
// store texts that routine would number differently.
void addHeading(Database& db, long id, const QString& text)
{
    db.execute(QStringLiteral("INSERT INTO tblCatHeader (CatHeaderID, CatHeader) VALUES (?, ?)"),
               {qlonglong(id), text});
}

// Inserts a link row by column position: the course ID, then the four heading IDs in slot order.
// The tests use -1 for an empty slot.
void addLink(Database& db, long course, long h1, long h2, long h3, long h4)
{
    db.execute(QStringLiteral("INSERT INTO tblCourseHeaderLink VALUES (?, ?, ?, ?, ?)"),
               {qlonglong(course), qlonglong(h1), qlonglong(h2), qlonglong(h3), qlonglong(h4)});
}

// Reads the whole link table in CourseID order, each row as its fields joined by commas (for
// example "9,5,4,3,2"), so tests can compare the stored links exactly.
QStringList linkRows(QueryFixture& fx)
{
    DatabasePtr db = fx.header();
    QStringList rows;
    Recordset rs = db->openSnapshot(QStringLiteral("SELECT * FROM tblCourseHeaderLink ORDER BY CourseID"));
    for (; !rs.isEOF(); rs.moveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.fieldCount(); ++i)
            fields.append(rs.text(i));
        rows.append(fields.join(','));
    }
    return rows;
}

} // namespace

// Each school level uses its own header file name in the data folder, and GetCategoryHeaderName
// must read from that file.
void TestHeaderDatabase::headerFileOfEachBuild_data()
{
    QTest::addColumn<SchoolLevel>("level");
    QTest::addColumn<QString>("file");
    QTest::newRow("Elementary") << SchoolLevel::Elementary << "headerdb7.uw";
    QTest::newRow("High School") << SchoolLevel::HighSchool << "headerdb.uw";
}

void TestHeaderDatabase::headerFileOfEachBuild()
{
    QFETCH(SchoolLevel, level);
    QFETCH(QString, file);
    QueryFixture fx(level);
    QCOMPARE(headerDatabasePath(), fx.folder() + "/" + file);
    addHeading(*fx.header(), 1, QStringLiteral("Own heading"));
    QCOMPARE(GetCategoryHeaderName(1), QStringLiteral("Own heading"));
}

// GetCourseHeaders gives the four texts in link order. Both -1 and an ID with no heading row (99)
// give an empty string, so course 51 reads "Expression", "", "Understanding", "Inquiry".
void TestHeaderDatabase::courseHeadersFromTheLink()
{
    QueryFixture fx;
    {
        DatabasePtr db = fx.header();
        addHeading(*db, 1, QStringLiteral("Understanding"));
        addHeading(*db, 2, QStringLiteral("Inquiry"));
        addHeading(*db, 3, QStringLiteral("Expression"));
        addLink(*db, 50, 1, 2, 3, -1);
        addLink(*db, 51, 3, 99, 1, 2); // 99: a heading removed since
    }
    QCOMPARE(GetCourseHeaders(50), (QStringList{"Understanding", "Inquiry", "Expression", ""}));
    QCOMPARE(GetCourseHeaders(51), (QStringList{"Expression", "", "Understanding", "Inquiry"}));
}

// Course 7 has no link row, so the headings come from slot 0's tblCategories in category-number
// order, whatever order the rows were added in. The result has five entries, the last one empty.
void TestHeaderDatabase::courseHeadersFallBackToSlotZerosCategories()
{
    QueryFixture fx(SchoolLevel::Elementary);
    fx.addCategory(2, QStringLiteral("Thinking"));
    fx.addCategory(1, QStringLiteral("Knowledge"));
    fx.addCategory(4, QStringLiteral("Application"));
    fx.addCategory(3, QStringLiteral("Communication"));
    const QStringList expected{"Knowledge", "Thinking", "Communication", "Application", ""};
    QCOMPARE(GetCourseHeaders(7), expected);

    // With another grade open the fallback still reads slot 0's file.
    DatabasePtr slot1 = fx.createCriteriaFile(modData().profile->criteriaFiles.at(1));
    slot1->execute(QStringLiteral("INSERT INTO tblCategories VALUES (1, 'Other')"));
    DatabasePtr slot0 = modData().gdbCriteria;
    modData().gdbCriteria = slot1;
    QCOMPARE(GetCourseHeaders(7), expected);
    // The header database and slot 0's file are closed again; the open grade stays usable.
    QCOMPARE(
        modData().gdbCriteria->scalar(QStringLiteral("SELECT Description FROM tblCategories")).toString(),
        QStringLiteral("Other"));
    // The slot 0 handle taken before the swap must also still be open.
    QVERIFY(slot0->isOpen());
}

// Each heading, plain or taken from hostileTexts, must survive insertion and look-up unchanged.
void TestHeaderDatabase::headingLookups_data()
{
    QTest::addColumn<QString>("heading");
    QTest::newRow("plain") << "Reasoning";
    QTest::newRow("blank inside") << "Problem solving";
    for (const QString& text : vy::test::hostileTexts())
        QTest::newRow(qPrintable(text)) << text;
}

// With "Knowledge" already at ID 1, an unknown text gives -1 and AddCategoryHeader numbers the new
// heading 2. The ID look-up ignores letter case, and IDs with no row, such as 3 or -1, give an
// empty name.
void TestHeaderDatabase::headingLookups()
{
    QFETCH(QString, heading);
    QueryFixture fx;
    addHeading(*fx.header(), 1, QStringLiteral("Knowledge"));
    QCOMPARE(GetCategoryHeaderID(heading), -1L);
    AddCategoryHeader(heading);
    const long id = GetCategoryHeaderID(heading);
    QCOMPARE(id, 2L);
    QCOMPARE(GetCategoryHeaderID(heading.toUpper()), 2L);
    QCOMPARE(GetCategoryHeaderName(id), heading);
    QCOMPARE(GetCategoryHeaderName(3), QString());
    QCOMPARE(GetCategoryHeaderName(-1), QString());
    QCOMPARE(categoryHeaderNames().size(), 2);
    QVERIFY(categoryHeaderNames().contains(heading));
}

// AddCategoryHeader throws VbError for a text that exists in another letter case and for an empty
// text, and those failed calls leave only the first heading.
void TestHeaderDatabase::addingAKnownOrEmptyHeadingFails()
{
    QueryFixture fx;
    AddCategoryHeader(QStringLiteral("Thinking"));
    QVERIFY_THROWS_EXCEPTION(VbError, AddCategoryHeader(QStringLiteral("THINKING")));
    QVERIFY_THROWS_EXCEPTION(VbError, AddCategoryHeader(QString("")));
    QCOMPARE(categoryHeaderNames(), QStringList{"Thinking"});
}

// A second save for course 9 replaces its row instead of adding one. Names match ignoring case
// ("h5" finds ID 5), a fifth name is ignored, and course 8's row is left alone.
void TestHeaderDatabase::savingALinkTwiceLeavesOneRow()
{
    QueryFixture fx;
    {
        DatabasePtr db = fx.header();
        for (long id = 1; id <= 5; ++id)
            addHeading(*db, id, QStringLiteral("H%1").arg(id));
        addLink(*db, 8, 1, 1, 1, 1);
    }
    SaveCourseHeaderLink(9, {"H1", "H2", "H3", "H4"});
    SaveCourseHeaderLink(9, {"h5", "H4", "H3", "H2", "ignored fifth"});
    QCOMPARE(linkRows(fx), (QStringList{"8,1,1,1,1", "9,5,4,3,2"}));
    QCOMPARE(GetCourseHeaders(9), (QStringList{"H5", "H4", "H3", "H2"}));
}

// Unknown names, the empty name and a name containing quotes all store -1, so only the known
// heading gets its ID; the quoted name is matched as a plain value.
void TestHeaderDatabase::savingALinkOfUnknownHeadingsStoresMinusOne()
{
    QueryFixture fx;
    addHeading(*fx.header(), 1, QStringLiteral("Knowledge"));
    SaveCourseHeaderLink(3, {"Knowledge", "Unknown", "", "x' OR '1'='1"});
    QCOMPARE(linkRows(fx), QStringList{"3,1,-1,-1,-1"});
    QCOMPARE(GetCourseHeaders(3), (QStringList{"Knowledge", "", "", ""}));
}

// Fewer than four names throws VbError 9 and leaves the existing link row as it was.
void TestHeaderDatabase::savingFewerThanFourHeadingsChangesNothing()
{
    QueryFixture fx;
    addLink(*fx.header(), 4, 1, 2, 3, 4);
    try {
        SaveCourseHeaderLink(4, {"a", "b", "c"});
        QFAIL("no error");
    } catch (const VbError& e) {
        QCOMPARE(e.number(), 9);
    }
    QCOMPARE(linkRows(fx), QStringList{"4,1,2,3,4"});
}

// The trigger refuses every insert; the save throws VbError, and course 4's existing row must
// survive the failed save.
void TestHeaderDatabase::aFailedSaveKeepsTheOldLink()
{
    QueryFixture fx;
    {
        DatabasePtr db = fx.header();
        addLink(*db, 4, 1, 2, 3, 4);
        db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tblCourseHeaderLink "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    QVERIFY_THROWS_EXCEPTION(VbError, SaveCourseHeaderLink(4, {"a", "b", "c", "d"}));
    QCOMPARE(linkRows(fx), QStringList{"4,1,2,3,4"});
}

// sortedChartCategories orders by text ignoring case, with the empty text first. Accented initials
// come after z, and quotes, digits and percent signs sort as ordinary characters. An empty list
// gives an empty list.
void TestHeaderDatabase::chartCategoriesAreSortedIgnoringCase()
{
    QueryFixture fx;
    QCOMPARE(sortedChartCategories({"thinking", "Application", "", "Knowledge", "communication"}),
             (QStringList{"", "Application", "communication", "Knowledge", "thinking"}));
    // Letter case is ignored beyond A-Z too (É sorts with é).
    QCOMPARE(sortedChartCategories({"Évaluation", "Zèle", "étude", "zèbre"}),
             (QStringList{"zèbre", "Zèle", "étude", "Évaluation"}));
    QCOMPARE(sortedChartCategories({"O'Hara", "\"Quoted\"", "100%"}),
             (QStringList{"\"Quoted\"", "100%", "O'Hara"}));
    QCOMPARE(sortedChartCategories({}), QStringList{});
}

// A TempTblHeaders table already in the header database must not stop the sort, and the routine
// must leave no such table behind.
void TestHeaderDatabase::chartCategoriesDropALeftoverScratchTable()
{
    QueryFixture fx;
    fx.header()->execute(QStringLiteral("CREATE TABLE TempTblHeaders (Header1 TEXT)"));
    QCOMPARE(sortedChartCategories({"b", "a"}), (QStringList{"a", "b"}));
    QVERIFY(!fx.header()->hasTable(QStringLiteral("TempTblHeaders")));
}

// CreateCategoryHeaderTable replaces the old rows, both ID 40 and the auto-numbered one, with four
// default headings at IDs 1 to 4. A heading added later gets ID 5. On the second pass, running it
// over the existing table resets it to the same four, dropping "Fifth", so "Fifth" gets 5 again.
void TestHeaderDatabase::createCategoryHeaderTable()
{
    QueryFixture fx;
    {
        DatabasePtr db = fx.header();
        addHeading(*db, 40, QStringLiteral("Old"));
        db->execute(QStringLiteral("INSERT INTO tblCatHeader (CatHeader) VALUES ('Older')"));
    }
    CreateCategoryHeaderTable();
    for (int run = 0; run < 2; ++run) {
        QCOMPARE(GetCategoryHeaderName(1), QStringLiteral("Application"));
        QCOMPARE(GetCategoryHeaderName(2), QStringLiteral("Communication"));
        QCOMPARE(GetCategoryHeaderName(3), QStringLiteral("Thinking"));
        QCOMPARE(GetCategoryHeaderName(4), QStringLiteral("Knowledge"));
        QCOMPARE(categoryHeaderNames().size(), 4);
        AddCategoryHeader(QStringLiteral("Fifth"));
        QCOMPARE(GetCategoryHeaderID(QStringLiteral("Fifth")), 5L);
        QVERIFY_THROWS_EXCEPTION(VbError, AddCategoryHeader(QStringLiteral("knowledge")));
        QVERIFY_THROWS_EXCEPTION(VbError, AddCategoryHeader(QString("")));
        CreateCategoryHeaderTable(); // again over a table that exists
    }
}

// CreateCourseHeaderLinkTable empties the link table. In the new table a second row for course 4
// is refused, and so is an insert that names only CourseID and CatHeaderID1. Running it again
// empties the table again.
void TestHeaderDatabase::createCourseHeaderLinkTable()
{
    QueryFixture fx;
    addLink(*fx.header(), 4, 1, 2, 3, 4);
    CreateCourseHeaderLinkTable();
    QCOMPARE(linkRows(fx), QStringList{});
    addLink(*fx.header(), 4, 1, 2, 3, 4);
    QVERIFY_THROWS_EXCEPTION(VbError, addLink(*fx.header(), 4, 4, 3, 2, 1)); // CourseID is the key
    QVERIFY_THROWS_EXCEPTION(VbError,
                             fx.header()->execute(QStringLiteral(
                                 "INSERT INTO tblCourseHeaderLink (CourseID, CatHeaderID1) VALUES (5, 1)")));
    CreateCourseHeaderLinkTable();
    QCOMPARE(linkRows(fx), QStringList{});
}

// TestCourseHeaderLink throws VbError when no rubric is loaded. With a new rubric, its headings
// become course 5's link (2,1,2,-1), and course 1's row is rewritten to the same heading IDs.
void TestHeaderDatabase::testCourseHeaderLink()
{
    QueryFixture fx;
    {
        DatabasePtr db = fx.header();
        addHeading(*db, 1, QStringLiteral("Understanding"));
        addHeading(*db, 2, QStringLiteral("Inquiry"));
        addLink(*db, 5, 2, 1, 2, -1);
        addLink(*db, 1, 1, 1, 1, 1);
    }
    gRubric.reset();
    QVERIFY_THROWS_EXCEPTION(VbError, TestCourseHeaderLink());
    gRubric = std::make_shared<clsRubric>();
    TestCourseHeaderLink();
    QCOMPARE(gRubric->Info()->CategoryHeaders(), (QStringList{"Inquiry", "Understanding", "Inquiry", ""}));
    QCOMPARE(linkRows(fx), (QStringList{"1,2,1,2,-1", "5,2,1,2,-1"}));
    // Resetting the global rubric keeps it from reaching later tests.
    gRubric.reset();
}

QTEST_GUILESS_MAIN(TestHeaderDatabase)
#include "tst_headerdatabase.moc"
