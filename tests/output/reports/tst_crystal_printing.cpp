// The four print procedures end to end, from the current rubric to a PDF "printer": the report file they
// choose, the expectation sections they show or hide, the font size of the data fields, preview, print,
// prepare only, and what happens when the data or the report file cannot be had.
#include "output/reports/PrintFixture.h"
#include "output/reports/ReportFixture.h"
#include "output/reports/PdfFile.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/TestMessenger.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QtTest>

using namespace vy;
using namespace vy::test;
using namespace vy::modCrystalPrinting;

namespace {

using PrintProcedure = void (*)(bool, bool, const QString&, bool);

PrintProcedure procedure(const QString& name)
{
    if (name == QLatin1String("rubric"))
        return &PrintRubric;
    if (name == QLatin1String("teacher"))
        return &PrintTeacherInfoSheet;
    if (name == QLatin1String("leveled"))
        return &PrintLeveledMarkingSheet;
    return &PrintChecklistSheet;
}

// Points the report printer at a PDF file.
QString printToPdf(const PrintFixture& fx, const QString& name)
{
    const QString pdf = fx.path(name);
    // Printer() is the printer every print procedure uses, so the format and file name set here
    // stay in force for every later print in the test until they are set again.
    Printer().setOutputFormat(QPrinter::PdfFormat);
    Printer().setOutputFileName(pdf);
    return pdf;
}

// Height in points of the first word of the PDF that equals word (pdftotext -bbox).
double wordHeight(const QString& pdf, const QString& word)
{
    // Runs pdftotext on the file and reads its bounding-box HTML from standard output ("-"),
    // waiting at most 30 seconds; if the tool fails or times out, the output is empty and the
    // function returns -1.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Built once and reused. Captures 2 and 4 are yMin and yMax, and capture 5 is the word text.
    // The height is yMax minus yMin, so a word with yMin 100.5 and yMax 108.5 measures 8 points.
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(5) == word)
            return m.captured(4).toDouble() - m.captured(2).toDouble();
    }
    // Only reached when no word in the text equals word exactly.
    return -1;
}

// Finds an object in one section whose name or text equals name. It returns a pointer into the
// report's own object list, or nullptr when nothing matches.
const ReportObject* objectNamed(Report& report, int section, const QString& name)
{
    // The first match wins, so the section's object order decides which object is returned when a
    // name and a text coincide.
    for (const ReportObject& o : report.section(section).objects)
        if (o.name == name || o.text == name)
            return &o;
    return nullptr;
}

} // namespace

class CrystalPrintingTest : public QObject {
    Q_OBJECT

private slots:
    // The table traces the naming rule. Layouts 0 and 2 give "1-4", and layouts 1, 3 and 7 give
    // "4-1". Orientation 1 adds "lnd", and orientation 2 counts as portrait. Marking adds "mk"
    // after "lnd". For example, layout 0, orientation 1 and marking give "cryRubrics
    // 1-4lndmk.rpt".
    void rubricReportFile_data()
    {
        QTest::addColumn<long>("layout");
        QTest::addColumn<long>("orientation");
        QTest::addColumn<bool>("marking");
        QTest::addColumn<QString>("file");
        QTest::newRow("layout 2 portrait") << 2L << 0L << false << QStringLiteral("cryRubrics 1-4.rpt");
        QTest::newRow("layout 0 portrait") << 0L << 0L << false << QStringLiteral("cryRubrics 1-4.rpt");
        QTest::newRow("layout 2 landscape") << 2L << 1L << false << QStringLiteral("cryRubrics 1-4lnd.rpt");
        QTest::newRow("layout 2 marking") << 2L << 0L << true << QStringLiteral("cryRubrics 1-4mk.rpt");
        QTest::newRow("layout 0 landscape marking")
            << 0L << 1L << true << QStringLiteral("cryRubrics 1-4lndmk.rpt");
        QTest::newRow("layout 3 portrait") << 3L << 0L << false << QStringLiteral("cryRubrics 4-1.rpt");
        QTest::newRow("layout 3 landscape marking")
            << 3L << 1L << true << QStringLiteral("cryRubrics 4-1lndmk.rpt");
        QTest::newRow("layout 1 is 4 to 1") << 1L << 0L << true << QStringLiteral("cryRubrics 4-1mk.rpt");
        QTest::newRow("layout 7 landscape") << 7L << 1L << false << QStringLiteral("cryRubrics 4-1lnd.rpt");
        QTest::newRow("orientation 2 is portrait")
            << 2L << 2L << false << QStringLiteral("cryRubrics 1-4.rpt");
    }
    void rubricReportFile()
    {
        QFETCH(long, layout);
        QFETCH(long, orientation);
        QFETCH(bool, marking);
        QFETCH(QString, file);
        QCOMPARE(RubricReportFile(layout, orientation, marking), file);
        // The name must also be a report that exists under resources/reports, so a row naming a
        // file that is not there fails even if the name matches.
        QVERIFY(QFile::exists(QStringLiteral(VY_SOURCE_DIR "/resources/reports/") + file));
    }

