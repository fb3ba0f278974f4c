// The build-time tools that make database files: vy-seed (every shipped database) and vy-gen-large (the
// synthetic curriculum for benchmarks), run as the build runs them.
#include "data/DataModule.h"
#include "data/Database.h"
#include "document/VbError.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vy;
using vy::test::readBytes;
using vy::test::writeBytes;

namespace {

// Runs the built seed and generator tools as child processes in a fresh temporary directory and
// checks the database files they write by opening them through Database. runTool returns the exit
// code and standard error of one run, errorOpening turns a failed open into its error number, and
// countOf reads one count. Seed tests cover the password taken from a settings file, scripts run
// in the order given, failures that leave the previous output untouched, usage errors and the
// Export row filled from snippet files; generator tests check the counts and links of the
// synthetic data, repeatability for one seed and refusal of a zero size.
const QString kSeedTool = QStringLiteral(VY_BUILD_DIR "/tools/vy-seed");
const QString kGenerator = QStringLiteral(VY_BUILD_DIR "/tools/vy-gen-large");
const QString kSchemaDir = QStringLiteral(VY_SOURCE_DIR "/resources/seed");

// Outcome of one tool run: the exit code, or -1 when the tool did not finish or did not exit
// normally, and what it wrote to standard error.
struct Run {
    int exitCode = -1;
    QString errors;
};

Run runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits at most 120000 ms, two minutes; a tool that fails to start or runs longer reports -1
    // with Qt's reason in place of its own output.
    if (!process.waitForFinished(120000))
        return {-1, QStringLiteral("did not finish: ") + process.errorString()};
    // A crash counts as -1, so only a normal exit can pass a check for 0, 1 or 2.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Returns the number of a VbError thrown while opening the file with the given password, or 0 when
// the open succeeds; the opened handle is dropped at once.
int errorOpening(const QString& path, const QString& password)
{
    try {
        Database::open(path, false, true, password);
    } catch (const VbError& e) {
        return e.number();
    }
    return 0;
}

// Runs a single-value query and reads the value as an integer for the count checks.
int countOf(Database& db, const QString& sql)
{
    return db.scalar(sql).toInt();
}

} // namespace

class TstSeedTools : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Every file a test writes or reads lives in the directory init creates, so this must not be
    // called before init.
    QString path(const QString& name) const { return m_dir->filePath(name); }

    // A schema and its rows in two scripts, and a settings file with a password.
    void writeSample()
    {
        writeBytes(path("schema.sql"), "CREATE TABLE tblCourses (CourseID INTEGER PRIMARY KEY, "
                                       "[Course Number] TEXT COLLATE NOCASE);\n"
                                       "CREATE TABLE tblCourseCriteria (CourseID INTEGER NOT NULL "
                                       "REFERENCES tblCourses (CourseID), CriteriaID INTEGER);\n");
        writeBytes(path("rows.sql"), "INSERT INTO tblCourses VALUES (7, 'ENG1D'), (8, 'Français');\n"
                                     "INSERT INTO tblCourseCriteria VALUES (7, 1);\n");
        // The [Other] section's Password comes first, and the protected-file test expects it to be
        // refused, so only the [Database] value may be used.
        writeBytes(path("vellumry.ini"),
                   "; settings\n[Other]\nPassword=not this one\n[Database]\nPassword=s3cret\n");
    }

