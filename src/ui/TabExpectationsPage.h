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
    // Shows the first tab ("Course List") of tabExpect; the main window calls it on entering the tab.
    void showCourseListTab();
};

} // namespace vy
