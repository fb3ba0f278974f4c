// Teacher, school and program data: the system database's teachers and school, the program database's
// grade list, first-run flag, Quick Help pages and credits, and the criteria database's version.
#include "QueryFixtures.h"

#include "data/ProgramData.h"
#include "data/TeacherSchoolData.h"

#include <QTest>

using namespace vy;
using vy::test::QueryFixture;

class TestTeacherProgramData : public QObject {
    Q_OBJECT

private slots:
    void teacherNamesAreOrderedIgnoringCase();
    void lastUser_data();
    void lastUser();
    void addUser_data();
    void addUser();
    void addEmptyUserDoesNothing();
    void schoolFields_data();
    void schoolFields();
    void emptySchoolTableStaysEmpty();
    void nullSchoolFieldsReadAsEmpty();

    void gradeNamesInSlotOrderWithBlanks();
    void quickHelpShowsOnTheFirstRunOnly();
    void quickHelpWithoutFlagRowShowsEveryTime();
    void quickHelpPages_data();
    void quickHelpPages();
    void credits();
    void creditsOfEmptyOrMissingTableAreEmpty();
    void unreadableContributionHidesNoOther();
    void databaseVersion();
};

namespace {

void addTeacher(QueryFixture& fx, const QString& name, bool last)
{
    // Names are bound as parameters, so names such as "O'Hara" need no quoting. LastUser is stored
    // as 1 or 0.
    fx.system().execute(QStringLiteral("INSERT INTO tblUsersInfo (Name, LastUser) VALUES (?, ?)"),
                        {name, last ? 1 : 0});
}

// Name and LastUser of every row, in table order ("Name=1").
QStringList teacherRows(QueryFixture& fx)
{
    QStringList rows;
    // ORDER BY rowid keeps insertion order. Each row reads as, for example, "Ms. Adair=1".
    Recordset rs =
        fx.system().openSnapshot(QStringLiteral("SELECT Name, LastUser FROM tblUsersInfo ORDER BY rowid"));
    for (; !rs.isEOF(); rs.moveNext())
        rows.append(rs.text(0) + "=" + rs.text(1));
    return rows;
}

} // namespace

// teacherNames must ignore letter case when sorting. A plain case-sensitive sort would put "Mr.
// Carter" and "Ms. Adair" before "mr. Bloom", because capitals sort first. With no teachers, the
// list is empty.
void TestTeacherProgramData::teacherNamesAreOrderedIgnoringCase()
{
    QueryFixture fx;
    QCOMPARE(teacherNames(), QStringList{});
    addTeacher(fx, QStringLiteral("mr. Bloom"), false);
    addTeacher(fx, QStringLiteral("Ms. Adair"), true);
    addTeacher(fx, QStringLiteral("Mr. Carter"), false);
    QCOMPARE(teacherNames(), (QStringList{"mr. Bloom", "Mr. Carter", "Ms. Adair"}));
}

void TestTeacherProgramData::lastUser_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("last"); // "" for none
    QTest::newRow("known name") << "Ms. Adair" << QStringList{"Ms. Adair=1", "Mr. Bloom=0", "O'Hara=0"}
                                << "Ms. Adair";
    // The name matches in any letter case, and the stored spelling is kept.
    QTest::newRow("other letter case")
        << "MR. BLOOM" << QStringList{"Ms. Adair=0", "Mr. Bloom=1", "O'Hara=0"} << "Mr. Bloom";
    QTest::newRow("apostrophe") << "O'Hara" << QStringList{"Ms. Adair=0", "Mr. Bloom=0", "O'Hara=1"}
                                << "O'Hara";
    QTest::newRow("unknown name clears every row")
        << "Nobody" << QStringList{"Ms. Adair=0", "Mr. Bloom=0", "O'Hara=0"} << "";
    // The text is taken as a name. It matches no row, so every flag is cleared.
    QTest::newRow("injection clears every row")
        << "x' OR '1'='1" << QStringList{"Ms. Adair=0", "Mr. Bloom=0", "O'Hara=0"} << "";
    // "%" matches no name, so it is compared as the literal character.
    QTest::newRow("percent is literal") << "%" << QStringList{"Ms. Adair=0", "Mr. Bloom=0", "O'Hara=0"} << "";
}

