// Real drag and drop between lists, for the tests that run on an X server: the left button goes down on
// a list entry, the pointer moves past the drag distance, the window system runs the drag, and the
// button is released over the target.
#pragma once

#include <QPoint>
#include <functional>

class QListWidget;
class QWidget;

namespace vy::test {

// The centre of a list's entry, in the coordinates of the window that holds it.
QPoint entryPoint(QWidget* window, QListWidget* list, int row);
// The centre of a widget, in the coordinates of the window that holds it.
QPoint middleOf(QWidget* window, QWidget* widget);

// Presses on the source entry and moves away with the button held; once the drag runs (inside that
// move), the pointer travels to the target and the button is released there. `afterPress` runs once the
// press is handled, `whileDragging` once the drag is running, before the pointer moves on.
void realDrag(QWidget* window, QListWidget* source, int row, QWidget* target,
              const std::function<void()>& afterPress = {}, const std::function<void()>& whileDragging = {});

} // namespace vy::test
