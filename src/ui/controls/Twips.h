// Geometry given in twips (1440 to the inch) and colours given as &H00BBGGRR& go through these helpers.
#pragma once

#include <QColor>
#include <QRect>

class QWidget;

namespace vy {

// Pixels for a length in twips at the screen's logical DPI (96 when no screen is known).
int twipsToPixels(double twips);
double pixelsToTwips(int pixels);
QRect twipsRect(double left, double top, double width, double height);
void setTwipsGeometry(QWidget* widget, double left, double top, double width, double height);

// One property at a time, relative to the widget's container, as a layout rule sets them. A negative
// width or height is refused with error 380 ("Invalid property value") and the widget keeps its size.
double twipsLeft(const QWidget* widget);
double twipsTop(const QWidget* widget);
double twipsWidth(const QWidget* widget);
double twipsHeight(const QWidget* widget);
void setTwipsLeft(QWidget* widget, double left);
void setTwipsTop(QWidget* widget, double top);
void setTwipsWidth(QWidget* widget, double width);
void setTwipsHeight(QWidget* widget, double height);

// A Windows colour value &H00BBGGRR& as a QColor.
QColor vbColor(quint32 bgr);

// Round to the nearest whole number, halves to the even neighbour (the classic rounding of the layout).
long roundHalfEven(double value);

} // namespace vy
