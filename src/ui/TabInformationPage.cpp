/*
 * Builds the Information page on TabPage. FillTeacherCombo does nothing, and the three text
 * getters return empty strings.
 */
#include "ui/TabInformationPage.h"

namespace vy {

TabInformationPage::TabInformationPage(frmMain& main, QWidget* parent) : TabPage(main, parent) {}

void TabInformationPage::FillTeacherCombo() {}
QString TabInformationPage::courseText() const { return {}; }
QString TabInformationPage::schoolNameText() const { return {}; }
QString TabInformationPage::schoolAddressText() const { return {}; }

} // namespace vy
