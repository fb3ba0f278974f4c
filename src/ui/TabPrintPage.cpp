#include "ui/TabPrintPage.h"

namespace vy {

TabPrintPage::TabPrintPage(frmMain& main, QWidget* parent) : TabPage(main, parent) {}

} // namespace vy
