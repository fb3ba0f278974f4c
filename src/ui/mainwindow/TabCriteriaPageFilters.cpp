// The Criteria tab's filters, keyword panel and pool: every handler that changes a filter and refills
// the pool, the expectation filter's refill from the rubric and the level preview of a pool entry.
#include "ui/mainwindow/TabCriteriaPage.h"

#include "data/CategoryQueries.h"
#include "data/CourseQueries.h"
#include "data/CriteriaQueries.h"
#include "data/DataModule.h"
#include "data/ErrorLog.h"
#include "document/VbError.h"
#include "document/clsRubric.h"
#include "output/WaitCursor.h"
#include "ui/mainwindow/CriteriaTabLayout.h"
#include "ui/common/DataFill.h"
#include "ui/mainwindow/LevelPreview.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbControls.h"
#include "ui/controls/VbDragListBox.h"
#include "ui/mainwindow/frmMain.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>

#include <algorithm>
#include <initializer_list>

namespace vy {

using namespace layout::criteria;

namespace {

// The keyword button's caption doubles as its state: cmdFindHide_Click opens the panel while the
// caption is kWordSearch and closes it otherwise, and each slide writes the other caption.
const QString kWordSearch = QStringLiteral("Word Search");
const QString kHideFind = QStringLiteral("Hide Find");

// Trap, but errors of the given numbers are passed over without a log line (the step is still skipped).
template <class Step> void trapQuietly(const QString& logName, std::initializer_list<int> quiet, Step&& step)
{
    // Only VbError and std::exception are caught. A VbError whose number is in quiet is dropped,
    // and any other is logged under logName. Either way the rest of step is skipped and the caller
    // goes on with its next step.
    try {
        step();
    } catch (const VbError& e) {
        if (std::find(quiet.begin(), quiet.end(), e.number()) == quiet.end())
            LogError(logName, e);
    } catch (const std::exception& e) {
        LogError(logName, e);
    }
}

bool isElementaryBuild()
{
    // With no profile loaded, the build counts as High School.
    const BuildProfile* profile = modData().profile;
    return profile && profile->level == SchoolLevel::Elementary;
}

// Adds the text where a sorted list keeps it (letter case ignored), without raising the box's events
// and leaving its text as it was.
void addSorted(VbComboBox& box, const QString& text)
{
    const QSignalBlocker blocker(box);
    const QString shown = box.currentText();
    // Linear scan to the first entry that sorts after text, so text lands after any equal entries
    // and duplicates are kept. Example: with entries "A1", "B2" and text "a1", "A1" compares
    // equal, so position becomes 1 and text goes between them.
    int position = 0;
    while (position < box.count() && QString::compare(box.itemText(position), text, Qt::CaseInsensitive) <= 0)
        ++position;
    box.insertItem(position, text);
    // No entry is left chosen by the insert, and the box goes back to showing what it showed
    // before.
    box.setCurrentIndex(-1);
    box.setEditText(shown);
}

} // namespace

// ---- The pool filter ----

CriteriaPoolFilter TabCriteriaPage::GenerateCritLimitString()
{
    const QString log = QStringLiteral("GenerateCritLimitString");
    const MainState& s = state();
    CriteriaPoolFilter filter;
    filter.courseID = s.mlngCourseFilterID;
    filter.expectOutsideCourse = gblnExpectOutsideCourse;
    // The category is read only while its filter holds a non-negative value. Otherwise, and when
    // the lookup fails, filter.categoryID keeps the value CriteriaPoolFilter starts with.
    if (s.mlngCategoryFilterID >= 0) {
        // The Elementary build finds the category by the box's text among the chart categories; the High
        // School build uses the filter's value as the category id.
        Trap(log, [&] {
            filter.categoryID =
                isElementaryBuild() ? FindCategoryID(cbxChartCrit->text()) : s.mlngCategoryFilterID;
        });
    }
    filter.taskID = s.mlngTaskFilterID;
    filter.expectationID = s.mlngExpectFilterID;
    filter.keyword = txtFilterItem->text();
    // The flag counts for one pool only.
    gblnExpectOutsideCourse = false;
    return filter;
}

void TabCriteriaPage::refillPool()
{
    // Every filter handler refills through here, so GenerateCritLimitString runs once per refill
    // and the outside-course flag is spent by exactly that refill.
    const std::array<QTextEdit*, 4> boxes = levelBoxes();
    FillCriteriaPool(*lstLimitCrit, GenerateCritLimitString(), m_main.tabMain, {boxes.begin(), boxes.end()});
}

int TabCriteriaPage::FindInFilterCombo(const QString& text, const QString& comboName) const
{
    const VbComboBox* box = nullptr;
    if (comboName == QLatin1String("cbxTaskCrit"))
        box = cbxTaskCrit;
    else if (comboName == QLatin1String("cbxCourseCrit"))
        box = cbxCourseCrit;
    else if (comboName == QLatin1String("cbxExpectCrit"))
        box = cbxExpectCrit;
    else if (comboName == QLatin1String("cbxChartCrit"))
        box = cbxChartCrit;
    // An unknown comboName is raised as error 91 rather than answered with -1.
    if (!box)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    // Both sides are upper-cased, so "abc" matches "ABC". A match gives 0 rather than the entry's
    // index, so callers only compare the result with -1.
    const QString wanted = text.toUpper();
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i).toUpper() == wanted)
            return 0;
    }
    return -1;
}

