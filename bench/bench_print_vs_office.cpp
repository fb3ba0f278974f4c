// Printing a 40-criterion rubric to a PDF file through the program's own printing path (report database
// refilled, report laid out, pages written), beside what a teacher would otherwise do: export the rubric
// for Word and let LibreOffice turn that document into a PDF. Both in the same run; prints the times and
// the ratio (LibreOffice / ours).
//
// The rubric is made from the Grade 4 criteria of the Elementary program folder (a copy of it). LibreOffice
// runs headless with a profile of its own; its first run, which makes that profile, is not counted.
// Run from the build folder: bench/bench_print_vs_office.
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "document/clsRubric.h"
#include "output/richtext/clsExport.h"
#include "output/reports/modCrystalPrinting.h"
#include "BenchRubric.h"
#include "InterleavedTimes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vy;
using namespace vy::bench;

namespace {

constexpr int kOurRuns = 15;
constexpr int kOfficeRuns = 3;

double ourPrintMs(const QString& pdf)
{
    QFile::remove(pdf);
    modCrystalPrinting::Printer().setOutputFormat(QPrinter::PdfFormat);
    modCrystalPrinting::Printer().setOutputFileName(pdf);
    QElapsedTimer timer;
    timer.start();
    modCrystalPrinting::PrintRubric(false, false, QString(), false);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (QFileInfo(pdf).size() == 0) {
        std::fprintf(stderr, "Our printing wrote no PDF\n");
        std::exit(1);
    }
    return ms;
}

double officeConvertMs(const QString& rtf, const QString& profile, const QString& outDir)
{
    const QString pdf = QDir(outDir).filePath(QFileInfo(rtf).completeBaseName() + QStringLiteral(".pdf"));
    QFile::remove(pdf);
    QElapsedTimer timer;
    timer.start();
    QProcess office;
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=file://") + profile,
                  QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), outDir,
                  rtf});
    if (!office.waitForFinished(180000) || office.exitCode() != 0 || QFileInfo(pdf).size() == 0) {
        std::fprintf(stderr, "LibreOffice made no PDF: %s\n", office.readAllStandardError().constData());
        std::exit(1);
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QTemporaryDir work;
    if (!work.isValid() || !openElementaryCopy(folder))
        return 1;
    gRubric = fortyCriterionRubric();

    const QString pdf = work.filePath(QStringLiteral("ours.pdf"));
    ourPrintMs(pdf); // the first print loads the report files and fonts
    std::vector<double> ours;
    for (int i = 0; i < kOurRuns; ++i)
        ours.push_back(ourPrintMs(pdf));

    const QString rtf = work.filePath(QStringLiteral("rubric.rtf"));
    QElapsedTimer exportTimer;
    exportTimer.start();
    if (!clsExport(false).fncMakeTheExport(rtf)) {
        std::fprintf(stderr, "The export failed\n");
        return 1;
    }
    const double exportMs = double(exportTimer.nsecsElapsed()) / 1e6;

    const QString profile = work.filePath(QStringLiteral("office-profile"));
    const QString outDir = work.filePath(QStringLiteral("office"));
    const double firstOffice = officeConvertMs(rtf, profile, outDir); // makes the profile
    std::vector<double> office;
    for (int i = 0; i < kOfficeRuns; ++i)
        office.push_back(officeConvertMs(rtf, profile, outDir));

    const double ourMedian = Times::median(ours);
    const double officeMedian = Times::median(office);
    std::printf("A %d-criterion rubric to PDF\n", kCriteria);
    std::printf("  ours (print path, median of %d):            %9.1f ms\n", kOurRuns, ourMedian);
    std::printf("  export for Word (once, not in the ratio):   %9.1f ms\n", exportMs);
    std::printf(
        "  LibreOffice RTF -> PDF (median of %d):       %9.1f ms  (first run, making its profile: %.1f ms)\n",
        kOfficeRuns, officeMedian, firstOffice);
    std::printf("Ratio (LibreOffice / ours): %.1f\n", officeMedian / ourMedian);
    gRubric.reset();
    Database::closeAll();
    return 0;
}
