// Printing and previewing the rubric and the three teacher sheets through their report files: refill the
// report database from the current rubric, choose the report file, open it, bind its tables, hide the
// expectation sections that are not wanted, move its field font sizes by the chosen size, then preview,
// print, or only prepare it.
#pragma once

#include "output/reports/Report.h"

#include <QString>
#include <functional>
#include <memory>

class QPrinter;

namespace vy {

// A report ready to be shown: the report, the records it was laid out from and its pages.
struct PreparedReport {
    ReportPtr report;
    ReportData data;
    RenderedDocument pages;
};

// What printing reads from the main window and what it shows there. The window installs itself; without
// one, printing reads unchecked boxes and the font size "8" and shows no preview.
class PrintHost {
public:
    virtual ~PrintHost() = default;
    virtual bool expectationsInFull() const = 0; // "Print expectations in full"
    virtual bool markingColumn() const = 0;      // "Include Marking Column"
    virtual QString fontSizeText() const = 0;    // the font-size box as typed
    virtual void showPreview(std::shared_ptr<PreparedReport> prepared) = 0;
};

PrintHost* printHost();
void setPrintHost(PrintHost* host); // nullptr: none; the caller keeps ownership

// The message shown when the report data cannot be prepared.
inline const QString kFillFailedMessage =
    QStringLiteral("The rubric could not be prepared for printing, so nothing was printed.\r\n"
                   "The status log in the About box tells what went wrong.");

namespace modCrystalPrinting {

// The report opened last, and whether the Teacher's Companion Information Sheet is being produced.
extern ReportPtr mcrxReport;
extern bool mblnTeacherSheet;

// The printer reports print on: the one chosen in the printer dialog. Letter paper unless the system's
// default printer says otherwise.
QPrinter& Printer();

// bPreview: show in the preview window; else bExport false: print at once; else only prepare.
// strExportFile and blnOpenAfter are not read.
void PrintRubric(bool bPreview, bool bExport, const QString& strExportFile, bool blnOpenAfter);
void PrintTeacherInfoSheet(bool bPreview, bool bExport, const QString& strExportFile, bool blnOpenAfter);
void PrintLeveledMarkingSheet(bool bPreview, bool bExport, const QString& strExportFile, bool blnOpenAfter);
void PrintChecklistSheet(bool bPreview, bool bExport, const QString& strExportFile, bool blnOpenAfter);

// Runs one print on Printer(). A failure is logged under logName; when the pages were going into a PDF
// file, the teacher is also told that the file was not written (and the old file is kept).
void PrintOut(const QString& logName, const std::function<void()>& print);

// The fill sequence for printing: expectations in full when the box is checked or for the companion sheet.
bool PopulateCrystalDatabase();
void InitializeCrystalReports(const QString& strReportFile);
void SetFontSize();
void PrintPreview();

// The report file of the rubric for a level order (Layout), an orientation and the marking column.
QString RubricReportFile(long layout, long orientation, bool markingColumn);
// The report file of a sheet for an orientation: base "cryTeacher", "cryLeveled" or "cryChecklist".
QString SheetReportFile(const QString& base, long orientation);

// Sections 5 to 7 shown only in full mode; sections 4 to 7 hidden when the rubric has no expectation.
void ApplyExpectationSections(Report& report, bool inFull, bool hasExpectations);
// Moves every data field of sections 2 to 10 by (chosen size - 8) points; a field whose size cannot be
// set is logged under logName and keeps its size.
void ShiftFieldFontSizes(Report& report, const QString& fontSizeText, const QString& logName);

} // namespace modCrystalPrinting
} // namespace vy
