#include "ui/controls/WrappingButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace vy {

void WrappingButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear(); // the style draws the frame; the caption is drawn wrapped below
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.drawText(rect().adjusted(m_sideMargin, 2, -m_sideMargin, -2), Qt::AlignCenter | Qt::TextWordWrap,
                     text());
}

} // namespace vy
