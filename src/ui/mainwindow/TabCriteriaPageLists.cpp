// The Criteria tab's four category lists and the rubric's four criteria lists behind them: adding from
// the pool, removing, moving between categories, selecting, and drag and drop.
//
// The rubric's list decides: a criterion counts as already there when the rubric's list holds its text
// (letter case ignored, as the list's keys are), and a list box changes only after the rubric did.
#include "ui/mainwindow/TabCriteriaPage.h"

#include "data/CriteriaQueries.h"
#include "data/ErrorLog.h"
#include "document/Messenger.h"
#include "document/VbError.h"
#include "document/clsRubric.h"
#include "ui/mainwindow/LevelPreview.h"
#include "ui/mainwindow/TabViewEditPage.h"
#include "ui/controls/VbDragListBox.h"
#include "ui/mainwindow/frmMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

namespace vy {

namespace {

const QString kAlreadyAdded = QStringLiteral("You have already added that criteria.");

// Linear scan over the rubric's list. Case folding makes "Uses Evidence" and "uses evidence" the
// same criterion.
bool holdsCriterion(const clsCategory& category, const QString& text)
{
    const QString wanted = text.toCaseFolded();
    for (const auto& criterion : category) {
        if (criterion->Description().toCaseFolded() == wanted)
            return true;
    }
    return false;
}

void addCriterion(clsCategory& category, qint32 id, const QString& text, const std::array<QString, 4>& levels)
{
    // Levels are added in order, so levels[0] becomes level 1. If Add throws, no level is added.
    const std::shared_ptr<clsCriteria> criterion = category.Add(id, text, text);
    for (const QString& level : levels)
        criterion->Levels()->Add(level);
}

void removeRow(VbDragListBox* list, int row)
{
    // takeItem hands the row's item to the caller, so it is deleted here.
    delete list->takeItem(row);
}

} // namespace

// ---- Adding, removing, moving ----

bool TabCriteriaPage::AddCriteria(clsCategory& category, const QString& text)
{
    const QString log = QStringLiteral("frmMain_AddCriteria");
    long id = kCriterionNotFound;
    // A failed id lookup keeps kCriterionNotFound and a failed levels lookup keeps empty texts;
    // the criterion is still offered to the rubric with them.
    Trap(log, [&] { id = GetCriteriaIDByText(text); });
    std::array<QString, 4> levels;
    Trap(log, [&] { GetCriteriaLevels(text, levels[0], levels[1], levels[2], levels[3]); });
    // taken is true only when the add step ran without an error, and only then is the rubric
    // marked changed.
    const bool taken = Trap(log, [&] { addCriterion(category, qint32(id), text, levels); });
    if (taken)
        state().mblnRubricChanged = true;
    Trap(log, [&] { UpdateAutofillButton(); });
    return taken;
}

void TabCriteriaPage::DeleteCriteria(clsCategory& category, const QString& text)
{
    const QString log = QStringLiteral("frmMain_DeleteCriteria");
    Trap(log, [&] { category.Remove(text); });
    // The rubric is marked changed even when Remove failed.
    state().mblnRubricChanged = true;
    Trap(log, [&] {
        // The level boxes are cleared only once every category of the rubric is empty.
        bool empty = true;
        for (int n = 0; n < clsCategories::kCount; ++n)
            empty = empty && rubric().Categories()->byIndex(n)->Count() == 0;
        if (empty)
            clearLevelBoxes();
    });
    Trap(log, [&] { UpdateAutofillButton(); });
}

bool TabCriteriaPage::MoveCriteria(clsCategory& source, clsCategory& target, const QString& text)
{
    const QString log = QStringLiteral("frmMain_MoveCriteria");
    // The criterion keeps its own id and level texts: the teacher may have edited them.
    std::shared_ptr<clsCriteria> original;
    Trap(log, [&] { original = source.Item(text); });
    long id = kCriterionNotFound;
    std::array<QString, 4> levels;
    // Levels 1 to 4 are read into slots 0 to 3, and a failing level leaves its slot empty. The
    // source keeps the criterion; callers remove it after a successful move.
    if (original) {
        id = original->ID();
        for (int n = 0; n < 4; ++n)
            Trap(log, [&] { levels[size_t(n)] = original->Levels()->Item(n + 1)->Description(); });
    } else {
        // Out of step with its list: the database is all there is to go by.
        Trap(log, [&] { id = GetCriteriaIDByText(text); });
        Trap(log, [&] { GetCriteriaLevels(text, levels[0], levels[1], levels[2], levels[3]); });
    }
    const bool taken = Trap(log, [&] { addCriterion(target, qint32(id), text, levels); });
    if (taken)
        state().mblnRubricChanged = true;
    return taken;
}

void TabCriteriaPage::cmdAddCriteria_Click()
{
    const QString log = QStringLiteral("cmbAddCriteria_Click");
    // With nothing selected in the pool, only the autofill button is refreshed.
    if (lstLimitCrit->selectedItems().isEmpty()) {
        Trap(log, [&] { UpdateAutofillButton(); });
        return;
    }
    const QString text = lstLimitCrit->text();
    long category = kCriterionNotFound;
    // The database's category id is the default. A chart filter whose text equals heading n
    // overrides it with n.
    Trap(log, [&] { category = GetCriteriaCategoryID(text); });
    // A chart-category filter naming one of the headings chooses the category.
    Trap(log, [&] {
        if (cbxChartCrit->text().isEmpty())
            return;
        const std::array<QLineEdit*, 4> headings = categoryHeadings();
        for (int n = 0; n < 4; ++n) {
            if (cbxChartCrit->text() == headings[size_t(n)]->text()) {
                category = n + 1;
                return;
            }
        }
    });
    // Example: category 3 gives index 2, the Communication list. 0, any value above 4 and
    // kCriterionNotFound fall back to index 0.
    const int index = category >= 1 && category <= 4 ? int(category) - 1 : 0;
    VbDragListBox* list = categoryLists()[size_t(index)];
    Trap(log, [&] {
        clsCategory& collection = *rubric().Categories()->byIndex(index);
        // The rubric is checked and changed first, and the list box gets the row only when the
        // rubric took it, so the two stay in step.
        if (holdsCriterion(collection, text)) {
            MsgBox(kAlreadyAdded, MsgButtons::OK, MsgIcon::Information);
            return;
        }
        if (AddCriteria(collection, text))
            list->addItem(text);
    });
    Trap(log, [&] { UpdateAutofillButton(); });
}

void TabCriteriaPage::lstLimitCrit_DblClick()
{
    Trap(QStringLiteral("lstLimitCrit_DblClick"), [&] { cmdAddCriteria_Click(); });
}

void TabCriteriaPage::cmdRemoveCriteria_Click()
{
    const QString log = QStringLiteral("cmdRemoveCriteria_Click");
    VbDragListBox* list = nullptr;
    // The first list with a selection wins, in the order Knowledge, Thinking, Communication,
    // Application.
    for (VbDragListBox* candidate : categoryLists()) {
        if (!candidate->selectedItems().isEmpty()) {
            list = candidate;
            break;
        }
    }
    if (!list)
        return;
    const QString text = list->text();
    // A criterion the database does not know cannot be taken from the pool again: ask first.
    bool custom = true;
    // custom starts true, so a failed lookup also asks. answer starts No, so a failed message box
    // removes nothing.
    Trap(log, [&] { custom = GetCriteriaIDByText(text) == kCriterionNotFound; });
    if (custom) {
        MsgAnswer answer = MsgAnswer::No;
        Trap(log, [&] {
            answer = MsgBox(
                QStringLiteral("This is a custom criteria.  If you remove this criteria it will delete it "
                               "and you will have to re-enter it manually.\r\n"
                               "Do you wish to delete this criteria?"),
                MsgButtons::YesNo, MsgIcon::Exclamation, QStringLiteral("Delete Critieria?"));
        });
        if (answer == MsgAnswer::No)
            return;
    }
    const int row = list->currentRow();
    // The current row must also be selected; otherwise nothing is removed.
    if (row < 0 || !list->item(row)->isSelected())
        return;
    // The rubric loses the criterion before the list loses its row, using the text read while the
    // row still stood.
    Trap(log, [&] { DeleteCriteria(*categoryOf(list), text); });
    Trap(log, [&] { removeRow(list, row); });
}

void TabCriteriaPage::cmdRemoveAllCriteria_Click()
{
    const QString log = QStringLiteral("cmdRemoveAllCriteria_Click");
    MsgAnswer answer = MsgAnswer::No;
    Trap(log, [&] {
        answer = MsgBox(QStringLiteral("Are you sure you want to remove all criteria from the list boxes?"),
                        MsgButtons::YesNo, MsgIcon::Question);
    });
    // Only an explicit Yes goes on; a failed message box leaves everything as it was.
    if (answer != MsgAnswer::Yes)
        return;
    for (VbDragListBox* list : categoryLists())
        Trap(log, [&] { list->clear(); });
    // Each category is replaced by a new, empty clsCategory rather than emptied in place.
    for (int n = 0; n < clsCategories::kCount; ++n)
        Trap(log, [&] { rubric().Categories()->setByIndex(n, std::make_shared<clsCategory>()); });
    Trap(log, [&] { clearLevelBoxes(); });
    Trap(log, [&] { UpdateAutofillButton(); });
    // Emptying the rubric is a change that closing must ask about.
    state().mblnRubricChanged = true;
}

void TabCriteriaPage::cmdAddCustomCriteriaTab1_Click()
{
    const QString log = QStringLiteral("cmdAddCustomCriteriaTab1_Click");
    // The custom-criterion dialog lives with the View/Edit tab, whose button of the same caption does
    // the same.
    Trap(log, [&] { m_main.viewEdit()->cmdAddCustomCriteria_Click(); });
    Trap(log, [&] { UpdateAutofillButton(); });
}

// ---- Selecting in a category list ----

void TabCriteriaPage::categoryList_Click(VbDragListBox* list)
{
    const QString log = listName(list) + QStringLiteral("_Click");
    if (!state().mblnInListClick) {
        state().mblnInListClick = true;
        // Only one list shows a selection; the order is the design's.
        std::array<VbDragListBox*, 3> others{};
        // Any list other than the first three is treated as lstApplication.
        if (list == lstKnowledge)
            others = {lstThinking, lstCommunication, lstApplication};
        else if (list == lstThinking)
            others = {lstKnowledge, lstCommunication, lstApplication};
        else if (list == lstCommunication)
            others = {lstThinking, lstKnowledge, lstApplication};
        else
            others = {lstThinking, lstCommunication, lstKnowledge};
        for (VbDragListBox* other : others) {
            Trap(log, [&] {
                if (!other->selectedItems().isEmpty())
                    other->setListIndex(-1);
            });
        }
        Trap(log, [&] {
            // The pool loses its selection too, so the add button has no pool entry to act on
            // until one is chosen again.
            if (!lstLimitCrit->selectedItems().isEmpty())
                lstLimitCrit->setListIndex(-1);
        });
        state().mblnInListClick = false;
    }
    const QString text = list->text();
    // The preview shows the rubric's own levels, which may differ from the database's. An empty
    // text shows nothing.
    if (!text.isEmpty())
        Trap(log, [&] { ShowLevelDescriptions(*categoryOf(list)->Item(text)); });
    Trap(log, [&] { UpdateAutofillButton(); });
}

void TabCriteriaPage::categoryList_DblClick(VbDragListBox* list)
{
    Trap(listName(list) + QStringLiteral("_DblClick"), [&] { cmdRemoveCriteria_Click(); });
}

void TabCriteriaPage::ShowLevelDescriptions(const clsCriteria& criterion)
{
    const QString log = QStringLiteral("frmMain_ShowLevelDescriptions");
    const std::array<QTextEdit*, 4> boxes = levelBoxes();
    // A missing level leaves its box as it was.
    for (int n = 0; n < 4; ++n) {
        Trap(log, [&] {
            // Level n + 1 goes into box n.
            showLevelPreview(*boxes[size_t(n)], n + 1, criterion.Levels()->Item(n + 1)->Description());
        });
    }
}

// ---- Drag and drop ----

void TabCriteriaPage::list_MouseMove(VbDragListBox* list, Qt::MouseButtons buttons)
{
    Trap(listName(list) + QStringLiteral("_MouseMove"), [&] {
        // Only the left button alone starts a drag. The source is stored before Drag, so the drop
        // handlers can tell where the text came from.
        if (buttons != Qt::LeftButton)
            return;
        state().mlstDragSource = list;
        list->Drag();
    });
}

namespace {

// The list a drag came from when it is the pool or one of the category lists; drags from any other
// list have nothing to give these lists.
VbDragListBox* dragSourceAmong(QListWidget* source, VbDragListBox* pool,
                               const std::array<VbDragListBox*, 4>& lists)
{
    if (source == pool)
        return pool;
    for (VbDragListBox* list : lists) {
        if (source == list)
            return list;
    }
    return nullptr;
}

} // namespace

void TabCriteriaPage::lstLimitCrit_DragDrop()
{
    const QString log = QStringLiteral("lstLimitCrit_DragDrop");
    VbDragListBox* source = dragSourceAmong(state().mlstDragSource, lstLimitCrit, categoryLists());
    // Drops from the pool onto itself, from lists outside this tab, or with no selected text do
    // nothing.
    if (!source || source == lstLimitCrit || source->text().isEmpty())
        return;
    // A criterion dragged back onto the pool leaves the rubric, without a question.
    const QString text = source->text();
    // Text and row are taken before any change, and the rubric loses the criterion before the list
    // loses its row. The pool is not refilled.
    const int row = source->currentRow();
    Trap(log, [&] { DeleteCriteria(*categoryOf(source), text); });
    Trap(log, [&] { removeRow(source, row); });
}

void TabCriteriaPage::categoryList_DragDrop(VbDragListBox* target)
{
    const QString log = listName(target) + QStringLiteral("_DragDrop");
    VbDragListBox* source = dragSourceAmong(state().mlstDragSource, lstLimitCrit, categoryLists());
    if (!source || source == target)
        return;
    const QString text = source->text();
    // Dropping a text that equals the target's current entry does nothing.
    if (text.isEmpty() || text == target->text())
        return;
    Trap(log, [&] {
        clsCategory& targetCategory = *categoryOf(target);
        // The duplicate check runs before either branch, so drops from the pool and moves between
        // categories give the same message.
        if (holdsCriterion(targetCategory, text)) {
            MsgBox(kAlreadyAdded, MsgButtons::OK, MsgIcon::Information);
            return;
        }
        if (source == lstLimitCrit) {
            // The pool keeps its entry.
            if (AddCriteria(targetCategory, text))
                target->addItem(text);
            return;
        }
        clsCategory& sourceCategory = *categoryOf(source);
        const int row = source->currentRow();
        // MoveCriteria only copies into the target. The source's criterion and row are removed
        // only after the target took the copy, so a failed move changes neither list.
        if (!MoveCriteria(sourceCategory, targetCategory, text))
            return;
        // The target gets its row before the source loses its criterion and row.
        target->addItem(text);
        DeleteCriteria(sourceCategory, text);
        removeRow(source, row);
    });
}

// ---- Wiring ----

void TabCriteriaPage::connectHandlers()
{
    // Each filter box has two handlers: Click for choosing from its list and Change for typing.
    connect(cbxTaskCrit, &VbComboBox::Click, this, &TabCriteriaPage::cbxTaskCrit_Click);
    connect(cbxTaskCrit, &VbComboBox::Change, this, &TabCriteriaPage::cbxTaskCrit_Change);
    connect(cbxExpectCrit, &VbComboBox::Click, this, &TabCriteriaPage::cbxExpectCrit_Click);
    connect(cbxExpectCrit, &VbComboBox::Change, this, &TabCriteriaPage::cbxExpectCrit_Change);
    connect(cbxChartCrit, &VbComboBox::Click, this, &TabCriteriaPage::cbxChartCrit_Click);
    connect(cbxChartCrit, &VbComboBox::Change, this, &TabCriteriaPage::cbxChartCrit_Change);
    connect(cbxCourseCrit, &VbComboBox::Click, this, &TabCriteriaPage::cbxCourseCrit_Click);
    connect(cbxCourseCrit, &VbComboBox::Change, this, &TabCriteriaPage::cbxCourseCrit_Change);
    connect(dbcbxExpectation, &VbComboBox::Change, this, &TabCriteriaPage::dbcbxExpectation_Change);
    connect(cmdClrTask, &QPushButton::clicked, this, &TabCriteriaPage::cmdClrTask_Click);
    connect(cmdClrCat, &QPushButton::clicked, this, &TabCriteriaPage::cmdClrCat_Click);
    connect(cmdClrExp, &QPushButton::clicked, this, &TabCriteriaPage::cmdClrExp_Click);
    connect(cmdFindHide, &QPushButton::clicked, this, &TabCriteriaPage::cmdFindHide_Click);
    connect(cmdSearchCriteria, &QPushButton::clicked, this, &TabCriteriaPage::cmdSearchCriteria_Click);
    connect(cmdClrCriteriaSearch, &QPushButton::clicked, this, &TabCriteriaPage::cmdClrCriteriaSearch_Click);
    // Enter in the keyword box runs the search.
    connect(txtFilterItem, &QLineEdit::returnPressed, this, &TabCriteriaPage::cmdSearchCriteria_Click);

    connect(lstLimitCrit, &VbListBox::Click, this, &TabCriteriaPage::lstLimitCrit_Click);
    connect(lstLimitCrit, &VbListBox::DblClick, this, &TabCriteriaPage::lstLimitCrit_DblClick);
    connect(lstLimitCrit, &VbDragListBox::MouseMove, this,
            [this](Qt::MouseButtons buttons) { list_MouseMove(lstLimitCrit, buttons); });
    connect(lstLimitCrit, &VbDragListBox::DragDrop, this, &TabCriteriaPage::lstLimitCrit_DragDrop);
    // Each lambda captures its list, so the shared category handlers know which of the four lists
    // raised the event.
    for (VbDragListBox* list : categoryLists()) {
        connect(list, &VbListBox::Click, this, [this, list] { categoryList_Click(list); });
        connect(list, &VbListBox::DblClick, this, [this, list] { categoryList_DblClick(list); });
        connect(list, &VbDragListBox::MouseMove, this,
                [this, list](Qt::MouseButtons buttons) { list_MouseMove(list, buttons); });
        connect(list, &VbDragListBox::DragDrop, this, [this, list] { categoryList_DragDrop(list); });
    }

    connect(cmdAddCriteria, &QPushButton::clicked, this, &TabCriteriaPage::cmdAddCriteria_Click);
    connect(cmdRemoveCriteria, &QPushButton::clicked, this, &TabCriteriaPage::cmdRemoveCriteria_Click);
    connect(cmdRemoveAllCriteria, &QPushButton::clicked, this, &TabCriteriaPage::cmdRemoveAllCriteria_Click);
    connect(cmdAddCustomCriteriaTab1, &QPushButton::clicked, this,
            &TabCriteriaPage::cmdAddCustomCriteriaTab1_Click);
    // The new value is not passed, because ChangeScroll reads the scroll bar itself.
    connect(scrlSelectedCriteria, &QScrollBar::valueChanged, this, [this] { ChangeScroll(); });
}

} // namespace vy
