// Pieces of the pictures the program draws for its buttons: the picture itself, a sheet of paper with a
// folded corner, and lines of text on it.
#pragma once

#include <QPixmap>
#include <QRectF>

#include <functional>

class QPainter;

namespace vy {

// A square picture of `size` pixels: `draw` paints it (antialiased) on a transparent ground given its
// size; it is drawn at twice the resolution so it stays sharp when scaled.
QPixmap drawnPicture(int size, const std::function<void(QPainter& p, double s)>& draw);
void drawPage(QPainter& p, const QRectF& r);
void drawTextLines(QPainter& p, const QRectF& r, int lines);

} // namespace vy
