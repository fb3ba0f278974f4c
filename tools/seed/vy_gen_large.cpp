// vy-gen-large: writes a large synthetic criteria database for benchmarks and scale tests.
//
//   vy-gen-large --out FILE [--password-from INI] [--courses N] [--criteria N]
//                [--expectations-per-course N] [--tasks N] [--seed N] schema.sql...
//
// The scripts make the tables (the criteria schema and the chart categories); the rows come from here.
#include "seed/SeedCommandLine.h"
#include "seed/SyntheticCurriculum.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace {

// Returns the fallback when the option is absent. Otherwise the value must parse as an int of at
// least 1, so "--courses 0" or "--tasks x" throws "--courses needs a whole number above 0" (or the
// same with --tasks). This includes --seed, so seed 0 is refused.
int positiveNumber(const QCommandLineParser& parser, const QCommandLineOption& option, int fallback)
{
    if (!parser.isSet(option))
        return fallback;
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < 1)
        throw vy::seed::SeedError(
            QStringLiteral("--%1 needs a whole number above 0").arg(option.names().first()));
    return value;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vy-gen-large"));

    vy::seed::SeedCommandLine commandLine(
        QStringLiteral("Writes a large synthetic criteria database."),
        QStringLiteral("The criteria schema and the chart categories, run in order."),
        QStringLiteral("schema.sql..."));
    // The tool's own options must be added before process, which would otherwise reject them as
    // unknown and end the program.
    QCommandLineParser& parser = commandLine.parser();
    const QCommandLineOption courses(QStringLiteral("courses"), QStringLiteral("Number of courses (500)."),
                                     QStringLiteral("n"));
    const QCommandLineOption criteria(QStringLiteral("criteria"),
                                      QStringLiteral("Number of criteria (100000)."), QStringLiteral("n"));
    const QCommandLineOption expectations(QStringLiteral("expectations-per-course"),
                                          QStringLiteral("Expectations of each course, at least 5 (40)."),
                                          QStringLiteral("n"));
    const QCommandLineOption tasks(QStringLiteral("tasks"), QStringLiteral("Number of task types (40)."),
                                   QStringLiteral("n"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the word choice (1)."),
                                  QStringLiteral("n"));
    for (const auto& option : {courses, criteria, expectations, tasks, seed})
        parser.addOption(option);
    // Exit code 2 means a usage error; 1, below, means the build failed.
    if (!commandLine.process(app))
        return 2;

    try {
        vy::seed::SyntheticSize size;
        // Each fallback is the SyntheticSize default, so an option left out keeps that default.
        size.courses = positiveNumber(parser, courses, size.courses);
        size.criteria = positiveNumber(parser, criteria, size.criteria);
        size.expectationsPerCourse = positiveNumber(parser, expectations, size.expectationsPerCourse);
        size.tasks = positiveNumber(parser, tasks, size.tasks);
        // The seed is parsed as an int and cast, so only 1 to INT_MAX can be given.
        size.randomSeed = unsigned(positiveNumber(parser, seed, int(size.randomSeed)));

        // options() can throw while reading the settings file, so it sits inside the try.
        const vy::seed::SeedOptions options = commandLine.options();
        // The lambda holds size by reference. buildDatabase calls it after the scripts have
        // created the tables, inside its transaction.
        vy::seed::buildDatabase(options,
                                [&size](vy::Database& db) { vy::seed::fillSyntheticCurriculum(db, size); });
    } catch (const std::exception& error) {
        // Any std::exception, including SeedError, is reported on one line prefixed with the
        // tool's name.
        std::fprintf(stderr, "vy-gen-large: %s\n", error.what());
        return 1;
    }
    return 0;
}
