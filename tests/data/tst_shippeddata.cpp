// The database files that the build puts into both program folders: each opens with the engine the way
// the program opens it, has every table and column the program reads, and holds a sample curriculum that
// a teacher can build rubrics from.
#include "support/ProgramFolderFixture.h"
#include "support/TestMessenger.h"

#include "data/DataModule.h"
#include "data/Database.h"
#include "document/VbError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace vy;
using vy::test::ProgramFolderFixture;

namespace {

const QList<SchoolLevel> kLevels{SchoolLevel::Elementary, SchoolLevel::HighSchool};

SchoolLevel levelOf(int value)
{
    // Turns the int held in a QTest data column back into a SchoolLevel. The data rows store
    // levels as int because their columns are declared with addColumn<int>.
    return static_cast<SchoolLevel>(value);
}

// Used for data row names and course owner labels. Any level other than Elementary prints as
// "highschool".
const char* levelName(SchoolLevel level)
{
    return level == SchoolLevel::Elementary ? "elementary" : "highschool";
}

// Reads the first value of the query's result as an int. QVariant::toInt gives 0 for a value that
// does not convert.
int countOf(Database& db, const QString& sql)
{
    return db.scalar(sql).toInt();
}

// Every row of a query, each row as its texts.
QList<QStringList> rowsOf(Database& db, const QString& sql)
{
    // Reads each field by index, so the strings in a row keep the column order of the SELECT.
    Recordset rs = db.openSnapshot(sql);
    QList<QStringList> rows;
    if (rs.recordCount() == 0)
        return rows; // moving in an empty record set is an error
    for (rs.moveFirst(); !rs.isEOF(); rs.moveNext()) {
        QStringList row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row << rs.text(i);
        rows << row;
    }
    return rows;
}

QStringList firstColumnOf(Database& db, const QString& sql)
{
    // value(0) gives an empty string for a row with no fields, so it does not assert on an index.
    QStringList values;
    for (const QStringList& row : rowsOf(db, sql))
        values << row.value(0);
    return values;
}

// Fails with the names of the columns a table lacks.
void verifyColumns(Database& db, const QString& table, const QStringList& columns)
{
    // A failing QVERIFY2 returns only from this helper, not from the calling test. That is why the
    // loop at 171 checks QTest::currentTestFailed. Both sides are lower-cased, so "course number"
    // matches "Course Number". A failure names every missing column at once, for example "tblTasks
    // lacks TaskID, Task Description".
    QVERIFY2(db.hasTable(table), qPrintable(QStringLiteral("no table or query %1").arg(table)));
    QStringList present;
    for (const QString& name : db.fieldNames(table))
        present << name.toLower();
    QStringList missing;
    for (const QString& column : columns)
        if (!present.contains(column.toLower()))
            missing << column;
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 lacks %2").arg(table, missing.join(", "))));
}

// The tables, saved queries and columns the program reads in a criteria database.
const QList<QPair<QString, QStringList>>& criteriaTables()
{
    // Built once on first use. "Courses With Expectations" is a saved query, so hasTable must find
    // queries as well as tables. The test stops at the first entry with missing columns, so the
    // order of entries decides which failure is reported.
    static const QList<QPair<QString, QStringList>> tables{
        {"tblCourses", {"CourseID", "Course Number", "Description"}},
        {"tblExpectations", {"ID", "Expectation", "Description", "OverallOrSpecific"}},
        {"tblCourseExpectation", {"CourseID", "ExpectationID"}},
        {"Courses With Expectations", {"CourseID", "Expectation", "Description", "OverallOrSpecific"}},
        {"tblCategories", {"CategoryID", "Description"}},
        {"tblCriteria", {"ID", "Criteria", "Level 1", "Level 2", "Level 3", "Level 4"}},
        {"tblCourseCriteria", {"CourseID", "CriteriaID"}},
        {"tblCriteriaExpectation", {"CriteriaID", "ExpectationID"}},
        {"tblCriteriaTask", {"CriteriaID", "TaskID"}},
        {"tblTasks", {"TaskID", "Task Description"}},
        {"tblCriteriaCategory", {"CriteriaID", "CategoryID"}},
        {"tblVersionInfo", {"Major", "Minor", "Revision"}},
    };
    return tables;
}

// Each name is both a column of the report database's Export table and the base name of a snippet
// file under resources/export (484).
const QStringList kExportColumns{"BeginRTF",     "HeaderInfo",          "ExpectOS",
                                 "ExpectCodes",  "CriteriaTableHeader", "CriteriaTableHeader41",
                                 "CriteriaType", "RepeatInfo",          "RepeatInfo41",
                                 "PageFooter",   "FinalCodes"};

// Quick Help page n must contain an <h3> heading with caption n - 1 (416), and tblQuickHelp must
// have exactly as many rows as there are captions (411).
const QStringList kTabCaptions{"Setup",        "Information", "Expectations", "Criteria",
                               "Print Format", "View/Edit",   "Print"};

// A data row per school level.
void addLevelRows()
{
    QTest::addColumn<int>("level");
    for (SchoolLevel level : kLevels)
        QTest::newRow(levelName(level)) << int(level);
}

// A data row per criteria database: school level and grade slot.
void addCriteriaRows()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("slot");
    for (SchoolLevel level : kLevels)
        for (int slot = 0; slot < profileFor(level).criteriaFiles.size(); ++slot)
            QTest::addRow("%s %s", levelName(level), qPrintable(profileFor(level).criteriaFiles[slot]))
                << int(level) << slot;
}

} // namespace

