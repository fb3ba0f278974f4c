// The "Print Format" tab: the two layout pictures that choose the order of the level columns.
#pragma once

#include "ui/TabPage.h"

namespace vy {

class TabPrintFormatPage : public TabPage {
    Q_OBJECT
public:
    explicit TabPrintFormatPage(frmMain& main, QWidget* parent = nullptr);

    // Shows the frame rctSelectedFormat(index) around its picture and hides the other (index 0 or 1).
    void showSelectedFormat(int index);

};

} // namespace vy
