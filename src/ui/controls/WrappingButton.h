// A push button whose caption wraps onto more lines when the button is narrower than its text, as the
// design's tall, narrow buttons show it.
#pragma once

#include <QPushButton>

namespace vy {

class WrappingButton : public QPushButton {
public:
    // sideMargin: the room in pixels kept free left and right of the caption.
    explicit WrappingButton(const QString& text, QWidget* parent = nullptr, int sideMargin = 3)
        : QPushButton(text, parent), m_sideMargin(sideMargin)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_sideMargin;
};

} // namespace vy
