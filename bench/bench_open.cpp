// Opening the three start-up databases (criteria slot 0, system, program) the way the program does,
// beside a bare SQLite open and first query of the same files, in the same run; prints the ratio.
// Goal: at most 1.5.
//
// Uses copies, in a temporary folder, of the Elementary program folder's files when they are there,
// otherwise sample files made in that folder; the build folder is never opened for writing.
#include "data/DataModule.h"
#include "data/Database.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace vy;

namespace {

// The temporary folder that holds the copies or the samples; the QTemporaryDir in main owns it, so
// it is removed when main returns.
QString g_folder;
// Filled only after the data module is initialized and read only by the bare side, which opens
// these paths directly.
QStringList g_files; // the three files, in start-up order

// Both sides run this same query after opening, so each timed open includes a first read of the
// schema and not just the opening of a handle.
constexpr const char* kFirstQuery = "SELECT count(*) FROM sqlite_master";

// Sample files shaped like the shipped ones: a criteria database with a few hundred criteria.
void makeSampleFolder(const QString& folder, const QString& password)
{
    // An ini that cannot be opened is skipped without notice, and the databases are still created
    // with the password.
    QFile ini(folder + QStringLiteral("/vellumry.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Database]\nPassword=" + password.toUtf8() + "\n");
    ini.close();
    // The same profile gives the file names that main checks, copies and lists in g_files, so the
    // samples sit where the timed opens look.
    const BuildProfile& p = profileFor(SchoolLevel::Elementary);

    // The slot-0 criteria file; the script builds 300 criteria with a recursive CTE inside one
    // transaction, with ids 1 to 300 and texts such as 'Criterion 7'.
    auto criteria = Database::create(folder + u'/' + p.criteriaFiles[0], password);
    criteria->executeScript(QStringLiteral(
        "CREATE TABLE tblCourses (CourseID INTEGER PRIMARY KEY, [Course Number] TEXT NOT NULL COLLATE NOCASE UNIQUE,"
        "  Description TEXT COLLATE NOCASE);"
        "CREATE TABLE tblExpectations (ID INTEGER PRIMARY KEY, Expectation TEXT NOT NULL COLLATE NOCASE,"
        "  Description TEXT, OverallOrSpecific INTEGER);"
        "CREATE TABLE tblCourseExpectation (CourseID INTEGER NOT NULL, ExpectationID INTEGER NOT NULL,"
        "  PRIMARY KEY (CourseID, ExpectationID));"
        "CREATE TABLE tblCategories (CategoryID INTEGER PRIMARY KEY, Description TEXT NOT NULL COLLATE NOCASE UNIQUE);"
        "CREATE TABLE tblCriteria (ID INTEGER PRIMARY KEY, Criteria TEXT NOT NULL COLLATE NOCASE UNIQUE,"
        "  [Level 1] TEXT, [Level 2] TEXT, [Level 3] TEXT, [Level 4] TEXT);"
        "CREATE TABLE tblCourseCriteria (CourseID INTEGER NOT NULL, CriteriaID INTEGER NOT NULL,"
        "  PRIMARY KEY (CourseID, CriteriaID));"
        "CREATE TABLE tblCriteriaExpectation (CriteriaID INTEGER NOT NULL, ExpectationID INTEGER NOT NULL,"
        "  PRIMARY KEY (CriteriaID, ExpectationID));"
        "CREATE TABLE tblTasks (TaskID INTEGER PRIMARY KEY, Description TEXT NOT NULL COLLATE NOCASE UNIQUE);"
        "CREATE TABLE tblCriteriaTask (CriteriaID INTEGER NOT NULL, TaskID INTEGER NOT NULL,"
        "  PRIMARY KEY (CriteriaID, TaskID));"
        "CREATE TABLE tblCriteriaCategory (CriteriaID INTEGER NOT NULL, CategoryID INTEGER NOT NULL,"
        "  PRIMARY KEY (CriteriaID, CategoryID));"
        "CREATE TABLE tblVersion (Version TEXT);"
        "CREATE VIEW [Courses With Expectations] AS SELECT DISTINCT c.CourseID, c.[Course Number], c.Description"
        "  FROM tblCourses c INNER JOIN tblCourseExpectation ce ON ce.CourseID = c.CourseID;"
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
        "  INSERT INTO tblCriteria SELECT i, 'Criterion ' || i, 'limited ' || i, 'some ' || i,"
        "  'considerable ' || i, 'thorough ' || i FROM n;"
        "INSERT INTO tblCourses VALUES (1, 'MAT4', 'Mathematics'), (2, 'SCI4', 'Science'), (3, 'LAN4', 'Language');"
        "INSERT INTO tblCategories VALUES (1, 'Knowledge'), (2, 'Thinking'), (3, 'Communication'), (4, 'Application');"
        "INSERT INTO tblVersion VALUES ('1.0');"
        "COMMIT;"));
    // A system database of two small tables, with one teacher marked as the last user.
    auto system = Database::create(folder + u'/' + p.systemFile, password);
    system->executeScript(QStringLiteral(
        "CREATE TABLE tblTeachers (Name TEXT NOT NULL COLLATE NOCASE UNIQUE, LastUser INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE tblSchool (Name TEXT, Address TEXT);"
        "INSERT INTO tblTeachers VALUES ('A. Teacher', 1), ('B. Teacher', 0);"
        "INSERT INTO tblSchool VALUES ('Maple Road School', 'line 1' || char(13, 10) || 'line 2');"));
    // A program database with its tables and five grades.
    auto program = Database::create(folder + u'/' + p.programFile, password);
    program->executeScript(QStringLiteral(
        "CREATE TABLE tblGrades (Seq INTEGER PRIMARY KEY, Grade TEXT);"
        "CREATE TABLE tblQuickHelp (Page INTEGER PRIMARY KEY, Text TEXT);"
        "CREATE TABLE tblCredits (Seq INTEGER PRIMARY KEY, Line TEXT);"
        "CREATE TABLE tblFirstRun (FirstRun INTEGER NOT NULL DEFAULT 1);"
        "INSERT INTO tblGrades VALUES (0, 'Grade 4'), (1, 'Grade 5'), (2, 'Grade 6'), (3, 'Grade 7'), (4, 'Grade 8');"));
    // Every database is closed before main sets up the data module and the timed opens begin.
    Database::closeAll();
}

// Each iteration is one whole start-up: three opens in start-up order, one query on each, then all
// closed, so the next iteration opens from closed files again.
void BM_EngineOpen(benchmark::State& state)
{
    for (auto _ : state) {
        OpenCriteriaDatabaseSlot0();
        OpenSystemDatabase();
        OpenProgramDatabase();
        // The query goes through each database's scalar so the engine's own statement path is
        // timed; DoNotOptimize keeps the result from being discarded.
        for (const DatabasePtr& db : {modData().gdbCriteria, modData().gdbSystem, modData().gdbProgram})
            benchmark::DoNotOptimize(db->scalar(QString::fromLatin1(kFirstQuery)));
        CloseAllDatabases();
    }
}

// The anchor: the same three files opened read-write through the C API with no settings, then
// prepare, step, finalize and close.
void BM_BareSqliteOpen(benchmark::State& state)
{
    for (auto _ : state) {
        for (const QString& file : g_files) {
            sqlite3* db = nullptr;
            // A failed open can still leave a handle, so it is closed before the benchmark is
            // skipped; the reporter ignores error runs, so main then prints no ratio.
            if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
                state.SkipWithError("bare open failed");
                sqlite3_close_v2(db);
                return;
            }
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, kFirstQuery, -1, &stmt, nullptr);
            benchmark::DoNotOptimize(sqlite3_step(stmt));
            benchmark::DoNotOptimize(sqlite3_column_int(stmt, 0));
            sqlite3_finalize(stmt);
            sqlite3_close_v2(db);
        }
    }
}

