// The main window's long lists scrolled sideways with the arrows of their scroll bars, as the teacher does,
// on an X server: a line longer than the box is drawn whole, so scrolling brings its last word into view,
// also where the line is longer than the sideways extent; each click moves the view by a small step and
// the thumb follows it; the list never goes blank.
#include "CriteriaTabFixture.h"

#include "ui/common/DataFill.h"
#include "ui/common/WindowHelpers.h"
#include "ui/controls/Twips.h"
#include "ui/mainwindow/TabExpectationsPage.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleOptionSlider>

using namespace vy;
using vy::test::CriteriaTabFixture;

namespace {

constexpr int kCriteriaTab = 3;
constexpr int kExpectationsTab = 2;

// Ends in a word of its own, far past the width of any of the lists, well inside their sideways extent
// (and inside a widened list's by at least two blanks).
const QString kLongTail = QStringLiteral(
    " and explains every step of the reasoning clearly, with examples drawn from daily life in the"
    " community, closing with a summary");
const QString kLastWord = QStringLiteral("summary");
// Makes a line of about 300 letters, as many a curriculum's expectations are: longer than the extent.
const QString kLongerTail = QStringLiteral(
    " and explains every step of the reasoning clearly and in order, with examples drawn from daily life"
    " in the community and from the texts read in class, naming the sources used and the questions that"
    " remain open, and checking each result against an estimate before closing with a summary");
// Ends a criterion written in capitals: fewer letters than a criterion ending in kLongerTail, yet longer.
const QString kCapitalsTail = QStringLiteral(
    " WITH WORKED EXAMPLES DRAWN FROM DAILY LIFE IN THE COMMUNITY AND FROM THE TEXTS READ IN CLASS, NAMING"
    " EVERY SOURCE USED AND EVERY QUESTION THAT REMAINS OPEN, CHECKING EACH RESULT AGAINST AN ESTIMATE,"
    " AND CLOSING WITH A SUMMARY");

// Longer than the view's delayed scroll to a clicked entry, which follows the click by the double-click
// interval and another 100 ms.
int delayedScrollWait()
{
    return QApplication::doubleClickInterval() + 100 + 200;
}

QStyleOptionSlider sliderOption(QScrollBar* bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return option;
}

QRect scrollBarPart(QScrollBar* bar, QStyle::SubControl part)
{
    const QStyleOptionSlider option = sliderOption(bar);
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// One click on the bar's right arrow.
void clickRightArrow(QScrollBar* bar)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, scrollBarPart(bar, QStyle::SC_ScrollBarAddLine).center());
}

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// Whether text is drawn in the list's viewport between x0 and x1 on the middle rows of `line` (the rows
// of a focus frame left out), in viewport coordinates.
bool inkBetween(const QImage& image, const QRect& line, int x0, int x1)
{
    const int top = line.top() + 3;
    const int bottom = line.bottom() - 3;
    for (int y = std::max(0, top); y <= std::min(image.height() - 1, bottom); ++y) {
        for (int x = std::max(0, x0); x <= std::min(image.width() - 1, x1); ++x) {
            if (isInk(image.pixel(x, y)))
                return true;
        }
    }
    return false;
}

QImage viewportPicture(QListWidget* list)
{
    return list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestListScrollingXvfb : public QObject {
    Q_OBJECT

private slots:
    void longLineScrollsIntoView_data();
    void longLineScrollsIntoView();
};

void TestListScrollingXvfb::longLineScrollsIntoView_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("sourceTab"); // of the Expectations tab
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("tail"); // makes the line long
    // The pool's line lies below the first screen, under criteria with more letters, also longer than the
    // extent but not as long as it.
    QTest::addColumn<bool>("belowLongerTexts");
    const QString pool = QStringLiteral("lstLimitCrit");
    const QString course = QStringLiteral("lstSuggestExpect");
    QTest::newRow("criteria pool") << kCriteriaTab << 0 << pool << kLongTail << false;
    QTest::newRow("course list") << kExpectationsTab << 0 << course << kLongTail << false;
    QTest::newRow("look-up, widened to its longest line")
        << kExpectationsTab << 2 << QStringLiteral("lstLookupOverallExpect") << kLongTail << false;
    QTest::newRow("criteria pool, line longer than the extent")
        << kCriteriaTab << 0 << pool << kLongerTail << false;
    QTest::newRow("criteria pool, line in capitals longer than the extent, further down")
        << kCriteriaTab << 0 << pool << kCapitalsTail << true;
    QTest::newRow("course list, line longer than the extent")
        << kExpectationsTab << 0 << course << kLongerTail << false;
}