    // Sheets add " lnd" with a space for orientation 1. Any other orientation, 5 included, falls
    // back to the portrait file.
    void sheetReportFiles()
    {
        for (const QString& base :
             {QStringLiteral("cryTeacher"), QStringLiteral("cryLeveled"), QStringLiteral("cryChecklist")}) {
            QCOMPARE(SheetReportFile(base, 0), base + QStringLiteral(".rpt"));
            QCOMPARE(SheetReportFile(base, 1), base + QStringLiteral(" lnd.rpt"));
            QCOMPARE(SheetReportFile(base, 5), base + QStringLiteral(".rpt"));
        }
    }

    void printsTheChosenFileOnThePrinter()
    {
        PrintFixture fx;
        FakePrintHost host;
        // With marking on, layout 3 and orientation 1, the expected file is "cryRubrics
        // 4-1lndmk.rpt", the same combination as the data row "layout 3 landscape marking".
        host.marking = true;
        gRubric->PrintOptions()->setLayout(3);
        gRubric->PrintOptions()->setOrientation(1);
        const QString pdf = printToPdf(fx, QStringLiteral("out.pdf"));
        // The first argument false means print rather than preview, so the host must record no
        // preview.
        PrintRubric(false, false, QString(), false);
        QVERIFY(mcrxReport);
        QVERIFY(mcrxReport->filePath().endsWith(QLatin1String("/cryRubrics 4-1lndmk.rpt")));
        QVERIFY(QFile::exists(pdf));
        // 792 x 612 points is Letter turned on its side (11 × 72 by 8.5 × 72), which proves the
        // landscape file reached the printer.
        QVERIFY(pdfInfo(pdf).simplified().contains(QLatin1String("Page size: 792 x 612 pts")));
        const QString text = flat(pdfText(pdf));
        QVERIFY(text.contains(QLatin1String("Mark")));
        // In the 4-1 layout, "Level 4" must come before "Level 1" in the extracted text.
        QVERIFY(text.indexOf(QLatin1String("Level 4")) < text.indexOf(QLatin1String("Level 1")));
        QVERIFY(text.contains(QLatin1String("SNC1D:Science and Technology, Room 12")));
        QVERIFY(host.previews.isEmpty());
        QVERIFY(fx.errorLogLines().isEmpty());
    }

