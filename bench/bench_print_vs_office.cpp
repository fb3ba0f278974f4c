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

namespace {

constexpr int kCriteria = 40;
constexpr int kOurRuns = 15;
constexpr int kOfficeRuns = 3;

// The program folder's files (not its sub-folders), so printing may rewrite the report database freely.
bool copyProgramFiles(const QString& from, const QString& to)
{
    const QDir source(from);
    for (const QFileInfo& file : source.entryInfoList(QDir::Files))
        if (!QFile::copy(file.filePath(), QDir(to).filePath(file.fileName())))
            return false;
    return true;
}

// The first 40 criteria of the open criteria database, each in its chart category with its four levels,
// and the first four expectations of the first course, as the teacher would have picked them.
std::shared_ptr<clsRubric> fortyCriterionRubric()
{
    Database& db = *modData().gdbCriteria;
    auto rubric = std::make_shared<clsRubric>();
    clsInfo& info = *rubric->Info();
    const qint32 course =
        qint32(db.scalar(QStringLiteral("SELECT MIN(CourseID) FROM tblCourses")).toLongLong());
    info.setCourseID(course);
    info.setTitle(QStringLiteral("Stories of our town"));
    info.setAssignment(QStringLiteral("Write and tell a story about the place you live."));
    info.setTeacher(QStringLiteral("Mr. Daniel Okafor"));
    info.setSchool(QStringLiteral("Cedar Hollow Public School"));
    info.setCategoryHeaders({QStringLiteral("Knowledge"), QStringLiteral("Thinking"),
                             QStringLiteral("Communication"), QStringLiteral("Application")});

    Recordset expectations = db.openSnapshot(
        QStringLiteral("SELECT e.Expectation || ' : ' || e.Description FROM tblExpectations e "
                       "JOIN tblCourseExpectation ce ON ce.ExpectationID = e.ID WHERE ce.CourseID = ? "
                       "ORDER BY e.ID LIMIT 4"),
        {course});
    for (; !expectations.isEOF(); expectations.moveNext())
        rubric->Expectations()->Add(expectations.text(0), expectations.text(0));

    Recordset criteria = db.openSnapshot(
        QStringLiteral("SELECT c.ID, c.Criteria, c.[Level 1], c.[Level 2], c.[Level 3], c.[Level 4], "
                       "cc.CategoryID FROM tblCriteria c JOIN tblCriteriaCategory cc ON cc.CriteriaID = c.ID "
                       "ORDER BY c.ID LIMIT ?"),
        {kCriteria});
    int count = 0;
    for (; !criteria.isEOF(); criteria.moveNext(), ++count) {
        clsCategory& category = *rubric->Categories()->byIndex(int(criteria.value(6).toLongLong()) - 1);
        auto criterion =
            category.Add(qint32(criteria.value(0).toLongLong()), criteria.text(1), criteria.text(1));
        for (int level = 2; level <= 5; ++level)
            criterion->Levels()->Add(criteria.text(level));
    }
    if (count != kCriteria) {
        std::fprintf(stderr, "The criteria database holds only %d criteria\n", count);
        std::exit(1);
    }
    return rubric;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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
    if (!folder.isValid() || !work.isValid() ||
        !copyProgramFiles(QStringLiteral(VY_ELEMENTARY_DIR), folder.path())) {
        std::fprintf(stderr, "Cannot copy the Elementary program folder %s (build it first)\n",
                     VY_ELEMENTARY_DIR);
        return 1;
    }
    InitializeDataModule(folder.path(), SchoolLevel::Elementary);
    OpenCriteriaDatabaseSlot0();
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

    const double ourMedian = median(ours);
    const double officeMedian = median(office);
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
