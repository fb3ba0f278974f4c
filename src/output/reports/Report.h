// An opened report: its definition as read from the report file, where its tables are read from, and the
// settings made on it before it is shown or printed (sections suppressed, field font sizes). Its records are
// read from the report database each time it is laid out for the screen or the printer.
#pragma once

#include "output/reports/ReportData.h"
#include "output/reports/ReportDefinition.h"
#include "output/reports/ReportRenderer.h"

#include <QString>
#include <memory>

class QPrinter;

namespace vy {

class Report {
public:
    // Opens a report file (throws VbError 53 when missing, 31037 when it is not a report definition).
    static std::shared_ptr<Report> open(const QString& path);

    const QString& filePath() const { return m_path; }
    ReportDefinition& definition() { return m_def; }
    const ReportDefinition& definition() const { return m_def; }

    // The database tables the report reads, and where each is read from.
    int databaseTableCount() const { return int(m_def.tables.size()); }
    TableBinding& databaseTable(int index); // 0-based; throws VbError 9 out of range
    void setAllTableLocations(const QString& databasePath);

    // Section by its 1-based number (throws VbError 9), as the report engine numbers them.
    ReportSection& section(int number) { return m_def.section(number); }
    int sectionCount() const { return int(m_def.sections.size()); }

    // Reads the records from the bound tables (throws VbError when they cannot be read).
    ReportData readData() const;
    // Reads the records and lays the report out on pages of the given size (twips, portrait or landscape as
    // the report is designed).
    RenderedDocument layout(const QPageSize& pageSize) const;
    RenderedDocument layout(const ReportData& data, const QPageSize& pageSize) const;

    // Prints on the printer: its page size and the settings chosen for it (copies, page range) are kept;
    // the orientation is the report's. Throws VbError when the records cannot be read or the printer
    // cannot be used.
    void printOut(QPrinter& printer) const;
    void printOut(QPrinter& printer, const ReportData& data) const;
    // Prints pages already laid out (the preview's) when they suit the printer's paper, else lays them out
    // anew from the same records.
    void printOut(QPrinter& printer, const RenderedDocument& laidOut, const ReportData& data) const;

private:
    QString m_path;
    ReportDefinition m_def;
};

using ReportPtr = std::shared_ptr<Report>;

// Sets a field object's font size; refuses sizes below 1 point or above 1638 points (VbError 380).
void setFieldFontSize(ReportObject& object, double size);

} // namespace vy
