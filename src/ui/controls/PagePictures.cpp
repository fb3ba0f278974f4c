/*
 * Provides pieces for drawn button pictures: a canvas at twice the pixel density, a sheet with a
 * folded corner, and grey text lines. Draw functions paint in logical pixels on a pixmap of size×2
 * device pixels.
 */
#include "ui/controls/PagePictures.h"

#include <QPainter>
#include <QPainterPath>

namespace vy {

QPixmap drawnPicture(int size, const std::function<void(QPainter& p, double s)>& draw)
{
    const qreal dpr = 2.0;
    QPixmap pm(int(size * dpr), int(size * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, size);
    return pm;
}

void drawPage(QPainter& p, const QRectF& r)
{
    QPainterPath page;
    // The fold is a quarter of the width, so a 20-wide sheet gets a 5×5 corner, which the two
    // lines below outline.
    const double fold = r.width() * 0.25;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void drawTextLines(QPainter& p, const QRectF& r, int lines)
{
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.5));
    for (int i = 0; i < lines; ++i) {
        // Three lines in a height of 16 sit at 4, 8 and 12 below the top, and every second line is
        // 30% shorter.
        const double y = r.top() + (i + 1) * r.height() / (lines + 1);
        p.drawLine(QPointF(r.left(), y), QPointF(r.right() - (i % 2) * r.width() * 0.3, y));
    }
}

} // namespace vy