// Starts with Mr. Bloom as the last user. After SetLastUser, at most one row has flag 1. When none
// does, lastUserName returns nullopt.
void TestTeacherProgramData::lastUser()
{
    QFETCH(QString, name);
    QFETCH(QStringList, rows);
    QFETCH(QString, last);
    QueryFixture fx;
    addTeacher(fx, QStringLiteral("Ms. Adair"), false);
    addTeacher(fx, QStringLiteral("Mr. Bloom"), true);
    addTeacher(fx, QStringLiteral("O'Hara"), false);
    QCOMPARE(lastUserName(), std::optional<QString>(QStringLiteral("Mr. Bloom")));
    SetLastUser(name);
    QCOMPARE(teacherRows(fx), rows);
    QCOMPARE(lastUserName(), last.isEmpty() ? std::nullopt : std::optional<QString>(last));
}

void TestTeacherProgramData::addUser_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rows");
    // A new name is appended with flag 1, and every other flag goes to 0. An existing name, in any
    // case, is marked last without adding a row.
    QTest::newRow("new name") << "Mr. Carter" << QStringList{"Ms. Adair=0", "Mr. Bloom=0", "Mr. Carter=1"};
    QTest::newRow("existing name adds no row") << "Ms. Adair" << QStringList{"Ms. Adair=1", "Mr. Bloom=0"};
    QTest::newRow("existing name, other case") << "ms. adair" << QStringList{"Ms. Adair=1", "Mr. Bloom=0"};
    const QStringList hostile = vy::test::hostileTexts();
    // Each hostile text must be stored verbatim as a new last user.
    for (const QString& text : hostile)
        QTest::newRow(qPrintable(text)) << text << QStringList{"Ms. Adair=0", "Mr. Bloom=0", text + "=1"};
}

void TestTeacherProgramData::addUser()
{
    QFETCH(QString, name);
    QFETCH(QStringList, rows);
    QueryFixture fx;
    addTeacher(fx, QStringLiteral("Ms. Adair"), false);
    addTeacher(fx, QStringLiteral("Mr. Bloom"), true);
    AddUser(name);
    QCOMPARE(teacherRows(fx), rows);
    // Calling AddUser again with the same name finds the row it added and leaves every row as it
    // was.
    AddUser(name); // a second time changes nothing
    QCOMPARE(teacherRows(fx), rows);
}

void TestTeacherProgramData::addEmptyUserDoesNothing()
{
    QueryFixture fx;
    addTeacher(fx, QStringLiteral("Ms. Adair"), false);
    addTeacher(fx, QStringLiteral("Mr. Bloom"), true);
    // An empty name adds no row, and Mr. Bloom stays the last user.
    AddUser(QString());
    QCOMPARE(teacherRows(fx), (QStringList{"Ms. Adair=0", "Mr. Bloom=1"}));
}

void TestTeacherProgramData::schoolFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Lakeside Secondary";
    QTest::newRow("two lines") << "12 Shore Road\r\nLakeside ON";
    QTest::newRow("empty") << "";
    for (const QString& text : vy::test::hostileTexts())
        QTest::newRow(qPrintable(text)) << text;
}

// Each save changes only its own field, in the single existing row. The count check at 673 shows
// that saving updates rather than inserts.
void TestTeacherProgramData::schoolFields()
{
    QFETCH(QString, text);
    QueryFixture fx;
    fx.system().execute(
        QStringLiteral("INSERT INTO tblSchoolInfo (Name, Address) VALUES ('Old', 'Old address')"));
    SaveSchoolName(text);
    QCOMPARE(GetSchoolName(), text);
    QCOMPARE(GetSchoolAddress(), QStringLiteral("Old address"));
    SaveSchoolAddress(text + "!");
    QCOMPARE(GetSchoolAddress(), text + "!");
    QCOMPARE(fx.system().scalar(QStringLiteral("SELECT COUNT(*) FROM tblSchoolInfo")).toInt(), 1);
}

