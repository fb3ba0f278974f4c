/*
 * Computes the Criteria tab's geometry from the window's outer width W and height H in twips.
 * criteriaTabLayout fills one record in dependency order. Widths and lefts come first, then the
 * find/hide button, whose left edge decides the keyword panel's fit and its children. Heights and
 * tops follow, then the four heading and list rows and the custom button, which read them. The
 * other functions give the category lists' span for a scroll value and the keyword panel's sizes
 * while it slides.
 */
#include "ui/mainwindow/CriteriaTabLayout.h"

#include "ui/controls/Twips.h"

namespace vy::layout::criteria {

namespace {

// The keyword panel sits between the filter combos and the "Word Search" button: over the expectation
// and course filters while they reach under it, else only over the free room right of the course filter.
void fitKeywordPanel(CriteriaTabLayout& l)
{
    // For example, with W = 9000, findHideLeft is 5240 and the first panelLeft is 3010. That is
    // left of 4785, so the panel starts at 3570 and is 1655 wide.
    if (kCourseLeft - 15 > l.keywordPanelLeft) {
        l.keywordPanelLeft = kExpectLeft - 15;
        l.keywordPanelWidth = l.findHideLeft - kExpectLeft;
    } else if (kCourseLeft + kCourseWidth > l.keywordPanelLeft) {
        l.keywordPanelLeft = kCourseLeft - 15;
        l.keywordPanelWidth = l.findHideLeft - kCourseLeft;
    } else {
        // The panel left ends at 5775, the course filter's right edge, whatever findHideLeft is.
        l.keywordPanelWidth = l.findHideLeft - (kCourseLeft + kCourseWidth + 15);
        l.keywordPanelLeft = l.findHideLeft - l.keywordPanelWidth - 15;
    }
}

} // namespace

CriteriaTabLayout criteriaTabLayout(double W, double H)
{
    CriteriaTabLayout l;
    // The filters and pool take two thirds of the width, and the selected frame takes the last
    // third. For example, W = 9000 gives filtersWidth 5900, levelWidth 2950 and selectedLeft 6050.
    l.filtersWidth = 2 * W / 3 - 100;
    l.poolWidth = 2 * W / 3 - 700;
    l.levelWidth = W / 3 - 50;
    l.selectedWidth = W / 3 - 500;
    l.headingWidth = W / 3 - 590;
    l.scrollWidth = l.selectedWidth - 50;
    l.selectedLeft = 2 * W / 3 + 50;
    l.moveButtonsLeft = 2 * W / 3 - 500;
    l.levelRightLeft = W / 3 + 50;

    // This centres the 615-high button in the 900-high filters frame and then lowers it by 50,
    // giving 192.5.
    l.findHideTop = kFiltersHeight / 2 - kFindHideHeight / 2 + 50;
    l.findHideLeft = l.filtersWidth - kFindHideWidth - 30;
    l.keywordPanelWidth = kKeywordPanelWidth;
    l.keywordPanelLeft = l.findHideLeft - l.keywordPanelWidth - 25;
    fitKeywordPanel(l);
    // The opening function always sets clearLeft, so the dereference holds. For a width of 1655,
    // clear goes at 1280, search at 940, and the text box is 810 wide.
    const KeywordPanelChildren children = keywordPanelOpeningChildren(l.keywordPanelWidth);
    l.clearKeywordLeft = *children.clearLeft;
    l.searchKeywordLeft = children.searchLeft;
    l.keywordTextWidth = children.textWidth;

    // For example, H = 7000 gives poolHeight 2425 and selectedHeight 5500.
    l.poolHeight = (H - 2950) / 2 + 400;
    l.levelHeight = (H - 2400) / 4 - 205;
    l.selectedHeight = H - 1500;
    l.levelUpperTop = (H - 2400) / 2 + 1735;
    l.levelLowerTop = (H - 2400) / 2 + 1530 + (H - 2400) / 4;
    l.addTop = kPoolTop + l.poolHeight / 2 - 1000;
    l.removeAllTop = kPoolTop + l.poolHeight / 2 - 300;
    l.removeTop = kPoolTop + l.poolHeight / 2 + 400;

    // With H = 7000, (5500 - 270) / 4 - 72 = 1235.5, which roundHalfEven makes 1236. listHeight is
    // then 951.
    l.rowStep = double(roundHalfEven((l.selectedHeight - kHeadingTop) / 4 - 72));
    l.listHeight = l.rowStep - 285;
    for (int n = 0; n < 4; ++n) {
        l.headingTops[size_t(n)] = kHeadingTop + n * l.rowStep;
        // Row 0's list uses the fixed kFirstListTop. Each later list sits one heading height (285)
        // under its heading.
        l.listTops[size_t(n)] = n == 0 ? kFirstListTop : kHeadingTop + n * l.rowStep + 285;
    }
    l.scrollTop = l.listTops[3] + l.listHeight;

    l.customLeft = kPoolLeft;
    // This centres the custom button midway between the pool's bottom and the upper level boxes'
    // top, then lowers it by 50.
    l.customTop = (kPoolTop + l.poolHeight) / 2 + l.levelUpperTop / 2 - kCustomButtonHeight / 2 + 50;
    return l;
}

CategoryListSpan categoryListSpan(double selectedWidth, double scrollValue)
{
    // For example, v = 200 gives left -170 and adds 200 to the width, so the right edge stays at
    // 30 + selectedWidth.
    return {kListLeft - scrollValue, selectedWidth + scrollValue};
}

long keywordPanelGrowth(double findHideLeft)
{
    // This tests against where the fully open panel would start. For example, findHideLeft 5240
    // gives 5225 - 2205 = 3020, which lies inside the expectation filter, so the growth is 5240 -
    // 3585 = 1655.
    const double panelLeft = findHideLeft - 15;
    double w = 0;
    if (kExpectLeft + kExpectWidth > panelLeft - kKeywordPanelWidth)
        w = findHideLeft - kExpectLeft;
    else if (kCourseLeft + kCourseWidth > panelLeft - kKeywordPanelWidth)
        w = findHideLeft - kCourseLeft;
    else
        w = panelLeft - (kCourseLeft + kCourseWidth + 10);
    return roundHalfEven(w);
}

KeywordPanelChildren keywordPanelOpeningChildren(double panelWidth)
{
    KeywordPanelChildren c;
    c.clearLeft = panelWidth - kKeywordButtonWidth - 75;
    // The search button sits two button widths plus 115 in from the panel's right edge, and the
    // clear button sits one width plus 75 in.
    c.searchLeft = panelWidth - kKeywordButtonWidth - kKeywordButtonWidth - 115;
    if (c.searchLeft > 130)
        c.textWidth = c.searchLeft - 130;
    return c;
}

KeywordPanelChildren keywordPanelClosingChildren(double panelWidth)
{
    KeywordPanelChildren c;
    // The closing slide leaves clearLeft unset and needs 150 of room before the text box gets a
    // width.
    c.searchLeft = panelWidth - kKeywordButtonWidth - 50;
    if (c.searchLeft > 150)
        c.textWidth = c.searchLeft - 150;
    return c;
}

} // namespace vy::layout::criteria
