// The criteria pool over a large criteria database (100,000 criteria, 500 courses): for every
// combination of the five filters, the pool query through our engine layer beside the same statement
// run on bare SQLite (prepare, bind, step, each text into a QString as the window needs it) in the same
// run. Prints each time and the ratio.
//
// Goals: ratio at most 1.3, and the slowest filtered combination under 30 ms.
//
// The database is build/bench-data/parasrdb-large.uw when the large_criteria_database target made it
// (or the file named by VY_POOL_DB, password in VY_POOL_DB_PASSWORD); otherwise the benchmark generates
// the same file itself, through the same generator. "bench_pool --generate FILE" only writes such a file.
#include "data/CriteriaQueries.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "seed/SeedDatabase.h"
#include "seed/SyntheticCurriculum.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sqlite3.h>

using namespace vy;

namespace {

constexpr int kCourses = 500;
constexpr int kCriteria = 100000;
constexpr int kExpectationsPerCourse = 40;
constexpr int kTasks = 40;
constexpr int kRuns = 15;

// ---- generating a database through the project's generator --------------------------------------------

// The same file as the large_criteria_database target writes, without the password.
void generate(const QString& path)
{
    seed::SeedOptions options;
    options.outputPath = path;
    options.scripts = {QStringLiteral(VY_SOURCE_DIR "/resources/seed/schema/criteria.sql"),
                       QStringLiteral(VY_SOURCE_DIR "/resources/seed/common/categories.sql")};
    seed::SyntheticSize size;
    size.courses = kCourses;
    size.criteria = kCriteria;
    size.expectationsPerCourse = kExpectationsPerCourse;
    size.tasks = kTasks;
    try {
        seed::buildDatabase(options, [&size](Database& db) { seed::fillSyntheticCurriculum(db, size); });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cannot generate %s: %s\n", qPrintable(path), error.what());
        std::exit(1);
    }
}

void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// ---- the two ways of running the statement ----------------------------------------------------------

// The statement on bare SQLite, its rows turned into the same list of texts the engine gives.
QStringList runBare(sqlite3* db, const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    check(sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr), db);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        if (v.typeId() == QMetaType::QString) {
            const QByteArray u = v.toString().toUtf8();
            sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        }
    }
    QStringList rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        rows.append(QString::fromUtf8(p, sqlite3_column_bytes(st, 0)));
    }
    check(rc, db);
    sqlite3_finalize(st);
    return rows;
}

struct Timing {
    double engineMs;
    double bareMs;
};

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs the two in turn, the order swapped every time, after one warm-up of each; medians.
template <class Engine, class Bare> Timing measure(Engine&& engine, Bare&& bare)
{
    engine();
    bare();
    std::array<double, kRuns> engineTimes{}, bareTimes{};
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        if (run % 2 == 0) {
            timer.start();
            engine();
            engineTimes[run] = msSince(timer);
            timer.start();
            bare();
            bareTimes[run] = msSince(timer);
        } else {
            timer.start();
            bare();
            bareTimes[run] = msSince(timer);
            timer.start();
            engine();
            engineTimes[run] = msSince(timer);
        }
    }
    std::sort(engineTimes.begin(), engineTimes.end());
    std::sort(bareTimes.begin(), bareTimes.end());
    return {engineTimes[kRuns / 2], bareTimes[kRuns / 2]};
}

