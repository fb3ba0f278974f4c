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
        m_pages = 1;
    }
    m_painter.resetTransform();
    const double scale = m_printer.resolution() / 1440.0;
    m_painter.scale(scale, scale);
    return m_painter;
}

void PrinterDevice::NewPage()
{
    painter();
    if (!m_printer.newPage())
        throw printerError();
    ++m_pages;
}

void PrinterDevice::EndDoc()
{
    if (!m_painter.isActive())
        return; // nothing was printed: no job
    if (!m_painter.end() || m_printer.printerState() == QPrinter::Error)
        throw printerError();
}

void PrinterDevice::drawText(double x, double top, const QString& line)
{
    QPainter& p = painter();
    p.setFont(currentQFont());
    p.setPen(rgbColor(ForeColor()));
    if (!FontTransparent())
        p.setBackgroundMode(Qt::OpaqueMode);
    else
        p.setBackgroundMode(Qt::TransparentMode);
    const QFontMetricsF fm(currentQFont());
    p.drawText(QPointF(x, top + fm.ascent()), line);
}

void PrinterDevice::drawLine(double x1, double y1, double x2, double y2, QColor color)
{
    QPainter& p = painter();
    p.setPen(QPen(color, kPenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PrinterDevice::drawBox(double x1, double y1, double x2, double y2, QColor outline, QColor fill)
{
    QPainter& p = painter();
    const QRectF r = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    p.fillRect(r, fill);
    p.setPen(QPen(outline, kPenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

} // namespace vy
