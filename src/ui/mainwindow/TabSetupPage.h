// The "Setup" tab: New, Open and Template with their descriptions, and the rights label.
#pragma once

#include "ui/mainwindow/TabPage.h"

#include <array>

class QLabel;
class QPushButton;

namespace vy {

class TabSetupPage : public TabPage {
    Q_OBJECT
public:
    explicit TabSetupPage(frmMain& main, QWidget* parent = nullptr);

    void applyLayout(double W, double H) override;

    QPushButton* cmdNew = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdTemplate = nullptr;
    std::array<QLabel*, 3> lblDescription{};
    QLabel* lblAboutVY = nullptr;
};

} // namespace vy
