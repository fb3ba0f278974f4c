// The curriculum text clean-up: CleanText, the IsValid marking of criteria and expectations, and the
// rewriting of one field of a table.
#include "QueryFixtures.h"

#include "data/TextCleanUp.h"
#include "document/VbError.h"

#include <QTest>

using namespace vy;
using vy::test::QueryFixture;

class TestTextCleanUp : public QObject {
    Q_OBJECT

private slots:
    void cleanText_data();
    void cleanText();
    void markInvalidCriteria();
    void markingTwiceGivesTheSameValues();
    void markInvalidExpectations();
    void markInvalidTextInAllDatabases();
    void cleanTableField();
    void cleanTableFieldAcceptsOnlyNamesTheDatabaseHas_data();
    void cleanTableFieldAcceptsOnlyNamesTheDatabaseHas();
};

// Rows pin which characters survive: space, letters, digits and the punctuation from '%' to '}'
// stay, while tab, line breaks, '!' to '$', '|', '~', DEL and everything above ASCII are dropped
// with nothing put in their place.
void TestTextCleanUp::cleanText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clean");
    QTest::newRow("clean text") << "Uses 3 sources (at least); 50% & more: a/b-c."
                                << "Uses 3 sources (at least); 50% & more: a/b-c.";
    // The accented letter is removed, not replaced, so the spaces on both sides of it remain as
    // two spaces.
    QTest::newRow("tab, tilde, accented letter") << "a\tb~c é d"
                                                 << "abc  d";
    QTest::newRow("bar removed") << "left|right"
                                 << "leftright";
    // Each disallowed character is dropped on its own: 'a|b\tc|' loses both bars and the tab to
    // give 'abc'.
    QTest::newRow("bar with a bad character") << "a|b\tc|"
                                              << "abc";
    QTest::newRow("! \" # $ removed") << "!\"#$ok"
                                      << "ok";
    QTest::newRow("range & to { kept") << "'()*+,-./[\\]^_`{}"
                                       << "'()*+,-./[\\]^_`{}";
    QTest::newRow("line breaks removed") << "one\r\ntwo"
                                         << "onetwo";
    // Characters from 0x7F upward go, the non-breaking space 0xA0 included, even though Latin-1
    // can hold them.
    QTest::newRow("DEL and above removed") << QString("x") + QChar(0x7F) + QChar(0x80) + QChar(0xA0) + "y"
                                           << "xy";
    // The curly quotes, the apostrophe and the dash all go, so the blanks around the dash are left
    // as two spaces.
    QTest::newRow("typographic quotes and dashes") << QString::fromUtf8("“it’s” — ok") << "its  ok";
    // The emoji is one code point held as two UTF-16 units, and neither unit survives.
    QTest::newRow("characters outside the BMP") << QString::fromUtf8("a😀b") << "ab";
    QTest::newRow("empty") << ""
                           << "";
    // Text made only of dropped characters cleans to an empty string, the same as empty input.
    QTest::newRow("nothing allowed") << "~~\t|"
                                     << "";
}

void TestTextCleanUp::cleanText()
{
    QFETCH(QString, text);
    QFETCH(QString, clean);
    QCOMPARE(CleanText(text), clean);
}

namespace {

// "id=IsValid" of every row of a table, in id order.
QStringList marks(Database& db, const QString& table)
{
    QStringList rows;
    // The table name is spliced into the SQL text, so only fixed names are passed here; ordering
    // by ID lets the list be compared with a literal.
    Recordset rs = db.openSnapshot(QStringLiteral("SELECT ID, IsValid FROM %1 ORDER BY ID").arg(table));
    for (; !rs.isEOF(); rs.moveNext())
        rows.append(rs.text(0) + "=" + rs.text(1));
    return rows;
}

// The five criteria are chosen so that each IsValid bit shows: in these rows the description sets
// 1 and levels 1 to 4 set 2, 4, 8 and 16 when they hold a character that CleanText drops.
void addMarkingRows(QueryFixture& fx)
{
    fx.addCriterion({1, QStringLiteral("Clean text"), {}, {}, {}, 0, {"a", "b", "c", "d"}});
    // The tab in the description (1) plus the tilde in level 3 (8) gives 9.
    fx.addCriterion({2, QStringLiteral("Bad\ttext"), {}, {}, {}, 0, {"a", "b", "c~", "d"}});
    // Every text here holds a dropped character, so this row gets all five bits: 1 + 2 + 4 + 8 +
    // 16 = 31.
    fx.addCriterion({3, QStringLiteral("é"), {}, {}, {}, 0, {"|", "\"", "#", "$"}});
    fx.addCriterion(
        {4, QStringLiteral("Null levels"), {}, {}, {}, 0, {QVariant(), QVariant(), QVariant(), QVariant()}});
    fx.addCriterion(
        {5, QStringLiteral("Level 4 only"), {}, {}, {}, 0, {"a", "b", "c", QString::fromUtf8("’")}});
}

} // namespace