void TestListScrollingXvfb::longLineScrollsIntoView()
{
    QFETCH(int, tab);
    QFETCH(int, sourceTab);
    QFETCH(QString, listName);
    QFETCH(QString, tail);
    QFETCH(bool, belowLongerTexts);
    const bool lookUp = listName == QLatin1String("lstLookupOverallExpect");

    CriteriaTabFixture f;
    SetListHorizontalExtents(*f.window); // as the window's load does
    if (tab == kCriteriaTab) {
        // A criterion of the curriculum, made longer than the pool, that is not the pool's first line.
        const QStringList pool = f.criteriaWhere();
        QVERIFY(pool.size() > 40);
        const QString criterion = pool.at(belowLongerTexts ? 30 : 4);
        const QString lengthened = belowLongerTexts ? criterion.toUpper() + tail : criterion + tail;
        f.db().execute(QStringLiteral("UPDATE tblCriteria SET Criteria = ? WHERE Criteria = ?"),
                       {lengthened, criterion});
        for (int row = 0; belowLongerTexts && row < 10; ++row)
            f.db().execute(QStringLiteral("UPDATE tblCriteria SET Criteria = ? WHERE Criteria = ?"),
                           {pool.at(row) + kLongerTail, pool.at(row)});
        f.page->fillWholeCriteriaPool();
    } else if (lookUp) {
        // An overall expectation whose description the look-up finds by its last word.
        f.db().execute(QStringLiteral("UPDATE tblExpectations SET Description = Description || ? WHERE ID = "
                                      "(SELECT min(ID) FROM tblExpectations WHERE OverallOrSpecific = 1)"),
                       {kLongTail});
    }

    f.window->resize(1000, 700);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.showTab(tab);
    f.window->tabMain->setGeometry(f.window->rect());
    const double W = pixelsToTwips(f.window->width());
    const double H = pixelsToTwips(f.window->height());
    if (tab == kCriteriaTab) {
        f.page->applyLayout(W, H);
    } else {
        f.window->expectations()->applyLayout(W, H);
        f.window->expectations()->tabExpect->setCurrentIndex(sourceTab);
    }

    auto* list = f.window->findChild<VbListBox*>(listName);
    QVERIFY(list);
    if (tab == kExpectationsTab && !lookUp) {
        // The course's expectations as the tab's fill writes them: short lines and one long one.
        QStringList lines = f.column(QStringLiteral(
            "SELECT Expectation || ' : ' || Description FROM tblExpectations ORDER BY ID LIMIT 8"));
        QVERIFY(lines.size() >= 4);
        lines[2] += tail;
        FillListFromRecordset(*list, lines);
    } else if (lookUp) {
        TabExpectationsPage* page = f.window->expectations();
        page->txtExpectSearchItem->setText(kLastWord);
        QTest::mouseClick(page->cmdSearchExpect, Qt::LeftButton);
        QVERIFY(list->count() > 0);
    }
    QTest::qWait(100);

    const QList<QListWidgetItem*> found = list->findItems(tail, Qt::MatchEndsWith);
    QVERIFY(!found.isEmpty());
    QListWidgetItem* line = found.first();
    const QString longLine = line->text();
    list->scrollToItem(line);
    if (lookUp)
        QVERIFY(list->horizontalExtent() > list->viewport()->width());
    else
        QCOMPARE(list->horizontalExtent(), kListHorizontalExtent);
    const int extent = list->horizontalExtent();

    const QFontMetrics metrics(list->font());
    const int lineWidth = metrics.horizontalAdvance(longLine);
    const int viewWidth = list->viewport()->width();
    QVERIFY2(lineWidth > viewWidth + 100, "the line is longer than the box");
    const bool longerThanExtent = tail != kLongTail;
    if (longerThanExtent)
        QVERIFY2(lineWidth > extent + 100,
                 qPrintable(
                     QStringLiteral("the line is %1 pixels long, the extent %2").arg(lineWidth).arg(extent)));
    else
        QVERIFY2(lineWidth < extent, "the line fits the extent");
    if (belowLongerTexts) {
        QVERIFY2(list->row(line) > 20, "the line lies below the first screen");
        for (int row = 0; row < 10; ++row) {
            const QString other = list->item(row)->text();
            QVERIFY2(other.endsWith(kLongerTail) && other.toUtf8().size() > longLine.toUtf8().size(),
                     qPrintable(QStringLiteral("%1 bytes above, %2 in the line")
                                    .arg(other.toUtf8().size())
                                    .arg(longLine.toUtf8().size())));
            const int otherWidth = metrics.horizontalAdvance(other);
            QVERIFY2(otherWidth > extent && otherWidth < lineWidth - 20,
                     qPrintable(QStringLiteral("a criterion above is %1 pixels long, the line %2")
                                    .arg(otherWidth)
                                    .arg(lineWidth)));
        }
    }

    QScrollBar* bar = list->horizontalScrollBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->value(), 0);
    // The list scrolls as far as the extent, or as far as a plain list would for the line where that is
    // further.
    QListWidget plain;
    plain.setFont(list->font());
    plain.addItem(longLine);
    const int plainWidth = plain.sizeHintForColumn(0);
    QVERIFY(plainWidth > lineWidth);
    const int scrollWidth = std::max(extent, plainWidth);
    QTRY_COMPARE(bar->maximum(), scrollWidth - viewWidth);
    const int lineEnd = std::min(lineWidth + 20, scrollWidth); // the line's end with a little room after it
    const QRect sliderAtStart = scrollBarPart(bar, QStyle::SC_ScrollBarSlider);

    // One click moves the view by a small step, and the lines are still there.
    clickRightArrow(bar);
    QTRY_VERIFY(bar->value() > 0);
    QVERIFY2(bar->value() <= 2 * metrics.averageCharWidth(),
             qPrintable(QStringLiteral("one click moved the view by %1 pixels").arg(bar->value())));
    QCOMPARE(list->visualItemRect(line).left(), -bar->value());
    QVERIFY2(inkBetween(viewportPicture(list), list->visualItemRect(line), 0, viewWidth - 1),
             "the list is blank after one click");

    // Ten more: the view and the thumb have moved on together, and the list still shows text.
    for (int click = 0; click < 10; ++click)
        clickRightArrow(bar);
    QTRY_COMPARE(bar->value(), 11 * bar->singleStep());
    QCOMPARE(list->visualItemRect(line).left(), -bar->value());
    QVERIFY(scrollBarPart(bar, QStyle::SC_ScrollBarSlider).left() > sliderAtStart.left());
    QVERIFY2(inkBetween(viewportPicture(list), list->visualItemRect(line), 0, viewWidth - 1),
             "the list is blank after eleven clicks");

    // On to where the line ends: its last word is drawn there.
    const int lastWordStart = metrics.horizontalAdvance(longLine.chopped(kLastWord.size()));
    for (int click = 0; click < 1000 && bar->value() + viewWidth < lineEnd; ++click)
        clickRightArrow(bar);
    QVERIFY(bar->value() + viewWidth >= lineEnd);
    const QRect lineRect = list->visualItemRect(line);
    const int wordLeft = lineRect.left() + lastWordStart;
    const int wordRight = std::min(lineRect.left() + lineWidth + 6, viewWidth - 1);
    QVERIFY2(wordLeft >= 0 && wordRight < viewWidth, "the last word lies inside the box");
    const QImage picture = viewportPicture(list);
    QVERIFY2(inkBetween(picture, lineRect, wordLeft, wordRight), "the line's last word is not drawn");
    // Past its end the line is blank: it was drawn whole, not cut short and spread out.
    QVERIFY(!inkBetween(picture, lineRect, wordRight + 8, viewWidth - 1));

    // Choosing the line there keeps the view where it is, as a list box does.
    const int scrolledTo = bar->value();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint((wordLeft + wordRight) / 2, lineRect.center().y()));
    QTRY_COMPARE(list->listIndex(), list->row(line));
    QTest::qWait(delayedScrollWait());
    QCOMPARE(bar->value(), scrolledTo);
    QCOMPARE(list->visualItemRect(line).left(), -scrolledTo);
    // So does moving on to the next line with the arrow key.
    if (list->row(line) + 1 < list->count()) {
        QTest::keyClick(list, Qt::Key_Down);
        QTRY_COMPARE(list->listIndex(), list->row(line) + 1);
        QTest::qWait(delayedScrollWait());
        QCOMPARE(bar->value(), scrolledTo);
    }

    // At the far end of the scroll width the thumb stands at the far end of its groove.
    for (int click = 0; click < 1000 && bar->value() < bar->maximum(); ++click)
        clickRightArrow(bar);
    QCOMPARE(list->visualItemRect(line).left(), -bar->maximum());
    const QRect groove = scrollBarPart(bar, QStyle::SC_ScrollBarGroove);
    const QRect slider = scrollBarPart(bar, QStyle::SC_ScrollBarSlider);
    QVERIFY2(groove.right() - slider.right() <= 1,
             qPrintable(QStringLiteral("thumb ends at %1 of a groove ending at %2")
                            .arg(slider.right())
                            .arg(groove.right())));
    QVERIFY(f.messenger.texts().isEmpty());
}

QTEST_MAIN(TestListScrollingXvfb)
#include "tst_list_scrolling_xvfb.moc"