    // The disk fills while the PDF is written: the cut-off file is detected and thrown away, the PDF
    // printed before stays byte for byte, the failure is logged and the teacher is told.
    void aFullDiskKeepsTheOldPdf_data()
    {
        QTest::addColumn<bool>("tmpfs");
        QTest::newRow("64 KiB tmpfs") << true;
        QTest::newRow("file size limit") << false;
    }
    void aFullDiskKeepsTheOldPdf()
    {
        QFETCH(bool, tmpfs);
        // The tmpfs object is made in both rows, but only the tmpfs row needs it to be mounted;
        // the file-size-limit row runs without it.
        SmallTmpfs disk(64);
        if (tmpfs && !disk.available())
            QSKIP("a tmpfs can be mounted only by root where mount is allowed");
        PrintFixture fx;
        FakePrintHost host;
        TestMessenger messages;
        const QString pdf = tmpfs ? disk.path(QStringLiteral("out.pdf")) : fx.path(QStringLiteral("out.pdf"));
        Printer().setOutputFormat(QPrinter::PdfFormat);
        Printer().setOutputFileName(pdf);
        PrintRubric(false, false, QString(), false);
        // The first print is small and must succeed. Its bytes are kept to compare against after
        // the failing print.
        const QByteArray old = readBytes(pdf);
        QFile printed(pdf);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        QVERIFY(isWholePdf(printed.handle()));
        printed.close();
        QVERIFY(fx.errorLogLines().isEmpty());

        // Adds 2000 criteria with four levels each so the second PDF is far larger than the first
        // and cannot fit in the space left.
        for (int i = 0; i < 2000; ++i)
            addCriterion(*gRubric->Categories()->ThinkingCriteria(), QStringLiteral("Criterion %1 of many").arg(i),
                         {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                          QStringLiteral("four")});
        if (tmpfs) {
            // Fills the small disk so the next write runs out of space partway through.
            disk.fill();
            PrintRubric(false, false, QString(), false);
        } else {
            // Printing refills the report database first: the limit leaves it room and cuts the PDF.
            Printer().setOutputFileName(fx.path(QStringLiteral("measure.pdf")));
            PrintRubric(false, false, QString(), false);
            Printer().setOutputFileName(pdf);
            const qint64 longPdf = QFileInfo(fx.path(QStringLiteral("measure.pdf"))).size();
            qint64 database = 0;
            // The largest .mdb file in the fixture folder is taken as the report database's size.
            for (const QFileInfo& f : QDir(fx.path(QString())).entryInfoList(QDir::Files))
                if (f.suffix() == QLatin1String("mdb"))
                    database = std::max(database, f.size());
            // The refill rewrites the database in place and its journal never outgrows it.
            const qint64 room = database + 32 * 1024;
            // When the full PDF is no larger than the room, the limit could not cut it. For
            // example, with a 200000-byte database the room is 232768 bytes, and a PDF of that
            // size or less makes the row skip.
            if (longPdf <= room)
                QSKIP(qPrintable(QStringLiteral("the PDF (%1 bytes) fits in the room the database needs (%2)")
                                     .arg(longPdf)
                                     .arg(room)));
            // The limit lasts for the rest of this block, so only this print runs under it.
            const FileSizeLimit limit(room);
            PrintRubric(false, false, QString(), false);
        }
        // After the failure, the earlier PDF must be unchanged byte for byte and the printer must
        // still point at it.
        QCOMPARE(readBytes(pdf), old);
        QCOMPARE(Printer().outputFileName(), pdf);
        // Exactly one message must reach the teacher, and its text must begin with the path and
        // the fixed wording.
        QCOMPARE(messages.messages().size(), 1);
        QVERIFY2(messages.lastText().startsWith(QStringLiteral("The PDF file '%1' could not be written: ").arg(pdf)),
                 qPrintable(messages.lastText()));
        QCOMPARE(fx.errorLogLines().size(), 1);
        QVERIFY(fx.errorLogLines().first().contains(QLatin1String("modCrystalPrinting.PrintRubric")));
        // Hidden files are listed as well, so a leftover temporary whose name contains "vytmp" is
        // caught even if it starts with a dot.
        QStringList left = QDir(QFileInfo(pdf).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(left.filter(QStringLiteral("vytmp")).isEmpty(), qPrintable(left.join(u' ')));
        // Clears the shared printer's file name so no later print writes to this path, which may
        // be on the small disk.
        Printer().setOutputFileName(QString());
    }

    // Which expectation parts show, for each document, with and without "Print expectations in full", with
    // and without expectations in the rubric.
    void expectationParts_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("fullBox");
        QTest::addColumn<bool>("hasExpectations");
        // There are 4 documents, 2 box settings and 2 expectation settings, giving 16 rows named
        // like "teacher, codes, none".
        for (const QString& d : {QStringLiteral("rubric"), QStringLiteral("teacher"),
                                 QStringLiteral("leveled"), QStringLiteral("checklist")})
            for (bool full : {false, true})
                for (bool has : {true, false})
                    QTest::newRow(
                        qPrintable(QStringLiteral("%1, %2, %3")
                                       .arg(d, full ? "full" : "codes", has ? "expectations" : "none")))
                        << d << full << has;
    }
    void expectationParts()
    {
        QFETCH(QString, document);
        QFETCH(bool, fullBox);
        QFETCH(bool, hasExpectations);
        PrintFixture fx;
        FakePrintHost host;
        host.full = fullBox;
        if (!hasExpectations)
            gRubric->setExpectations(std::make_shared<clsExpectations>());
        const QString pdf = printToPdf(fx, QStringLiteral("out.pdf"));
        procedure(document)(false, false, QString(), false);
        QVERIFY(mcrxReport);

        // The teacher sheet shows expectations in full whatever the box says. For example,
        // "teacher, codes, expectations" gives inFull true, and "rubric, codes, expectations"
        // gives false.
        const bool inFull = hasExpectations && (fullBox || document == QLatin1String("teacher"));
        // Section 4 holds the expectations heading and codes and is hidden only when there are
        // none; sections 5 to 7 are the full-text parts.
        QCOMPARE(mcrxReport->section(4).suppress, !hasExpectations);
        for (int s = 5; s <= 7; ++s)
            QCOMPARE(mcrxReport->section(s).suppress, !inFull);

        const QString text = flat(pdfText(pdf));
        QCOMPARE(text.contains(QLatin1String("Curriculum Expectations:")), hasExpectations);
        // The comma-separated code list appears only when the full text does not.
        QCOMPARE(text.contains(QLatin1String("D1, D2.3, D2, Z9.9")), hasExpectations && !inFull);
        QCOMPARE(text.contains(QLatin1String("D1 : assess the impacts of structures on the community")),
                 inFull);
        QCOMPARE(text.contains(QLatin1String("D2.3 : investigate how shape affects")), inFull);
        QCOMPARE(text.contains(QLatin1String("Overall")), inFull);
        QCOMPARE(text.contains(QLatin1String("Specific")), inFull);
        QCOMPARE(text.contains(QLatin1String("provincial curriculum documents")), inFull);
        QVERIFY(!text.contains(QLatin1String("Z9.9 : an expectation"))); // neither overall nor specific
        // The rest of the document is there in every case.
        QVERIFY(text.contains(QLatin1String("Bridge Building Challenge")));
        QVERIFY(text.contains(QLatin1String("Connects the design to local bridges")));
    }

    void dataFieldsFollowTheFontSizeBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<double>("criteria");
        // Each row pairs the text in the font-size box with the size the criteria fields must get,
        // and "9.75" shows that fractional sizes pass through unchanged.
        QTest::newRow("8") << QStringLiteral("8") << 8.0;
        QTest::newRow("12") << QStringLiteral("12") << 12.0;
        QTest::newRow("6") << QStringLiteral("6") << 6.0;
        QTest::newRow("9.75") << QStringLiteral("9.75") << 9.75;
    }
    void dataFieldsFollowTheFontSizeBox()
    {
        QFETCH(QString, box);
        QFETCH(double, criteria);
        PrintFixture fx;
        FakePrintHost host;
        host.fontSize = box;
        // Only the report objects' sizes are checked here, so the returned PDF path is not kept.
        printToPdf(fx, QStringLiteral("out.pdf"));
        // Twice: the second print must not move the sizes again.
        for (int run = 0; run < 2; ++run) {
            PrintRubric(false, false, QString(), false);
            Report& r = *mcrxReport;
            QCOMPARE(objectNamed(r, 10, QStringLiteral("CriteriaText"))->font.size, criteria);
            QCOMPARE(objectNamed(r, 10, QStringLiteral("Level1"))->font.size, criteria);
            // The category field is one point larger than the box, so a box of 12 gives 13.
            QCOMPARE(objectNamed(r, 9, QStringLiteral("Category"))->font.size, criteria + 1);
            QCOMPARE(objectNamed(r, 4, QStringLiteral("Codes"))->font.size, criteria);
            QCOMPARE(objectNamed(r, 2, QStringLiteral("RubricDescription"))->font.size, criteria);
            // Section 1, texts and the page footer keep their designed sizes.
            QCOMPARE(objectNamed(r, 1, QStringLiteral("HighSchool"))->font.size, 14.0);
            QCOMPARE(objectNamed(r, 1, QStringLiteral("RubricName"))->font.size, 15.0);
            QCOMPARE(objectNamed(r, 8, QStringLiteral("Criteria"))->font.size, 10.0);
            QCOMPARE(objectNamed(r, 12, QStringLiteral("Path"))->font.size, 7.0);
        }
        QVERIFY(fx.errorLogLines().isEmpty());
    }

    // On paper: a criterion word grows with the box, the school name (section 1) does not.
    void printedSizesFollowTheBox()
    {
        PrintFixture fx;
        FakePrintHost host;
        const QString small = printToPdf(fx, QStringLiteral("small.pdf"));
        // This first print uses the host's default box. The 1.5 ratio checked below holds when
        // that default prints criteria at 8, since 12 / 8 = 1.5.
        PrintRubric(false, false, QString(), false);
        host.fontSize = QStringLiteral("12");
        const QString large = printToPdf(fx, QStringLiteral("large.pdf"));
        PrintRubric(false, false, QString(), false);
        PrintRubric(false, false, QString(), false); // printed again over the same file: no double shift
        const double criteriaSmall = wordHeight(small, QStringLiteral("Explains"));
        const double criteriaLarge = wordHeight(large, QStringLiteral("Explains"));
        // A height of -1 means the word was not found, so both must be positive before their ratio
        // is taken.
        QVERIFY(criteriaSmall > 0 && criteriaLarge > 0);
        QVERIFY2(qAbs(criteriaLarge / criteriaSmall - 1.5) < 0.05,
                 qPrintable(QString::number(criteriaLarge / criteriaSmall)));
        // A tolerance of 0.01 points means the school name and the section 8 heading must not
        // change size at all.
        QVERIFY(qAbs(wordHeight(large, QStringLiteral("Maple")) -
                     wordHeight(small, QStringLiteral("Maple"))) < 0.01);
        QVERIFY(qAbs(wordHeight(large, QStringLiteral("Criteria")) -
                     wordHeight(small, QStringLiteral("Criteria"))) < 0.01);
    }

    void aFontSizeThatIsNoNumberIsLoggedOncePerField()
    {
        PrintFixture fx;
        FakePrintHost host;
        host.fontSize = QStringLiteral("abc");
        const QString pdf = printToPdf(fx, QStringLiteral("out.pdf"));
        PrintRubric(false, false, QString(), false);
        // Counts every field object in sections 2 through 10; each field adds 1 to the total.
        int fields = 0;
        for (int s = 2; s <= 10; ++s)
            for (const ReportObject& o : mcrxReport->section(s).objects)
                fields += o.kind == ObjectKind::Field;
        const QStringList log = fx.errorLogLines();
        // One log line per field, so an unreadable size is reported for each field and never twice
        // for the same one.
        QCOMPARE(log.size(), fields);
        for (const QString& line : log)
            QVERIFY(line.contains(QLatin1String("|modCrystalPrinting.SetFontSize|13|")));
        // The field keeps its designed size of 8 when the box is not a number, and printing still
        // goes ahead.
        QCOMPARE(objectNamed(*mcrxReport, 10, QStringLiteral("CriteriaText"))->font.size, 8.0);
        QVERIFY(QFile::exists(pdf)); // printed at the designed sizes
    }

    void previewHandsThePagesToTheWindowAndPrintsNothing()
    {
        PrintFixture fx;
        FakePrintHost host;
        const QString pdf = printToPdf(fx, QStringLiteral("out.pdf"));
        // The first argument true asks for a preview, so the PDF must not be written and the host
        // must receive one preview.
        PrintLeveledMarkingSheet(true, false, QString(), false);
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(host.previews.size(), 1);
        const auto first = host.previews.first();
        QCOMPARE(first->report, mcrxReport);
        QVERIFY(first->report->filePath().endsWith(QLatin1String("/cryLeveled.rpt")));
        QCOMPARE(first->pages.pages.size(), 1);
        // 12240 by 15840 is Letter in twips: 8.5 × 1440 by 11 × 1440.
        QCOMPARE(first->pages.pageSize, QSizeF(12240, 15840)); // Letter
        QCOMPARE(first->data.table(QStringLiteral("CriteriaInfo"))->rows.size(), 5);

        // Then Print: the report is opened and filled anew; the preview keeps what it was given.
        gRubric->Info()->setTitle(QStringLiteral("Changed before printing"));
        PrintLeveledMarkingSheet(false, false, QString(), false);
        // Printing opens a new report object. The preview keeps the old report, its data still
        // carries the old title, and no second preview is added.
        QVERIFY(mcrxReport != first->report);
        QCOMPARE(first->data.table(QStringLiteral("HeaderInfo"))->text(0, QStringLiteral("RubricName")),
                 QStringLiteral("Bridge Building Challenge"));
        QVERIFY(flat(pdfText(pdf)).contains(QLatin1String("Changed before printing")));
        QCOMPARE(host.previews.size(), 1);
    }

    void exportModeFillsAndPreparesButPrintsNothing()
    {
        PrintFixture fx;
        FakePrintHost host;
        const QString pdf = printToPdf(fx, QStringLiteral("out.pdf"));
        const QString target = fx.path(QStringLiteral("target.doc"));
        // With these arguments the report is opened and filled, one HeaderInfo row is written, and
        // neither the PDF nor target.doc is created.
        PrintChecklistSheet(false, true, target, true);
        QVERIFY(mcrxReport);
        QVERIFY(mcrxReport->filePath().endsWith(QLatin1String("/cryChecklist.rpt")));
        QCOMPARE(fx.rows(QStringLiteral("HeaderInfo")).size(), 1);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(!QFile::exists(target));
        QVERIFY(host.previews.isEmpty());
    }

    void aFillThatFailsShowsAMessageAndPrintsNothing()
    {
        PrintFixture fx;
        FakePrintHost host;
        TestMessenger messenger;
        const QString pdf = printToPdf(fx, QStringLiteral("out.pdf"));
        // Adds an expectation with "no code" as its code and text, which makes the fill fail for
        // both the print and the preview below.
        gRubric->Expectations()->Add(QStringLiteral("no code"), QStringLiteral("no code"));
        PrintRubric(false, false, QString(), false);
        PrintRubric(true, false, QString(), false);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(host.previews.isEmpty());
        // Each of the two attempts shows the fill-failed message once, with the exclamation icon,
        // and afterwards no report is left open.
        QCOMPARE(messenger.texts(), QStringList({kFillFailedMessage, kFillFailedMessage}));
        QCOMPARE(messenger.messages().first().icon, MsgIcon::Exclamation);
        QVERIFY(!mcrxReport);
    }

    void aMissingReportFileIsNotReplacedByTheLastOne()
    {
        PrintFixture fx;
        FakePrintHost host;
        TestMessenger messenger;
        printToPdf(fx, QStringLiteral("first.pdf"));
        // A good first print leaves a report open, which could otherwise be reused by the next
        // print.
        PrintRubric(false, false, QString(), false);
        QVERIFY(mcrxReport);
        // The fixture folder holds the copies of the report files the procedures open, so removing
        // one here makes it missing for the teacher sheet.
        QVERIFY(QFile::remove(fx.path(QStringLiteral("cryTeacher.rpt"))));
        const QString pdf = printToPdf(fx, QStringLiteral("second.pdf"));
        PrintTeacherInfoSheet(false, false, QString(), false);
        // When the file is missing, the previous report is not kept: the pointer is cleared,
        // nothing is printed and one message names the missing file.
        QVERIFY(!mcrxReport);
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(messenger.texts().size(), 1);
        QVERIFY(messenger.lastText().contains(QLatin1String("cryTeacher.rpt")));
        QVERIFY(fx.errorLogLines().first().contains(
            QLatin1String("|modCrystalPrinting.InitializeCrystalReports|53|")));
    }

    void theCompanionSheetAlwaysFillsExpectationsInFull()
    {
        PrintFixture fx;
        FakePrintHost host;
        printToPdf(fx, QStringLiteral("out.pdf"));
        // The teacher sheet sets its flag and leaves the HeaderInfo Codes field null, because its
        // expectations are always given in full.
        PrintTeacherInfoSheet(false, true, QString(), false);
        QVERIFY(mblnTeacherSheet);
        QVERIFY(fx.rows(QStringLiteral("HeaderInfo")).first()[QStringLiteral("Codes")].isNull());
        // The rubric clears the flag and, with the default box, fills Codes with the
        // comma-separated list.
        PrintRubric(false, true, QString(), false);
        QVERIFY(!mblnTeacherSheet);
        QCOMPARE(fx.rows(QStringLiteral("HeaderInfo")).first()[QStringLiteral("Codes")].toString(),
                 QStringLiteral("D1, D2.3, D2, Z9.9"));
    }
};

// QTEST_MAIN supplies main. The .moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(CrystalPrintingTest)
#include "tst_crystal_printing.moc"