void TestTextCleanUp::markInvalidCriteria()
{
    // The fixture fills fx.criteria(), while the marking functions get the first criteria file of
    // modData()'s profile, so the two are expected to name the same database.
    QueryFixture fx;
    addMarkingRows(fx);
    MarkInvalidCriteria(modData().profile->criteriaFiles.at(0));
    QCOMPARE(marks(fx.criteria(), "tblCriteria"), (QStringList{"1=0", "2=9", "3=31", "4=0", "5=16"}));
}

void TestTextCleanUp::markingTwiceGivesTheSameValues()
{
    QueryFixture fx;
    addMarkingRows(fx);
    const QString file = modData().profile->criteriaFiles.at(0);
    MarkInvalidCriteria(file);
    // Setting 77 everywhere checks that the second pass writes every row, the clean ones included,
    // and does not only raise bits.
    fx.criteria().execute(QStringLiteral("UPDATE tblCriteria SET IsValid = 77")); // stale values are reset
    // With level 3 fixed, row 2 drops from 9 to 1 on the second pass, so the bits are worked out
    // again rather than OR-ed into the old value.
    fx.criteria().execute(QStringLiteral("UPDATE tblCriteria SET [Level 3] = 'c' WHERE ID = 2"));
    MarkInvalidCriteria(file);
    QCOMPARE(marks(fx.criteria(), "tblCriteria"), (QStringList{"1=0", "2=1", "3=31", "4=0", "5=16"}));
    // The second pass reuses the IsValid column instead of adding another.
    QCOMPARE(fx.criteria().fieldNames(QStringLiteral("tblCriteria")).count(QStringLiteral("IsValid")), 1);
}

void TestTextCleanUp::markInvalidExpectations()
{
    QueryFixture fx;
    // Only the Description is checked: row 2's ï sets 1, row 3's tilde in the code leaves 0, and a
    // null description gives 0.
    fx.addExpectation(1, QStringLiteral("A1"), QStringLiteral("clean"), 1);
    fx.addExpectation(2, QStringLiteral("A1.1"), QStringLiteral("naïve"), 0);
    fx.addExpectation(3, QStringLiteral("A~2"), QStringLiteral("the code is not checked"), 0);
    fx.addExpectation(4, QStringLiteral("A3"), QVariant(), 0);
    const QString file = modData().profile->criteriaFiles.at(0);
    MarkInvalidExpectations(file);
    // Running the marking twice must give the same marks as running it once.
    MarkInvalidExpectations(file);
    QCOMPARE(marks(fx.criteria(), "tblExpectations"), (QStringList{"1=0", "2=1", "3=0", "4=0"}));
    // Marking expectations touches only tblExpectations; tblCriteria gets no IsValid column from
    // it.
    QVERIFY(!fx.criteria().fieldNames(QStringLiteral("tblCriteria")).contains(QStringLiteral("IsValid")));
}

void TestTextCleanUp::markInvalidTextInAllDatabases()
{
    QueryFixture fx(SchoolLevel::Elementary);
    // Slot 0 is the main criteria database, and slots 1 to 4 are new files at those indexes of the
    // profile's criteriaFiles.
    QList<DatabasePtr> files{modData().gdbCriteria};
    for (int slot = 1; slot < 5; ++slot)
        files.append(fx.createCriteriaFile(modData().profile->criteriaFiles.at(slot)));
    for (int slot = 0; slot < 5; ++slot) {
        // Each criterion text ends in a tab, so every database should end with mark 1 on its
        // criterion and 0 on its clean expectation.
        files[slot]->execute(
            QStringLiteral("INSERT INTO tblCriteria (ID, Criteria, [Level 1]) VALUES (1, ?, 'ok')"),
            {QStringLiteral("slot%1\t").arg(slot)});
        files[slot]->execute(QStringLiteral("INSERT INTO tblExpectations (ID, Expectation, Description) "
                                            "VALUES (1, 'A1', 'ok')"));
    }
    MarkInvalidTextInAllDatabases();
    for (int slot = 0; slot < 5; ++slot) {
        QCOMPARE(marks(*files[slot], "tblCriteria"), QStringList{"1=1"});
        QCOMPARE(marks(*files[slot], "tblExpectations"), QStringList{"1=0"});
    }
}

