// Refilling the Criteria tab's pool over a large criteria database (100,000 criteria over 500 courses):
// what the teacher waits for after a filter change, the pool query and the filling of the list box,
// through the tab's own refill (the filter it builds, the query, the list, the level boxes emptied).
//
// Goals: the whole pool filled and painted under 100 ms; one course's criteria under 10 ms. Also timed: a
// page further down the shown pool by PageDown.
//
// Works on a copy in a temporary folder of build/bench-data/parasrdb-large.uw (as the
// large_criteria_database target writes it); when that is missing, the benchmark runs the same generator
// (tools/vy-gen-large) to make the file in the temporary folder. The build folder is left as it was.
// Run from the build folder: bench/bench_poolfill.
#include "data/CriteriaQueries.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/RowTexts.h"
#include "document/clsRubric.h"
#include "support/ProgramFolderCopy.h"
#include "ui/common/DataFill.h"
#include "ui/common/WindowHelpers.h"
#include "ui/controls/VbDragListBox.h"
#include "ui/mainwindow/TabCriteriaPage.h"
#include "ui/mainwindow/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace vy;

namespace {

const QString kShippedLarge = QStringLiteral(VY_BUILD_DIR "/bench-data/parasrdb-large.uw");
QString g_database;                      // the copy the benchmarks open
QString g_programFolder;                 // a copy of the High School program folder
constexpr long kFirstCourseID = 1000000; // the generator numbers its courses from here
constexpr long kCourses = 500;

bool makeDatabase(const QString& path)
{
    const QString seed = QStringLiteral(VY_SOURCE_DIR "/resources/seed");
    QProcess generator;
    generator.setProcessChannelMode(QProcess::ForwardedChannels);
    generator.start(QStringLiteral(VY_BUILD_DIR "/tools/vy-gen-large"),
                    {QStringLiteral("--out"), path, QStringLiteral("--password-from"),
                     QStringLiteral(VY_SOURCE_DIR "/resources/vellumry.ini"), QStringLiteral("--courses"),
                     QString::number(kCourses), QStringLiteral("--criteria"), QStringLiteral("100000"),
                     seed + QStringLiteral("/schema/criteria.sql"),
                     seed + QStringLiteral("/common/categories.sql")});
    return generator.waitForFinished(600000) && generator.exitStatus() == QProcess::NormalExit &&
           generator.exitCode() == 0;
}

// The main window with the large database as its criteria database.
struct Window {
    std::unique_ptr<frmMain> main;
    TabCriteriaPage* page = nullptr;
};

Window& window()
{
    static Window w = [] {
        Window made;
        InitializeDataModule(g_programFolder, SchoolLevel::HighSchool);
        modData().gdbCriteria = Database::open(g_database, true, false, modData().password);
        gRubric = std::make_shared<clsRubric>();
        made.main = std::make_unique<frmMain>();
        SetListHorizontalExtents(*made.main); // as the window's load does: the pool scrolls sideways
        made.page = made.main->criteria();
        return made;
    }();
    return w;
}

void reportPool(benchmark::State& state)
{
    state.counters["criteria"] = double(window().page->lstLimitCrit->count());
}

void BM_WholePool(benchmark::State& state)
{
    TabCriteriaPage& page = *window().page;
    for (auto _ : state)
        page.fillWholeCriteriaPool();
    reportPool(state);
}

void BM_OneCourse(benchmark::State& state)
{
    TabCriteriaPage& page = *window().page;
    MainState& s = window().main->state();
    page.txtFilterItem->clear();
    s.mlngCategoryFilterID = s.mlngTaskFilterID = s.mlngExpectFilterID = -1;
    long course = 0;
    for (auto _ : state) {
        // A different course each time, as a teacher moving between courses sees it.
        s.mlngCourseFilterID = kFirstCourseID + (course++ * 37) % kCourses;
        page.cmdSearchCriteria_Click();
    }
    reportPool(state);
}

void BM_OneCourseWithKeyword(benchmark::State& state)
{
    TabCriteriaPage& page = *window().page;
    MainState& s = window().main->state();
    s.mlngCategoryFilterID = s.mlngTaskFilterID = s.mlngExpectFilterID = -1;
    page.txtFilterItem->setText(QStringLiteral("e*s"));
    long course = 0;
    for (auto _ : state) {
        s.mlngCourseFilterID = kFirstCourseID + (course++ * 37) % kCourses;
        page.cmdSearchCriteria_Click();
    }
    page.txtFilterItem->clear();
    reportPool(state);
}

// The whole pool into the shown window, until the list has been laid out and painted.
void BM_WholePoolShownAndPainted(benchmark::State& state)
{
    Window& w = window();
    w.main->resize(1000, 700);
    w.main->tabMain->setGeometry(w.main->rect());
    w.main->state().mintRubricKind = RubricKind::New; // a rubric is started, so the Criteria tab opens
    w.main->show();
    w.main->tabMain->setCurrentIndex(3);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        w.page->fillWholeCriteriaPool();
        w.page->lstLimitCrit->repaint();
        QCoreApplication::processEvents();
    }
    w.main->hide();
    reportPool(state);
}

// One page further down the shown pool by the teacher's PageDown: the selection moves (the level preview
// follows it) and the page is drawn, its lines measured where they could reach past the scroll width.
__attribute__((noinline)) void pageDown(QListWidget& list)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(&list, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(&list, &release);
    QCoreApplication::processEvents();
}

// PageDown through the whole pool in the shown window, a page per iteration, from its first entry (100
// pages: far from the end).
void BM_WholePoolPageDown(benchmark::State& state)
{
    Window& w = window();
    w.main->resize(1000, 700);
    w.main->tabMain->setGeometry(w.main->rect());
    w.main->state().mintRubricKind = RubricKind::New;
    w.main->show();
    w.main->tabMain->setCurrentIndex(3);
    w.page->fillWholeCriteriaPool();
    QListWidget& list = *w.page->lstLimitCrit;
    list.setFocus();
    list.setCurrentRow(0);
    QCoreApplication::processEvents();
    for (auto _ : state)
        pageDown(list);
    state.counters["row"] = double(list.currentRow());
    w.main->hide();
    reportPool(state);
}

// The query half of the whole pool's refill (into a reused block, as the list does); the rest of
// BM_WholePool is the list fill.
void BM_WholePoolQueryOnly(benchmark::State& state)
{
    window();
    RowTexts texts;
    for (auto _ : state)
        criteriaPool(CriteriaPoolFilter{}, texts);
}

BENCHMARK(BM_WholePool)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_WholePoolShownAndPainted)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholePoolPageDown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);
BENCHMARK(BM_OneCourse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneCourseWithKeyword)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholePoolQueryOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temp;
    g_database = temp.filePath(QStringLiteral("parasrdb-large.uw"));
    g_programFolder = temp.filePath(QStringLiteral("program"));
    if (const QString error = test::copyProgramFolder(QStringLiteral(VY_HIGHSCHOOL_DIR), g_programFolder);
        !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (QFileInfo::exists(kShippedLarge)) {
        if (!QFile::copy(kShippedLarge, g_database)) {
            std::fprintf(stderr, "could not copy %s\n", qPrintable(kShippedLarge));
            return 1;
        }
    } else {
        std::printf("Generating %s ...\n", qPrintable(g_database));
        if (!makeDatabase(g_database)) {
            std::fprintf(stderr, "could not generate the large criteria database\n");
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window().main.reset();
    CloseAllDatabases();
    return 0;
}
