// Rendering a rubric report to PDF: laying out the report file for a 40- and a 400-criterion rubric and
// writing the pages, the work of a Print to a PDF printer once the report database is filled.
// Goal: 40 criteria under 100 ms; time growing no faster than the number of pages.
#include "output/Report.h"
#include "output/ReportData.h"
#include "output/ReportRenderer.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vy;

namespace {

ReportData rubricData(int criteria)
{
    ReportTable header;
    header.name = QStringLiteral("HeaderInfo");
    header.columns = {QStringLiteral("HighSchool"),
                      QStringLiteral("Address"),
                      QStringLiteral("Teacher"),
                      QStringLiteral("Date"),
                      QStringLiteral("CourseInfo"),
                      QStringLiteral("RubricName"),
                      QStringLiteral("RubricDescription"),
                      QStringLiteral("Path"),
                      QStringLiteral("Codes"),
                      QStringLiteral("Overall"),
                      QStringLiteral("Specific"),
                      QStringLiteral("ID")};
    header.rows.append(
        {QStringLiteral("Maple Ridge Secondary School"), QStringLiteral("1200 Cedar Line\r\nMaple Ridge"),
         QStringLiteral("Ms. R. Okafor"), QStringLiteral("Mon. Mar 3, 2003"),
         QStringLiteral("SNC1D:Science, Room 12"), QStringLiteral("Benchmark Rubric"),
         QStringLiteral("A long performance task description that wraps over two lines of the page "
                        "so the heading block has its usual height in a real rubric."),
         QStringLiteral("/home/teacher/rubrics/benchmark.rub"), QStringLiteral("A1, A2, B1.1, B2.3"),
         QVariant(), QVariant(), 1});
    ReportTable rows;
    rows.name = QStringLiteral("CriteriaInfo");
    rows.columns = {QStringLiteral("Seq"),    QStringLiteral("Category"), QStringLiteral("CriteriaText"),
                    QStringLiteral("Level1"), QStringLiteral("Level2"),   QStringLiteral("Level3"),
                    QStringLiteral("Level4"), QStringLiteral("ID")};
    const QString categories[] = {QStringLiteral("Knowledge/Understanding"),
                                  QStringLiteral("Thinking/Inquiry"), QStringLiteral("Communication"),
                                  QStringLiteral("Application")};
    for (int i = 0; i < criteria; ++i) {
        const QString n = QString::number(i + 1);
        rows.rows.append({i + 1, categories[i * 4 / criteria],
                          QStringLiteral("Criterion %1: explains the idea clearly").arg(n),
                          QStringLiteral("with limited effectiveness and several errors"),
                          QStringLiteral("with some effectiveness and some errors"),
                          QStringLiteral("with considerable effectiveness and few errors"),
                          QStringLiteral("with a high degree of effectiveness and insight"), 1});
    }
    ReportData data;
    data.addTable(header);
    data.addTable(rows);
    return data;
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

BENCHMARK(BM_RubricToPdf)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);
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