void TestTextCleanUp::cleanTableField()
{
    QueryFixture fx;
    const QString path = fx.path(QStringLiteral("maintenance.db"));
    {
        DatabasePtr db = Database::create(path);
        db->executeScript(
            QStringLiteral("CREATE TABLE [My Table] ([Some Field] TEXT, Other TEXT, Num INTEGER);"
                           "INSERT INTO [My Table] VALUES ('a\tb|c', 'x\ty', 1);"
                           "INSERT INTO [My Table] VALUES ('clean', '~', 2);"
                           "INSERT INTO [My Table] VALUES (NULL, NULL, 3);"));
        // The handle is closed and dropped in this block before CleanTableField works on the same
        // path.
        db->close();
    }
    // Table and field are matched regardless of case: 'my table' and 'SOME FIELD' find [My Table]
    // and [Some Field].
    CleanTableField(path, QStringLiteral("my table"), QStringLiteral("SOME FIELD"));
    DatabasePtr db = Database::open(path, false);
    QStringList rows;
    Recordset rs =
        db->openSnapshot(QStringLiteral("SELECT [Some Field], Other, Num FROM [My Table] ORDER BY Num"));
    for (; !rs.isEOF(); rs.moveNext())
        rows.append((rs.value(0).isValid() ? rs.text(0) : QStringLiteral("<null>")) + "," + rs.text(1));
    QCOMPARE(rows, (QStringList{"abc,x\ty", "clean,~", "<null>,"}));
}

void TestTextCleanUp::cleanTableFieldAcceptsOnlyNamesTheDatabaseHas_data()
{
    // A name is accepted only when it matches a table or field the database has, so a saved query,
    // pasted SQL, brackets, quotes and empty names are all refused: 3078 for the table, 3265 for
    // the field.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("error");
    QTest::newRow("unknown table") << "Nothing"
                                   << "Criteria" << 3078;
    QTest::newRow("unknown field") << "tblCriteria"
                                   << "Nothing" << 3265;
    QTest::newRow("saved query") << "Courses With Expectations"
                                 << "Description" << 3078;
    QTest::newRow("statement as table") << "tblCriteria; DROP TABLE tblCourses"
                                        << "Criteria" << 3078;
    QTest::newRow("statement as field") << "tblCriteria"
                                        << "Criteria = 'x', ID" << 3265;
    QTest::newRow("bracket") << "tblCriteria]"
                             << "Criteria" << 3078;
    QTest::newRow("quote") << "tblCriteria\""
                           << "Criteria" << 3078;
    // With both names empty the table is the one reported, so the number is 3078.
    QTest::newRow("empty") << ""
                           << "" << 3078;
}

void TestTextCleanUp::cleanTableFieldAcceptsOnlyNamesTheDatabaseHas()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(int, error);
    QueryFixture fx;
    const QString path = fx.path(QStringLiteral("copy.db"));
    {
        DatabasePtr db = Database::create(path);
        db->executeScript(vy::test::schemaScript(QStringLiteral("criteria")));
        db->execute(QStringLiteral("INSERT INTO tblCourses VALUES (1, 'ENG1D', 'English')"));
        db->execute(QStringLiteral("INSERT INTO tblCriteria (ID, Criteria) VALUES (1, 'a\tb')"));
        db->close();
    }
    try {
        CleanTableField(path, table, field);
        // Reaching this line means no VbError was thrown, which fails the row.
        QFAIL("no error");
    } catch (const VbError& e) {
        QCOMPARE(e.number(), error);
    }
    // After the refusal the tab in the criterion is still there and tblCourses still exists, so
    // nothing was written or dropped.
    DatabasePtr db = Database::open(path, false);
    QCOMPARE(db->scalar(QStringLiteral("SELECT Criteria FROM tblCriteria")).toString(),
             QStringLiteral("a\tb"));
    QVERIFY(db->hasTable(QStringLiteral("tblCourses")));
}

QTEST_GUILESS_MAIN(TestTextCleanUp)
#include "tst_textcleanup.moc"
