/*
 * Wraps a drawing function in a QIconEngine so that a QIcon exists before its picture does. The
 * picture is drawn on the first paint or pixmap request and kept in a plain QIcon, and later paint
 * and pixmap calls go to that icon, so it supplies the disabled and selected looks.
 */
#include "ui/controls/DrawnIcon.h"

#include <QIconEngine>
#include <QPainter>

namespace vy {

namespace {

// Draws the picture on first use and from then on acts as a plain icon of it (disabled and selected
// looks included).
class DrawnIconEngine : public QIconEngine {
public:
    DrawnIconEngine(std::function<QPixmap()> draw, QSize size) : m_draw(std::move(draw)), m_size(size) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // Answers without drawing: the declared size, shrunk to fit a smaller request, so 32×32
        // asked for at 16×16 gives 16×16.
        QSize actual = m_size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {m_size}; }
    QIconEngine* clone() const override
    {
        // A copy shares the picture already drawn, if there is one; otherwise it draws its own on
        // first use.
        auto* copy = new DrawnIconEngine(m_draw, m_size);
        copy->m_icon = m_icon;
        return copy;
    }
    QString key() const override { return QStringLiteral("vy-drawn"); }

private:
    const QIcon& icon()
    {
        if (m_icon.isNull())
            m_icon = QIcon(m_draw());
        return m_icon;
    }

    std::function<QPixmap()> m_draw;
    QSize m_size;
    QIcon m_icon;
};

} // namespace

QIcon drawnIcon(std::function<QPixmap()> draw, QSize size)
{
    return QIcon(new DrawnIconEngine(std::move(draw), size));
}

} // namespace vy
