// The Criteria tab's resize rules and the keyword panel's slide, checked with numbers worked out by hand
// from the rules; and that a page laid out for a size puts its controls there.
#include "ui/mainwindow/CriteriaTabLayout.h"

#include "CriteriaTabFixture.h"
#include "ui/controls/Twips.h"

#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

using namespace vy;
using namespace vy::layout::criteria;
using vy::test::CriteriaTabFixture;

// Each private slot is a Qt Test function. A slot ending in _data fills the table of rows that the
// slot of the same name without the suffix runs once per row, reading each column with QFETCH.
class TestCriteriaLayout : public QObject {
    Q_OBJECT

private slots:
    void atMinimumSize();
    void rowStepRoundsHalvesToEven_data();
    void rowStepRoundsHalvesToEven();
    void keywordPanelRow_data();
    void keywordPanelRow();
    void keywordPanelGrowth_data();
    void keywordPanelGrowth();
    void keywordPanelChildren();
    void categoryListSpan();
    void pagePlacesControls();
};

void TestCriteriaLayout::atMinimumSize()
{
    // Lengths are in twips. With W = 9720 the expected values hang together: poolWidth is
    // filtersWidth − 600, levelWidth is half of filtersWidth, and selectedWidth is 9720 / 3 − 500
    // = 2740. headingWidth and scrollWidth are 90 and 50 less than selectedWidth.
    const CriteriaTabLayout l = criteriaTabLayout(9720, 6850);
    QCOMPARE(l.filtersWidth, 6380.0);
    QCOMPARE(l.poolWidth, 5780.0);
    QCOMPARE(l.poolHeight, 2350.0);
    QCOMPARE(l.levelWidth, 3190.0);
    QCOMPARE(l.levelHeight, 907.5);
    // The right level box starts at 3290 = 60 + 3190 + 40, a 40-twip gap after the left box, which
    // starts at 60 (see pagePlacesControls). The lower row is one levelHeight below the upper:
    // 3960 + 907.5 = 4867.5.
    QCOMPARE(l.levelRightLeft, 3290.0);
    QCOMPARE(l.levelUpperTop, 3960.0);
    QCOMPARE(l.levelLowerTop, 4867.5);
    QCOMPARE(l.selectedLeft, 6530.0);
    QCOMPARE(l.selectedWidth, 2740.0);
    QCOMPARE(l.selectedHeight, 5350.0);
    QCOMPARE(l.headingWidth, 2650.0);
    QCOMPARE(l.scrollWidth, 2690.0);
    QCOMPARE(l.moveButtonsLeft, 5980.0);
    // The three move buttons are 700 twips apart: 1495, 2195, 2895.
    QCOMPARE(l.addTop, 1495.0);
    QCOMPARE(l.removeAllTop, 2195.0);
    QCOMPARE(l.removeTop, 2895.0);
    QCOMPARE(l.findHideTop, 192.5);
    QCOMPARE(l.findHideLeft, 5720.0);
    // keywordPanelWidth equals keywordPanelGrowth(5720) for this findHideLeft, and the panel's
    // right edge, 3570 + 2135 = 5705, stays 15 twips left of cmdFindHide. The child offsets count
    // back from the panel width: 2135 − 375 = 1760, 2135 − 715 = 1420 and 2135 − 845 = 1290.
    QCOMPARE(l.keywordPanelLeft, 3570.0);
    QCOMPARE(l.keywordPanelWidth, 2135.0);
    QCOMPARE(l.clearKeywordLeft, 1760.0);
    QCOMPARE(l.searchKeywordLeft, 1420.0);
    QVERIFY(l.keywordTextWidth.has_value());
    QCOMPARE(*l.keywordTextWidth, 1290.0);
    // rowStep drives the four category rows. listHeight is rowStep − 285 and the heading tops are
    // 270 + n × 1198. The list tops from the second on sit 285 below their heading (1468 + 285 =
    // 1753), while the first list starts at 540.
    QCOMPARE(l.rowStep, 1198.0);
    QCOMPARE(l.listHeight, 913.0);
    QCOMPARE(l.headingTops, (std::array<double, 4>{270, 1468, 2666, 3864}));
    QCOMPARE(l.listTops, (std::array<double, 4>{540, 1753, 2951, 4149}));
    QCOMPARE(l.scrollTop, 5062.0);
    QCOMPARE(l.customLeft, 60.0);
    QCOMPARE(l.customTop, 3737.5);
}

