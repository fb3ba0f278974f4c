// Driving real widgets as the teacher does: typing, choosing from a drop-down list, answering a modal
// dialog from inside its event loop, and a real drag and drop through the window system (X server).
#pragma once

#include "ui/dialogs/LocalFileControls.h"
#include "ui/controls/VbControls.h"
#include "ui/dialogs/frmLocalLoad.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace vy::test {

// Types the text, pressing Enter for every "\n".
inline void typeInto(QWidget* box, const QString& text)
{
    box->setFocus(Qt::MouseFocusReason);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, lines[i]);
    }
}

// Chooses an entry of a drop-down list with the mouse.
inline void chooseFromList(VbComboBox* combo, const QString& entry)
{
    const int index = combo->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QTRY_VERIFY(view->isVisible());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(index, 0)).center());
    QTRY_VERIFY(!view->isVisible());
}

// Runs `answer` on the modal dialog of type Dialog once it shows (from inside its event loop).
// Each poll schedules the next with its own copy of the answer, so nothing refers to itself and nothing
// is left behind once the dialog was answered.
template <class Dialog> void pollForModal(std::function<void(Dialog&)> answer)
{
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
        answer(*dialog);
        return;
    }
    QTimer::singleShot(10, [answer] { pollForModal<Dialog>(answer); });
}

template <class Dialog> void whenModalShows(std::function<void(Dialog&)> answer)
{
    QTimer::singleShot(0, [answer] { pollForModal<Dialog>(answer); });
}

// Picks a file in the open dialog with the mouse and presses "&Open" (or "&Cancel" when the file is not
// listed).
inline void pickInOpenDialog(const QString& fileName)
{
    whenModalShows<frmLocalLoad>([fileName](frmLocalLoad& dlg) {
        const auto found = dlg.File1->findItems(fileName, Qt::MatchExactly);
        if (found.isEmpty()) {
            QTest::mouseClick(dlg.cmdCancel, Qt::LeftButton);
            return;
        }
        QTest::mouseClick(dlg.File1->viewport(), Qt::LeftButton, {},
                          dlg.File1->visualItemRect(found.first()).center());
        QTest::mouseClick(dlg.cmdOpen, Qt::LeftButton);
    });
}

// The centre of the shown part of a list's entry, in the coordinates of the window that holds it (an entry
// of a list that scrolls sideways is wider than the list).
inline QPoint entryPoint(QWidget* window, QListWidget* list, int row)
{
    const QRect shown = list->visualItemRect(list->item(row)).intersected(list->viewport()->rect());
    return list->viewport()->mapTo(window, shown.center());
}

// A real drag: the left button goes down on the entry and moves past the drag distance; once the window
// system runs the drag (inside that move), `whileDragging` runs, the pointer travels to the middle of
// the target and the button is released there.
inline void realDrag(QWidget* window, QListWidget* source, int row, QWidget* target,
                     const std::function<void()>& whileDragging = {})
{
    QWindow* handle = window->windowHandle();
    const QPoint from = entryPoint(window, source, row);
    const QPoint to = target->mapTo(window, target->rect().center());
    bool released = false;
    // The timers start once the press is handled, so the drag cannot begin inside it.
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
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
    QTRY_VERIFY_WITH_TIMEOUT(released, 5000);
    QTest::qWait(50);
}

} // namespace vy::test
