#include "ui/controls/VbFrame.h"

#include <QFontMetrics>
#include <QPainter>

namespace vy {

namespace {
constexpr int kCaptionIndent = 6; // pixels from the frame's left edge to the caption's gap
constexpr int kCaptionPadding = 2; // blank on either side of the caption's text
} // namespace

VbFrame::VbFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

QRect VbFrame::captionRect() const
{
    if (title().isEmpty())
        return {};
    const QFontMetrics metrics(font());
    return QRect(kCaptionIndent, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionPadding, metrics.height());
}

int VbFrame::borderTop() const
{
    return title().isEmpty() ? 0 : QFontMetrics(font()).height() / 2;
}

void VbFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // An etched border: a dark line with a light one inside it.
    const QRect border = rect().adjusted(0, borderTop(), -1, -1);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(border.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(border.adjusted(1, 1, 0, 0));
    const QRect caption = captionRect();
    if (caption.isEmpty())
        return;
    painter.fillRect(caption, palette().brush(backgroundRole()));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption.adjusted(kCaptionPadding, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title());
}

} // namespace vy
