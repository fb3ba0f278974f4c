/*
 * A vertical QScrollBar that paints itself as two style buttons split at half its height. A left
 * press turns into the bar's single-step actions, repeated until release. m_pressed, set on press
 * and cleared on release, tells paint which button to draw sunken.
 */
#include "ui/controls/SpinArrows.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace vy {

SpinArrows::SpinArrows(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

QRect SpinArrows::upButtonRect() const
{
    return QRect(0, 0, width(), height() / 2);
}

QRect SpinArrows::downButtonRect() const
{
    // The odd row goes to the lower button: at 21 pixels the upper button takes rows 0 to 9 and
    // the lower rows 10 to 20.
    return QRect(0, height() / 2, width(), height() - height() / 2);
}

void SpinArrows::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto drawButton = [&](const QRect& rect, bool pressed, QStyle::PrimitiveElement arrow) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = rect;
        button.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &painter, this);
        QStyleOption glyph;
        glyph.initFrom(this);
        // The arrow sits a fifth of the button's shorter side in, never less than 2 pixels: a 16
        // by 10 button gives 2, a 30 by 40 one gives 6.
        const int inset = std::max(2, std::min(rect.width(), rect.height()) / 5);
        glyph.rect = rect.adjusted(inset, inset, -inset, -inset);
        if (pressed)
            glyph.rect.translate(1, 1);
        style()->drawPrimitive(arrow, &glyph, &painter, this);
    };
    drawButton(upButtonRect(), m_pressed == Pressed::Up, QStyle::PE_IndicatorArrowUp);
    drawButton(downButtonRect(), m_pressed == Pressed::Down, QStyle::PE_IndicatorArrowDown);
}

void SpinArrows::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const bool up = upButtonRect().contains(event->position().toPoint());
    m_pressed = up ? Pressed::Up : Pressed::Down;
    update();
    // One step now, and more while the button is held, as the bar's own arrows do.
    setRepeatAction(up ? SliderSingleStepSub : SliderSingleStepAdd);
    triggerAction(up ? SliderSingleStepSub : SliderSingleStepAdd);
    event->accept();
}

void SpinArrows::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = Pressed::None;
    setRepeatAction(SliderNoAction);
    update();
    event->accept();
}

void SpinArrows::mouseMoveEvent(QMouseEvent* event)
{
    // Accepted without QScrollBar's own handling, so dragging never moves the value.
    event->accept();
}

} // namespace vy
