// The "Setup" tab: New, Open and Template with their descriptions, and the rights label.
#pragma once

#include "ui/TabPage.h"

namespace vy {

class TabSetupPage : public TabPage {
    Q_OBJECT
public:
    explicit TabSetupPage(frmMain& main, QWidget* parent = nullptr);

};

} // namespace vy