void TestCriteriaLayout::rowStepRoundsHalvesToEven_data()
{
    QTest::addColumn<double>("H");
    QTest::addColumn<double>("rowStep");
    // The three heights fit an unrounded step of (H − 2058) / 4, e.g. (6852 − 2058) / 4 = 1198.5.
    // A half goes to the even neighbour, so 1198.5 gives 1198 and 1199.5 gives 1200, and a quarter
    // goes to the nearest.
    QTest::newRow("1198.5 to 1198") << 6852.0 << 1198.0;
    QTest::newRow("1199.5 to 1200") << 6856.0 << 1200.0;
    QTest::newRow("1199.25 to 1199") << 6855.0 << 1199.0;
}

void TestCriteriaLayout::rowStepRoundsHalvesToEven()
{
    QFETCH(double, H);
    QFETCH(double, rowStep);
    const CriteriaTabLayout l = criteriaTabLayout(9720, H);
    QCOMPARE(l.rowStep, rowStep);
    QCOMPARE(l.listHeight, rowStep - 285);
    // The fourth list starts one heading height (285) below the fourth heading, which is three
    // steps below the first heading at 270.
    QCOMPARE(l.listTops[3], 270 + 3 * rowStep + 285);
}

void TestCriteriaLayout::keywordPanelRow_data()
{
    QTest::addColumn<double>("W");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("width");
    // Over the expectation and course filters while they reach under the panel's designed place ...
    QTest::newRow("narrow: from the expectation filter") << 9720.0 << 3570.0 << 2135.0;
    // ... over the course filter only ...
    QTest::newRow("middle: from the course filter") << 12000.0 << 4785.0 << 2440.0;
    // ... else the room right of the course filter.
    QTest::newRow("wide: right of the course filter") << 15000.0 << 5775.0 << 3450.0;
}

void TestCriteriaLayout::keywordPanelRow()
{
    QFETCH(double, W);
    QFETCH(double, left);
    QFETCH(double, width);
    // The height is fixed at 9000 so that only the width picks the case. The child offsets follow
    // the panel width as they do at the minimum size.
    const CriteriaTabLayout l = criteriaTabLayout(W, 9000);
    QCOMPARE(l.keywordPanelLeft, left);
    QCOMPARE(l.keywordPanelWidth, width);
    QCOMPARE(l.clearKeywordLeft, width - 375);
    QCOMPARE(l.searchKeywordLeft, width - 715);
}

void TestCriteriaLayout::keywordPanelGrowth_data()
{
    QTest::addColumn<double>("findHideLeft");
    QTest::addColumn<long>("growth");
    // Within a case the growth moves one for one with findHideLeft: 5780 and 5720 differ by 60,
    // and so do 2195 and 2135. The third row gives 2135.6667, which is rounded to the nearest
    // whole twip, 2136, and returned as a long.
    QTest::newRow("designed layout") << 5780.0 << 2195L;
    QTest::newRow("minimum window") << 5720.0 << 2135L;
    QTest::newRow("rounded to the nearest") << 5720.6667 << 2136L;
    QTest::newRow("from the course filter") << 7500.0 << 2700L;
    QTest::newRow("right of the course filter") << 9240.0 << 3440L;
}

void TestCriteriaLayout::keywordPanelGrowth()
{
    QFETCH(double, findHideLeft);
    QFETCH(long, growth);
    QCOMPARE(vy::layout::criteria::keywordPanelGrowth(findHideLeft), growth);
}

