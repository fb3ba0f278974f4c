/*
 * Draws a laid-out document on a QPrinter in twips. The painter is begun lazily at the first
 * drawing or new page and scaled so that one unit is one twip, with the origin at the paper's
 * corner. Consecutive text pieces that continue each other on one line, in the same font and
 * colour, are joined into one pending run. Every line, box, new page and end of document flushes
 * that run first, so drawing order is kept. Painter or printer failures surface as error 482, no
 * default printer gives 484, and a document dropped before EndDoc is aborted.
 */
#include "output/directprint/PrinterDevice.h"

#include "document/VbError.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace vy {

namespace {

// The pen of every line: one dot of a 360-dpi printer, in twips.
constexpr double kPenWidth = 4.0;

VbError printerError()
{
    return VbError(482, QStringLiteral("Printer error"));
}

} // namespace

PrinterDevice::PrinterDevice(QPrinter& printer) : m_printer(printer)
{
    m_printer.setFullPage(true); // the drawing origin is the paper's corner
}

PrinterDevice::~PrinterDevice()
{
    // A document that was never ended (an error on the way) is thrown away, not sent half done.
    if (m_painter.isActive()) {
        m_printer.abort();
        m_painter.end();
    }
}

std::unique_ptr<QPrinter> PrinterDevice::defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw VbError(484, QStringLiteral("Problem getting printer information from the system. Make sure "
                                          "the printer is set up correctly."));
    // HighResolution makes QPrinter work at the printer's own resolution, which painter() turns
    // into the twip scale.
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // Qt starts on its own default paper (A4); the printer's default paper is what the teacher loaded.
    if (info.defaultPageSize().isValid())
        printer->setPageSize(info.defaultPageSize());
    printer->setDocName(QStringLiteral("Vellumry"));
    return printer;
}

void PrinterDevice::setOrientation(int orientation)
{
    m_printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int PrinterDevice::Orientation() const
{
    return m_printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

int32_t PrinterDevice::Width() const
{
    // Full paper, not the printable area; points times 20 gives twips, so 612 by 792 points comes
    // to 12240 by 15840 twips.
    return int32_t(std::lround(m_printer.pageLayout().fullRect(QPageLayout::Point).width() * 20.0));
}

int32_t PrinterDevice::Height() const
{
    return int32_t(std::lround(m_printer.pageLayout().fullRect(QPageLayout::Point).height() * 20.0));
}

QPainter& PrinterDevice::painter()
{
    if (!m_painter.isActive()) {
        if (!m_painter.begin(&m_printer))
            throw printerError();
        // The page count starts at 1 when the job begins; NewPage adds one for each further page.
        m_pages = 1;
        // At 600 dpi the scale is 600 / 1440 = 0.4167, so 1440 twips map to 600 device dots, one
        // inch.
        const double scale = m_printer.resolution() / 1440.0;
        m_painter.scale(scale, scale); // twips
    }
    return m_painter;
}

void PrinterDevice::NewPage()
{
    flushText();
    // Begins the job first if nothing was drawn yet, so the new page belongs to an active job; the
    // page left behind is then blank.
    painter();
    if (!m_printer.newPage())
        throw printerError();
    ++m_pages;
}

void PrinterDevice::EndDoc()
{
    flushText();
    if (!m_painter.isActive())
        return; // nothing was printed: no job
    if (!m_painter.end() || m_printer.printerState() == QPrinter::Error)
        throw printerError();
}

void PrinterDevice::drawText(double x, double top, const QString& line)
{
    painter(); // a printer error shows at the first text, not later
    const QColor color = rgbColor(ForeColor());
    // Joining needs the same top, a start within 0.01 twip of where the run ended, and the same
    // colour and font; a line printed in several pieces thus reaches QPainter as one text.
    if (!m_pending.text.isEmpty() && top == m_pending.top && std::abs(x - m_pending.end) < 0.01 &&
        color == m_pending.color && currentQFont() == m_pending.font) {
        m_pending.text += line;
    } else {
        flushText();
        m_pending.text = line;
        m_pending.x = x;
        m_pending.top = top;
        m_pending.font = currentQFont();
        m_pending.color = color;
        // The ascent is kept because QPainter draws text at its baseline, while the display list
        // gives the line's top.
        m_pending.ascent = metrics().ascent();
    }
    // The run's end moves on with each appended piece, so the next piece is compared against the
    // whole run.
    m_pending.end = x + metrics().horizontalAdvance(line);
}

void PrinterDevice::flushText()
{
    if (m_pending.text.isEmpty())
        return;
    QPainter& p = painter();
    p.setFont(m_pending.font);
    p.setPen(m_pending.color);
    // Transparent text leaves the boxes drawn beneath it visible.
    p.setBackgroundMode(FontTransparent() ? Qt::TransparentMode : Qt::OpaqueMode);
    p.drawText(QPointF(m_pending.x, m_pending.top + m_pending.ascent), m_pending.text);
    m_pending.text.clear();
}

void PrinterDevice::drawLine(double x1, double y1, double x2, double y2, QColor color)
{
    flushText();
    QPainter& p = painter();
    p.setPen(QPen(color, kPenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PrinterDevice::drawBox(double x1, double y1, double x2, double y2, QColor outline, QColor fill)
{
    flushText();
    QPainter& p = painter();
    // Normalized, so corners given in any order make the same rectangle; the fill goes first, then
    // the outline is drawn over it without a brush.
    const QRectF r = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    p.fillRect(r, fill);
    p.setPen(QPen(outline, kPenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

} // namespace vy
