/*
 * Builds the Expectations page on TabPage with the main window. Its clear, fill, add and
 * suggestion methods all have empty bodies, so calling them changes no list.
 */
#include "ui/TabExpectationsPage.h"

namespace vy {

TabExpectationsPage::TabExpectationsPage(frmMain& main, QWidget* parent) : TabPage(main, parent) {}

void TabExpectationsPage::ClearAllLists() {}
void TabExpectationsPage::ClearCriteriaAndExpectLists() {}
void TabExpectationsPage::cmdClrLookup_Click() {}
void TabExpectationsPage::fillGlobalExpectationLists() {}
void TabExpectationsPage::addSelectedExpectation(const QString&, bool) {}

void TabExpectationsPage::MakeSuggestedExpList() {}
void TabExpectationsPage::MakeSuggestedExpListREAL() {}
void TabExpectationsPage::showCourseListTab() {}

} // namespace vy
