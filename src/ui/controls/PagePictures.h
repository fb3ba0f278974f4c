// Pieces of the pictures the program draws for its buttons: a sheet of paper with a folded corner,
// lines of text on it, and a canvas of the right size for the screen.
#pragma once

#include <QPixmap>
#include <QRectF>

class QPainter;

namespace vy {

// A transparent square of `size` pixels, drawn at twice the resolution so it stays sharp when scaled.
QPixmap pictureCanvas(int size);
void drawPage(QPainter& p, const QRectF& r);
void drawTextLines(QPainter& p, const QRectF& r, int lines);

} // namespace vy