// Keeps the time of each benchmark (the median when repeated) while printing as usual.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Times of plain iteration runs, used only when no median was reported for that benchmark.
    std::map<std::string, double> times;
    // Medians of the repetitions, keyed by function name, such as "BM_EngineOpen".
    std::map<std::string, double> medians;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
            else if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Gives the median first, then the single time, and 0 when neither exists (filtered out or
    // failed); main treats 0 as no ratio.
    double timeOf(const std::string& name) const
    {
        if (auto it = medians.find(name); it != medians.end())
            return it->second;
        auto it = times.find(name);
        return it == times.end() ? 0 : it->second;
    }
};

} // namespace

// Repeated and interleaved, so that a slow moment of the machine does not fall on one side only.
BENCHMARK(BM_EngineOpen)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
// Both benchmarks have the same number of repetitions, so each reports a median and the two ratios
// compare like with like.
BENCHMARK(BM_BareSqliteOpen)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // Interleave the repetitions of the two unless the caller says otherwise.
    std::vector<char*> args(argv, argv + argc);
    // The flag goes right after the program name, so a flag of the same name given later on the
    // command line takes precedence; the string must live as long as args points into it.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    // Initialize takes the count by pointer and removes the flags it consumed from args.
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());

    QTemporaryDir sampleFolder;
    const BuildProfile& p = profileFor(SchoolLevel::Elementary);
    const QString shipped = QStringLiteral(VY_ELEMENTARY_DIR);
    // The shipped folder is used only when the ini and all three databases are there; if any one
    // is missing, samples are made instead.
    bool useShipped = QFile::exists(shipped + QStringLiteral("/vellumry.ini"));
    for (const QString& name : {p.criteriaFiles[0], p.systemFile, p.programFile})
        useShipped = useShipped && QFile::exists(shipped + u'/' + name);
    // Either way the files end up in the temporary folder, so nothing in the build folder is
    // opened for writing.
    g_folder = sampleFolder.path();
    if (useShipped) {
        for (const QString& name :
             {QStringLiteral("vellumry.ini"), p.criteriaFiles[0], p.systemFile, p.programFile}) {
            // A copy that fails stops the program with status 1 before any database is opened.
            if (!QFile::copy(shipped + u'/' + name, g_folder + u'/' + name)) {
                std::fprintf(stderr, "cannot copy %s\n", qPrintable(name));
                return 1;
            }
        }
    } else {
        makeSampleFolder(g_folder, QStringLiteral("5h2Kx9Tw4Rm"));
    }
    // The data module is pointed at the temporary folder before any timed open, and g_files is
    // built from the same folder and names.
    InitializeDataModule(g_folder, SchoolLevel::Elementary);
    for (const QString& name : {p.criteriaFiles[0], p.systemFile, p.programFile})
        g_files << g_folder + u'/' + name;
    std::printf("Databases: %s (%s)\n", qPrintable(g_folder),
                useShipped ? "copies of the shipped files" : "samples");

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double engine = reporter.timeOf("BM_EngineOpen");
    const double bare = reporter.timeOf("BM_BareSqliteOpen");
    if (engine <= 0 || bare <= 0)
        return 0; // filtered out or failed: no ratio to give
    // A ratio of medians: for example, 300 µs against 240 µs gives 1.25, which is within the goal
    // and printed as OK.
    const double ratio = engine / bare;
    std::printf("Opening ratio (engine / bare sqlite3): %.2f (goal <= 1.50) %s\n", ratio,
                ratio <= 1.5 ? "OK" : "ABOVE GOAL");
    return 0;
}
