// The criteria pool over a large criteria database (100,000 criteria, 500 courses), for every
// combination of the five filters: the program's pool query (its own connection, its statement, the rows
// into the block of texts the pool list keeps) beside bare SQLite.
//
// The anchor, "bare": a connection of its own on its own copy of the file, through the C API as a plain
// program would open it, with the program's connection settings (no per-call mutex, the file held
// exclusively, the same page cache size), so the two differ only in how rows are read. Same statement text;
// where the program calls its own vy_like, the bare side calls SQLite's built-in LIKE with the same pattern
// (a plain program has no vy_like). Each row's column is read as UTF-8 (sqlite3_column_text and _bytes),
// converted to nothing, kept nowhere. Both sides are checked to give the same texts in the same order.
//
// Goal: every combination, the whole pool among them, within 1.2 times the bare time.
// Also prints the growth table: the whole pool at 1,000, 10,000 and 100,000 criteria.
//
// Works on copies in a temporary folder: of build/bench-data/parasrdb-large.uw when the
// large_criteria_database target made it (or of the file named by VY_POOL_DB, password in
// VY_POOL_DB_PASSWORD), otherwise of files it generates there. "bench_pool --generate FILE [CRITERIA]"
// only writes such a file.
#include "InterleavedTimes.h"
#include "data/CriteriaQueries.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "data/RowTexts.h"
#include "seed/SeedDatabase.h"
#include "seed/SyntheticCurriculum.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

using namespace vy;
using bench::Times;

namespace {

constexpr int kCriteria = 100000;
constexpr int kRuns = 21;
constexpr double kMinSampleMs = 2; // a sample of a short query repeats it for at least this long

// ---- the database files ----------------------------------------------------------------------------

// The same file as the large_criteria_database target writes, without the password; 200 criteria a course.
void generate(const QString& path, int criteria)
{
    seed::SeedOptions options;
    options.outputPath = path;
    options.scripts = {QStringLiteral(VY_SOURCE_DIR "/resources/seed/schema/criteria.sql"),
                       QStringLiteral(VY_SOURCE_DIR "/resources/seed/common/categories.sql")};
    seed::SyntheticSize size;
    size.criteria = criteria;
    size.courses = std::max(1, criteria / 200);
    try {
        seed::buildDatabase(options, [&size](Database& db) { seed::fillSyntheticCurriculum(db, size); });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cannot generate %s: %s\n", qPrintable(path), error.what());
        std::exit(1);
    }
}

void copyOrDie(const QString& from, const QString& to)
{
    if (!QFile::copy(from, to)) {
        std::fprintf(stderr, "cannot copy %s to %s\n", qPrintable(from), qPrintable(to));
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

// ---- the bare side -----------------------------------------------------------------------------------

sqlite3* openBare(const QString& path)
{
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr),
          db);
    check(sqlite3_exec(db, "PRAGMA cache_size=-65536; PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr,
                       nullptr),
          db);
    return db;
}

// The keyword pattern in the built-in LIKE's terms ("*" any run, "?" one character), escaped with "\".
QString builtinLikePattern(const QString& pattern)
{
    QString like;
    for (QChar c : pattern) {
        if (c == QLatin1Char('*')) {
            like += QLatin1Char('%');
        } else if (c == QLatin1Char('?')) {
            like += QLatin1Char('_');
        } else {
            if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
                like += QLatin1Char('\\');
            like += c;
        }
    }
    return like;
}

struct BareStatement {
    QByteArray sql;
    std::vector<QByteArray> texts; // bound values, in order; empty for a number
    std::vector<qint64> numbers;
};

// The program's statement as a plain program runs it: vy_like(?, x) becomes x LIKE ? ESCAPE '\'.
BareStatement bareStatement(QString sql, const QVariantList& params)
{
    const QString ours = QStringLiteral("vy_like(?, c.Criteria)");
    BareStatement bare;
    const bool keyword = sql.contains(ours);
    sql.replace(ours, QStringLiteral("c.Criteria LIKE ? ESCAPE '\\'"));
    bare.sql = sql.toUtf8();
    for (const QVariant& v : params) {
        if (v.typeId() == QMetaType::QString) {
            bare.texts.push_back((keyword ? builtinLikePattern(v.toString()) : v.toString()).toUtf8());
            bare.numbers.push_back(0);
        } else {
            bare.texts.emplace_back();
            bare.numbers.push_back(v.toLongLong());
        }
    }
    return bare;
}

// Prepare, bind, step; each row's text read as UTF-8. Returns the bytes read (or collects the texts).
qint64 runBare(sqlite3* db, const BareStatement& statement, QStringList* collect = nullptr)
{
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, statement.sql.constData(), int(statement.sql.size()), &st, nullptr), db);
    for (size_t i = 0; i < statement.numbers.size(); ++i) {
        if (!statement.texts[i].isNull())
            sqlite3_bind_text(st, int(i) + 1, statement.texts[i].constData(), int(statement.texts[i].size()),
                              SQLITE_STATIC);
        else
            sqlite3_bind_int64(st, int(i) + 1, statement.numbers[i]);
    }
    qint64 bytes = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const int n = sqlite3_column_bytes(st, 0);
        bytes += n + (p ? 1 : 0);
        if (collect)
            collect->append(QString::fromUtf8(p, n));
    }
    check(rc, db);
    sqlite3_finalize(st);
    return bytes;
}

