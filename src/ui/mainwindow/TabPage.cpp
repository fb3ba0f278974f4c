/*
 * Holds the main window reference; state() forwards to it, and applyLayout does nothing.
 */
#include "ui/mainwindow/TabPage.h"

#include "ui/mainwindow/frmMain.h"

namespace vy {

TabPage::TabPage(frmMain& main, QWidget* parent) : QWidget(parent), m_main(main) {}

void TabPage::applyLayout(double, double) {}

MainState& TabPage::state()
{
    return m_main.state();
}

} // namespace vy
