/*
 * Builds the View/Edit page. Loading, filling the grid and adding a custom criterion do nothing
 * here.
 */
#include "ui/TabViewEditPage.h"

namespace vy {

TabViewEditPage::TabViewEditPage(frmMain& main, QWidget* parent) : TabPage(main, parent) {}

void TabViewEditPage::LoadPreviewTab() {}
void TabViewEditPage::PopulateGrid() {}
void TabViewEditPage::cmdAddCustomCriteria_Click() {}

} // namespace vy
