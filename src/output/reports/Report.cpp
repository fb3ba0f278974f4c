#include "output/reports/Report.h"

#include "document/VbError.h"
#include "output/reports/PdfFile.h"

#include <QPrinter>

namespace vy {

std::shared_ptr<Report> Report::open(const QString& path)
{
    auto report = std::make_shared<Report>();
    report->m_def = ReportDefinition::load(path);
    report->m_path = path;
    return report;
}

TableBinding& Report::databaseTable(int index)
{
    if (index < 0 || index >= m_def.tables.size())
        throw VbError(ErrNo::SubscriptOutOfRange);
    return m_def.tables[index];
}

void Report::setAllTableLocations(const QString& databasePath)
{
    for (TableBinding& t : m_def.tables)
        t.location = databasePath;
}

RenderedDocument Report::layout(const ReportData& data, const QPageSize& pageSize) const
{
    return ReportRenderer::layout(m_def, data, pageSizeTwips(pageSize, m_def.page.landscape));
}

namespace {

QPageSize printerPageSize(QPrinter& printer, bool landscape)
{
    printer.setFullPage(true);
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return printer.pageLayout().pageSize();
}

void paintPages(const RenderedDocument& doc, QPrinter& printer)
{
    int first = 0, last = -1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = printer.toPage() > 0 ? printer.toPage() - 1 : -1;
    }
    ReportRenderer::paint(doc, printer, printer.resolution(), first, last);
}

// Printing to a PDF file writes a temporary file first, so a full disk never costs the old file. The pages
// go through a printer of their own with the chosen printer's settings: a PDF engine whose writing failed
// keeps its broken output, which would spoil every later print of the shared printer.
void paintOnPrinter(const RenderedDocument& doc, QPrinter& printer)
{
    const QString target = printer.outputFileName();
    if (printer.outputFormat() != QPrinter::PdfFormat || target.isEmpty()) {
        paintPages(doc, printer);
        return;
    }
    writePdfFile(target, [&](const QString& temporaryPath) {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        // The temporary's name under /proc has no suffix, so the format set above stays.
        pdf.setOutputFileName(temporaryPath);
        pdf.setResolution(printer.resolution());
        pdf.setFullPage(printer.fullPage());
        pdf.setPageLayout(printer.pageLayout());
        pdf.setCopyCount(printer.copyCount());
        pdf.setCollateCopies(printer.collateCopies());
        pdf.setColorMode(printer.colorMode());
        pdf.setDocName(printer.docName());
        pdf.setCreator(printer.creator());
        pdf.setPrintRange(printer.printRange());
        pdf.setFromTo(printer.fromPage(), printer.toPage());
        paintPages(doc, pdf);
    });
}

} // namespace

void Report::printOut(QPrinter& printer, const ReportData& data) const
{
    const QPageSize size = printerPageSize(printer, m_def.page.landscape);
    paintOnPrinter(layout(data, size), printer);
}

void Report::printOut(QPrinter& printer, const RenderedDocument& laidOut, const ReportData& data) const
{
    const QPageSize size = printerPageSize(printer, m_def.page.landscape);
    const QSizeF wanted = pageSizeTwips(size, m_def.page.landscape);
    if (std::abs(wanted.width() - laidOut.pageSize.width()) < 1 &&
        std::abs(wanted.height() - laidOut.pageSize.height()) < 1)
        paintOnPrinter(laidOut, printer);
    else
        paintOnPrinter(layout(data, size), printer);
}

void setFieldFontSize(ReportObject& object, double size)
{
    if (!(size >= 1.0 && size <= 1638.0))
        throw VbError(380, QStringLiteral("Invalid property value: font size %1.").arg(size));
    object.font.size = size;
}

} // namespace vy
