/*
 * Drives the printing and previewing of the rubric and the three sheets through a report opened
 * from a file. Each of the four public print procedures passes a Document kind to printDocument.
 * printDocument sets mblnTeacherSheet, refills the report database, picks the report file name
 * from the rubric's print options and the host, and calls InitializeCrystalReports. That call
 * opens the report into the shared mcrxReport, binds its tables, suppresses sections and shifts
 * font sizes. The report is then previewed through the installed PrintHost, printed on the shared
 * Printer(), or only left open, with each step run under Trap with a log name so that a failing
 * step is logged and later steps still run.
 */
#include "output/reports/modCrystalPrinting.h"

#include "data/DataModule.h"
#include "data/ErrorLog.h"
#include "document/Messenger.h"
#include "document/VbError.h"
#include "document/clsRubric.h"
#include "output/WaitCursor.h"
#include "output/reportdata/clsCrystal.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace vy {

namespace {
// The window installed through setPrintHost. The three helpers below read it and fall back to
// unchecked boxes and "8" while it is null.
PrintHost* g_host = nullptr;

bool hostExpectationsInFull()
{
    return g_host && g_host->expectationsInFull();
}
bool hostMarkingColumn()
{
    return g_host && g_host->markingColumn();
}
QString hostFontSizeText()
{
    return g_host ? g_host->fontSizeText() : QStringLiteral("8");
}

// Throws VbError 91 instead of dereferencing a missing gRubric, and inside a Trap that stops only
// the current step.
const clsRubric& rubric()
{
    if (!gRubric)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *gRubric;
}

Report& openReport()
{
    // Every step after the open goes through here. If the report failed to open, each later step
    // throws inside its own Trap instead of touching a null pointer.
    if (!modCrystalPrinting::mcrxReport)
        throw VbError(91, QStringLiteral("No report is open."));
    return *modCrystalPrinting::mcrxReport;
}

// A number typed in the user's locale (or with a full stop); error 13 for anything else.
double localeNumber(const QString& text)
{
    bool ok = false;
    const QString t = text.trimmed();
    // The text is trimmed first, so " 9 " reads as 9. The system locale is tried before the C
    // locale, so a decimal comma works where the user's locale uses one. Text that neither locale
    // reads, such as "abc", throws TypeMismatch.
    double value = QLocale::system().toDouble(t, &ok);
    if (!ok)
        value = QLocale::c().toDouble(t, &ok);
    if (!ok)
        throw VbError(ErrNo::TypeMismatch);
    return value;
}

enum class Document { Rubric, TeacherSheet, LeveledSheet, ChecklistSheet };

// Gives the log name suffix: Document::Rubric logs under "modCrystalPrinting.PrintRubric".
QString procedureName(Document d)
{
    switch (d) {
    case Document::Rubric:
        return QStringLiteral("PrintRubric");
    case Document::TeacherSheet:
        return QStringLiteral("PrintTeacherInfoSheet");
    case Document::LeveledSheet:
        return QStringLiteral("PrintLeveledMarkingSheet");
    case Document::ChecklistSheet:
        return QStringLiteral("PrintChecklistSheet");
    }
    return {};
}

QString reportFileFor(Document d)
{
    // Only the rubric's file depends on the level layout and the host's marking column. The three
    // sheets vary only by orientation.
    const auto& options = *rubric().PrintOptions();
    switch (d) {
    case Document::Rubric:
        return modCrystalPrinting::RubricReportFile(options.Layout(), options.Orientation(),
                                                    hostMarkingColumn());
    case Document::TeacherSheet:
        return modCrystalPrinting::SheetReportFile(QStringLiteral("cryTeacher"), options.Orientation());
    case Document::LeveledSheet:
        return modCrystalPrinting::SheetReportFile(QStringLiteral("cryLeveled"), options.Orientation());
    case Document::ChecklistSheet:
        return modCrystalPrinting::SheetReportFile(QStringLiteral("cryChecklist"), options.Orientation());
    }
    return {};
}

// The steps every print procedure shares.
void printDocument(Document d, bool bPreview, bool bExport)
{
    using namespace modCrystalPrinting;
    const QString logName = QStringLiteral("modCrystalPrinting.") + procedureName(d);
    // Keeps the wait cursor for the whole print, until the function returns by any path.
    WaitCursor wait;
    // Set before the fill and the report setup, because PopulateCrystalDatabase and
    // InitializeCrystalReports both read it to decide on expectations in full.
    mblnTeacherSheet = d == Document::TeacherSheet;

    if (!PopulateCrystalDatabase()) {
        // The tables keep the previous rubric: printing them would print the wrong document.
        MsgBox(kFillFailedMessage, MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }

    QString file;
    // If choosing the file throws, for example with no rubric, the error is logged and file stays
    // empty. It is still passed on, and the mcrxReport check below decides whether to go on.
    Trap(logName, [&] { file = reportFileFor(d); });
    InitializeCrystalReports(file);
    if (!mcrxReport) {
        MsgBox(
            QStringLiteral("The report file \"%1\" could not be opened, so nothing was printed.").arg(file),
            MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }

    // bPreview wins over bExport. With bPreview false and bExport true nothing is drawn, and the
    // report is only left open in mcrxReport.
    if (bPreview)
        PrintPreview();
    else if (!bExport)
        PrintOut(logName, [&] { openReport().printOut(Printer()); });
}

} // namespace

PrintHost* printHost()
{
    return g_host;
}
void setPrintHost(PrintHost* host)
{
    g_host = host;
}

namespace modCrystalPrinting {

ReportPtr mcrxReport;
bool mblnTeacherSheet = false;

QPrinter& Printer()
{
    // Created on the first call and kept for the rest of the run, so settings made on it last from
    // one print to the next. HighResolution draws at the printer's full resolution.
    static QPrinter* printer = [] {
        auto* p = new QPrinter(QPrinter::HighResolution);
        // Qt starts every printer on its own default paper (A4), not the printer's: take the printer's.
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        // Letter is used when there is no default printer or when it reports no valid paper size.
        p->setPageSize(info.isNull() || !info.defaultPageSize().isValid() ? QPageSize(QPageSize::Letter)
                                                                          : info.defaultPageSize());
        return p;
    }();
    return *printer;
}

void PrintRubric(bool bPreview, bool bExport, const QString&, bool)
{
    printDocument(Document::Rubric, bPreview, bExport);
}

void PrintTeacherInfoSheet(bool bPreview, bool bExport, const QString&, bool)
{
    printDocument(Document::TeacherSheet, bPreview, bExport);
}

void PrintLeveledMarkingSheet(bool bPreview, bool bExport, const QString&, bool)
{
    printDocument(Document::LeveledSheet, bPreview, bExport);
}

void PrintChecklistSheet(bool bPreview, bool bExport, const QString&, bool)
{
    printDocument(Document::ChecklistSheet, bPreview, bExport);
}

void PrintOut(const QString& logName, const std::function<void()>& print)
{
    try {
        print();
    } catch (const VbError& error) {
        LogError(logName, error);
        // The extra message appears only when pages go into a named PDF file. A failed print to
        // paper is only logged, and a std::exception is logged without a message.
        if (Printer().outputFormat() == QPrinter::PdfFormat && !Printer().outputFileName().isEmpty())
            MsgBox(error.description() + QStringLiteral("\r\nThe file was left as it was."), MsgButtons::OK,
                   MsgIcon::Exclamation);
    } catch (const std::exception& error) {
        LogError(logName, error);
    }
}

bool PopulateCrystalDatabase()
{
    // The teacher sheet always takes expectations in full, whatever the box says.
    // ApplyExpectationSections later gets the same rule.
    const bool full = hostExpectationsInFull() || mblnTeacherSheet;
    return RunFillSequence(full, QStringLiteral("modCrystalPrinting_PopulateCrystalDatabase"));
}

void InitializeCrystalReports(const QString& strReportFile)
{
    const QString logName = QStringLiteral("modCrystalPrinting.InitializeCrystalReports");
    // A report that cannot be opened leaves none, so an earlier report is never printed in its place.
    mcrxReport.reset();
    // Each of the four steps has its own Trap, so a failure is logged and the next step still
    // runs. Once the open has failed, the later steps fail at openReport and change nothing.
    Trap(logName, [&] { mcrxReport = Report::open(ProgramFilePath(strReportFile)); });
    Trap(logName, [&] {
        const DataModule& data = modData();
        // The tables are bound to the profile's reportFile. Without a profile, error 91 stops only
        // this step.
        if (!data.profile)
            throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
        openReport().setAllTableLocations(ProgramFilePath(data.profile->reportFile));
    });
    Trap(logName, [&] {
        // hasExpectations is true when the rubric has at least one expectation.
        ApplyExpectationSections(openReport(), hostExpectationsInFull() || mblnTeacherSheet,
                                 rubric().Expectations()->Count() > 0);
    });
    Trap(logName, [&] { SetFontSize(); });
}

void SetFontSize()
{
    const QString logName = QStringLiteral("modCrystalPrinting.SetFontSize");
    Trap(logName, [&] { ShiftFieldFontSizes(openReport(), hostFontSizeText(), logName); });
}

void PrintPreview()
{
    const QString logName = QStringLiteral("modCrystalPrinting.PrintPreview");
    Trap(logName, [&] {
        // Bundles the report with the records read now and the pages laid out from them. The pages
        // use defaultPageSize(), not the page size currently set on Printer().
        auto prepared = std::make_shared<PreparedReport>();
        prepared->report = mcrxReport;
        const Report& report = openReport();
        prepared->data = report.readData();
        prepared->pages = report.layout(prepared->data, defaultPageSize());
        // Without a host, the pages are laid out and then dropped.
        if (g_host)
            g_host->showPreview(prepared);
    });
}

QString RubricReportFile(long layout, long orientation, bool markingColumn)
{
    // Example: layout 2, orientation 1 and the marking column give "cryRubrics 1-4lndmk.rpt";
    // layout 1, orientation 0 and no column give "cryRubrics 4-1.rpt". Any orientation other than
    // 1 counts as portrait.
    const bool oneToFour = layout == 0 || layout == 2;
    const bool landscape = orientation == 1;
    return QStringLiteral("cryRubrics %1%2%3.rpt")
        .arg(oneToFour ? QStringLiteral("1-4") : QStringLiteral("4-1"),
             landscape ? QStringLiteral("lnd") : QString(), markingColumn ? QStringLiteral("mk") : QString());
}

QString SheetReportFile(const QString& base, long orientation)
{
    // For example ("cryLeveled", 1) gives "cryLeveled lnd.rpt", with a space, while the rubric's
    // suffix has none.
    return base + (orientation == 1 ? QStringLiteral(" lnd.rpt") : QStringLiteral(".rpt"));
}

void ApplyExpectationSections(Report& report, bool inFull, bool hasExpectations)
{
    // Worked cases: with expectations and inFull false, section 4 shows and 5 to 7 are hidden.
    // With expectations and inFull true, 4 to 7 all show. Without expectations, 4 to 7 are hidden
    // whatever inFull is.
    for (int s = 5; s <= 7; ++s)
        report.section(s).suppress = !inFull;
    if (hasExpectations) {
        report.section(4).suppress = false;
    } else {
        for (int s = 4; s <= 7; ++s)
            report.section(s).suppress = true;
    }
}

void ShiftFieldFontSizes(Report& report, const QString& fontSizeText, const QString& logName)
{
    // Stops at section 10, or at sectionCount if that is smaller. Sections before 2 are not
    // touched.
    const int last = std::min(10, report.sectionCount());
    for (int s = 2; s <= last; ++s) {
        for (ReportObject& object : report.section(s).objects) {
            if (object.kind != ObjectKind::Field)
                continue;
            // The Trap is per field, which is what lets the loop go past a field that fails.
            Trap(logName, [&] {
                // Keeps each field's distance from 8 points: a 10-point field with "9" chosen
                // becomes 10 - 8 + 9 = 11, and with "8,5" in a comma locale it becomes 10.5. The
                // sum is rounded to four decimal places, and the size text is parsed again for
                // every field.
                const double shifted = object.font.size - 8.0 + localeNumber(fontSizeText);
                setFieldFontSize(object, std::round(shifted * 10000.0) / 10000.0);
            });
        }
    }
}

} // namespace modCrystalPrinting
} // namespace vy
