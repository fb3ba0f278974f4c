#include "ui/TabCriteriaPage.h"

namespace vy {

TabCriteriaPage::TabCriteriaPage(frmMain& main, QWidget* parent) : TabPage(main, parent) {}

void TabCriteriaPage::UpdateExpectationList() {}
void TabCriteriaPage::UpdateAutofillButton() {}
void TabCriteriaPage::ChangeScroll() {}
void TabCriteriaPage::collapseKeywordSearch() {}

} // namespace vy
