// The "Print Format" tab: the two layout pictures that choose the order of the level columns.
#pragma once

#include "ui/TabPage.h"

namespace vy {

class TabPrintFormatPage : public TabPage {
    Q_OBJECT
public:
    explicit TabPrintFormatPage(frmMain& main, QWidget* parent = nullptr);

};

} // namespace vy
