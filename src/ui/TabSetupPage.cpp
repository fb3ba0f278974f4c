/*
 * Builds the Setup page on TabPage, keeping the main window reference.
 */
#include "ui/TabSetupPage.h"

namespace vy {

TabSetupPage::TabSetupPage(frmMain& main, QWidget* parent) : TabPage(main, parent) {}

} // namespace vy