class TstShippedData : public QObject {
    Q_OBJECT

private slots:
    void programFolderHoldsEveryFile_data() { addLevelRows(); }
    // Reads the built folder directly, with no fixture. Five named files are expected on top of
    // every criteria file of the profile.
    void programFolderHoldsEveryFile()
    {
        QFETCH(int, level);
        const BuildProfile& profile = profileFor(levelOf(level));
        const QDir folder(ProgramFolderFixture::builtFolder(levelOf(level)));
        QStringList expected = profile.criteriaFiles;
        expected << profile.systemFile << profile.programFile << profile.headerFile << profile.reportFile
                 << "vellumry.ini";
        // isFile is false for a folder that carries a file's name, so a folder with that name
        // fails too.
        for (const QString& name : expected)
            QVERIFY2(QFileInfo(folder.filePath(name)).isFile(), qPrintable(name));
        for (const char* name : {"rubrics", "templates", "export"})
            QVERIFY2(QFileInfo(folder.filePath(QLatin1String(name))).isDir(), name);

        // Every report definition of the source tree is in the folder, unchanged.
        const QDir reports(QStringLiteral(VY_SOURCE_DIR "/resources/reports"));
        // Only top-level *.rpt files of the source tree are compared, byte for byte. A report that
        // is missing from the folder fails at the open check (150) before the comparison.
        for (const QFileInfo& report : reports.entryInfoList({"*.rpt"}, QDir::Files)) {
            QFile source(report.filePath());
            QFile copy(folder.filePath(report.fileName()));
            QVERIFY2(source.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly),
                     qPrintable(report.fileName()));
            QCOMPARE(copy.readAll(), source.readAll());
        }
    }

    void criteriaDatabaseOpensWithItsTables_data() { addCriteriaRows(); }
    void criteriaDatabaseOpensWithItsTables()
    {
        QFETCH(int, level);
        QFETCH(int, slot);
        // Records the messages raised while the test runs. The check at 166 requires there to be
        // none, so any message raised during the open fails the test.
        test::TestMessenger messenger;
        ProgramFolderFixture folder(levelOf(level));
        QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));

        // Opens the slot through the same routine the program uses. A false return means the open
        // failed.
        QVERIFY(OpenCriteriaDatabaseSlot(slot, OnOpenFailure::KeepCurrent));
        QVERIFY2(messenger.messages().isEmpty(), qPrintable(messenger.texts().join("\n")));
        // The module must record the slot it was asked for. gdbCriteria, read next, is the
        // database just opened.
        QCOMPARE(modData().criteriaSlot, slot);
        Database& db = *modData().gdbCriteria;
        for (const auto& [table, columns] : criteriaTables()) {
            verifyColumns(db, table, columns);
            // Stops after the first table with missing columns, because the queries below read
            // those columns.
            if (QTest::currentTestFailed())
                return;
        }

        // The four chart categories, in table order.
        QCOMPARE(firstColumnOf(db, "SELECT Description FROM tblCategories"),
                 QStringList({"Knowledge", "Thinking", "Communication", "Application"}));
        // The IDs come in the same row order as the descriptions, so Knowledge is 1 and
        // Application is 4. The header database numbers its headings the other way round (438).
        QCOMPARE(firstColumnOf(db, "SELECT CategoryID FROM tblCategories"),
                 QStringList({"1", "2", "3", "4"}));

        // The data version, one row with its three parts.
        const QList<QStringList> version = rowsOf(db, "SELECT Major, Minor, Revision FROM tblVersionInfo");
        QCOMPARE(version.size(), 1);
        // A null QString compares equal to an empty one, so this rejects any version part that
        // reads as empty text.
        QVERIFY(!version[0].contains(QString()));

        // Every link points at rows that exist.
        QCOMPARE(countOf(db, "SELECT count(*) FROM pragma_foreign_key_check"), 0);

        // The saved query lists each course's expectations.
        QCOMPARE(countOf(db, "SELECT count(*) FROM [Courses With Expectations]"),
                 countOf(db, "SELECT count(*) FROM tblCourseExpectation"));
    }

    void criteriaDatabaseHoldsTheSampleCurriculum_data() { addCriteriaRows(); }
    void criteriaDatabaseHoldsTheSampleCurriculum()
    {
        QFETCH(int, level);
        QFETCH(int, slot);
        const BuildProfile& profile = profileFor(levelOf(level));
        // The path points into the built folder itself, not through the fixture's filePath.
        const QString path =
            ProgramFolderFixture::builtFolder(levelOf(level)) + '/' + profile.criteriaFiles[slot];
        test::TestMessenger messenger;
        ProgramFolderFixture folder(levelOf(level)); // reads the password of the folder
        const DatabasePtr db = Database::open(path, false, true, modData().password);

        // These are lower bounds only, so adding rows to the sample curriculum keeps them passing.
        QVERIFY(countOf(*db, "SELECT count(*) FROM tblCourses") >= 3);
        QVERIFY(countOf(*db, "SELECT count(*) FROM tblExpectations") >= 25);
        QVERIFY(countOf(*db, "SELECT count(*) FROM tblCriteria") >= 60);
        QVERIFY(countOf(*db, "SELECT count(*) FROM tblTasks") >= 4);

        // Expectation codes in the usual style, overall and specific both present and marked as such, and
        // every specific expectation under an overall one of the same course.
        const QRegularExpression overallCode("^[A-Z][0-9]+$");
        // The capture is the overall code in front of the dot. For example, "B2.3" matches and
        // captures "B2".
        const QRegularExpression specificCode("^([A-Z][0-9]+)\\.[0-9]+$");
        int overall = 0;
        int specific = 0;
        // Fields per row are 0 CourseID, 1 code, 2 overall flag, 3 description. The join skips
        // expectations that no course links, and visits an expectation linked to two courses
        // twice.
        for (const QStringList& row : rowsOf(*db, "SELECT c.CourseID, e.Expectation, e.OverallOrSpecific, "
                                                  "e.Description FROM tblExpectations e "
                                                  "JOIN tblCourseExpectation c ON c.ExpectationID = e.ID")) {
            // A blank description fails, and the message names the code.
            QVERIFY2(!row[3].trimmed().isEmpty(), qPrintable(row[1]));
            // The flag is compared as text. "1" means overall, and any other value must be exactly
            // "0" (225).
            if (row[2] == "1") {
                QVERIFY2(overallCode.match(row[1]).hasMatch(), qPrintable(row[1]));
                ++overall;
            } else {
                QCOMPARE(row[2], QString("0"));
                const auto match = specificCode.match(row[1]);
                QVERIFY2(match.hasMatch(), qPrintable(row[1]));
                // For course 12 and code "B2.3", this asks for CourseID = 12 AND Expectation =
                // 'B2' AND OverallOrSpecific = 1. Exactly one row must match, so each specific
                // expectation needs one overall parent in its own course, found through the saved
                // query.
                QCOMPARE(countOf(*db, QStringLiteral("SELECT count(*) FROM [Courses With Expectations] "
                                                     "WHERE CourseID = %1 AND Expectation = '%2' "
                                                     "AND OverallOrSpecific = 1")
                                          .arg(row[0], match.captured(1))),
                         1);
                ++specific;
            }
        }
        QVERIFY(overall > 0 && specific > 0);
        // A mismatch means some expectation has no course, or is linked to more than one, because
        // the join at 217 would drop or repeat it.
        QCOMPARE(overall + specific, countOf(*db, "SELECT count(*) FROM tblExpectations"));

        // Each criterion: four distinct level texts, exactly one category, offered by a course, assessing
        // an expectation of a course that offers it, suiting a task type.
        Recordset criteria = db->openSnapshot("tblCriteria");
        // Unlike rowsOf, this calls moveFirst with no empty check. That is reached only after 208
        // found at least 60 criteria, because a failed QVERIFY returns first.
        for (criteria.moveFirst(); !criteria.isEOF(); criteria.moveNext()) {
            // The ID is read as text and appended unquoted to the SQL below.
            const QString id = criteria.text("ID");
            const QString text = criteria.text("Criteria");
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(id));
            QSet<QString> levels;
            // Texts are trimmed before going into the set. "Limited" and " Limited" therefore
            // count as one text, and the size check at 252 fails.
            for (int n = 1; n <= 4; ++n) {
                const QString levelText = criteria.text(QStringLiteral("Level %1").arg(n)).trimmed();
                QVERIFY2(!levelText.isEmpty(), qPrintable(text));
                levels.insert(levelText);
            }
            QVERIFY2(levels.size() == 4, qPrintable(text));
            QVERIFY2(id.toInt() < 1000, "teacher-made criteria draw their ids from 1000 up");
            QVERIFY2(countOf(*db, "SELECT count(*) FROM tblCriteriaCategory WHERE CriteriaID = " + id) == 1,
                     qPrintable(text));
            QVERIFY2(countOf(*db, "SELECT count(*) FROM tblCourseCriteria WHERE CriteriaID = " + id) >= 1,
                     qPrintable(text));
            QVERIFY2(countOf(*db, "SELECT count(*) FROM tblCriteriaTask WHERE CriteriaID = " + id) >= 1,
                     qPrintable(text));
            // ce links the criterion to an expectation, c finds a course of that expectation, and
            // cc requires that same course to offer the same criterion. A count of at least 1
            // means some expectation of the criterion belongs to a course that offers it.
            QVERIFY2(countOf(*db, "SELECT count(*) FROM tblCriteriaExpectation ce "
                                  "JOIN tblCourseExpectation c ON c.ExpectationID = ce.ExpectationID "
                                  "JOIN tblCourseCriteria cc ON cc.CourseID = c.CourseID "
                                  "AND cc.CriteriaID = ce.CriteriaID WHERE ce.CriteriaID = " +
                                      id) >= 1,
                     qPrintable(text));
        }
        // Every category has a fair share of the criteria, every course has expectations and criteria.
        for (int category = 1; category <= 4; ++category)
            QVERIFY2(
                countOf(*db, QStringLiteral("SELECT count(*) FROM tblCriteriaCategory WHERE CategoryID = %1")
                                 .arg(category)) >= 10,
                qPrintable(QString::number(category)));
        // Together with the loop above, this puts every category link on one of the four category
        // IDs.
        QCOMPARE(
            countOf(*db, "SELECT count(*) FROM tblCriteriaCategory WHERE CategoryID NOT BETWEEN 1 AND 4"), 0);
        // A course counts if it is missing from either link table. It must therefore have both
        // expectations and criteria.
        QCOMPARE(countOf(*db, "SELECT count(*) FROM tblCourses WHERE CourseID NOT IN "
                              "(SELECT CourseID FROM tblCourseExpectation) OR CourseID NOT IN "
                              "(SELECT CourseID FROM tblCourseCriteria)"),
                 0);
    }

    // Texts go into SQL between quotes in places and the clean-up routine keeps only a plain set of
    // characters; course numbers and expectation codes are split from their descriptions at ":".
    void curriculumTextsArePlain_data() { addCriteriaRows(); }
    void curriculumTextsArePlain()
    {
        QFETCH(int, level);
        QFETCH(int, slot);
        test::TestMessenger messenger;
        ProgramFolderFixture folder(levelOf(level));
        QVERIFY(OpenCriteriaDatabaseSlot(slot, OnOpenFailure::KeepCurrent));
        Database& db = *modData().gdbCriteria;
        // Allows space, %, | and }, plus the ASCII range from & to {. That range excludes tabs,
        // line breaks, ~, !, ", #, $ and every non-ASCII character.
        const QRegularExpression plain("^[ %|}&-{]*$");
        const QStringList queries{
            "SELECT [Course Number], Description FROM tblCourses",
            "SELECT Expectation, Description FROM tblExpectations",
            "SELECT Criteria, [Level 1], [Level 2], [Level 3], [Level 4] FROM tblCriteria",
            "SELECT [Task Description] FROM tblTasks",
        };
        for (const QString& query : queries)
            for (const QStringList& row : rowsOf(db, query))
                for (const QString& text : row) {
                    // The apostrophe lies inside the & to { range, so it needs its own check.
                    QVERIFY2(plain.match(text).hasMatch() && !text.contains('\''), qPrintable(text));
                    // Leading and trailing spaces are rejected as well.
                    QCOMPARE(text, text.trimmed());
                }
        QCOMPARE(countOf(db, "SELECT count(*) FROM tblCourses WHERE instr([Course Number], ':') > 0"), 0);
        QCOMPARE(countOf(db, "SELECT count(*) FROM tblExpectations WHERE instr(Expectation, ':') > 0"), 0);
    }

    // A rubric's course is looked up across the grade slots, and one of the other build must not match.
    void courseIdsAreUniqueAcrossAllTenDatabases()
    {
        // Maps each course ID to the "level/file" where it was first seen. IDs are keyed as
        // numbers, so "7" and "07" collide.
        QMap<qint64, QString> owner;
        for (SchoolLevel level : kLevels) {
            test::TestMessenger messenger;
            // The fixture lives only for one level's iteration. Each level's files are therefore
            // opened with that level's password.
            ProgramFolderFixture folder(level);
            QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
            for (const QString& file : folder.profile().criteriaFiles) {
                const DatabasePtr db = Database::open(folder.filePath(file), false, true, modData().password);
                const QStringList ids = firstColumnOf(*db, "SELECT CourseID FROM tblCourses");
                QVERIFY(!ids.isEmpty());
                for (const QString& id : ids) {
                    const QString here = QStringLiteral("%1/%2").arg(levelName(level), file);
                    QVERIFY2(!owner.contains(id.toLongLong()),
                             qPrintable(QStringLiteral("course %1 in %2 and %3")
                                            .arg(id, owner.value(id.toLongLong()), here)));
                    owner.insert(id.toLongLong(), here);
                }
            }
        }
        // Requires at least 30 distinct course IDs over both levels together.
        QVERIFY(owner.size() >= 30);
    }

    void passwordProtectedFilesRefuseAWrongPassword_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("file");
        for (SchoolLevel level : kLevels) {
            const BuildProfile& profile = profileFor(level);
            // Only the criteria, system and program files get rows. The header and report files
            // are opened without a password (433, 468).
            for (const QString& file :
                 profile.criteriaFiles + QStringList{profile.systemFile, profile.programFile})
                QTest::addRow("%s %s", levelName(level), qPrintable(file)) << int(level) << file;
        }
    }
    void passwordProtectedFilesRefuseAWrongPassword()
    {
        QFETCH(int, level);
        QFETCH(QString, file);
        test::TestMessenger messenger;
        ProgramFolderFixture folder(levelOf(level));
        const QString path = folder.filePath(file);
        // error stays 0 if the open does not throw, so the comparison at 357 fails instead of
        // passing silently.
        int error = 0;
        try {
            // Appending "x" guarantees a password that differs from the right one.
            Database::open(path, false, true, modData().password + "x");
        } catch (const VbError& e) {
            error = e.number();
        }
        QCOMPARE(error, EngineError::WrongPassword);
        // The right password still opens the file. The error above therefore came from the
        // password, not from an unreadable file.
        QVERIFY(Database::open(path, true, false, modData().password)->isOpen());
    }

    void systemDatabaseHasTheSchoolAndTwoTeachers_data() { addLevelRows(); }
    void systemDatabaseHasTheSchoolAndTwoTeachers()
    {
        QFETCH(int, level);
        test::TestMessenger messenger;
        ProgramFolderFixture folder(levelOf(level));
        QVERIFY(OpenSystemDatabase(OnOpenFailure::KeepCurrent));
        Database& db = *modData().gdbSystem;
        verifyColumns(db, "tblSchoolInfo", {"Name", "Address"});
        verifyColumns(db, "tblUsersInfo", {"Name", "LastUser"});

        const QList<QStringList> school = rowsOf(db, "SELECT Name, Address FROM tblSchoolInfo");
        QCOMPARE(school.size(), 1);
        QVERIFY(!school[0][0].isEmpty());
        // "12 Shore Road\r\nLakeside ON" splits into two lines. Three lines, or a bare "\n" that
        // leaves one line, fail. The loop below also rejects any stray CR or LF left inside a
        // line.
        const QStringList addressLines = school[0][1].split("\r\n");
        QCOMPARE(addressLines.size(), 2);
        for (const QString& line : addressLines)
            QVERIFY2(!line.isEmpty() && !line.contains('\r') && !line.contains('\n'), qPrintable(line));

        QCOMPARE(countOf(db, "SELECT count(*) FROM tblUsersInfo"), 2);
        // Exactly one teacher is marked as the last user, and the next line allows no flag values
        // other than 0 and 1.
        QCOMPARE(firstColumnOf(db, "SELECT Name FROM tblUsersInfo WHERE LastUser = 1").size(), 1);
        QCOMPARE(countOf(db, "SELECT count(*) FROM tblUsersInfo WHERE LastUser NOT IN (0, 1)"), 0);
    }

    void programDatabaseHasGradesQuickHelpAndCredits_data() { addLevelRows(); }
    void programDatabaseHasGradesQuickHelpAndCredits()
    {
        QFETCH(int, level);
        test::TestMessenger messenger;
        ProgramFolderFixture folder(levelOf(level));
        QVERIFY(OpenProgramDatabase(OnOpenFailure::KeepCurrent));
        Database& db = *modData().gdbProgram;

        // One grade per slot, read from the first column in table order.
        Recordset grades = db.openSnapshot("tblGrades");
        // There is one grade row per criteria file. The first column must be Grade, because
        // text(0) reads the grade name.
        QCOMPARE(grades.recordCount(), folder.profile().criteriaFiles.size());
        QCOMPARE(grades.fieldNames().value(0), QString("Grade"));
        int slot = 0;
        // slot advances in the loop header, so the rows must carry Slot 0, 1, 2 and so on, in
        // snapshot order.
        for (grades.moveFirst(); !grades.isEOF(); grades.moveNext(), ++slot) {
            QVERIFY(!grades.text(0).trimmed().isEmpty());
            QCOMPARE(grades.value("Slot").toInt(), slot);
        }

        Recordset flag = db.openSnapshot("tblShowQuickHelp");
        QCOMPARE(flag.recordCount(), 1);
        flag.moveFirst();
        // The shipped flag is 1. ShouldShowQuickHelp shows help while the flag is 1 and then
        // clears it.
        QCOMPARE(flag.value("ShowQuickHelp").toInt(), 1);

        // Pages 1 to 7 in table order, page n being the help of tab n - 1.
        Recordset pages = db.openSnapshot("tblQuickHelp");
        QCOMPARE(pages.recordCount(), kTabCaptions.size());
        int page = 1;
        // page starts at 1 and indexes captions from 0. For example, page 5 must hold "<h3>Print
        // Format</h3>".
        for (pages.moveFirst(); !pages.isEOF(); pages.moveNext(), ++page) {
            QCOMPARE(pages.value("Page").toInt(), page);
            const QString html = pages.text("QuickHelpText");
            QVERIFY2(html.contains(QStringLiteral("<h3>%1</h3>").arg(kTabCaptions[page - 1])),
                     qPrintable(html));
            QVERIFY(html.size() > 200);
        }

        const QStringList contributions = firstColumnOf(db, "SELECT DISTINCT Contribution FROM tblCredits");
        // At least two distinct contributions, with no row whose trimmed name is empty.
        QVERIFY(contributions.size() >= 2);
        QCOMPARE(countOf(db, "SELECT count(*) FROM tblCredits WHERE trim(Name) = ''"), 0);
    }

    void headerDatabaseHasTheDefaultAndCourseHeadings_data() { addLevelRows(); }
    void headerDatabaseHasTheDefaultAndCourseHeadings()
    {
        QFETCH(int, level);
        test::TestMessenger messenger;
        ProgramFolderFixture folder(levelOf(level));
        // Opened the way the program opens it: shared, no password.
        const DatabasePtr db = Database::open(folder.filePath(folder.profile().headerFile), false);
        verifyColumns(*db, "tblCatHeader", {"CatHeaderID", "CatHeader"});
        verifyColumns(*db, "tblCourseHeaderLink",
                      {"CourseID", "CatHeaderID1", "CatHeaderID2", "CatHeaderID3", "CatHeaderID4"});
        // TempTblHeaders must not be present in the shipped file.
        QVERIFY(!db->hasTable("TempTblHeaders"));
        // The first four headings come in exactly this order, numbered the reverse of
        // tblCategories (178).
        QCOMPARE(rowsOf(*db, "SELECT CatHeaderID, CatHeader FROM tblCatHeader WHERE CatHeaderID <= 4"),
                 QList<QStringList>(
                     {{"1", "Application"}, {"2", "Communication"}, {"3", "Thinking"}, {"4", "Knowledge"}}));

        // Every course link names headings that exist and a course of this build.
        QSet<QString> courses;
        // Collects the course IDs of every criteria file of this level. Each file is opened with
        // the folder's password.
        for (const QString& file : folder.profile().criteriaFiles) {
            const DatabasePtr criteria =
                Database::open(folder.filePath(file), false, true, modData().password);
            for (const QString& id : firstColumnOf(*criteria, "SELECT CourseID FROM tblCourses"))
                courses.insert(id);
        }
        const QList<QStringList> links =
            rowsOf(*db, "SELECT CourseID, CatHeaderID1, CatHeaderID2, CatHeaderID3, "
                        "CatHeaderID4 FROM tblCourseHeaderLink");
        // Each link must name a course of this build, and each of its four heading IDs must match
        // exactly one tblCatHeader row.
        for (const QStringList& link : links) {
            QVERIFY2(courses.contains(link[0]), qPrintable(link[0]));
            for (int i = 1; i <= 4; ++i)
                QCOMPARE(countOf(*db, "SELECT count(*) FROM tblCatHeader WHERE CatHeaderID = " + link[i]), 1);
        }
        // Only the high school build is required to ship at least one course link.
        if (levelOf(level) == SchoolLevel::HighSchool)
            QVERIFY(!links.isEmpty());
    }

    void reportDatabaseHasItsTablesAndTheExportRow_data() { addLevelRows(); }
    void reportDatabaseHasItsTablesAndTheExportRow()
    {
        QFETCH(int, level);
        test::TestMessenger messenger;
        ProgramFolderFixture folder(levelOf(level));
        const DatabasePtr db = Database::open(folder.filePath(folder.profile().reportFile), false);
        verifyColumns(*db, "HeaderInfo",
                      {"HighSchool", "Address", "Teacher", "Date", "CourseInfo", "RubricName",
                       "RubricDescription", "Path", "Codes", "Overall", "Specific", "ID"});
        verifyColumns(*db, "CriteriaInfo",
                      {"Category", "CriteriaText", "Level1", "Level2", "Level3", "Level4", "ID"});
        verifyColumns(*db, "Export", kExportColumns);
        verifyColumns(*db, "ExportTemp", {"TempField"});
        // These three tables must be empty as shipped. Only Export carries a row.
        for (const char* table : {"HeaderInfo", "CriteriaInfo", "ExportTemp"})
            QCOMPARE(countOf(*db, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))), 0);

        // One row of snippets, each column the text of its snippet file ("" when there is none).
        Recordset snippets = db->openSnapshot("Export");
        QCOMPARE(snippets.recordCount(), 1);
        snippets.moveFirst();
        // A column whose snippet file is missing expects "". When the file exists, the column must
        // hold its whole text, read as UTF-8.
        for (const QString& column : kExportColumns) {
            QFile file(QStringLiteral(VY_SOURCE_DIR "/resources/export/%1.rtf").arg(column));
            const QString expected =
                file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("");
            QVERIFY2(snippets.value(column).isValid(), qPrintable(column));
            QCOMPARE(snippets.text(column), expected);
        }
    }

    // The program opens slot 0 at start and the others as the teacher picks a grade, then goes back.
    void everySlotOpensInTurnAndSlotZeroAgain_data() { addLevelRows(); }
    void everySlotOpensInTurnAndSlotZeroAgain()
    {
        QFETCH(int, level);
        test::TestMessenger messenger;
        ProgramFolderFixture folder(levelOf(level));
        QStringList firstCourses;
        // Opens slots 0 to 4 and then 0 again, so each level needs at least five criteria files.
        for (int slot : {0, 1, 2, 3, 4, 0}) {
            QVERIFY(OpenCriteriaDatabaseSlot(slot, OnOpenFailure::KeepCurrent));
            QCOMPARE(modData().criteriaSlot, slot);
            // Records the lowest course ID of each database opened. Course IDs are unique across
            // files (323), so different files give different values.
            firstCourses << modData().gdbCriteria->scalar("SELECT min(CourseID) FROM tblCourses").toString();
        }
        // The system and program databases must still open after the criteria database has been
        // switched.
        QVERIFY(OpenSystemDatabase(OnOpenFailure::KeepCurrent));
        QVERIFY(OpenProgramDatabase(OnOpenFailure::KeepCurrent));
        QVERIFY2(messenger.messages().isEmpty(), qPrintable(messenger.texts().join("\n")));
        QCOMPARE(firstCourses.first(), firstCourses.last());
        // The six values have first equal to last, so at most five are distinct. Five means slots
        // 0 to 4 each opened a different database, and going back to 0 reopened the first one.
        QCOMPARE(QSet<QString>(firstCourses.begin(), firstCourses.end()).size(), 5);
    }
};

// Runs every private slot, with each _data slot supplying its rows, under a QCoreApplication with
// no GUI.
QTEST_GUILESS_MAIN(TstShippedData)
#include "tst_shippeddata.moc"