// ---- Choosing from a filter box ----

void TabCriteriaPage::cbxTaskCrit_Click()
{
    const QString log = QStringLiteral("cbxTaskCrit_Click");
    // The two steps are separate: a failed lookup leaves the old filter value, yet the pool is
    // still refilled with it.
    trapQuietly(log, {91}, [&] { state().mlngTaskFilterID = GetTaskIDByDescription(cbxTaskCrit->text()); });
    trapQuietly(log, {91}, [&] { refillPool(); });
}

void TabCriteriaPage::cbxExpectCrit_Click()
{
    const QString log = QStringLiteral("cbxExpectCrit_Click");
    trapQuietly(log, {91}, [&] {
        // The code is looked up together with the course box's text, as in every expectation
        // lookup of this file.
        state().mlngExpectFilterID = GetExpectationIDByCode(cbxExpectCrit->text(), cbxCourseCrit->text());
    });
    trapQuietly(log, {91}, [&] { refillPool(); });
}

void TabCriteriaPage::cbxChartCrit_Click()
{
    const QString log = QStringLiteral("cbxChartCrit_Click");
    trapQuietly(log, {91}, [&] {
        // A choice from the list selects the category by its heading's position.
        long position = kCategoryIDNotFound;
        const std::array<QLineEdit*, 4> headings = categoryHeadings();
        // Example: when the box's text equals heading box 2 (n = 1), the filter becomes 2; with no
        // equal heading it becomes kCategoryIDNotFound. The comparison is case-sensitive, unlike
        // FindInFilterCombo.
        for (int n = 0; n < 4; ++n) {
            if (cbxChartCrit->text() == headings[size_t(n)]->text()) {
                position = n + 1;
                break;
            }
        }
        state().mlngCategoryFilterID = position;
    });
    trapQuietly(log, {91}, [&] { refillPool(); });
}

void TabCriteriaPage::cbxCourseCrit_Click()
{
    const QString log = QStringLiteral("cbxCourseCrit_Click");
    // Errors 91 and 3031 are passed over without a log line in every step below.
    const std::initializer_list<int> quiet = {91, 3031};
    trapQuietly(log, quiet, [&] { state().mlngCourseFilterID = GetCourseIDByNumber(cbxCourseCrit->text()); });
    // A new course turns the task and expectation filters off (emptying their boxes clears them again).
    trapQuietly(log, quiet, [&] { state().mlngExpectFilterID = -1500; });
    trapQuietly(log, quiet, [&] { cbxExpectCrit->setText(QString()); });
    trapQuietly(log, quiet, [&] { state().mlngTaskFilterID = -1400; });
    trapQuietly(log, quiet, [&] { cbxTaskCrit->setText(QString()); });
    // The pool is refilled with the new course before the task box and the hidden expectation box
    // get that course's entries.
    trapQuietly(log, quiet, [&] { refillPool(); });
    trapQuietly(log, quiet, [&] { FillCourseTaskCombo(*cbxTaskCrit, state().mlngCourseFilterID); });
    trapQuietly(log, quiet,
                [&] { FillCourseExpectationCodeCombo(*dbcbxExpectation, state().mlngCourseFilterID); });
}

