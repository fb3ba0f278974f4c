// The "Print" tab: rubric settings, print, preview and export of the rubric and the three sheets.
#pragma once

#include "ui/TabPage.h"

namespace vy {

class TabPrintPage : public TabPage {
    Q_OBJECT
public:
    explicit TabPrintPage(frmMain& main, QWidget* parent = nullptr);

};

} // namespace vy
