#include "ui/controls/VbDragListBox.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace vy {

VbDragListBox::VbDragListBox(QWidget* parent) : VbListBox(parent)
{
    // The list starts its drags itself (Drag()); the view's own item dragging stays off.
    setDragEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    // Click comes when the button goes down on an entry (mousePressEvent), as the entry is selected:
    // a drag that starts from it has deselected the other lists by then.
    disconnect(this, &QListWidget::itemClicked, this, nullptr);
}

QString VbDragListBox::mimeType()
{
    return QStringLiteral("application/x-vellumry-list-entry");
}

QString VbDragListBox::text() const
{
    const QListWidgetItem* current = currentItem();
    return current && current->isSelected() ? current->text() : QString();
}

void VbDragListBox::Drag()
{
    auto* data = new QMimeData;
    data->setData(mimeType(), text().toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (!m_dragIcon.isNull()) {
        drag->setPixmap(m_dragIcon);
        drag->setHotSpot(QPoint(m_dragIcon.width() / 2, m_dragIcon.height() / 2));
    }
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    drag->deleteLater();
}

void VbDragListBox::mousePressEvent(QMouseEvent* event)
{
    VbListBox::mousePressEvent(event);
    m_pressPos = event->position().toPoint();
    m_pressed = true;
    m_moveReported = false;
    if (event->button() == Qt::LeftButton && itemAt(m_pressPos))
        emit Click();
}

void VbDragListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton || !m_pressed) {
        VbListBox::mouseMoveEvent(event);
        return;
    }
    // While a button is held the selection stays on the entry pressed, as the dragged entry is the
    // selected one.
    if (m_moveReported)
        return;
    if ((event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    m_moveReported = true;
    emit MouseMove(event->buttons());
}

void VbDragListBox::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    m_moveReported = false;
    VbListBox::mouseReleaseEvent(event);
}

void VbDragListBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(mimeType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void VbDragListBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(mimeType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void VbDragListBox::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(mimeType())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit DragDrop();
}

} // namespace vy