// ---- Typing into a filter box ----

void TabCriteriaPage::cbxTaskCrit_Change()
{
    const QString log = QStringLiteral("cbxTaskCrit_Change");
    Trap(log, [&] {
        // Emptying the box works as its clear button. Text that is no entry of the list, such as a
        // partial entry while typing, leaves the filter and the pool as they are.
        if (cbxTaskCrit->text().isEmpty()) {
            cmdClrTask_Click();
            return;
        }
        if (FindInFilterCombo(cbxTaskCrit->text(), QStringLiteral("cbxTaskCrit")) == -1)
            return;
        // These are nested Traps: a failed lookup is logged, and the refill still runs with the
        // previous filter value.
        Trap(log, [&] { state().mlngTaskFilterID = GetTaskIDByDescription(cbxTaskCrit->text()); });
        Trap(log, [&] { refillPool(); });
    });
}

void TabCriteriaPage::cbxExpectCrit_Change()
{
    const QString log = QStringLiteral("cbxExectCrit_Change");
    Trap(log, [&] {
        if (cbxExpectCrit->text().isEmpty()) {
            cmdClrExp_Click();
            return;
        }
        if (FindInFilterCombo(cbxExpectCrit->text(), QStringLiteral("cbxExpectCrit")) == -1)
            return;
        Trap(log, [&] {
            state().mlngExpectFilterID = GetExpectationIDByCode(cbxExpectCrit->text(), cbxCourseCrit->text());
        });
        Trap(log, [&] { refillPool(); });
    });
}

void TabCriteriaPage::cbxChartCrit_Change()
{
    const QString log = QStringLiteral("cbxChartCrit_Change");
    Trap(log, [&] {
        // Same order as cbxTaskCrit_Change: empty text clears, unknown text is ignored, and a
        // known entry sets the filter and refills.
        if (cbxChartCrit->text().isEmpty()) {
            cmdClrCat_Click();
            return;
        }
        if (FindInFilterCombo(cbxChartCrit->text(), QStringLiteral("cbxChartCrit")) == -1)
            return;
        // Typing selects the category by its id in the chart categories.
        Trap(log, [&] { state().mlngCategoryFilterID = GetCategoryIDByDescription(cbxChartCrit->text()); });
        // The filter now holds the id returned by GetCategoryIDByDescription, not the heading
        // position 1 to 4 that cbxChartCrit_Click stores.
        Trap(log, [&] { refillPool(); });
    });
}

void TabCriteriaPage::cbxCourseCrit_Change()
{
    // Only a known course number changes the course filter; nothing clears it.
    Trap(QStringLiteral("cbxCourseCrit_Change"), [&] {
        if (FindInFilterCombo(cbxCourseCrit->text(), QStringLiteral("cbxCourseCrit")) != -1)
            cbxCourseCrit_Click();
    });
}

// ---- Clear buttons, keyword search and the hidden expectation list ----

void TabCriteriaPage::clearFilterBox(VbComboBox* box, long& filter)
{
    // Any box other than the task and chart boxes is logged as cmdClrExp_Click.
    const QString log = box == cbxTaskCrit    ? QStringLiteral("cmdClrTask_Click")
                        : box == cbxChartCrit ? QStringLiteral("cmdClrCat_Click")
                                              : QStringLiteral("cmdClrExp_Click");
    Trap(log, [&] { box->setText(QString()); });
    // filter refers to the field in the window state, so the cleared value is what
    // GenerateCritLimitString reads on the refill below. Each step runs even if the one before it
    // failed.
    Trap(log, [&] { filter = -1; });
    Trap(log, [&] { refillPool(); });
}

