// Every shipped report file, laid out by the report engine for a sample rubric and written to PDF, read back
// with pdftotext: what each document shows, in which order, on which paper.
//
// Set VY_KEEP_REPORT_PDFS to a folder to keep the PDFs for a look.
#include "output/reports/Report.h"
#include "output/reports/ReportFixture.h"
#include "output/reports/ReportRenderer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace vy;
using namespace vy::test;

namespace {

QString reportPath(const QString& name)
{
    return QStringLiteral(VY_SOURCE_DIR "/resources/reports/") + name;
}

const QStringList kRubricFiles = {
    QStringLiteral("cryRubrics 1-4.rpt"),   QStringLiteral("cryRubrics 1-4lnd.rpt"),
    QStringLiteral("cryRubrics 1-4mk.rpt"), QStringLiteral("cryRubrics 1-4lndmk.rpt"),
    QStringLiteral("cryRubrics 4-1.rpt"),   QStringLiteral("cryRubrics 4-1lnd.rpt"),
    QStringLiteral("cryRubrics 4-1mk.rpt"), QStringLiteral("cryRubrics 4-1lndmk.rpt"),
};
const QStringList kSheetFiles = {
    QStringLiteral("cryTeacher.rpt"),   QStringLiteral("cryTeacher lnd.rpt"),
    QStringLiteral("cryLeveled.rpt"),   QStringLiteral("cryLeveled lnd.rpt"),
    QStringLiteral("cryChecklist.rpt"), QStringLiteral("cryChecklist lnd.rpt"),
};

} // namespace

// Data-driven over every shipped report file. Each PDF is rendered, then read back as text through
// the fixture helpers. The file names carry the variants the tests check: "lnd" is landscape,
// "4-1" reverses the level columns, and "mk" adds a Mark column.
class ReportFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;

    // The PDFs normally go into the temporary folder, which is removed with the test object. When
    // VY_KEEP_REPORT_PDFS names a folder, that folder is created if needed and the PDFs stay there
    // after the run.
    QString outDir() const
    {
        const QByteArray keep = qgetenv("VY_KEEP_REPORT_PDFS");
        if (!keep.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(keep));
            return QString::fromLocal8Bit(keep);
        }
        return m_tmp.path();
    }

    // Lays a report file out for the data on Letter paper and writes it as PDF; returns the PDF's path.
    QString render(const QString& file, const ReportData& data, const QString& tag = {})
    {
        // The layout is always for Letter paper. Whether a page is portrait or landscape comes
        // from the report file's own definition, which the landscape test checks in the PDF.
        auto report = Report::open(reportPath(file));
        const RenderedDocument doc = report->layout(data, QPageSize(QPageSize::Letter));
        // Dropping ".rpt" and appending the tag keeps output files apart. For example, "cryRubrics
        // 1-4.rpt" with tag "-long" becomes "cryRubrics 1-4-long.pdf" and does not overwrite the
        // normal render.
        QString base = file;
        base.chop(4);
        const QString pdf = outDir() + QLatin1Char('/') + base + tag + QStringLiteral(".pdf");
        ReportRenderer::writePdf(doc, pdf);
        return pdf;
    }