private slots:
    void init()
    {
        // A new directory for each test, so outputs and settings from one test never reach the
        // next.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup()
    {
        // Databases are closed before the directory is removed, so no file is held open while its
        // folder is deleted.
        Database::closeAll();
        m_dir.reset();
    }

    void seedBuildsAProtectedFileFromScriptsInOrder()
    {
        writeSample();
        // The schema script comes before the rows script that inserts into its tables, and
        // 'Français' checks that non-ASCII rows survive.
        const Run run = runTool(kSeedTool, {"--out", path("out.uw"), "--password-from", path("vellumry.ini"),
                                            path("schema.sql"), path("rows.sql")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        // A successful build leaves only the output, with no .part file beside it.
        QVERIFY(!QFile::exists(path("out.uw.part")));

        // Opening with the [Other] password fails as a wrong password, which shows the file is
        // protected by the [Database] one.
        QCOMPARE(errorOpening(path("out.uw"), "not this one"), EngineError::WrongPassword);
        const DatabasePtr db = Database::open(path("out.uw"), true, false, "s3cret");
        QCOMPARE(db->scalar("SELECT [Course Number] FROM tblCourses WHERE CourseID = 8").toString(),
                 QString("Français"));
        QCOMPARE(countOf(*db, "SELECT count(*) FROM tblCourseCriteria"), 1);
    }

    void seedWithoutPasswordMakesAnOpenFile()
    {
        writeSample();
        const Run run = runTool(kSeedTool, {"--out", path("open.uw"), path("schema.sql")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        // Without --password-from the output opens with an empty password.
        QCOMPARE(errorOpening(path("open.uw"), QString()), 0);
    }

    // The tool reads the password exactly as the program does, so every file it protects opens.
    void seedReadsThePasswordAsTheProgramDoes()
    {
        writeSample();
        // These settings have a byte-order mark, a lowercase section and key, CRLF line ends,
        // spaces around the key and value, and a quoted value holding a comma and a semicolon.
        writeBytes(path("vellumry.ini"), "\xEF\xBB\xBF[database]\r\n  password =  \"a,b;c\"  \r\n");
        const Run run = runTool(kSeedTool, {"--out", path("quoted.uw"), "--password-from",
                                            path("vellumry.ini"), path("schema.sql")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        InitializeDataModule(m_dir->path(), SchoolLevel::Elementary);
        // The program keeps the quotes as part of the password and trims the spaces; the tool must
        // arrive at the same string for the file to open.
        QCOMPARE(modData().password, QString("\"a,b;c\""));
        QCOMPARE(errorOpening(path("quoted.uw"), modData().password), 0);
    }

    // A failed build reports what failed, leaves the file of the last good build as it was and no
    // half-made file beside it.
    void seedFailureKeepsTheLastGoodFile_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("expectedError");
        // Each row names text the error output must contain: the failing script for SQL errors,
        // the phrase for a link to course 99, which does not exist, the settings file that is
        // missing, or the key whose value is empty.
        QTest::newRow("SQL error") << QByteArray("INSERT INTO tblNowhere VALUES (1);") << "vellumry.ini"
                                   << "rows.sql";
        QTest::newRow("broken link") << QByteArray("INSERT INTO tblCourseCriteria VALUES (99, 1);")
                                     << "vellumry.ini"
                                     << "broken link";
        QTest::newRow("duplicate key")
            << QByteArray("INSERT INTO tblCourses VALUES (1, 'A'), (1, 'B');") << "vellumry.ini"
            << "rows.sql";
        // The rows script is empty here, so the only failure comes from the settings file.
        QTest::newRow("no settings file") << QByteArray("") << "missing.ini"
                                          << "missing.ini";
        QTest::newRow("no password in settings") << QByteArray("") << "empty.ini"
                                                 << "Password";
    }
    void seedFailureKeepsTheLastGoodFile()
    {
        QFETCH(QByteArray, rows);
        QFETCH(QString, ini);
        QFETCH(QString, expectedError);
        writeSample();
        // The [Database] section has a Password key with no value; the empty.ini row expects that
        // to fail.
        writeBytes(path("empty.ini"), "[Database]\nPassword=\n");
        // A good build comes first so its bytes can be compared after the failing run.
        QCOMPARE(runTool(kSeedTool, {"--out", path("out.uw"), "--password-from", path("vellumry.ini"),
                                     path("schema.sql"), path("rows.sql")})
                     .exitCode,
                 0);
        const QByteArray good = readBytes(path("out.uw"));

        writeBytes(path("rows.sql"), rows);
        const Run run = runTool(kSeedTool, {"--out", path("out.uw"), "--password-from", path(ini),
                                            path("schema.sql"), path("rows.sql")});
        // Exit code 1 marks a failed build, as against 2 for a usage error.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(expectedError), qPrintable(run.errors));
        QVERIFY2(!run.errors.contains("s3cret"), "the password never shows");
        // The earlier output is unchanged byte for byte, whatever made the build fail.
        QCOMPARE(readBytes(path("out.uw")), good);
        QVERIFY(!QFile::exists(path("out.uw.part")));
    }

    void seedWithoutOutputOrScriptsShowsUsage()
    {
        // A script with no --out, and --out with no script, both stop with exit code 2 and write
        // no output file.
        QCOMPARE(runTool(kSeedTool, {path("only-scripts.sql")}).exitCode, 2);
        QCOMPARE(runTool(kSeedTool, {"--out", path("x.uw")}).exitCode, 2);
        QVERIFY(!QFile::exists(path("x.uw")));
    }

    // The Export row takes each column from its snippet file, byte for byte in the text, and "" where
    // there is no file.
    void seedFillsTheExportRowFromSnippetFiles()
    {
        QDir(m_dir->path()).mkdir("snippets");
        // The header ends in CRLF, which must reach the text unchanged.
        const QByteArray header = "{\\rtf1\\ansi\\deff0 {\\fonttbl{\\f0 Times New Roman;}}\r\n";
        writeBytes(path("snippets/BeginRTF.rtf"), header);
        writeBytes(path("snippets/PageFooter.rtf"), "\\par [RUBRICPATH] \xC3\xA9t\xC3\xA9\\par\n");
        writeBytes(path("snippets/FinalCodes.rtf"), "}\xE9"); // one 8-bit byte, no UTF-8
        // Only three snippet files exist, so other Export columns such as RepeatInfo41 have none.
        const Run run = runTool(kSeedTool, {"--out", path("crystal.mdb"), "--export-snippets",
                                            path("snippets"), kSchemaDir + "/schema/report.sql"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));

        const DatabasePtr db = Database::open(path("crystal.mdb"), false);
        Recordset row = db->openSnapshot("Export");
        QCOMPARE(row.recordCount(), 1);
        row.moveFirst();
        QCOMPARE(row.text("BeginRTF"), QString::fromUtf8(header));
        QCOMPARE(row.text("PageFooter"), QString("\\par [RUBRICPATH] été\\par\n"));
        // The byte in FinalCodes that is not UTF-8 still reads back as 'é'.
        QCOMPARE(row.text("FinalCodes"), QString("}é"));
        // The column exists and holds empty text rather than being absent.
        QVERIFY(row.value("RepeatInfo41").isValid());
        QCOMPARE(row.text("RepeatInfo41"), QString(""));
    }

    // The sample curriculum's scripts are generated from hand-written content and committed; they must not
    // drift from it.
    void sampleCurriculumScriptsMatchTheirContent()
    {
        const QString python = QStandardPaths::findExecutable("python3");
        // Without python3 the check is skipped, not failed.
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        // The test passes only when the script's --check run exits 0.
        const Run run = runTool(python, {VY_SOURCE_DIR "/tools/make_sample_curriculum.py", "--check"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    }

    void generatorMakesALinkedSyntheticCurriculum()
    {
        const QStringList scripts{kSchemaDir + "/schema/criteria.sql", kSchemaDir + "/common/categories.sql"};
        // 7 courses with 10 expectations each make 70 expectations and 70 rows in [Courses With
        // Expectations]; 6 tasks and 500 criteria are asked for directly.
        const Run run =
            runTool(kGenerator, QStringList{"--out", path("large.uw"), "--courses", "7", "--criteria", "500",
                                            "--expectations-per-course", "10", "--tasks", "6"} +
                                    scripts);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));

        const DatabasePtr db = Database::open(path("large.uw"), false, true);
        QCOMPARE(countOf(*db, "SELECT count(*) FROM tblCourses"), 7);
        // Generated course IDs start at 1000000.
        QCOMPARE(countOf(*db, "SELECT min(CourseID) FROM tblCourses"), 1000000);
        QCOMPARE(countOf(*db, "SELECT count(*) FROM tblExpectations"), 70);
        // 14 of the 70 are overall expectations, two for each of the 7 courses.
        QCOMPARE(countOf(*db, "SELECT count(*) FROM tblExpectations WHERE OverallOrSpecific = 1"), 14);
        QCOMPARE(countOf(*db, "SELECT count(*) FROM [Courses With Expectations]"), 70);
        QCOMPARE(countOf(*db, "SELECT count(*) FROM tblTasks"), 6);
        QCOMPARE(countOf(*db, "SELECT count(*) FROM tblCriteria"), 500);
        QCOMPARE(countOf(*db, "SELECT count(DISTINCT Criteria) FROM tblCriteria"), 500);
        // No criterion repeats a level text between neighbouring levels 1 to 4.
        QCOMPARE(countOf(*db, "SELECT count(*) FROM tblCriteria WHERE [Level 1] = [Level 2] OR [Level 2] = "
                              "[Level 3] OR [Level 3] = [Level 4]"),
                 0);
        QCOMPARE(countOf(*db, "SELECT count(*) FROM tblCriteriaCategory"), 500);
        QCOMPARE(countOf(*db, "SELECT count(DISTINCT CategoryID) FROM tblCriteriaCategory"), 4);
        QCOMPARE(countOf(*db, "SELECT count(*) FROM tblCourseCriteria"), 550); // a tenth in two courses
        // 1000 links means two expectations for each of the 500 criteria.
        QCOMPARE(countOf(*db, "SELECT count(*) FROM tblCriteriaExpectation"), 1000);
        // At least one task link per criterion, with the exact number left open.
        QVERIFY(countOf(*db, "SELECT count(*) FROM tblCriteriaTask") >= 500);
        // No foreign key in the file points at a missing row.
        QCOMPARE(countOf(*db, "SELECT count(*) FROM pragma_foreign_key_check"), 0);
        // Each criterion assesses expectations of its own course.
        QCOMPARE(countOf(*db,
                         "SELECT count(*) FROM tblCriteriaExpectation ce WHERE NOT EXISTS (SELECT 1 FROM "
                         "tblCourseExpectation c JOIN tblCourseCriteria cc ON cc.CourseID = c.CourseID "
                         "WHERE c.ExpectationID = ce.ExpectationID AND cc.CriteriaID = ce.CriteriaID)"),
                 0);
        // The file holds exactly one version row.
        QCOMPARE(countOf(*db, "SELECT count(*) FROM tblVersionInfo"), 1);
    }

    void generatorGivesTheSameFileForTheSameSeed()
    {
        const QStringList scripts{kSchemaDir + "/schema/criteria.sql", kSchemaDir + "/common/categories.sql"};
        // Both files use --seed 9 and the same sizes, so any difference comes from the generator.
        for (const QString& name : {QStringLiteral("a.uw"), QStringLiteral("b.uw")})
            QCOMPARE(runTool(kGenerator, QStringList{"--out", path(name), "--courses", "3", "--criteria",
                                                     "50", "--seed", "9"} +
                                             scripts)
                         .exitCode,
                     0);
        const auto dump = [this](const QString& name) {
            const DatabasePtr db = Database::open(path(name), false, true);
            // Criteria and Level 4 joined in ID order catch a difference in either text or in row
            // order.
            Recordset rs = db->openSnapshot("SELECT Criteria || [Level 4] FROM tblCriteria ORDER BY ID");
            QStringList texts;
            for (rs.moveFirst(); !rs.isEOF(); rs.moveNext())
                texts << rs.text(0);
            return texts;
        };
        QCOMPARE(dump("a.uw"), dump("b.uw"));
    }

    void generatorRefusesSizesBelowOne()
    {
        // A criteria count of 0 is refused with exit code 1, an error naming the option and no
        // output file.
        const Run run = runTool(
            kGenerator, {"--out", path("none.uw"), "--criteria", "0", kSchemaDir + "/schema/criteria.sql"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains("--criteria"), qPrintable(run.errors));
        QVERIFY(!QFile::exists(path("none.uw")));
    }
};

QTEST_GUILESS_MAIN(TstSeedTools)
#include "tst_seedtools.moc"
