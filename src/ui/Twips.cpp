/*
 * Converts twips, at 1440 per inch, to and from pixels at the primary screen's logical DPI, and
 * places widgets by twips. It also turns BGR colour values into QColor.
 */
#include "ui/Twips.h"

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
} // namespace

// At 96 DPI, 1440 twips give 96 pixels and 15 twips give 1. Halves round away from zero.
int twipsToPixels(double twips) { return int(std::lround(twips * logicalDpi() / 1440.0)); }

double pixelsToTwips(int pixels) { return pixels * 1440.0 / logicalDpi(); }

QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

void setTwipsGeometry(QWidget* widget, double left, double top, double width, double height)
{
    widget->setGeometry(twipsRect(left, top, width, height));
}

QColor vbColor(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

// nearbyint follows the current rounding mode, which is round-half-even by default, so 2.5 gives 2
// and 3.5 gives 4.
long roundHalfEven(double value) { return long(std::nearbyint(value)); }

} // namespace vy