void TabCriteriaPage::cmdClrTask_Click()
{
    clearFilterBox(cbxTaskCrit, state().mlngTaskFilterID);
}
void TabCriteriaPage::cmdClrCat_Click()
{
    clearFilterBox(cbxChartCrit, state().mlngCategoryFilterID);
}
void TabCriteriaPage::cmdClrExp_Click()
{
    clearFilterBox(cbxExpectCrit, state().mlngExpectFilterID);
}

void TabCriteriaPage::cmdClrCriteriaSearch_Click()
{
    const QString log = QStringLiteral("cmdClrCriteriaSearch_Click");
    // GenerateCritLimitString reads the keyword from txtFilterItem, so emptying it before the
    // refill drops the keyword from the pool filter.
    Trap(log, [&] { txtFilterItem->setText(QString()); });
    Trap(log, [&] { refillPool(); });
}

void TabCriteriaPage::cmdSearchCriteria_Click()
{
    // No keyword is stored elsewhere: the refill reads txtFilterItem as it stands.
    Trap(QStringLiteral("cmdSearchCriteria_Click"), [&] { refillPool(); });
}

void TabCriteriaPage::dbcbxExpectation_Change()
{
    const QString log = QStringLiteral("dbcbxExpectation_Change");
    Trap(log, [&] {
        // The hidden box's code sets the expectation filter directly, looked up with the course
        // box's text.
        state().mlngExpectFilterID = GetExpectationIDByCode(dbcbxExpectation->text(), cbxCourseCrit->text());
    });
    Trap(log, [&] { refillPool(); });
}

// ---- The expectation filter from the rubric ----

void TabCriteriaPage::UpdateExpectationList()
{
    const QString log = QStringLiteral("frmMain_UpdateExpectationList");
    // Each step and each expectation has its own Trap, so a text that fails to parse skips only
    // its own code.
    Trap(log, [&] { cbxExpectCrit->clearAll(); });
    Trap(log, [&] {
        for (const auto& expectation : *rubric().Expectations()) {
            // The code is what stands before " : " in the expectation's text.
            Trap(log, [&] {
                const QString& text = expectation->Expectation();
                // Example: "A1.2 : Explains" has ':' at index 5, so codeLength is 4 and "A1.2" is
                // added. A text with no ':' (indexOf gives -1), or with ':' first, gives a
                // negative length and is skipped through the error.
                const qsizetype codeLength = text.indexOf(QLatin1Char(':')) - 1;
                if (codeLength < 0)
                    throw VbError(ErrNo::InvalidProcedureCall);
                addSorted(*cbxExpectCrit, text.left(codeLength));
            });
        }
    });
    Trap(log, [&] {
        // Once the box is refilled, the filter id is read back from whatever the box shows.
        state().mlngExpectFilterID = GetExpectationIDByCode(cbxExpectCrit->text(), cbxCourseCrit->text());
    });
}

// ---- Level preview of a pool entry ----

void TabCriteriaPage::lstLimitCrit_Click()
{
    const QString log = QStringLiteral("lstLimitCrit_Click");
    // Clearing another list's selection may raise that list's Click. While mblnInListClick is set,
    // those handlers skip their own clearing, so the lists do not clear each other in a loop.
    if (!state().mblnInListClick) {
        state().mblnInListClick = true;
        for (VbDragListBox* list : categoryLists()) {
            Trap(log, [&] {
                if (!list->selectedItems().isEmpty())
                    list->setListIndex(-1);
            });
        }
        state().mblnInListClick = false;
    }
    const QString text = lstLimitCrit->text();
    bool known = false;
    // A text the database does not know, such as a custom criterion or no selection, leaves the
    // level boxes as they were.
    Trap(log, [&] { known = GetCriteriaIDByText(text) != kCriterionNotFound; });
    if (!known)
        return;
    std::array<QString, 4> levels;
    // If the levels lookup fails, the four boxes are previewed with empty texts, numbered as
    // levels 1 to 4.
    Trap(log, [&] { GetCriteriaLevels(text, levels[0], levels[1], levels[2], levels[3]); });
    const std::array<QTextEdit*, 4> boxes = levelBoxes();
    for (int n = 0; n < 4; ++n)
        Trap(log, [&] { showLevelPreview(*boxes[size_t(n)], n + 1, levels[size_t(n)]); });
}

