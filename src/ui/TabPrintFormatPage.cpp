/*
 * Builds the Print Format page, and showSelectedFormat ignores its index.
 */
#include "ui/TabPrintFormatPage.h"

namespace vy {

TabPrintFormatPage::TabPrintFormatPage(frmMain& main, QWidget* parent) : TabPage(main, parent) {}

void TabPrintFormatPage::showSelectedFormat(int) {}

} // namespace vy
