// Base of the seven pages of the main window's tab control. Each page owns its controls and their
// handlers; the main window owns the state record and the pages, and pages reach each other through it.
//
// A page covers the whole tab control, tab strip included, so its controls are placed with the twips
// the window design gives them relative to the tab control (Twips.h). Give every control its design
// name as objectName: a few window helpers and the tests find controls by that name.
#pragma once

#include <QWidget>

namespace vy {

class frmMain;
struct MainState;

class TabPage : public QWidget {
    Q_OBJECT
public:
    TabPage(frmMain& main, QWidget* parent = nullptr);

    // Lays out the page's controls for a main window of W x H twips (outer size): the page's rows of
    // the resize layout. Called when the page is entered and on every resize while it is shown.
    virtual void applyLayout(double W, double H);

protected:
    frmMain& m_main;
    MainState& state();
};

} // namespace vy
