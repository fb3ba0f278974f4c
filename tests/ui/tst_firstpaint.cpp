// Work put off until a window's first paint runs once, after that paint, and not before.
#include "ui/FirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

using namespace vy;

namespace {

// Counts the paints the window has had when the action runs.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

class TstFirstPaint : public QObject {
    Q_OBJECT

private slots:
    void runsOnceAfterTheFirstPaint()
    {
        PaintCounter window;
        window.resize(200, 100);
        int runs = 0;
        int paintsWhenRun = -1;
        runAfterFirstPaint(window, [&] {
            ++runs;
            paintsWhenRun = window.paints;
        });
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0); // not shown, not painted
        window.show();
        QTRY_COMPARE(runs, 1);
        QVERIFY(paintsWhenRun >= 1);
        window.update();
        QTRY_VERIFY(window.paints > paintsWhenRun);
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
    }
};

QTEST_MAIN(TstFirstPaint)
#include "tst_firstpaint.moc"
