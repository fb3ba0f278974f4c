// Base of the seven pages of the main window's tab control. Each page owns its controls (placed in twips)
// and their handlers; the main window owns the state record and the pages, and pages reach each other
// through it.
#pragma once

#include <QWidget>

namespace vy {

class frmMain;
struct MainState;

class TabPage : public QWidget {
    Q_OBJECT
public:
    TabPage(frmMain& main, QWidget* parent = nullptr);

    // Lays out the page's controls for a main window of W × H twips (its rows of the resize layout).
    virtual void applyLayout(double W, double H);

protected:
    frmMain& m_main;
    MainState& state();
};

} // namespace vy
