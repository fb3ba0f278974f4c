#include "ui/TabExpectationsPage.h"

namespace vy {

TabExpectationsPage::TabExpectationsPage(frmMain& main, QWidget* parent) : TabPage(main, parent) {}

void TabExpectationsPage::MakeSuggestedExpList() {}
void TabExpectationsPage::MakeSuggestedExpListREAL() {}
void TabExpectationsPage::showCourseListTab() {}

} // namespace vy