// ---- measuring ---------------------------------------------------------------------------------------

QString passwordOfShippedIni()
{
    return seed::readPasswordFromIni(QStringLiteral(VY_SOURCE_DIR "/resources/vellumry.ini"));
}

// One database as the program opens it (gdbCriteria) and the same file's copy on a bare connection.
struct Pair {
    DatabasePtr program;
    sqlite3* bare = nullptr;
    Pair(const QString& source, const QString& folder, const QString& name, const QString& password)
    {
        const QString programCopy = folder + u'/' + name + QStringLiteral("-program.uw");
        const QString bareCopy = folder + u'/' + name + QStringLiteral("-bare.uw");
        copyOrDie(source, programCopy);
        copyOrDie(source, bareCopy);
        program = Database::open(programCopy, true, false, password);
        bare = openBare(bareCopy);
    }
    ~Pair()
    {
        sqlite3_close_v2(bare);
        program->close();
    }
};

// The whole pool on both sides; the texts compared once, untimed.
Times wholePool(Pair& pair, RowTexts& texts)
{
    modData().gdbCriteria = pair.program;
    QVariantList params;
    const BareStatement bare = bareStatement(criteriaPoolSql(CriteriaPoolFilter{}, params), params);
    QStringList bareTexts;
    runBare(pair.bare, bare, &bareTexts);
    criteriaPool(CriteriaPoolFilter{}, texts);
    if (texts.toStringList() != bareTexts) {
        std::fprintf(stderr, "the whole pool differs from the bare rows\n");
        std::exit(1);
    }
    qint64 sink = 0;
    return bench::measureInterleaved([&] { criteriaPool(CriteriaPoolFilter{}, texts); },
                                     [&] { sink += runBare(pair.bare, bare); }, kRuns, kMinSampleMs);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);

    if (argc >= 3 && QByteArray(argv[1]) == "--generate") { // keep a generated file for study
        generate(QString::fromLocal8Bit(argv[2]), argc >= 4 ? std::atoi(argv[3]) : kCriteria);
        return 0;
    }

    QTemporaryDir temp;
    if (!temp.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    QString source = qEnvironmentVariable("VY_POOL_DB");
    QString password = qEnvironmentVariable("VY_POOL_DB_PASSWORD");
    if (source.isEmpty() && QFileInfo::exists(QStringLiteral(VY_BUILD_DIR "/bench-data/parasrdb-large.uw"))) {
        source = QStringLiteral(VY_BUILD_DIR "/bench-data/parasrdb-large.uw");
        password = passwordOfShippedIni();
    }
    if (source.isEmpty()) {
        source = temp.filePath(QStringLiteral("generated-100000.uw"));
        std::printf("Generating %d criteria ...\n", kCriteria);
        generate(source, kCriteria);
    }
    std::printf("Database: copies of %s in %s\n", qPrintable(source), qPrintable(temp.path()));

    Pair large(source, temp.path(), QStringLiteral("large"), password);
    modData().gdbCriteria = large.program;
    Database& db = *large.program;
    const qint64 criteriaCount = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblCriteria")).toLongLong();
    const qint64 courseCount = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblCourses")).toLongLong();
    std::printf("%lld criteria, %lld courses\n\n", criteriaCount, courseCount);

    // One criterion in the middle gives ids under which every combination finds at least one row.
    Recordset sample = db.openSnapshot(
        QStringLiteral(
            "SELECT c.Criteria, cc.CourseID, cat.CategoryID, ct.TaskID, ce.ExpectationID FROM tblCriteria c "
            "JOIN tblCourseCriteria cc ON cc.CriteriaID = c.ID JOIN tblCriteriaCategory cat ON "
            "cat.CriteriaID = c.ID JOIN tblCriteriaTask ct ON ct.CriteriaID = c.ID "
            "JOIN tblCriteriaExpectation ce ON ce.CriteriaID = c.ID WHERE c.ID >= ? ORDER BY c.ID LIMIT 1"),
        {criteriaCount / 2});
    if (sample.isEOF()) {
        std::fprintf(stderr, "no criterion with every kind of link\n");
        return 1;
    }
    const QString keyword = sample.text(0).section(QLatin1Char(' '), 0, 0).toLower(); // its first word
    const long course = sample.value(1).toLongLong(), category = sample.value(2).toLongLong(),
               task = sample.value(3).toLongLong(), expectation = sample.value(4).toLongLong();
    std::printf("Filters: course %ld, category %ld, task %ld, expectation %ld, keyword \"%s\"\n", course,
                category, task, expectation, qPrintable(keyword));
    std::printf("Times are the median (and the least) of %d interleaved samples of each side; a sample repeats "
                "a short query for %.0f ms and counts one run.\n\n",
                kRuns, kMinSampleMs);

    RowTexts texts; // one block, reused by every query as the pool list reuses its own
    std::printf("%-41s %7s %17s %17s %14s\n", "filters", "rows", "program ms", "bare ms", "ratio med/min");
    double worstMedianRatio = 0, worstMinRatio = 0;
    QString worstName;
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
        const BareStatement bare = bareStatement(criteriaPoolSql(filter, params), params);
        QStringList bareTexts;
        runBare(large.bare, bare, &bareTexts);
        criteriaPool(filter, texts);
        if (texts.toStringList() != bareTexts) { // the same texts in the same order (untimed)
            std::fprintf(stderr, "%s: the pool differs from the bare rows\n", qPrintable(names.join('+')));
            return 1;
        }
        qint64 sink = 0;
        const Times t = bench::measureInterleaved([&] { criteriaPool(filter, texts); },
                                                  [&] { sink += runBare(large.bare, bare); }, kRuns, kMinSampleMs);
        const QString name = names.isEmpty() ? QStringLiteral("none (whole pool)") : names.join('+');
        std::printf("%-41s %7lld %8.2f (%6.2f) %8.2f (%6.2f) %6.2f / %5.2f\n", qPrintable(name),
                    qlonglong(texts.size()), Times::median(t.program), Times::least(t.program),
                    Times::median(t.anchor), Times::least(t.anchor), t.ratioOfMedians(), t.ratioOfLeast());
        if (t.ratioOfMedians() > worstMedianRatio) {
            worstMedianRatio = t.ratioOfMedians();
            worstName = name;
        }
        worstMinRatio = std::max(worstMinRatio, t.ratioOfLeast());
    }
    std::printf("\nWorst ratio of medians %.2f (%s), worst ratio of least times %.2f; goal <= 1.2: %s\n\n",
                worstMedianRatio, qPrintable(worstName), worstMinRatio,
                worstMedianRatio <= 1.2 ? "met" : "MISSED");

    // Growth: the whole pool at three sizes.
    std::printf("Growth of the whole pool\n%-10s %17s %17s %14s\n", "criteria", "program ms", "bare ms",
                "ratio med/min");
    for (const int size : {1000, 10000}) {
        const QString file = temp.filePath(QStringLiteral("generated-%1.uw").arg(size));
        generate(file, size);
        Pair pair(file, temp.path(), QString::number(size), QString());
        const Times t = wholePool(pair, texts);
        std::printf("%-10d %8.3f (%6.3f) %8.3f (%6.3f) %6.2f / %5.2f\n", size, Times::median(t.program),
                    Times::least(t.program), Times::median(t.anchor), Times::least(t.anchor),
                    t.ratioOfMedians(), t.ratioOfLeast());
    }
    const Times t = wholePool(large, texts);
    std::printf("%-10lld %8.3f (%6.3f) %8.3f (%6.3f) %6.2f / %5.2f\n", criteriaCount,
                Times::median(t.program), Times::least(t.program), Times::median(t.anchor),
                Times::least(t.anchor), t.ratioOfMedians(), t.ratioOfLeast());
    modData().gdbCriteria.reset();
    return 0;
}
