// Drag and drop between the window's lists, as the lists' MouseMove and DragDrop handlers expect it:
// moving the pointer past the drag distance with the left button alone held down raises the list's
// MouseMove (which may start a drag), and releasing a drag over a list raises that list's DragDrop. What
// is dropped is decided by the drop handler (the main window remembers the list the drag began in).
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <functional>

class QListWidget;

namespace vy {

class ListDrag : public QObject {
    Q_OBJECT
public:
    using MouseMoveHandler = std::function<void(Qt::MouseButtons buttons)>;
    using DropHandler = std::function<void(QObject* source)>;

    // Watches the list; the handlers run on its MouseMove and DragDrop. The watcher belongs to the list.
    static ListDrag* install(QListWidget& list, MouseMoveHandler mouseMove, DropHandler dragDrop);

    // Runs a drag of the list with its drag icon; returns when the drag ends (dropped or abandoned).
    static void run(QListWidget& list, const QPixmap& icon);

    // Tests replace how a drag runs (an empty function restores the window system's drag).
    using Runner = std::function<void(QListWidget& list)>;
    static void setRunner(Runner runner);

    // The drag icon of the expectation and criteria lists.
    static QPixmap defaultIcon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListDrag(QListWidget& list, MouseMoveHandler mouseMove, DropHandler dragDrop);

    QListWidget& m_list;
    MouseMoveHandler m_mouseMove;
    DropHandler m_dragDrop;
    QPoint m_pressPos;
    bool m_moveRaised = false;
};

} // namespace vy
