// Drawn icons: the picture is drawn when first needed, once, and the icon then gives it as a plain icon
// of that picture does.
#include "ui/controls/DrawnIcon.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace vy;

class TstDrawnIcon : public QObject {
    Q_OBJECT

private slots:
    void drawsOnFirstUseOnly()
    {
        int draws = 0;
        const QIcon icon = drawnIcon(
            [&draws] {
                ++draws;
                QPixmap pm(24, 24);
                pm.fill(Qt::red);
                return pm;
            },
            QSize(24, 24));
        QCOMPARE(draws, 0);
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.actualSize(QSize(48, 48)), QSize(24, 24));
        QCOMPARE(icon.actualSize(QSize(12, 12)), QSize(12, 12));
        QCOMPARE(draws, 0); // sizes need no picture

        const QImage normal = icon.pixmap(QSize(24, 24)).toImage();
        QCOMPARE(draws, 1);
        QCOMPARE(normal.pixelColor(5, 5), QColor(Qt::red));
        const QImage disabled = icon.pixmap(QSize(24, 24), QIcon::Disabled).toImage();
        QVERIFY(!disabled.isNull());
        QVERIFY(disabled.pixelColor(5, 5) != QColor(Qt::red)); // the style's disabled look

        const QIcon copy = icon; // shares the drawn picture
        QImage painted(24, 24, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        QPainter p(&painted);
        copy.paint(&p, QRect(0, 0, 24, 24));
        p.end();
        QCOMPARE(painted.pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(draws, 1);
    }
};

QTEST_MAIN(TstDrawnIcon)
#include "tst_drawnicon.moc"
