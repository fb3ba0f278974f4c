// A frame with a caption as the classic forms draw it: the border runs through the middle of the caption,
// which sits on it at the top left, so controls placed near the top (as the designs place them, about a
// caption's height down) are inside the border and clear of the caption. Qt's group box instead draws
// its caption above the border and the border below it, through such controls.
#pragma once

#include <QGroupBox>

namespace vy {

class VbFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit VbFrame(const QString& caption, QWidget* parent = nullptr);

    // Where the caption is drawn, and the height of the border's top line, in the frame's coordinates.
    QRect captionRect() const;
    int borderTop() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vy
