// The "Expectations" tab's rows of the resize layout, as a pure function of the window's outer size
// W x H in twips (x = (W - 500) / 2, y = (H - 2300) / 2; divisions exact).
#pragma once

namespace vy::layout {

// Design values the rows read and never change.
inline constexpr double kExpectSearchButtonWidth = 345; // cmdSearchExpect and cmdClrLookup
inline constexpr double kLookupOverallTop = 1440;       // lstLookupOverallExpect

struct ExpectationsLayout {
    double tabExpectWidth = 0;
    double SSTab2Width = 0;
    double SSTab2Left = 0;
    double buttonsLeft = 0;     // cmdRemoveExpectation, cmdAddExpectation, cmdRemoveAllExpect
    double selectListWidth = 0; // lstSelectOverallExpect, lstSelectSpecificExpect
    double sourceListWidth = 0; // course and global lists
    double cmdClrLookupLeft = 0;
    double cmdSearchExpectLeft = 0;
    double searchBoxWidth = 0; // txtExpectSearchItem
    double lookupListWidth = 0;
    double tabHeight = 0;        // tabExpect, SSTab2
    double listHeight = 0;       // course, global and selected lists
    double footerTop = 0;        // lblCopyright(0..2), lblHint
    double specificListTop = 0;  // lstSuggSpecificExpect, lstSelectSpecificExpect, lstGlobalSpecificExpect
    double specificLabelTop = 0; // their labels
    double cmdAddExpectationTop = 0;
    double cmdRemoveAllExpectTop = 0;
    double cmdRemoveExpectationTop = 0;
    double lookupListHeight = 0; // lstLookupOverallExpect, lstLookupSpecificExpect
    double lookupSpecificLabelTop = 0;
    double lookupSpecificListTop = 0;
};

ExpectationsLayout expectationsLayout(double W, double H);

} // namespace vy::layout
