// Building and saving the 40-criterion rubric as a word-processor document, in both formats (RTF through
// the "Word 6.0/95" converter, .docx through the fallback of an application without it), beside the
// rich-text export of the Print tab ("MSWord Export") of the same rubric, in the same run, interleaved.
// Prints the medians and the ratios (document / rich-text export); the goal is a ratio of 2 or less.
// Run from the build folder: bench/bench_worddoc [folder]; with a folder, the two documents are also
// copied there (rubric.rtf, rubric.docx), for a look at them or the picture in docs/.
#include "BenchRubric.h"
#include "InterleavedTimes.h"

#include "output/richtext/clsExport.h"
#include "output/worddoc/RubricWordExport.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace vy;
using namespace vy::bench;
using namespace vy::word;

namespace {

constexpr int kRuns = 25;

void mustExist(const QString& path, const char* what)
{
    if (QFileInfo(path).size() == 0) {
        std::fprintf(stderr, "%s wrote nothing\n", what);
        std::exit(1);
    }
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
    gRubric->Info()->setClassDescription(QStringLiteral("Grade 4, Room 12"));

    const QString exported = work.filePath(QStringLiteral("export.doc"));
    const auto exportRichText = [&] {
        if (!clsExport(false).fncMakeTheExport(exported))
            std::exit(1);
    };

    const QString rtf = work.filePath(QStringLiteral("rubric.doc"));
    const Times rtfTimes =
        measureInterleaved([&] { RubricWordExport(*gRubric, {}).ExportRubric(false, rtf); }, exportRichText, kRuns);
    mustExist(exported, "The rich-text export");
    mustExist(rtf, "The RTF document");

    WordExportSettings withoutConverter;
    withoutConverter.newApplication = [] { return std::make_unique<WordApplication>(QList<WordFileConverter>{}); };
    const QString docx = work.filePath(QStringLiteral("rubric.docx"));
    const Times docxTimes = measureInterleaved(
        [&] { RubricWordExport(*gRubric, withoutConverter).ExportRubric(false, docx); }, exportRichText, kRuns);
    mustExist(docx, "The .docx document");

    std::vector<double> exportRuns = rtfTimes.anchor;
    exportRuns.insert(exportRuns.end(), docxTimes.anchor.begin(), docxTimes.anchor.end());
    const double richText = Times::median(exportRuns);
    const double asRtf = Times::median(rtfTimes.program);
    const double asDocx = Times::median(docxTimes.program);

    std::printf("The %d-criterion rubric, median of %d interleaved runs each\n", kCriteria, kRuns);
    std::printf("  rich-text export of the Print tab:   %8.2f ms  (%lld bytes)\n", richText,
                static_cast<long long>(QFileInfo(exported).size()));
    std::printf("  document saved as RTF (converter):   %8.2f ms  (%lld bytes)  ratio %.2f\n", asRtf,
                static_cast<long long>(QFileInfo(rtf).size()), rtfTimes.ratioOfMedians());
    std::printf("  document saved as .docx (fallback):  %8.2f ms  (%lld bytes)  ratio %.2f\n", asDocx,
                static_cast<long long>(QFileInfo(docx).size()), docxTimes.ratioOfMedians());
    if (argc > 1) {
        const QDir keep(QString::fromLocal8Bit(argv[1]));
        for (const auto& [from, name] : {std::pair{rtf, "rubric.rtf"}, std::pair{docx, "rubric.docx"}}) {
            QFile::remove(keep.filePath(QLatin1String(name)));
            QFile::copy(from, keep.filePath(QLatin1String(name)));
        }
    }
    gRubric.reset();
    Database::closeAll();
    return 0;
}
