/*
 * Builds the Print page. Both setters ignore their argument and change nothing.
 */
#include "ui/TabPrintPage.h"

namespace vy {

TabPrintPage::TabPrintPage(frmMain& main, QWidget* parent) : TabPage(main, parent) {}

void TabPrintPage::showOrientation(long) {}
void TabPrintPage::setFontSizeText(const QString&) {}

} // namespace vy
