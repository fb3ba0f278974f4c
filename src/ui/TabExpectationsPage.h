// The "Expectations" tab: course, global and look-up lists and the two selected lists.
#pragma once

#include "ui/TabPage.h"

namespace vy {

class TabExpectationsPage : public TabPage {
    Q_OBJECT
public:
    explicit TabExpectationsPage(frmMain& main, QWidget* parent = nullptr);

    void MakeSuggestedExpList();
    void MakeSuggestedExpListREAL();
};

} // namespace vy
