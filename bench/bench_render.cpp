// Rendering a rubric report to PDF: laying out the report file for rubrics of 10, 40, 100, 400 and 1,000
// criteria and writing the pages, the work of a Print to a PDF printer once the report database is
// filled. The PDF goes to a temporary folder.
// Goal: 40 criteria under 100 ms; time growing no faster than the number of pages.
#include "output/reports/Report.h"
#include "output/reports/ReportData.h"
#include "output/reports/ReportFixture.h"
#include "output/reports/ReportRenderer.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vy;

namespace {

// The sample rubric of the report tests, its criteria repeated until there are at least `criteria`.
ReportData rubricData(int criteria)
{
    const int sampleSize = int(test::fixtureCriteria().size());
    return test::fixtureData(false, (criteria + sampleSize - 1) / sampleSize);
}

void BM_RubricToPdf(benchmark::State& state)
{
    const int criteria = int(state.range(0));
    const ReportData data = rubricData(criteria);
    auto report = Report::open(QStringLiteral(VY_SOURCE_DIR "/resources/reports/cryRubrics 1-4.rpt"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const RenderedDocument doc = report->layout(data, QPageSize(QPageSize::Letter));
        ReportRenderer::writePdf(doc, pdf);
        pages = int(doc.pages.size());
    }
    // Pages per second: it must not fall as the rubric grows, or time grows faster than the pages.
    state.counters["pages"] = pages;
    state.SetItemsProcessed(int64_t(state.iterations()) * pages);
}

void BM_RubricLayoutOnly(benchmark::State& state)
{
    const ReportData data = rubricData(int(state.range(0)));
    auto report = Report::open(QStringLiteral(VY_SOURCE_DIR "/resources/reports/cryRubrics 1-4.rpt"));
    for (auto _ : state)
        benchmark::DoNotOptimize(report->layout(data, QPageSize(QPageSize::Letter)));
}

} // namespace

BENCHMARK(BM_RubricToPdf)->Arg(10)->Arg(40)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RubricLayoutOnly)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
