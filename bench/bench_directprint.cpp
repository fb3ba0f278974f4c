// Printing a rubric to PDF through the direct path (display list laid out, pages drawn on a QPrinter)
// beside the Print tab's path (report database refilled, report file laid out, pages written), in the same
// run, for a 40- and a 400-criterion rubric. Goal: the direct path within 1.5 x the report path per page.
// Run from the build folder: QT_QPA_PLATFORM=offscreen bench/bench_directprint
#include "output/directprint/DirectPrintFixture.h"
#include "output/reports/PrintFixture.h"
#include "support/CupsPdfQueue.h"
#include "support/TestMessenger.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vy;
using namespace vy::test;

namespace {

// The sample rubric of the print tests grown to `criteria` criteria.
void growTo(clsRubric& rubric, int criteria)
{
    int count = 0;
    for (int c = 0; c < clsCategories::kCount; ++c)
        count += rubric.Categories()->byIndex(c)->Count();
    addManyCriteria(rubric, criteria - count);
}

void BM_DirectPath(benchmark::State& state)
{
    PrintFixture fx; // the curriculum look-ups and the sample rubric as gRubric
    TestMessenger messenger; // OK to the multi-page warning
    growTo(*gRubric, int(state.range(0)));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("direct.pdf"));
    int pages = 0;
    for (auto _ : state)
        pages = printDirectToPdf(*gRubric, DirectDocument::Rubric, pdf) + 1;
    state.counters["pages"] = pages;
    state.SetItemsProcessed(int64_t(state.iterations()) * pages); // pages per second
}

// The layout alone (a preview): how much of the direct path is the display list, how much the drawing.
void BM_DirectLayoutOnly(benchmark::State& state)
{
    PrintFixture fx;
    growTo(*gRubric, int(state.range(0)));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    PrinterDevice device(printer);
    DirectPrint print(*gRubric, device);
    for (auto _ : state)
        print.PrintRubric(true);
}

void BM_ReportPath(benchmark::State& state)
{
    PrintFixture fx;
    FakePrintHost host;
    growTo(*gRubric, int(state.range(0)));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QPrinter& printer = modCrystalPrinting::Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    for (auto _ : state)
        modCrystalPrinting::PrintRubric(false, false, QString(), false);
    const int pages = CupsPdfQueue::pdfPageInfo(pdf).pages;
    state.counters["pages"] = pages;
    state.SetItemsProcessed(int64_t(state.iterations()) * pages); // pages per second
}

} // namespace

BENCHMARK(BM_DirectPath)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectLayoutOnly)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportPath)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
