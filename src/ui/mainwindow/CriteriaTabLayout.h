// The "Criteria" tab's resize rules and the keyword panel's slide, as pure functions in twips.
// W and H are the main window's outer width and height. A rule that reads another control's property
// uses the value the same pass has just set, so everything here follows from W, H and the design
// sizes below.
#pragma once

#include <array>
#include <optional>

namespace vy::layout::criteria {

// Design places and sizes (twips) that the rules read but never change.
inline constexpr double kFiltersLeft = 60;
inline constexpr double kFiltersTop = 360;
inline constexpr double kFiltersHeight = 900;
inline constexpr double kTaskLeft = 60, kTaskWidth = 2055;
inline constexpr double kChartLeft = 2130, kChartWidth = 1455;
inline constexpr double kExpectLeft = 3585, kExpectWidth = 1200;
inline constexpr double kCourseLeft = 4800, kCourseWidth = 975;
inline constexpr double kComboTop = 450, kComboHeight = 315;
inline constexpr double kFindHideWidth = 630, kFindHideHeight = 615;
inline constexpr double kFindHideDesignLeft = 5780, kFindHideDesignTop = 120;
inline constexpr double kKeywordPanelWidth = 2205, kKeywordPanelHeight = 690;
inline constexpr double kKeywordPanelDesignLeft = 315, kKeywordPanelTop = 150;
inline constexpr double kKeywordButtonWidth = 300; // cmdSearchCriteria and cmdClrCriteriaSearch
// The collapsed keyword panel when the window loads.
inline constexpr double kCollapsedPanelWidth = 15, kCollapsedPanelLeft = 5800;

inline constexpr double kPoolLeft = 60, kPoolTop = 1320;
inline constexpr double kLevelLeft = 60;
inline constexpr double kMoveButtonSize = 500;
inline constexpr double kCustomButtonWidth = 2175, kCustomButtonHeight = 255;

inline constexpr double kSelectedTop = 360;
inline constexpr double kHeadingLeft = 45, kHeadingTop = 270, kHeadingHeight = 285;
inline constexpr double kFirstListTop = 540;
inline constexpr double kListLeft = 30; // with the scroll bar at 0
inline constexpr double kScrollLeft = 25, kScrollHeight = 255;

struct CriteriaTabLayout {
    double filtersWidth = 0;                                        // fraCriteriaFilters
    double poolWidth = 0, poolHeight = 0;                           // lstLimitCrit
    double levelWidth = 0, levelHeight = 0;                         // txtLevel1..4
    double levelRightLeft = 0;                                      // left of txtLevel2 and txtLevel4
    double levelUpperTop = 0;                                       // txtLevel1, txtLevel2
    double levelLowerTop = 0;                                       // txtLevel3, txtLevel4
    double selectedLeft = 0, selectedWidth = 0, selectedHeight = 0; // fraSelectedCriteria
    double headingWidth = 0;                                        // txtCategory1..4
    double scrollWidth = 0, scrollTop = 0;                          // scrlSelectedCriteria
    double moveButtonsLeft = 0; // cmdAddCriteria, cmdRemoveCriteria, cmdRemoveAllCriteria
    double addTop = 0, removeAllTop = 0, removeTop = 0;
    double findHideLeft = 0, findHideTop = 0;           // cmdFindHide
    double keywordPanelLeft = 0, keywordPanelWidth = 0; // fraAdvanced
    double clearKeywordLeft = 0;                        // cmdClrCriteriaSearch
    double searchKeywordLeft = 0;                       // cmdSearchCriteria
    std::optional<double> keywordTextWidth; // txtFilterItem, set only when the search button leaves room
    double rowStep = 0;                     // b: the height of one heading and its list
    double listHeight = 0;                  // lstKnowledge .. lstApplication
    std::array<double, 4> headingTops{};    // txtCategory1..4
    std::array<double, 4> listTops{};       // lstKnowledge, lstThinking, lstCommunication, lstApplication
    double customLeft = 0, customTop = 0;   // cmdAddCustomCriteriaTab1
};

CriteriaTabLayout criteriaTabLayout(double W, double H);

// The four category lists slide left by the scroll bar's value v while their right edges stay put.
struct CategoryListSpan {
    double left = 0;
    double width = 0;
};
CategoryListSpan categoryListSpan(double selectedWidth, double scrollValue);

// Opening the keyword panel: how many one-twip steps it grows leftwards from the button, given the
// button's left edge.
long keywordPanelGrowth(double findHideLeft);

// Where the panel's children stand for a panel width, while it opens and while it closes.
struct KeywordPanelChildren {
    std::optional<double> clearLeft; // cmdClrCriteriaSearch (the closing slide leaves it)
    double searchLeft = 0;           // cmdSearchCriteria
    std::optional<double> textWidth; // txtFilterItem, only when the search button leaves room
};
KeywordPanelChildren keywordPanelOpeningChildren(double panelWidth);
KeywordPanelChildren keywordPanelClosingChildren(double panelWidth);

} // namespace vy::layout::criteria
