// Start-up: from launching the program to its main window shown and painted, beside a minimal Qt program
// that shows one empty QMainWindow (bench/anchors/minimal_window.cpp), launched alternately as processes
// in the same run. Goal: the program within 1.2 times the minimal program (ratio of medians).
//
// The program runs from a copy of the Elementary program folder in a temporary folder (the executable
// copied beside its data), with VY_STARTUP_PROBE set: no splash wait, and it prints the time of its
// first paint on CLOCK_MONOTONIC and quits; the minimal program prints the same. The time counted is
// from just before the launch to that first paint, so neither side's shutting down counts. One untimed
// launch of each comes first (the copy's first run opens Quick Help; the files come into the cache).
// The platform is QT_QPA_PLATFORM's, offscreen when unset.
#include "InterleavedTimes.h"
#include "support/ProgramFolderCopy.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kRuns = 15;

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from the launch to the first paint the process reports.
double launchToFirstPaintMs(const QString& program)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VY_STARTUP_PROBE"), QStringLiteral("1"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 launched = monotonicNs();
    process.start(program, {});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s did not run through: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        std::exit(1);
    }
    const QByteArray out = process.readAllStandardOutput();
    const qsizetype at = out.indexOf("first-paint ");
    if (at < 0) {
        std::fprintf(stderr, "%s reported no first paint\n", qPrintable(program));
        std::exit(1);
    }
    const qint64 painted = out.mid(at + 12).trimmed().toLongLong();
    return double(painted - launched) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString copyError = vy::test::copyProgramFolder(QStringLiteral(VY_ELEMENTARY_DIR), folder.path());
    const QString program = folder.filePath(QStringLiteral("vellumry-elementary"));
    if (!copyError.isEmpty() || !QFile::copy(QStringLiteral(VY_ELEMENTARY_EXE), program)) {
        std::fprintf(stderr, "cannot copy the Elementary program folder: %s\n", qPrintable(copyError));
        return 1;
    }
    const QString minimal = QStringLiteral(VY_MINIMAL_WINDOW);

    launchToFirstPaintMs(program);
    launchToFirstPaintMs(minimal);
    std::vector<double> ours, anchor;
    for (int run = 0; run < kRuns; ++run) {
        if (run % 2 == 0) {
            ours.push_back(launchToFirstPaintMs(program));
            anchor.push_back(launchToFirstPaintMs(minimal));
        } else {
            anchor.push_back(launchToFirstPaintMs(minimal));
            ours.push_back(launchToFirstPaintMs(program));
        }
    }
    std::printf("Launch to the main window shown and painted, %d alternate launches of each\n", kRuns);
    std::printf("  program (vellumry-elementary):  median %7.1f ms, least %7.1f ms\n",
                vy::bench::Times::median(ours), vy::bench::Times::least(ours));
    std::printf("  minimal Qt window program:      median %7.1f ms, least %7.1f ms\n",
                vy::bench::Times::median(anchor), vy::bench::Times::least(anchor));
    const double ratio = vy::bench::Times::median(ours) / vy::bench::Times::median(anchor);
    std::printf("Ratio: %.2f of medians, %.2f of least times (goal <= 1.2): %s\n", ratio,
                vy::bench::Times::least(ours) / vy::bench::Times::least(anchor),
                ratio <= 1.2 ? "met" : "MISSED");
    return 0;
}