// ---- The keyword panel ----

void TabCriteriaPage::cmdFindHide_Click()
{
    Trap(QStringLiteral("cmdFindHide_Click"), [&] {
        const WaitCursor hourglass; // while the keyword panel slides
        // The search and clear buttons are hidden for the slide and shown again at its end; the
        // caption picks the direction.
        cmdSearchCriteria->hide();
        cmdClrCriteriaSearch->hide();
        if (cmdFindHide->text() == kWordSearch)
            slideKeywordPanelOpen();
        else
            slideKeywordPanelClosed();
        cmdSearchCriteria->show();
        cmdClrCriteriaSearch->show();
    });
}

namespace {

// Applies one step of the slide; the window repaints only when the step moved something on screen.
void showSlideStep(QFrame* panel, double left, double width)
{
    const QRect wanted = twipsRect(left, kKeywordPanelTop, width, kKeywordPanelHeight);
    // Steps that give the same pixel rectangle are skipped. User input is excluded from the event
    // processing, so it waits until the slide ends.
    if (panel->geometry() == wanted)
        return;
    panel->setGeometry(wanted);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void placeKeywordChildren(const KeywordPanelChildren& children, QWidget* clear, QWidget* search,
                          QWidget* text)
{
    // The clear button moves, and the text box resizes, only when the layout gives a value for
    // this width; the search button moves on every step.
    if (children.clearLeft)
        clear->move(twipsToPixels(*children.clearLeft), clear->y());
    search->move(twipsToPixels(children.searchLeft), search->y());
    if (children.textWidth)
        text->resize(twipsToPixels(*children.textWidth), text->height());
}

} // namespace

void TabCriteriaPage::slideKeywordPanelOpen()
{
    // The panel starts 15 twips wide with its right edge at cmdFindHide's left edge, and every
    // step keeps that edge fixed.
    m_keywordPanelWidth = 15;
    m_keywordPanelLeft = m_findHideLeft - 15;
    setTwipsGeometry(fraAdvanced, m_keywordPanelLeft, kKeywordPanelTop, m_keywordPanelWidth,
                     kKeywordPanelHeight);
    cmdFindHide->setText(kHideFind);
    fraAdvanced->show();
    txtFilterItem->setFocus();

    // The panel grows leftwards from the button, one twip a step.
    const long growth = keywordPanelGrowth(m_findHideLeft);
    m_keywordPanelLeft = m_findHideLeft - 15;
    // Example: with a growth of 2000, the panel ends 2015 twips wide, its left edge 2015 twips
    // left of the button.
    for (long step = 0; step < growth; ++step) {
        m_keywordPanelWidth += 1;
        m_keywordPanelLeft -= 1;
        placeKeywordChildren(keywordPanelOpeningChildren(m_keywordPanelWidth), cmdClrCriteriaSearch,
                             cmdSearchCriteria, txtFilterItem);
        showSlideStep(fraAdvanced, m_keywordPanelLeft, m_keywordPanelWidth);
    }
}

void TabCriteriaPage::slideKeywordPanelClosed()
{
    cmdFindHide->setText(kWordSearch);
    // The keyword is emptied and the pool refilled before the slide, so the pool does not stay
    // narrowed by a hidden keyword.
    cmdClrCriteriaSearch_Click();
    // The panel shrinks one twip a step until its width drops below 15. From 2015 that takes 2001
    // steps and ends at width 14. A panel never opened (width 0) is just hidden.
    while (m_keywordPanelWidth >= 15) {
        m_keywordPanelWidth -= 1;
        m_keywordPanelLeft += 1;
        placeKeywordChildren(keywordPanelClosingChildren(m_keywordPanelWidth), cmdClrCriteriaSearch,
                             cmdSearchCriteria, txtFilterItem);
        showSlideStep(fraAdvanced, m_keywordPanelLeft, m_keywordPanelWidth);
    }
    fraAdvanced->hide();
}

} // namespace vy