void TestTeacherProgramData::emptySchoolTableStaysEmpty()
{
    QueryFixture fx;
    // With no row to update, saving creates none, and both reads give empty text.
    SaveSchoolName(QStringLiteral("Lakeside"));
    SaveSchoolAddress(QStringLiteral("Shore Road"));
    QCOMPARE(fx.system().scalar(QStringLiteral("SELECT COUNT(*) FROM tblSchoolInfo")).toInt(), 0);
    QCOMPARE(GetSchoolName(), QString());
    QCOMPARE(GetSchoolAddress(), QString());
}

void TestTeacherProgramData::nullSchoolFieldsReadAsEmpty()
{
    QueryFixture fx;
    // NULL fields read as empty strings rather than failing.
    fx.system().execute(QStringLiteral("INSERT INTO tblSchoolInfo (Name, Address) VALUES (NULL, NULL)"));
    QCOMPARE(GetSchoolName(), QString(""));
    QCOMPARE(GetSchoolAddress(), QString(""));
}

void TestTeacherProgramData::gradeNamesInSlotOrderWithBlanks()
{
    QueryFixture fx;
    // Rows are inserted out of Slot order, and the names come back ordered by Slot. Whitespace is
    // kept as stored, and NULL reads as "".
    fx.program().execute(
        QStringLiteral("INSERT INTO tblGrades (Grade, Slot) VALUES ('Grade 10', 1), ('Grade 9', 0), "
                       "('  ', 2), (NULL, 3), ('Grade 12', 4)"));
    QCOMPARE(gradeNames(), (QStringList{"Grade 9", "Grade 10", "  ", "", "Grade 12"}));
}

void TestTeacherProgramData::quickHelpShowsOnTheFirstRunOnly()
{
    QueryFixture fx;
    fx.program().execute(QStringLiteral("INSERT INTO tblShowQuickHelp (ShowQuickHelp) VALUES (1)"));
    // The first call sees flag 1, returns true and stores 0, so later calls return false.
    QVERIFY(ShouldShowQuickHelp());
    QVERIFY(!ShouldShowQuickHelp());
    QVERIFY(!ShouldShowQuickHelp());
    QCOMPARE(fx.program().scalar(QStringLiteral("SELECT ShowQuickHelp FROM tblShowQuickHelp")).toInt(), 0);
}

void TestTeacherProgramData::quickHelpWithoutFlagRowShowsEveryTime()
{
    QueryFixture fx;
    // With no flag row, every call returns true, and no row is inserted (718).
    QVERIFY(ShouldShowQuickHelp());
    QVERIFY(ShouldShowQuickHelp());
    QCOMPARE(fx.program().scalar(QStringLiteral("SELECT COUNT(*) FROM tblShowQuickHelp")).toInt(), 0);
}

void TestTeacherProgramData::quickHelpPages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("text");
    QTest::newRow("first") << 1 << "<p>Page 1</p>";
    QTest::newRow("fourth") << 4 << "<p>Page 4</p>";
    QTest::newRow("last") << 7 << "<p>Page 7</p>";
    // Pages 1 to 7 exist, so 8, 0 and -1 all give empty text.
    QTest::newRow("past the last") << 8 << "";
    QTest::newRow("zero") << 0 << "";
    QTest::newRow("negative") << -1 << "";
}

void TestTeacherProgramData::quickHelpPages()
{
    QFETCH(int, page);
    QFETCH(QString, text);
    QueryFixture fx;
    // With an empty table, even page 1 gives empty text.
    QCOMPARE(GetQuickHelpText(1), QString()); // no page at all
    for (int p = 7; p >= 1; --p)              // stored out of order: the page number orders them
        fx.program().execute(QStringLiteral("INSERT INTO tblQuickHelp (QuickHelpText, Page) VALUES (?, ?)"),
                             {QStringLiteral("<p>Page %1</p>").arg(p), p});
    QCOMPARE(GetQuickHelpText(page), text);
}