void TestCriteriaLayout::keywordPanelChildren()
{
    // A panel opening to 2150 places its children by the same offsets as the layout: 2150 − 375 =
    // 1775, 2150 − 715 = 1435 and 2150 − 845 = 1305.
    const KeywordPanelChildren open = keywordPanelOpeningChildren(2150);
    QCOMPARE(*open.clearLeft, 1775.0);
    QCOMPARE(open.searchLeft, 1435.0);
    QCOMPARE(*open.textWidth, 1305.0);
    // A narrow panel leaves the keyword box as it is.
    QVERIFY(!keywordPanelOpeningChildren(700).textWidth.has_value());

    // While the panel closes, the clear button gets no position and the offsets are smaller: 1000
    // − 350 = 650 for the search button and 1000 − 500 = 500 for the text. At 500 the text width
    // is left unset.
    const KeywordPanelChildren closing = keywordPanelClosingChildren(1000);
    QVERIFY(!closing.clearLeft.has_value());
    QCOMPARE(closing.searchLeft, 650.0);
    QCOMPARE(*closing.textWidth, 500.0);
    QVERIFY(!keywordPanelClosingChildren(500).textWidth.has_value());
}

void TestCriteriaLayout::categoryListSpan()
{
    // The list moves left by the scroll value and widens by the same amount, so its right edge
    // stays at 30 + 2740 = 2770. With 5000 the left is 30 − 5000 = −4970 and the width is 2740 +
    // 5000 = 7740.
    const CategoryListSpan at0 = vy::layout::criteria::categoryListSpan(2740, 0);
    QCOMPARE(at0.left, 30.0);
    QCOMPARE(at0.width, 2740.0);
    const CategoryListSpan at5000 = vy::layout::criteria::categoryListSpan(2740, 5000);
    QCOMPARE(at5000.left, -4970.0);
    QCOMPARE(at5000.width, 7740.0);
}

void TestCriteriaLayout::pagePlacesControls()
{
    CriteriaTabFixture f;
    // The error log is emptied first so that the isEmpty check below sees only what this layout
    // wrote.
    DeleteErrorLog();
    f.page->applyLayout(9720, 6850);
    TabCriteriaPage& p = *f.page;
    // twipsRect turns each expected twip rectangle into the pixel geometry the page set, so each
    // line checks layout fields in place. For example, lstLimitCrit uses poolWidth and poolHeight,
    // and cmdFindHide sits at findHideLeft and findHideTop.
    QCOMPARE(p.fraCriteriaFilters->geometry(), twipsRect(60, 360, 6380, 900));
    QCOMPARE(p.lstLimitCrit->geometry(), twipsRect(60, 1320, 5780, 2350));
    QCOMPARE(p.txtLevel1->geometry(), twipsRect(60, 3960, 3190, 907.5));
    QCOMPARE(p.txtLevel4->geometry(), twipsRect(3290, 4867.5, 3190, 907.5));
    QCOMPARE(p.fraSelectedCriteria->geometry(), twipsRect(6530, 360, 2740, 5350));
    QCOMPARE(p.txtCategory3->geometry(), twipsRect(45, 2666, 2650, 285));
    QCOMPARE(p.lstCommunication->geometry(), twipsRect(30, 2951, 2740, 913));
    QCOMPARE(p.scrlSelectedCriteria->geometry(), twipsRect(25, 5062, 2690, 255));
    QCOMPARE(p.cmdRemoveAllCriteria->geometry(), twipsRect(5980, 2195, 500, 500));
    QCOMPARE(p.cmdFindHide->geometry(), twipsRect(5720, 192.5, 630, 615));
    QCOMPARE(p.fraAdvanced->geometry(), twipsRect(3570, 150, 2135, 690));
    QCOMPARE(p.txtFilterItem->width(), twipsToPixels(1290));
    QCOMPARE(p.cmdAddCustomCriteriaTab1->geometry(), twipsRect(60, 3737.5, 2175, 255));
    QVERIFY2(f.errorLog().isEmpty(), qPrintable(f.errorLog()));

    // A size the window system would refuse is logged and the control keeps its size.
    p.applyLayout(9720, 1500);
    // lstLimitCrit keeps the 2350-twip height of the previous layout. The log entry is matched by
    // the routine name and the 380 that follow it between bars.
    QCOMPARE(p.lstLimitCrit->height(), twipsToPixels(2350));
    QVERIFY(f.errorLog().contains(QStringLiteral("|frmMain_Resizing|380|")));
}

QTEST_MAIN(TestCriteriaLayout)
#include "tst_criteria_layout.moc"