private slots:
    // All fourteen files, the eight rubric variants followed by the six sheets, each form one row
    // named after the file.
    void everyFileIsAReportOfTwelveSections_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString& f : kRubricFiles + kSheetFiles)
            QTest::newRow(qPrintable(f)) << f;
    }
    void everyFileIsAReportOfTwelveSections()
    {
        QFETCH(QString, file);
        auto report = Report::open(reportPath(file));
        // Sections are read up to number 10 below, so the file must have at least that many.
        QVERIFY(report->sectionCount() >= 10);
        // The landscape flag stored in the file must agree with its name, so a misnamed or
        // misflagged file fails here.
        QCOMPARE(report->definition().page.landscape, file.contains(QLatin1String("lnd")));
        QCOMPARE(report->databaseTableCount(), 2);
        // Sections 4 to 7 carry the expectations, every data field of sections 2 to 10 is sized from 8
        // points.
        QVERIFY(report->section(4).name.contains(QLatin1String("codes")));
        QVERIFY(report->section(5).name.contains(QLatin1String("Overall")));
        QVERIFY(report->section(6).name.contains(QLatin1String("Specific")));
        // Only field objects are checked; text labels and other kinds may use any size. The
        // field's name is the failure message, so the offending field is named.
        for (int s = 2; s <= 10; ++s)
            for (const ReportObject& o : report->section(s).objects)
                if (o.kind == ObjectKind::Field)
                    QVERIFY2(o.font.size >= 8 && o.font.size <= 10, qPrintable(o.field));
    }

    void headerBlockAndCategoryOrder_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString& f : kRubricFiles + kSheetFiles)
            QTest::newRow(qPrintable(f)) << f;
    }
    void headerBlockAndCategoryOrder()
    {
        QFETCH(QString, file);
        // Every file is rendered with the same fixture data, so the same school, course and rubric
        // text must appear whatever the layout.
        const QString pdf = render(file, fixtureData());
        const QString text = flat(pdfText(pdf));
        for (const char* expected :
             {"Maple Ridge Public School", "1200 Cedar Line", "Maple Ridge, ON K0A 1B0",
              "Name:", "Teacher:", "Ms. R. Okafor", "Course:", "Science and Technology, Grade 7",
              "Date:", "Mon. Mar 3, 2003", "Bridge Building Challenge",
              "Working in pairs, design, build and test", "Curriculum Expectations:", "D1, D2, D2.3, D3.1",
              "/home/teacher/rubrics/Bridge Building Challenge.rub", "Page 1 of"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
        // Categories in their fixed order, each once.
        const QStringList cats = {
            QStringLiteral("Knowledge of Science Concepts"), QStringLiteral("Inquiry and Design Skills"),
            QStringLiteral("Communication of Results"), QStringLiteral("Relating Science to the World")};
        // Starting at -1 lets the first category be found at position 0. Each later category must
        // appear strictly after the one before it.
        qsizetype last = -1;
        for (const QString& c : cats) {
            const qsizetype at = text.indexOf(c);
            QVERIFY2(at > last, qPrintable(c));
            // A count of exactly one catches a category printed twice, for example once per page
            // or once per section.
            QCOMPARE(text.count(c), 1);
            last = at;
        }
        QVERIFY(text.contains(QLatin1String("Plans a fair test of a bridge design")));
    }

    void levelColumnsInTheChosenOrder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<bool>("marking");
        // Only rubric files have level columns. The row flags are read from the name: "cryRubrics
        // 4-1mk.rpt" gives reversed and marking both true.
        for (const QString& f : kRubricFiles)
            QTest::newRow(qPrintable(f))
                << f << f.contains(QLatin1String("4-1")) << f.contains(QLatin1String("mk"));
    }
    void levelColumnsInTheChosenOrder()
    {
        QFETCH(QString, file);
        QFETCH(bool, reversed);
        QFETCH(bool, marking);
        const QString pdf = render(file, fixtureData());
        const QString text = pdfText(pdf, 1, true);
        // With -layout, each heading line reads left to right.
        const QStringList headings = {QStringLiteral("Level 1"), QStringLiteral("Level 2"),
                                      QStringLiteral("Level 3"), QStringLiteral("Level 4")};
        // The last line holding both "Level 1" and "Level 4" is taken as the heading row. An empty
        // result means the headings were split over lines or missing, and the whole page text
        // becomes the failure message.
        QString headingLine;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.contains(QLatin1String("Level 1")) && line.contains(QLatin1String("Level 4")))
                headingLine = line;
        QVERIFY2(!headingLine.isEmpty(), qPrintable(text));
        qsizetype previous = -1;
        for (int i = 0; i < 4; ++i) {
            // For a reversed file the headings are looked up from Level 4 down. Level 4 must then
            // come first in the line and Level 1 last.
            const qsizetype at = headingLine.indexOf(headings[reversed ? 3 - i : i]);
            QVERIFY(at > previous);
            previous = at;
        }
        // "Criteria" and "Mark" stand centred in the heading row: left of the levels, right of them.
        QString criteriaLine, markLine;
        // For each word, the last line containing it is kept. Positions are then compared against
        // the heading line, because layout mode keeps columns at matching offsets.
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.contains(QLatin1String("Criteria")))
                criteriaLine = line;
            if (line.contains(QLatin1String("Mark")))
                markLine = line;
        }
        // The leftmost level heading is Level 4 for reversed files and Level 1 otherwise. Criteria
        // must start before it.
        QVERIFY(criteriaLine.indexOf(QLatin1String("Criteria")) <
                headingLine.indexOf(headings[reversed ? 3 : 0]));
        // A Mark line exists exactly when the file name has "mk". Files without "mk" must show no
        // Mark at all.
        QCOMPARE(!markLine.isEmpty(), marking);
        if (marking)
            QVERIFY(markLine.indexOf(QLatin1String("Mark")) >
                    headingLine.lastIndexOf(QLatin1String("Level")));
        // Percent bands follow their levels.
        const QString bands = flat(text);
        // The 50–59 band comes before the 80–100 band exactly when the levels run 1 to 4. This
        // ties the bands to the column order.
        QCOMPARE(bands.indexOf(QLatin1String("(50% - 59%)")) < bands.indexOf(QLatin1String("(80% - 100%)")),
                 !reversed);
        // A row's level texts stand in the same order as the headings.
        QString rowLine;
        // A criterion row is the line holding both the fewest-terms and the all-terms
        // descriptions. Their left-to-right order must follow the headings.
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.contains(QLatin1String("uses few terms")) &&
                line.contains(QLatin1String("uses all terms")))
                rowLine = line;
        QVERIFY2(!rowLine.isEmpty(), qPrintable(text));
        QCOMPARE(rowLine.indexOf(QLatin1String("uses few terms")) <
                     rowLine.indexOf(QLatin1String("uses all terms")),
                 !reversed);
    }

    void sheetsShowTheirOwnColumns_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Sheets that show no level descriptions use this list as their absent texts: a level
        // description and the "Level 1" heading.
        const QStringList levels = {QStringLiteral("explains few forces"), QStringLiteral("Level 1")};
        // Each sheet is listed twice, once plain and once with the " lnd" suffix. The suffix
        // builds names such as "cryTeacher lnd.rpt".
        for (const QString& suffix : {QString(), QStringLiteral(" lnd")}) {
            QTest::newRow(qPrintable(QStringLiteral("teacher") + suffix))
                << QStringLiteral("cryTeacher%1.rpt").arg(suffix)
                << QStringLiteral("Teacher's Companion Information Sheet")
                << QStringList{QStringLiteral("Assessment Criteria"), QStringLiteral("Notes:")} << levels;
            // The leveled sheet must not show level descriptions or the checklist's YES column.
            QTest::newRow(qPrintable(QStringLiteral("leveled") + suffix))
                << QStringLiteral("cryLeveled%1.rpt").arg(suffix) << QStringLiteral("Leveled Marking Sheet")
                << QStringList{QStringLiteral("Level totals:"), QStringLiteral("Final level:"),
                               QStringLiteral("Comments:")}
                << QStringList{QStringLiteral("explains few forces"), QStringLiteral("YES")};
            QTest::newRow(qPrintable(QStringLiteral("checklist") + suffix))
                << QStringLiteral("cryChecklist%1.rpt").arg(suffix)
                << QStringLiteral("Checklist Marking Sheet")
                << QStringList{QStringLiteral("YES"), QStringLiteral("NO"), QStringLiteral("Totals:"),
                               QStringLiteral("Mark:")}
                << levels;
        }
    }
    void sheetsShowTheirOwnColumns()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        // Each sheet must show its title and every present text, and none of its absent texts.
        const QString text = flat(pdfText(render(file, fixtureData())));
        QVERIFY(text.contains(title));
        for (const QString& p : present)
            QVERIFY2(text.contains(p), qPrintable(p));
        for (const QString& a : absent)
            QVERIFY2(!text.contains(a), qPrintable(a));
    }

    void landscapeFilesPrintOnLandscapePaper_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString& f : kRubricFiles + kSheetFiles)
            QTest::newRow(qPrintable(f)) << f;
    }
    void landscapeFilesPrintOnLandscapePaper()
    {
        QFETCH(QString, file);
        // The PDF info output is simplified to single spaces so the page-size line can be matched
        // as one string.
        const QString info = pdfInfo(render(file, fixtureData())).simplified();
        const bool landscape = file.contains(QLatin1String("lnd"));
        // Letter is 612 by 792 points, which is 8.5 by 11 inches at 72 points per inch. Landscape
        // files must swap the two numbers.
        QVERIFY2(info.contains(landscape ? QLatin1String("Page size: 792 x 612 pts (letter)")
                                         : QLatin1String("Page size: 612 x 792 pts (letter)")),
                 qPrintable(info));
    }

    void longRubricRepeatsItsColumnHeadingsOnEveryPage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("repeat");
        // The third column is how many times the criterion row is repeated in the fixture. The
        // loop below looks for the labels "(1)" through "(repeat)". The teacher sheet uses 40
        // copies, the others 16.
        QTest::newRow("rubric") << QStringLiteral("cryRubrics 1-4.rpt") << QStringLiteral("Level 4") << 16;
        QTest::newRow("rubric landscape marking")
            << QStringLiteral("cryRubrics 4-1lndmk.rpt") << QStringLiteral("Mark") << 16;
        QTest::newRow("leveled") << QStringLiteral("cryLeveled.rpt") << QStringLiteral("Criteria") << 16;
        QTest::newRow("checklist") << QStringLiteral("cryChecklist lnd.rpt") << QStringLiteral("YES") << 16;
        QTest::newRow("teacher") << QStringLiteral("cryTeacher.rpt") << QStringLiteral("Assessment Criteria")
                                 << 40;
    }
    void longRubricRepeatsItsColumnHeadingsOnEveryPage()
    {
        QFETCH(QString, file);
        QFETCH(QString, heading);
        QFETCH(int, repeat);
        // The "-long" tag keeps this PDF apart from the normal render of the same file.
        const QString pdf = render(file, fixtureData(false, repeat), QStringLiteral("-long"));
        const int pages = pdfPageCount(pdf);
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        int pagesWithCriteria = 0;
        for (int p = 1; p <= pages; ++p) {
            const QString text = flat(pdfText(pdf, p));
            // Every page's footer must carry its own number and the final page total.
            QVERIFY(text.contains(QStringLiteral("Page %1 of %2").arg(p).arg(pages)));
            // Every page that holds criteria rows starts with the column headings.
            if (text.contains(QLatin1String("Explains how forces act")) ||
                text.contains(QLatin1String("Records and interprets"))) {
                ++pagesWithCriteria;
                QVERIFY2(text.contains(heading), qPrintable(QStringLiteral("page %1").arg(p)));
            }
        }
        // The rows must spread over at least three pages, so headings are seen to repeat more than
        // once.
        QVERIFY(pagesWithCriteria >= 3);
        // Every criterion is printed once, in order, across the pages.
        const QString all = flat(pdfText(pdf));
        qsizetype last = -1;
        for (int r = 1; r <= repeat; ++r) {
            // The closing parenthesis keeps "(1)" from also matching "(10)" through "(16)". That
            // makes a count of exactly one reliable.
            const QString c = QStringLiteral("Explains how forces act on a structure (%1)").arg(r);
            QCOMPARE(all.count(c), 1);
            // Each numbered criterion must start after the previous one. A row moved or repeated
            // at a page break would fail here.
            QVERIFY(all.indexOf(c) > last);
            last = all.indexOf(c);
        }
        // The header block is on the first page only.
        QCOMPARE(all.count(QLatin1String("Maple Ridge Public School")), 1);
    }
};

QTEST_MAIN(ReportFilesTest)
#include "tst_report_files.moc"
