// A list box that takes part in the window's own drag and drop between lists:
// - Click when the left button goes down on an entry (the entry is then selected), so a drag starting
//   there has run the Click handling first; Click from code as VbListBox raises it.
// - MouseMove(buttons) when the pointer moves with a button held, once it has gone the platform's drag
//   distance from where the button went down (so a plain click never turns into a drag). The handler
//   decides whether to start a drag (Drag()).
// - Drag() starts a real drag showing the list's drag icon; it returns when the button is released.
// - DragDrop() when such a drag is released over this list. The handlers work from the window's own
//   record of the list the drag came from, not from the drag's data.
// Drags from anywhere else (other programs, plain text) are not accepted.
#pragma once

#include "ui/controls/VbControls.h"

#include <QPixmap>
#include <QPoint>

namespace vy {

class VbDragListBox : public VbListBox {
    Q_OBJECT
public:
    explicit VbDragListBox(QWidget* parent = nullptr);

    void setDragIcon(const QPixmap& icon) { m_dragIcon = icon; }
    const QPixmap& dragIcon() const { return m_dragIcon; }

    // Free text kept with the list, as the window design gives it.
    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    // The text of the selected entry; "" when no entry is selected.
    QString text() const;

    // Starts a drag of the selected entry; returns when it ends (at once where the platform has no
    // drag and drop).
    void Drag();

    // The format of the data a list drag carries (the dragged text).
    static QString mimeType();

signals:
    void MouseMove(Qt::MouseButtons buttons);
    void DragDrop();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPixmap m_dragIcon;
    QString m_tag;
    QPoint m_pressPos;
    bool m_pressed = false;
    bool m_moveReported = false;
};

} // namespace vy
