/*
 * Builds the Criteria page on TabPage with the main window. Every other method here has an empty
 * body, so the fills, clears and updates change nothing.
 */
#include "ui/TabCriteriaPage.h"

namespace vy {

TabCriteriaPage::TabCriteriaPage(frmMain& main, QWidget* parent) : TabPage(main, parent) {}

void TabCriteriaPage::ClearCategoryHeaders() {}
void TabCriteriaPage::cmdClrCriteriaSearch_Click() {}
// Always 0, so callers that test the pool always see it empty.
int TabCriteriaPage::criteriaPoolCount() const { return 0; }
void TabCriteriaPage::clearKeywordBox() {}
void TabCriteriaPage::setCourseFilterText(const QString&) {}
void TabCriteriaPage::showCategoryHeadings(const QStringList&) {}
void TabCriteriaPage::clearLevelBoxes() {}
void TabCriteriaPage::fillCourseFilter() {}
void TabCriteriaPage::fillChartCategoryFilter() {}
void TabCriteriaPage::fillWholeCriteriaPool() {}
void TabCriteriaPage::fillTaskFilter() {}
void TabCriteriaPage::addToCategoryList(int, const QString&) {}

void TabCriteriaPage::UpdateExpectationList() {}
void TabCriteriaPage::UpdateAutofillButton() {}
void TabCriteriaPage::ChangeScroll() {}
void TabCriteriaPage::collapseKeywordSearch() {}

} // namespace vy
