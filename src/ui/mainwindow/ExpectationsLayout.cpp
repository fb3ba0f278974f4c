/*
 * Computes the position and size of every control on the Expectations tab from the window's outer
 * size. x and y are half the spare width and half the spare height. The search row builds on
 * tabExpectWidth and the lookup rows build on tabHeight, so both are set first.
 */
#include "ui/mainwindow/ExpectationsLayout.h"

namespace vy::layout {

ExpectationsLayout expectationsLayout(double W, double H)
{
    const double x = (W - 500) / 2;
    const double y = (H - 2300) / 2;
    ExpectationsLayout l;
    l.tabExpectWidth = x + 150;
    l.SSTab2Width = x - 950;
    l.SSTab2Left = x + 950;
    l.buttonsLeft = x + 350;
    l.selectListWidth = x - 1150;
    l.sourceListWidth = x - 100;
    l.cmdClrLookupLeft = l.tabExpectWidth - kExpectSearchButtonWidth - 150;
    l.cmdSearchExpectLeft = l.tabExpectWidth - kExpectSearchButtonWidth - kExpectSearchButtonWidth - 250;
    l.searchBoxWidth = l.tabExpectWidth - kExpectSearchButtonWidth - kExpectSearchButtonWidth - 500;
    l.lookupListWidth = x - 100;
    l.tabHeight = H - 1600;
    l.listHeight = y - 225;
    l.footerTop = H - 1950;
    l.specificListTop = y + 600;
    l.specificLabelTop = y + 300;
    l.cmdAddExpectationTop = y - 150;
    l.cmdRemoveAllExpectTop = y + 500;
    l.cmdRemoveExpectationTop = y + 1150;
    // For example, W = 10500 and H = 8300 give tabHeight 6700, so each lookup list is (6700 -
    // 2045) / 2 = 2327.5 high.
    l.lookupListHeight = (l.tabHeight - 2045) / 2;
    l.lookupSpecificLabelTop = kLookupOverallTop + l.lookupListHeight + 30;
    l.lookupSpecificListTop = kLookupOverallTop + l.lookupListHeight + 300;
    return l;
}

} // namespace vy::layout
