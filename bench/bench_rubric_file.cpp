// Load and Save of a large rubric (2,000 criteria, 500 expectations) beside plain reading and writing
// of the same bytes, in the same run. Prints the two ratios; the goal is at most 3 for each.
#include "document/clsRubric.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kCriteria = 2000;
constexpr int kExpectations = 500;

std::shared_ptr<vy::clsRubric> generatedRubric() {
    auto rubric = std::make_shared<vy::clsRubric>();
    vy::clsInfo& info = *rubric->Info();
    info.setTitle(QStringLiteral("Grade 10 Science – Chemical Reactions Lab Report"));
    info.setAssignment(QStringLiteral("Plan and carry out an investigation.\r\nReport your findings."));
    info.setTeacher(QStringLiteral("Mme Zoë Côté"));
    info.setSchool(QStringLiteral("Lakeview Secondary School"));
    info.setSchoolAddress(QStringLiteral("12 Shore Road\r\nPort Ellis, ON  K0K 1A0"));
    info.setCourseID(4711);
    for (int i = 0; i < kExpectations; ++i) {
        const QString text =
            QStringLiteral("SCI%1.%2 : describe and explain the “%3” of a chemical reaction, "
                           "using appropriate terminology")
                .arg(i / 10)
                .arg(i % 10)
                .arg(i);
        rubric->Expectations()->Add(text, text);
    }
    for (int i = 0; i < kCriteria; ++i) {
        const QString description =
            QStringLiteral("Criterion %1: communicates the purpose, method and results of the investigation")
                .arg(i);
        auto criterion = rubric->Categories()->byIndex(i % 4)->Add(100000 + i, description, description);
        for (const char* degree : {"limited", "some", "considerable", "a high degree of"})
            criterion->Levels()->Add(
                QStringLiteral("communicates with %1 effectiveness, using %1 clarity and "
                               "precision – item %2")
                    .arg(QLatin1String(degree))
                    .arg(i));
    }
    return rubric;
}

struct Fixture {
    Fixture() {
        rubric = generatedRubric();
        rubricPath = folder.filePath(QStringLiteral("big.rub"));
        rubric->setFilePath(rubricPath);
        if (!rubric->Save())
            std::abort();
        QFile file(rubricPath);
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        bytes = file.readAll();
        plainPath = folder.filePath(QStringLiteral("plain.rub")).toStdString();
        savePath = folder.filePath(QStringLiteral("saved.rub"));
    }
    QTemporaryDir folder;
    std::shared_ptr<vy::clsRubric> rubric;
    QString rubricPath;
    QString savePath;
    std::string plainPath;
    QByteArray bytes;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_RubricLoad(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        vy::clsRubric rubric;
        rubric.setFilePath(f.rubricPath);
        if (!rubric.Load())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(rubric.Categories()->ApplicationCriteria()->Count());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void BM_PlainRead(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string path = f.rubricPath.toStdString();
    std::string buffer;
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        buffer.resize(static_cast<std::size_t>(f.bytes.size()));
        const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), file);
        std::fclose(file);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

// For comparison only: the least a reader has to do beyond reading, splitting the bytes into fields.
void BM_PlainReadAndSplit(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string path = f.rubricPath.toStdString();
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        std::string buffer(static_cast<std::size_t>(f.bytes.size()), '\0');
        buffer.resize(std::fread(buffer.data(), 1, buffer.size(), file));
        std::fclose(file);
        std::vector<std::string> fields;
        std::size_t start = 1;
        while (start <= buffer.size()) {
            std::size_t end = buffer.find('\x1b', start);
            if (end == std::string::npos)
                end = buffer.size();
            fields.emplace_back(buffer, start, end - start);
            start = end + 1;
        }
        benchmark::DoNotOptimize(fields.data());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void BM_RubricSave(benchmark::State& state) {
    Fixture& f = fixture();
    f.rubric->setFilePath(f.savePath);
    for (auto _ : state) {
        if (!f.rubric->Save())
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void BM_PlainWrite(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        std::FILE* file = std::fopen(f.plainPath.c_str(), "wb");
        const std::size_t written =
            std::fwrite(f.bytes.constData(), 1, static_cast<std::size_t>(f.bytes.size()), file);
        std::fclose(file);
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

BENCHMARK(BM_RubricLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainReadAndSplit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RubricSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMicrosecond);

// Keeps the time per iteration of every benchmark while printing as usual.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto ratio = [&](const char* ours, const char* plain) {
        const auto a = reporter.seconds.find(ours);
        const auto b = reporter.seconds.find(plain);
        return a == reporter.seconds.end() || b == reporter.seconds.end() || b->second <= 0
                   ? -1.0
                   : a->second / b->second;
    };
    std::printf("\nRubric file of %lld bytes (%d criteria, %d expectations)\n",
                static_cast<long long>(fixture().bytes.size()), kCriteria, kExpectations);
    std::printf("Load / plain read:  %.2f (goal: at most 3)\n", ratio("BM_RubricLoad", "BM_PlainRead"));
    std::printf("Save / plain write: %.2f (goal: at most 3)\n", ratio("BM_RubricSave", "BM_PlainWrite"));
    std::printf("For comparison, Load / plain read and split into fields: %.2f\n",
                ratio("BM_RubricLoad", "BM_PlainReadAndSplit"));
    return 0;
}
