// Load and Save of a rubric file beside the least a plain program does with the same bytes, in the same
// run, on files in a temporary folder:
// - Load (read the file, fill a new rubric) beside reading the file and decoding it to one QString
//   (fopen/fread, then the program's Windows-1252 decoding, the code page of rubric files). Goal: <= 2.
// - Save (the rubric to bytes, written through a temporary file beside the target) beside writing the same
//   bytes with the same durability: a temporary file beside the target, write, fsync, close, rename over
//   the target, fsync of the folder (so the rename itself survives a power cut). Goal: <= 1.5.
// The main figures use a rubric of 2,000 criteria and 500 expectations (about 1 MB); the growth table
// loads rubrics of 100, 1,000 and 10,000 criteria (a quarter as many expectations). Each time is the
// median (and the least) of interleaved runs.
#include "InterleavedTimes.h"
#include "document/Windows1252.h"
#include "document/clsRubric.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

std::shared_ptr<vy::clsRubric> generatedRubric(int criteria, int expectationCount)
{
    auto rubric = std::make_shared<vy::clsRubric>();
    vy::clsInfo& info = *rubric->Info();
    info.setTitle(QStringLiteral("Grade 10 Science – Chemical Reactions Lab Report"));
    info.setAssignment(QStringLiteral("Plan and carry out an investigation.\r\nReport your findings."));
    info.setTeacher(QStringLiteral("Mme Zoë Côté"));
    info.setSchool(QStringLiteral("Lakeview Secondary School"));
    info.setSchoolAddress(QStringLiteral("12 Shore Road\r\nPort Ellis, ON  K0K 1A0"));
    info.setCourseID(4711);
    for (int i = 0; i < expectationCount; ++i) {
        const QString text =
            QStringLiteral("SCI%1.%2 : describe and explain the “%3” of a chemical reaction, "
                           "using appropriate terminology")
                .arg(i / 10)
                .arg(i % 10)
                .arg(i);
        rubric->Expectations()->Add(text, text);
    }
    for (int i = 0; i < criteria; ++i) {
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

using vy::bench::Times;

void loadOrDie(const QString& path)
{
    vy::clsRubric rubric;
    rubric.setFilePath(path);
    if (!rubric.Load()) {
        std::fprintf(stderr, "load failed\n");
        std::exit(1);
    }
}

// The file read whole and decoded to one string.
qsizetype readAndDecode(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        std::exit(1);
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    std::string buffer(static_cast<std::size_t>(size), '\0');
    const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), file);
    std::fclose(file);
    return vy::decodeWindows1252(buffer.data(), qsizetype(read)).size();
}

// The bytes written with the durability of a save: temporary file beside the target, fsync, rename, and
// the folder synced so the new name is on disk too.
void writeDurably(const std::string& target, const QByteArray& bytes)
{
    const std::string temporary = target + ".plain-tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), std::size_t(bytes.size())) != bytes.size() ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
        std::fprintf(stderr, "plain write failed\n");
        std::exit(1);
    }
    const std::string folder = target.substr(0, target.find_last_of('/') + 1);
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void printRow(const char* what, const Times& t)
{
    std::printf("%-34s ours %8.3f ms (least %8.3f)   plain %8.3f ms (least %8.3f)   ratio %5.2f / %5.2f\n",
                what, Times::median(t.program), Times::least(t.program), Times::median(t.anchor),
                Times::least(t.anchor), Times::median(t.program) / Times::median(t.anchor),
                Times::least(t.program) / Times::least(t.anchor));
}

} // namespace

int main()
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    auto rubric = generatedRubric(2000, 500);
    const QString rubricPath = folder.filePath(QStringLiteral("big.rub"));
    rubric->setFilePath(rubricPath);
    if (!rubric->Save())
        return 1;
    QFile file(rubricPath);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    file.close();
    std::printf("Rubric file of %lld bytes (2000 criteria, 500 expectations); median and least of 31 runs\n",
                static_cast<long long>(bytes.size()));

    const Times load = vy::bench::measureInterleaved([&] { loadOrDie(rubricPath); },
                                                     [&] { readAndDecode(rubricPath.toStdString()); }, 31);
    printRow("Load / read and decode", load);
    const QString savePath = folder.filePath(QStringLiteral("saved.rub"));
    const std::string plainPath = folder.filePath(QStringLiteral("plain.rub")).toStdString();
    rubric->setFilePath(savePath);
    const Times save = vy::bench::measureInterleaved(
        [&] {
            if (!rubric->Save())
                std::exit(1);
        },
        [&] { writeDurably(plainPath, bytes); }, 31);
    printRow("Save / durable write of the bytes", save);
    const double loadRatio = Times::median(load.program) / Times::median(load.anchor);
    const double saveRatio = Times::median(save.program) / Times::median(save.anchor);
    std::printf("Goals: Load <= 2: %s (%.2f); Save <= 1.5: %s (%.2f)\n\n", loadRatio <= 2 ? "met" : "MISSED",
                loadRatio, saveRatio <= 1.5 ? "met" : "MISSED", saveRatio);

    std::printf("Growth of Load\n");
    for (const int criteria : {100, 1000, 10000}) {
        auto sized = generatedRubric(criteria, criteria / 4);
        const QString path = folder.filePath(QStringLiteral("growth-%1.rub").arg(criteria));
        sized->setFilePath(path);
        if (!sized->Save())
            return 1;
        const Times t = vy::bench::measureInterleaved([&] { loadOrDie(path); },
                                                      [&] { readAndDecode(path.toStdString()); }, 15);
        char label[64];
        std::snprintf(label, sizeof label, "%d criteria (%lld bytes)", criteria,
                      static_cast<long long>(QFileInfo(path).size()));
        printRow(label, t);
    }
    return 0;
}
