/*
 * Converts between twips and pixels at the primary screen's logical DPI, looked up on every call,
 * and maps &H00BBGGRR& values to QColor. The size setters refuse negative values before touching
 * the widget.
 */
#include "ui/controls/Twips.h"

#include "document/VbError.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace vy {
namespace {
double logicalDpi()
{
    if (auto* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchX();
    return 96.0;
}

void refuseNegative(double value)
{
    if (value < 0)
        throw VbError(380, QStringLiteral("Invalid property value"));
}
} // namespace

int twipsToPixels(double twips)
{
    // At 96 DPI, 100 twips give 6.67 and so 7 pixels; lround sends halves away from zero.
    return int(std::lround(twips * logicalDpi() / 1440.0));
}

double pixelsToTwips(int pixels)
{
    // The result is not rounded: at 96 DPI, 7 pixels give 105 twips, so 100 twips set and then
    // read back come out as 105.
    return pixels * 1440.0 / logicalDpi();
}

QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

void setTwipsGeometry(QWidget* widget, double left, double top, double width, double height)
{
    widget->setGeometry(twipsRect(left, top, width, height));
}

double twipsLeft(const QWidget* widget)
{
    return pixelsToTwips(widget->x());
}
double twipsTop(const QWidget* widget)
{
    return pixelsToTwips(widget->y());
}
double twipsWidth(const QWidget* widget)
{
    return pixelsToTwips(widget->width());
}
double twipsHeight(const QWidget* widget)
{
    return pixelsToTwips(widget->height());
}

void setTwipsLeft(QWidget* widget, double left)
{
    widget->move(twipsToPixels(left), widget->y());
}
void setTwipsTop(QWidget* widget, double top)
{
    widget->move(widget->x(), twipsToPixels(top));
}

void setTwipsWidth(QWidget* widget, double width)
{
    refuseNegative(width);
    widget->resize(twipsToPixels(width), widget->height());
}

void setTwipsHeight(QWidget* widget, double height)
{
    refuseNegative(height);
    widget->resize(widget->width(), twipsToPixels(height));
}

QColor vbColor(quint32 bgr)
{
    // The top byte is ignored: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

long roundHalfEven(double value)
{
    // std::nearbyint follows the current rounding mode, which by default gives 2.5 as 2 and 3.5 as
    // 4.
    return long(std::nearbyint(value));
}

} // namespace vy
