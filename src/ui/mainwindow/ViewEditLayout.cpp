/*
 * Computes the View/Edit grid's size and text-column width from the window's outer size in twips;
 * for example, W 9000 gives columns 1800 wide.
 */
#include "ui/mainwindow/ViewEditLayout.h"

#include "ui/controls/Twips.h"

namespace vy::layout {

ViewEditLayout viewEditLayout(double W, double H)
{
    ViewEditLayout l;
    l.gridHeight = H - 2000;
    l.gridWidth = W - 600;
    l.textColumnWidth = double(roundHalfEven(W / 5));
    return l;
}

} // namespace vy::layout
