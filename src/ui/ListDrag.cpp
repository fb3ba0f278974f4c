/*
 * Turns mouse moves and drops on a list's viewport into the list's MouseMove and DragDrop
 * handlers, and starts drags that carry the source list's object name under a private MIME type.
 * install attaches a watcher that the list owns. run starts a window-system drag, or hands the
 * list to the test runner when one is set. Drags without that MIME type are not taken by the
 * filter and are left to the viewport's own handling.
 */
#include "ui/ListDrag.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace vy {
namespace {

const QString kMimeType = QStringLiteral("application/x-vellumry-list-drag");

ListDrag::Runner& runner()
{
    // One runner for the whole process, empty until setRunner fills it, so run uses a real QDrag
    // by default.
    static ListDrag::Runner r;
    return r;
}

} // namespace

ListDrag::ListDrag(QListWidget& list, MouseMoveHandler mouseMove, DropHandler dragDrop)
    : QObject(&list), m_list(list), m_mouseMove(std::move(mouseMove)), m_dragDrop(std::move(dragDrop))
{
    // The list's own item dragging stays off: the handlers decide what a drag does. (Setting the mode
    // also sets whether the list takes drops, so it comes first.)
    list.setDragDropMode(QAbstractItemView::NoDragDrop);
    list.setDragEnabled(false);
    list.setAcceptDrops(true);
    list.viewport()->setAcceptDrops(true);
    // The filter sits on the viewport rather than the list because an item view's mouse and drag
    // events arrive at its viewport.
    list.viewport()->installEventFilter(this);
}

ListDrag* ListDrag::install(QListWidget& list, MouseMoveHandler mouseMove, DropHandler dragDrop)
{
    return new ListDrag(list, std::move(mouseMove), std::move(dragDrop));
}

void ListDrag::setRunner(Runner r) { runner() = std::move(r); }

QPixmap ListDrag::defaultIcon() { return QApplication::style()->standardPixmap(QStyle::SP_FileIcon); }

void ListDrag::run(QListWidget& list, const QPixmap& icon)
{
    if (runner()) {
        runner()(list);
        return;
    }
    // The QDrag is parented to the list. exec blocks until the drop or the cancel, offering move
    // or copy with move as the default.
    auto* drag = new QDrag(&list);
    auto* data = new QMimeData;
    data->setData(kMimeType, list.objectName().toUtf8());
    drag->setMimeData(data);
    drag->setPixmap(icon);
    // The hot spot is the icon's centre, so a 32×32 icon gets (16, 16).
    drag->setHotSpot(QPoint(icon.width() / 2, icon.height() / 2));
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

bool ListDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_list.viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // Each press clears the flag, which allows one MouseMove per press.
        m_pressPos = static_cast<QMouseEvent*>(event)->position().toPoint();
        m_moveRaised = false;
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A small wobble of a click is no drag; the move is raised once per press.
        if (mouse->buttons() != Qt::NoButton && !m_moveRaised
            && (mouse->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            m_moveRaised = true;
            if (m_mouseMove)
                m_mouseMove(mouse->buttons());
            return true;
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData()->hasFormat(kMimeType)) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData()->hasFormat(kMimeType)) {
            drop->acceptProposedAction();
            if (m_dragDrop)
                m_dragDrop(drop->source());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace vy
