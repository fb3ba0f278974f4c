/*
 * Draws the Criteria tab's button pictures and the list drag icon with QPainter, as fresh
 * transparent square pixmaps on each call. The three arrow pictures share one helper, which packs
 * one or more green triangles across a 24-pixel square.
 */
#include "ui/controls/CriteriaPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace vy::pictures {

namespace {

QPixmap blank(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap arrows(int count, bool pointRight)
{
    QPixmap pixmap = blank(24);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 96, 0));
    // The 18 pixels from x = 3 to x = 21 are shared evenly, so two arrows are 9 pixels wide each,
    // at x 3–12 and 12–21.
    const double width = 18.0 / count;
    for (int i = 0; i < count; ++i) {
        const double x0 = 3 + i * width;
        const double x1 = x0 + width;
        QPolygonF head;
        // Right-pointing tips sit at x1 and left-pointing tips at x0, both at mid-height y = 12.
        if (pointRight)
            head << QPointF(x0, 4) << QPointF(x1, 12) << QPointF(x0, 20);
        else
            head << QPointF(x1, 4) << QPointF(x0, 12) << QPointF(x1, 20);
        p.drawPolygon(head);
    }
    return pixmap;
}

} // namespace

QPixmap clearFilter()
{
    QPixmap pixmap = blank(12);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(192, 0, 0), 2));
    p.drawLine(QPointF(2.5, 2.5), QPointF(9.5, 9.5));
    p.drawLine(QPointF(9.5, 2.5), QPointF(2.5, 9.5));
    return pixmap;
}

QPixmap search()
{
    QPixmap pixmap = blank(16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.drawEllipse(QRectF(2, 2, 8, 8));
    p.drawLine(QPointF(9, 9), QPointF(14, 14));
    return pixmap;
}

QPixmap addCriterion()
{
    return arrows(1, true);
}
QPixmap removeCriterion()
{
    return arrows(1, false);
}
QPixmap removeAllCriteria()
{
    return arrows(2, false);
}

QPixmap listDragIcon()
{
    QPixmap pixmap = blank(32);
    QPainter p(&pixmap);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    p.drawRect(6, 3, 19, 25);
    p.setPen(QColor(0, 0, 160));
    // This draws text lines at y = 8, 13, 18 and 23 inside the sheet.
    for (int y = 8; y <= 23; y += 5)
        p.drawLine(9, y, 22, y);
    return pixmap;
}

} // namespace vy::pictures