QString passwordOfShippedIni()
{
    return seed::readPasswordFromIni(QStringLiteral(VY_SOURCE_DIR "/resources/vellumry.ini"));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);

    if (argc == 3 && QByteArray(argv[1]) == "--generate") { // keep a generated file for study
        generate(QString::fromLocal8Bit(argv[2]));
        return 0;
    }

    QTemporaryDir temp;
    QString path = qEnvironmentVariable("VY_POOL_DB");
    QString password;
    if (path.isEmpty() && QFileInfo::exists(QStringLiteral(VY_BUILD_DIR "/bench-data/parasrdb-large.uw"))) {
        path = QStringLiteral(VY_BUILD_DIR "/bench-data/parasrdb-large.uw");
        password = passwordOfShippedIni();
    }
    if (path.isEmpty()) {
        path = temp.filePath(QStringLiteral("pool.db"));
        std::printf("Generating %d criteria over %d courses ...\n", kCriteria, kCourses);
        generate(path);
    } else if (!qEnvironmentVariableIsEmpty("VY_POOL_DB_PASSWORD")) {
        password = qEnvironmentVariable("VY_POOL_DB_PASSWORD");
    }
    std::printf("Database: %s\n", qPrintable(path));

    DatabasePtr db = Database::open(path, true, true, password);
    modData().gdbCriteria = db;
    const qint64 criteriaCount = db->scalar(QStringLiteral("SELECT COUNT(*) FROM tblCriteria")).toLongLong();
    const qint64 courseCount = db->scalar(QStringLiteral("SELECT COUNT(*) FROM tblCourses")).toLongLong();
    std::printf("%lld criteria, %lld courses\n\n", criteriaCount, courseCount);

    // One criterion in the middle gives ids under which every combination finds at least one row.
    Recordset sample = db->openSnapshot(
        QStringLiteral(
            "SELECT c.Criteria, cc.CourseID, cat.CategoryID, ct.TaskID, ce.ExpectationID FROM tblCriteria c "
            "JOIN tblCourseCriteria cc ON cc.CriteriaID = c.ID JOIN tblCriteriaCategory cat ON "
            "cat.CriteriaID = c.ID "
            "JOIN tblCriteriaTask ct ON ct.CriteriaID = c.ID JOIN tblCriteriaExpectation ce ON ce.CriteriaID "
            "= c.ID "
            "WHERE c.ID >= ? ORDER BY c.ID LIMIT 1"),
        {criteriaCount / 2});
    if (sample.isEOF()) {
        std::fprintf(stderr, "no criterion with every kind of link\n");
        return 1;
    }
    const QString keyword = sample.text(0).section(QLatin1Char(' '), 0, 0).toLower(); // its first word
    const long course = sample.value(1).toLongLong(), category = sample.value(2).toLongLong(),
               task = sample.value(3).toLongLong(), expectation = sample.value(4).toLongLong();
    std::printf("Filters: course %ld, category %ld, task %ld, expectation %ld, keyword \"%s\"\n\n", course,
                category, task, expectation, qPrintable(keyword));

    sqlite3* bare = db->handle();
    std::printf("%-38s %8s %10s %10s %7s\n", "filters", "rows", "engine ms", "bare ms", "ratio");
    double slowestFiltered = 0, worstRatio = 0, wholePoolMs = 0, wholePoolRatio = 0;
    for (int mask = 0; mask < 32; ++mask) {
        CriteriaPoolFilter filter;
        QStringList names;
        if (mask & 1) {
            filter.courseID = course;
            names << "course";
        }
        if (mask & 2) {
            filter.categoryID = category;
            names << "category";
        }
        if (mask & 4) {
            filter.taskID = task;
            names << "task";
        }
        if (mask & 8) {
            filter.expectationID = expectation;
            names << "expectation";
        }
        if (mask & 16) {
            filter.keyword = keyword;
            names << "keyword";
        }
        QVariantList params;
        const QString sql = criteriaPoolSql(filter, params);
        qsizetype rows = 0, bareRows = 0;
        const Timing timing = measure([&] { rows = criteriaPool(filter).size(); },
                                      [&] { bareRows = runBare(bare, sql, params).size(); });
        if (rows != bareRows) {
            std::fprintf(stderr, "row counts differ: %lld and %lld\n", qlonglong(rows), qlonglong(bareRows));
            return 1;
        }
        if (criteriaPool(filter) != runBare(bare, sql, params)) { // the same texts in the same order (untimed)
            std::fprintf(stderr, "rows differ\n");
            return 1;
        }
        const double engineMs = timing.engineMs, bareMs = timing.bareMs;
        const double ratio = engineMs / bareMs;
        std::printf("%-38s %8lld %10.2f %10.2f %7.2f\n",
                    qPrintable(names.isEmpty() ? QStringLiteral("none (whole pool)") : names.join('+')),
                    qlonglong(rows), engineMs, bareMs, ratio);
        if (mask == 0) {
            wholePoolMs = engineMs;
            wholePoolRatio = ratio;
        } else {
            worstRatio = std::max(worstRatio, ratio);
            slowestFiltered = std::max(slowestFiltered, engineMs);
        }
    }
    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::printf(
        "\nFiltered combinations: worst ratio %.2f (goal <= 1.3): %s; slowest %.2f ms (goal < 30 ms): %s\n",
        worstRatio, verdict(worstRatio <= 1.3), slowestFiltered, verdict(slowestFiltered < 30));
    std::printf("Whole pool (no filter): ratio %.2f (goal <= 1.3): %s; %.2f ms (goal < 30 ms): %s\n",
                wholePoolRatio, verdict(wholePoolRatio <= 1.3), wholePoolMs, verdict(wholePoolMs < 30));
    modData().gdbCriteria.reset();
    return 0;
}
