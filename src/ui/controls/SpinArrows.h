// The classic font-size arrows: a vertical scroll bar too short for a thumb, beside a text box. Qt draws
// such a short bar as a squeezed groove with arrows that spill past it; this one draws itself as the two
// arrow buttons it is, filling its height, and a press on the upper or lower button steps the value as
// the bar's arrows do (up: one step less, down: one step more), repeating while held.
#pragma once

#include <QScrollBar>

namespace vy {

class SpinArrows : public QScrollBar {
    Q_OBJECT
public:
    explicit SpinArrows(QWidget* parent = nullptr);

    QRect upButtonRect() const;
    QRect downButtonRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    enum class Pressed { None, Up, Down };
    Pressed m_pressed = Pressed::None;
};

} // namespace vy