void TestTeacherProgramData::credits()
{
    QueryFixture fx;
    fx.program().execute(
        QStringLiteral("INSERT INTO tblCredits (Contribution, Name, Seq) VALUES "
                       "('Programming', 'Ann Lee', 1), ('Curriculum', 'Raj Patel', 2), "
                       "('Programming', 'Bo O''Neil', 3), ('Curriculum', 'Kim \"K\" Wu', 4)"));
    // Names are grouped under their contribution, in the order each contribution first appears by
    // Seq. Programming, at Seq 1 and 3, is listed in full before Curriculum, whose first row is
    // Seq 2. Each group is "\r\n<Contribution>\r\n" followed by "\t<Name>\r\n" for each name, and
    // quotes are kept as stored.
    QCOMPARE(aboutCreditsText(), QStringLiteral("\r\nProgramming\r\n\tAnn Lee\r\n\tBo O'Neil\r\n"
                                                "\r\nCurriculum\r\n\tRaj Patel\r\n\tKim \"K\" Wu\r\n"));
}

void TestTeacherProgramData::creditsOfEmptyOrMissingTableAreEmpty()
{
    QueryFixture fx;
    QCOMPARE(aboutCreditsText(), QString());
    fx.program().execute(QStringLiteral("DROP TABLE tblCredits"));
    // Reading from a dropped table raises no error outside aboutCreditsText. It only gives empty
    // text.
    QCOMPARE(aboutCreditsText(), QString()); // the error is passed over
}

// The names of "Artwork" fail to read (the table is a view whose Name overflows for that contribution):
// its heading still shows, and so does every other contribution with its names.
void TestTeacherProgramData::unreadableContributionHidesNoOther()
{
    QueryFixture fx;
    Database& db = fx.program();
    db.execute(QStringLiteral("DROP TABLE tblCredits"));
    db.execute(QStringLiteral("CREATE TABLE creditRows (Contribution TEXT, Name TEXT)"));
    db.execute(QStringLiteral("INSERT INTO creditRows VALUES ('Programming', 'Ann Lee'), ('Artwork', 'Cy Ode'), "
                              "('Curriculum', 'Raj Patel'), ('Programming', 'Bo Chen')"));
    // abs of the smallest 64-bit integer makes SQLite raise an integer overflow error when the
    // Name of an Artwork row is read. The view has no Seq column, and the expected text keeps the
    // order in which each contribution first appears in creditRows.
    db.execute(QStringLiteral(
        "CREATE VIEW tblCredits AS SELECT rowid AS rowid, Contribution, "
        "CASE WHEN Contribution = 'Artwork' THEN abs(-9223372036854775807 - 1) ELSE Name END AS Name "
        "FROM creditRows"));
    QCOMPARE(aboutCreditsText(), QStringLiteral("\r\nProgramming\r\n\tAnn Lee\r\n\tBo Chen\r\n"
                                                "\r\nArtwork\r\n"
                                                "\r\nCurriculum\r\n\tRaj Patel\r\n"));
}

void TestTeacherProgramData::databaseVersion()
{
    QueryFixture fx;
    // An empty tblVersionInfo gives empty text. A NULL part reads as empty between the dots, so 4,
    // NULL, 8 gives "4..8".
    QCOMPARE(GetDatabaseVersion(), QString());
    fx.criteria().execute(
        QStringLiteral("INSERT INTO tblVersionInfo (Major, Minor, Revision) VALUES (4, NULL, 8)"));
    QCOMPARE(GetDatabaseVersion(), QStringLiteral("4..8"));
    fx.criteria().execute(QStringLiteral("UPDATE tblVersionInfo SET Minor = 0"));
    fx.criteria().execute(
        QStringLiteral("INSERT INTO tblVersionInfo (Major, Minor, Revision) VALUES (9, 9, 9)"));
    // Only the row inserted first counts, so the second row, 9, 9, 9, is ignored.
    QCOMPARE(GetDatabaseVersion(), QStringLiteral("4.0.8"));
}

// Runs every private slot, with each _data slot supplying its rows, under a QCoreApplication with
// no GUI.
QTEST_GUILESS_MAIN(TestTeacherProgramData)
#include "tst_teacherprogramdata.moc"
