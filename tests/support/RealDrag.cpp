/*
 * Drives a drag and drop with synthetic mouse events sent to the window's native handle, with
 * every pointer position worked out in that window's coordinates.
 */
#include "support/RealDrag.h"

#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace vy::test {

QPoint entryPoint(QWidget* window, QListWidget* list, int row)
{
    // visualItemRect is in viewport coordinates, so the mapping starts from the viewport, not from
    // the list itself.
    return list->viewport()->mapTo(window, list->visualItemRect(list->item(row)).center());
}

QPoint middleOf(QWidget* window, QWidget* widget)
{
    return widget->mapTo(window, widget->rect().center());
}

void realDrag(QWidget* window, QListWidget* source, int row, QWidget* target,
              const std::function<void()>& afterPress, const std::function<void()>& whileDragging)
{
    QWindow* handle = window->windowHandle();
    const QPoint from = entryPoint(window, source, row);
    const QPoint to = middleOf(window, target);
    bool released = false;
    // The timers start once the press is handled, so the drag cannot begin inside it.
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    if (afterPress)
        afterPress();
    // The drag runs its own event loop inside the second move below, so the rest of the gesture
    // can only come from timers that fire within that loop.
    QTimer::singleShot(100, window, [=] {
        if (whileDragging)
            whileDragging();
        QTest::mouseMove(handle, (from + to) / 2);
        QTest::mouseMove(handle, to - QPoint(3, 3));
        QTest::mouseMove(handle, to);
    });
    QTimer::singleShot(300, window, [=, &released] {
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
        released = true;
    });
    QTest::mouseMove(handle, from + QPoint(4, 0));
    QTest::mouseMove(handle, from + QPoint(14, 2)); // past the drag distance: the drag starts here
    // Returns only after the release timer has run; the test fails after five seconds otherwise.
    QTRY_VERIFY_WITH_TIMEOUT(released, 5000);
    // Lets the drop's remaining events be handled before the caller checks the result.
    QTest::qWait(50);
}

} // namespace vy::test
