#include "ui/TabPrintFormatPage.h"

namespace vy {

TabPrintFormatPage::TabPrintFormatPage(frmMain& main, QWidget* parent) : TabPage(main, parent) {}

} // namespace vy
