// The "Print Format" tab: the two layout pictures that choose the order of the level columns.
#pragma once

#include "ui/mainwindow/TabPage.h"

#include <QLabel>
#include <QPointF>
#include <array>

class QGroupBox;
class QFrame;

namespace vy {

// A picture that reports clicks (an image control with a Click event).
class ClickableImage : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TabPrintFormatPage : public TabPage {
    Q_OBJECT
public:
    explicit TabPrintFormatPage(frmMain& main, QWidget* parent = nullptr);

    void applyLayout(double W, double H) override;
    // Where fraPrintLayout stands for a window of W x H twips.
    static QPointF layoutFrameOrigin(double W, double H);

    // Picture clicked: frames it, sets the rubric's Layout (2: levels 1 to 4, 3: levels 4 to 1) and marks
    // the rubric changed.
    void imgLayout_Click(int Index);

    // A picture of a rubric whose level columns run 1 to 4 (or 4 to 1), drawn for the given size.
    static QPixmap layoutPicture(bool reversed, QSize size);

    QGroupBox* fraPrintLayout = nullptr;
    std::array<ClickableImage*, 2> imgLayout{};
    std::array<QFrame*, 2> rctSelectedFormat{};
    QLabel* lblPFInstruction1 = nullptr;
    QLabel* lblPFInstruction2 = nullptr;
};

} // namespace vy
