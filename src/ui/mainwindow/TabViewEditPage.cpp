/*
 * Shows the current rubric as a grid and edits it in place. PopulateGrid writes one bold heading
 * row per non-empty category and one row per criterion: a margin cell, hidden id and category
 * cells, the criterion text, and four level cells. txtEdit is a text box laid over the cell;
 * FlexEdit opens it and UpdateGrid commits it, passing the change to UpdateRubricAfterChange. Grid
 * rows count the header as row 0, so table row r is grid row r + 1. m_populating silences the cell
 * and scroll signals while the code moves the grid itself.
 */
#include "ui/mainwindow/TabViewEditPage.h"

#include "data/CurrentRubric.h"
#include "data/ErrorLog.h"
#include "data/HeaderDatabase.h"
#include "data/TextHelpers.h"
#include "document/Messenger.h"
#include "document/clsRubric.h"
#include "output/WaitCursor.h"
#include "ui/controls/LineBreaks.h"
#include "ui/mainwindow/ListMembership.h"
#include "ui/mainwindow/RandomId.h"
#include "ui/mainwindow/TabCriteriaPage.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbDragListBox.h"
#include "ui/mainwindow/ViewEditLayout.h"
#include "ui/mainwindow/frmCustomCrit.h"
#include "ui/mainwindow/frmMain.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextCursor>

namespace vy {
namespace {

// Columns are 0 for the margin, 1 for the hidden criterion id, 2 for the hidden 1-based category
// number, 3 for the criterion text, and 4 to 7 for the four levels.
constexpr int kColumns = 8;
constexpr int kIdColumn = 1;
constexpr int kCategoryColumn = 2;
constexpr int kCriterionColumn = 3;
// These sizes are in twips and are converted with twipsToPixels when they are applied.
constexpr double kMarginWidth = 200;
constexpr double kHeadingRowHeight = 250;
constexpr double kCriterionRowHeight = 1500;
// Colour values go through vbColor for the criterion cells, the heading cells, the edit box's
// background and text, and the custom-criteria button.
constexpr quint32 kCriterionBackColour = 0x00FFFFF0;
constexpr quint32 kHeadingBackColour = 0x00FFD5C0;
constexpr quint32 kEditBackColour = 0x00C0FFFF;
constexpr quint32 kEditForeColour = 0x00C00000;
constexpr quint32 kCustomButtonColour = 0x0000FFFF;
// TranslateCode and flex_KeyPress compare against these codes; eventFilter maps Qt's Return, Enter
// and Escape keys onto them.
constexpr int kEnterKey = 13;
constexpr int kEscapeKey = 27;

// The rubric's own text of a criterion row (CR LF line breaks), kept beside what the cell shows.
constexpr int kRubricTextRole = Qt::UserRole + 1;
// Marks the cells of a category heading row.
constexpr int kHeadingRole = Qt::UserRole + 2;

const QString kBlankDescription = QStringLiteral("You cannot leave the descriptions blank.");
const QString kUniqueDescription = QStringLiteral("You have to have a unique description for the criteria.");
// This is also the header label of the criterion column, and UpdateGrid compares cell text against
// it.
const QString kHeaderCriteria = QStringLiteral("Criteria");

// Whether another criterion of the list than `self` has that description (keys ignore letter case).
bool describesAnother(const clsCategory& list, const clsCriteria& self, const QString& description)
{
    // Because the text is case-folded, "Spelling." and "spelling." clash. The pointer test skips
    // self, so a criterion keeping its own description never clashes.
    const QString folded = description.toCaseFolded();
    for (const auto& criterion : list) {
        if (criterion.get() != &self && criterion->Description().toCaseFolded() == folded)
            return true;
    }
    return false;
}

QString withFullStop(const QString& text)
{
    // "Uses data" becomes "Uses data.", while "Uses data." is left as it is.
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

} // namespace

TabViewEditPage::TabViewEditPage(frmMain& main, QWidget* parent) : TabPage(main, parent)
{
    setObjectName(QStringLiteral("TabViewEditPage"));

    lblCriteriaInstructions = new QLabel(this);
    lblCriteriaInstructions->setObjectName(QStringLiteral("lblCriteriaInstructions"));
    lblCriteriaInstructions->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCriteriaInstructions->setAttribute(Qt::WA_TranslucentBackground);
    lblCriteriaInstructions->setText(
        QStringLiteral("To edit an existing criteria, DOUBLE CLICK on the cell that you wish to change.\n"
                       "To add a custom criteria to this Rubric, click here --->"));
    setTwipsGeometry(lblCriteriaInstructions, 1560, 420, 5775, 495);

    cmdAddCustomCriteria = new QPushButton(QStringLiteral("Create your own criteria"), this);
    cmdAddCustomCriteria->setObjectName(QStringLiteral("cmdAddCustomCriteria"));
    {
        QPalette palette = cmdAddCustomCriteria->palette();
        palette.setColor(QPalette::Button, vbColor(kCustomButtonColour));
        cmdAddCustomCriteria->setPalette(palette);
        cmdAddCustomCriteria->setAutoFillBackground(true);
    }
    setTwipsGeometry(cmdAddCustomCriteria, 7440, 420, 1815, 495);

    flex = new QTableWidget(this);
    flex->setObjectName(QStringLiteral("flex"));
    setTwipsGeometry(flex, 120, 960, 9255, 4665);
    flex->setColumnCount(kColumns);
    // The table's own editors stay off, so every edit goes through txtEdit.
    flex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flex->setSelectionMode(QAbstractItemView::SingleSelection);
    flex->setSelectionBehavior(QAbstractItemView::SelectItems);
    flex->setWordWrap(true);
    flex->verticalHeader()->hide();
    flex->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    flex->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    flex->horizontalHeader()->setMinimumSectionSize(
        0); // the margin column is narrower than a header's usual minimum
    flex->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    flex->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The filter watches the grid for focus-in and for typed characters that open the edit box.
    flex->installEventFilter(this);

    // The box is a child of the main window, not of the page, so FlexEdit places it in frmMain
    // coordinates over the cell.
    txtEdit = new QPlainTextEdit(&main);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    {
        QPalette palette = txtEdit->palette();
        palette.setColor(QPalette::Base, vbColor(kEditBackColour));
        palette.setColor(QPalette::Text, vbColor(kEditForeColour));
        txtEdit->setPalette(palette);
    }
    // Tab moves the focus instead of inserting a tab, and that focus-out ends the edit.
    txtEdit->setTabChangesFocus(true);
    txtEdit->hide();
    txtEdit->installEventFilter(this);

    connect(flex, &QTableWidget::cellDoubleClicked, this, [this] { flex_DblClick(); });
    // Rebuilding the table changes the current cell and the scroll values. m_populating keeps
    // those signals from starting a commit.
    connect(flex, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_populating)
            flex_LeaveCell();
    });
    for (QScrollBar* bar : {flex->verticalScrollBar(), flex->horizontalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (!m_populating)
                flex_Scroll();
        });
    }
    connect(cmdAddCustomCriteria, &QPushButton::clicked, this, &TabViewEditPage::cmdAddCustomCriteria_Click);
}

// ---- Layout ----

void TabViewEditPage::applyLayout(double W, double H)
{
    // Each step is trapped on its own, so a failure in one is logged as frmMain_Resizing and the
    // others still run. Only columns 3 to 7 take the computed text width; the margin keeps its
    // fixed width.
    const layout::ViewEditLayout l = layout::viewEditLayout(W, H);
    const QString log = QStringLiteral("frmMain_Resizing");
    Trap(log, [&] { setTwipsHeight(flex, l.gridHeight); });
    Trap(log, [&] { setTwipsWidth(flex, l.gridWidth); });
    for (int column = kCriterionColumn; column < kColumns; ++column)
        Trap(log, [&] { flex->setColumnWidth(column, twipsToPixels(l.textColumnWidth)); });
}

// ---- Grid access by grid row ----

QTableWidgetItem* TabViewEditPage::itemAt(int row, int column) const
{
    // Grid row 0 is the horizontal header. For example, grid row 1 is table row 0, which holds the
    // first category's heading.
    if (row == 0)
        return flex->horizontalHeaderItem(column);
    return flex->item(row - 1, column);
}

void TabViewEditPage::setCell(int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = itemAt(row, column))
        item->setText(text);
}

int TabViewEditPage::gridRowCount() const
{
    // The header is counted, so an empty table reports 1.
    return flex->rowCount() + 1;
}

QString TabViewEditPage::cellText(int row, int column) const
{
    // A negative row gives an empty string and never reaches itemAt.
    const QTableWidgetItem* item = row >= 0 ? itemAt(row, column) : nullptr;
    return item ? item->text() : QString();
}

bool TabViewEditPage::isHeadingRow(int row) const
{
    // The flag is set only on columns 3 and up of heading rows, so looking at the criterion column
    // is enough. Row 0 is never a heading row.
    const QTableWidgetItem* item = row > 0 ? itemAt(row, kCriterionColumn) : nullptr;
    return item && item->data(kHeadingRole).toBool();
}

void TabViewEditPage::setCurrentCell(int row, int column)
{
    // The header cannot be a current cell, so a grid row of 0 or less clears the selection.
    if (row <= 0)
        flex->setCurrentIndex(QModelIndex());
    else
        flex->setCurrentCell(row - 1, column);
}

int TabViewEditPage::currentRow() const
{
    // When there is no current cell, the table's -1 becomes 0, which FlexEdit and UpdateGrid treat
    // as the header.
    return flex->currentRow() + 1;
}
int TabViewEditPage::currentColumn() const
{
    return flex->currentColumn();
}

bool TabViewEditPage::levelsReversed(int layout)
{
    // Layouts 0 and 2 keep level 1 on the left; any other value puts it on the right.
    return layout != 0 && layout != 2;
}

QStringList TabViewEditPage::currentHeadings() const
{
    // With no rubric loaded the list is empty, so heading checks never match.
    return gRubric ? gRubric->Info()->CategoryHeaders() : QStringList();
}

// ---- Filling ----

void TabViewEditPage::LoadPreviewTab()
{
    const QString log = QStringLiteral("LoadPreviewTab");
    const WaitCursor wait;
    // The fill runs between hiding and showing the grid, each step trapped separately.
    Trap(log, [this] { flex->hide(); });
    Trap(log, [this] { PopulateGrid(); });
    Trap(log, [this] { flex->show(); });
}

void TabViewEditPage::PopulateGrid()
{
    // The rollback restores m_populating on every exit from the fill.
    const QScopedValueRollback populating(m_populating, true);
    // An open edit is dropped, not committed, because the rows it points at are about to be
    // replaced.
    hideEditBox();
    flex->hide();
    flex->clearSpans();
    flex->clear();
    flex->setRowCount(0);
    flex->setColumnCount(kColumns);

    const clsRubric& rubric = currentRubric();
    const bool reversed = levelsReversed(rubric.PrintOptions()->Layout());
    QStringList header = {QString(), QString(), QString(), kHeaderCriteria};
    // Normal order gives headers Level 1 to Level 4; reversed order gives Level 4 down to Level 1.
    for (int i = 1; i <= 4; ++i)
        header.append(QStringLiteral("Level %1").arg(reversed ? 5 - i : i));
    flex->setHorizontalHeaderLabels(header);
    flex->setColumnWidth(0, twipsToPixels(kMarginWidth));
    flex->setColumnHidden(kIdColumn, true);
    flex->setColumnHidden(kCategoryColumn, true);

    clsInfo& info = *rubric.Info();
    // The headings are reloaded for the rubric's course before use. Category i takes headings[i],
    // and value() gives an empty heading when the list is shorter.
    info.setCategoryHeaders(GetCourseHeaders(info.CourseID()));
    const QStringList headings = info.CategoryHeaders();

    const clsCategories& categories = *rubric.Categories();
    // Grid rows are one for the header plus, for each non-empty category, one heading row and its
    // criteria. With 2, 0 and 3 criteria that is 1 + 3 + 4 = 8 grid rows, or 7 table rows.
    int rows = 1;
    for (int category = 0; category < clsCategories::kCount; ++category) {
        const int count = categories.byIndex(category)->Count();
        if (count > 0)
            rows += 1 + count;
    }
    flex->setRowCount(rows - 1);

    auto makeItem = [](const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        return item;
    };
    const QBrush marginBrush = flex->palette().button();
    int row = 1;
    for (int category = 0; category < clsCategories::kCount; ++category) {
        const clsCategory& list = *categories.byIndex(category);
        if (list.Count() == 0)
            continue;
        // row is the heading's grid row, so its table row is row - 1 and the criteria fill table
        // rows row to row + count - 1.
        const int headingRow = row - 1; // table row
        const QString heading = headings.value(category);
        for (int column = 0; column < kColumns; ++column) {
            QTableWidgetItem* item = makeItem(column >= kCriterionColumn ? heading : QString());
            if (column >= kCriterionColumn) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setBackground(vbColor(kHeadingBackColour));
                item->setData(kHeadingRole, true);
            } else if (column == 0) {
                item->setBackground(marginBrush);
            }
            flex->setItem(headingRow, column, item);
        }
        // The heading text spans columns 3 to 7 as a single cell.
        flex->setSpan(headingRow, kCriterionColumn, 1, kColumns - kCriterionColumn);
        flex->setRowHeight(headingRow, twipsToPixels(kHeadingRowHeight));

        int n = 1;
        for (const auto& criterion : list) {
            const int tableRow = row + n - 1;
            auto* margin = makeItem(QString());
            margin->setBackground(marginBrush);
            flex->setItem(tableRow, 0, margin);
            flex->setItem(tableRow, kIdColumn, makeItem(QString::number(criterion->ID())));
            flex->setItem(tableRow, kCategoryColumn, makeItem(QString::number(category + 1)));
            // The cell shows the text with the box's line breaks. kRubricTextRole keeps the
            // rubric's own text, which later serves as the lookup key.
            auto* text = makeItem(toBoxLineBreaks(criterion->Description()));
            text->setData(kRubricTextRole, criterion->Description());
            text->setBackground(vbColor(kCriterionBackColour));
            flex->setItem(tableRow, kCriterionColumn, text);
            const clsLevels& levels = *criterion->Levels();
            for (int level = 1; level <= 4; ++level) {
                // In normal order levels 1 to 4 go to columns 4 to 7; reversed, level 1 goes to
                // column 7 and level 4 to column 4. Levels beyond Count stay blank.
                const int column = reversed ? 8 - level : 3 + level;
                const QString levelText =
                    level <= levels.Count() ? levels.Item(level)->Description() : QString();
                flex->setItem(tableRow, column, makeItem(toBoxLineBreaks(levelText)));
            }
            flex->setRowHeight(tableRow, twipsToPixels(kCriterionRowHeight));
            ++n;
        }
        // The counter moves past the heading and the criteria; for example, from grid row 1 with 2
        // criteria it moves to row 4.
        row += list.Count() + 1;
    }
    // No cell is current after a fill, so currentRow() stays 0 until the teacher picks one.
    flex->setCurrentIndex(QModelIndex());
    flex->show();
}

// ---- The edit cycle ----

void TabViewEditPage::hideEditBox()
{
    txtEdit->hide();
    // A value of -1 means no edit is open; UpdateGrid checks for m_editRow > 0.
    m_editRow = -1;
    m_editColumn = -1;
}

void TabViewEditPage::FlexEdit()
{
    Trap(QStringLiteral("frmMain_FlexEdit"), [this] {
        const int row = currentRow();
        const int column = currentColumn();
        // The header, the first heading row, the margin and hidden columns, and heading rows stay as
        // they are.
        if (row <= 1 || column < kCriterionColumn || isHeadingRow(row))
            return;
        // A row whose criterion text equals one of the category headings is also left alone.
        if (currentHeadings().contains(cellText(row, kCriterionColumn)))
            return;
        QTableWidgetItem* item = itemAt(row, column);
        if (!item)
            return;

        // The box starts with the cell's displayed text, with the caret at the end.
        txtEdit->setPlainText(item->text());
        txtEdit->moveCursor(QTextCursor::End);
        {
            // The cell in full view first, so the grid has no reason to scroll (which ends an edit).
            const QScopedValueRollback placing(m_populating, true);
            flex->scrollToItem(item, QAbstractItemView::EnsureVisible);
        }
        // The rectangle is read after the scroll and mapped from the viewport into the main
        // window, because that window is the box's parent. The box is then inset 1 px so the grid
        // lines stay visible.
        const QRect cell = flex->visualItemRect(item);
        const QPoint topLeft = flex->viewport()->mapTo(&m_main, cell.topLeft());
        txtEdit->setGeometry(QRect(topLeft, cell.size()).adjusted(1, 1, -1, -1));
        // The box remembers its cell, so the commit writes there even if the current cell has
        // moved by then.
        m_editRow = row;
        m_editColumn = column;
        txtEdit->show();
        txtEdit->raise();
        txtEdit->setFocus(Qt::OtherFocusReason);
    });
}

void TabViewEditPage::TranslateCode(int keyCode, Qt::KeyboardModifiers shift)
{
    Trap(QStringLiteral("frmMain_TranslateCode"), [&] {
        // Only Enter with no modifier (the keypad flag is allowed) commits. mblnEditEndedByKey
        // makes txtEdit_LostFocus skip its commit, because this path commits itself.
        if (keyCode == kEnterKey && (shift & ~Qt::KeypadModifier) == Qt::NoModifier) {
            state().mblnEditEndedByKey = true;
            flex->setFocus(Qt::OtherFocusReason);
            // Taking the focus commits; a window without the focus gets no focus event, so commit here.
            if (txtEdit->isVisible())
                UpdateGrid();
        } else if (keyCode == kEscapeKey) {
            // The box is about to be hidden, so its blankness is kept for the next UpdateGrid,
            // which runs when the grid regains focus.
            m_blankAfterEscape = isBlank(txtEdit->toPlainText());
            hideEditBox(); // the edit is discarded
            flex->setFocus(Qt::OtherFocusReason);
            // If setFocus did not give the grid the focus, no FocusIn event arrives, so the
            // handler is called directly.
            if (!flex->hasFocus())
                flex_GotFocus();
        }
    });
}

void TabViewEditPage::UpdateGrid()
{
    // A message box shown while committing must not start a second commit.
    if (m_committing)
        return;
    const QScopedValueRollback committing(m_committing, true);
    const QString log = QStringLiteral("frmMain_UpdateGrid");

    // An edit counts as open only while the box is visible with a recorded row; otherwise the
    // current cell is used.
    const bool shown = txtEdit->isVisible() && m_editRow > 0;
    const int row = shown ? m_editRow : currentRow();
    const int column = shown ? m_editColumn : currentColumn();

    Trap(log, [&] {
        // Only a text the teacher erased counts: the box shown, or just closed by Esc.
        const bool teachersText = shown || m_blankAfterEscape;
        m_blankAfterEscape = false;
        // The blank check continues only for the teacher's own blank text on a row whose criterion
        // cell is not blank. The cell's text (or "|" when it is empty) goes back into the box, and
        // the warning is skipped for header and heading rows.
        if (!teachersText || !isBlank(txtEdit->toPlainText()) || isBlank(cellText(row, kCriterionColumn)))
            return;
        const QString cell = cellText(row, column);
        txtEdit->setPlainText(cell.isEmpty() ? QStringLiteral("|") : cell);
        const QString criterion = cellText(row, kCriterionColumn);
        if (row > 0 && criterion != kHeaderCriteria && !currentHeadings().contains(criterion) &&
            !isHeadingRow(row))
            MsgBox(kBlankDescription, MsgButtons::OK, MsgIcon::None);
    });
    // The flag is cleared on every pass, so later focus losses commit normally.
    state().mblnEditEndedByKey = false;
    if (!shown)
        return;

    Trap(log, [&] {
        QTableWidgetItem* criterionItem = itemAt(row, kCriterionColumn);
        // The old description is the rubric's key for this criterion, taken from the role rather
        // than the displayed text.
        const QString oldDescription = criterionItem->data(kRubricTextRole).toString();
        const QString previous = cellText(row, column);
        QString text = txtEdit->toPlainText();
        ReplaceApostrophes(text);
        // For example, opening the box and closing it without typing leaves the rubric untouched.
        if (text == previous) {
            // Nothing was changed: no new id, no full stop, no unsaved change.
            hideEditBox();
            return;
        }
        // The cell is updated first and put back to the previous text if the rubric rejects the
        // change.
        setCell(row, column, text);
        // The category cell holds a 1-based number. Subtracting 2 maps grid column 3 to 1 (the
        // criterion) and columns 4 to 7 to 2 to 5 (the levels).
        const int category = cellText(row, kCategoryColumn).toInt();
        if (!UpdateRubricAfterChange(category, oldDescription, column - 2, toRubricLineBreaks(text))) {
            setCell(row, column, previous);
            hideEditBox();
            return;
        }
        hideEditBox();

        // A level edit also gives the criterion text a full stop, the same one
        // UpdateRubricAfterChange stored, so the role stays equal to the rubric's key.
        const QString newDescription =
            column == kCriterionColumn ? toRubricLineBreaks(text) : withFullStop(oldDescription);
        criterionItem->setData(kRubricTextRole, newDescription);
        if (column != kCriterionColumn && !cellText(row, kCriterionColumn).endsWith(QLatin1Char('.')))
            setCell(row, kCriterionColumn, cellText(row, kCriterionColumn) + QLatin1Char('.'));
        // A level edit gives the criterion a new ID, which is looked up by the new description and
        // written into the hidden id cell.
        if (column != kCriterionColumn) {
            const auto& list = *currentRubric().Categories()->byIndex(category - 1);
            setCell(row, kIdColumn, QString::number(list.Item(newDescription)->ID()));
        }
        state().mblnRubricChanged = true;
    });
}

bool TabViewEditPage::UpdateRubricAfterChange(int category, const QString& oldDescription, int column,
                                              const QString& newText)
{
    bool applied = false;
    Trap(QStringLiteral("frmMain_UpdateRubricAfterChange"), [&] {
        clsRubric& rubric = currentRubric();
        // category is 1-based, as stored in the grid's hidden column.
        const std::shared_ptr<clsCategory> list = rubric.Categories()->byIndex(category - 1);
        const std::shared_ptr<clsCriteria> criterion = list->Item(oldDescription);

        // Everything is looked up and checked before anything changes.
        std::shared_ptr<clsLevel> level;
        QString newDescription = newText;
        // A column of 1 means the criterion text; 2 to 5 mean levels. Reversed, column 2 (grid
        // column 4) gives 7 - 2 = 5, which is level 4, matching the order PopulateGrid used.
        if (column != 1) {
            const int levelColumn = levelsReversed(rubric.PrintOptions()->Layout()) ? 7 - column : column;
            level = criterion->Levels()->Item(levelColumn - 1);
            newDescription = withFullStop(criterion->Description());
        }
        // On a clash nothing has been changed yet and applied stays false, so UpdateGrid restores
        // the cell.
        if (describesAnother(*list, *criterion, newDescription)) {
            MsgBox(kUniqueDescription, MsgButtons::OK, MsgIcon::None);
            return;
        }

        if (level) {
            level->setDescription(newText);
            // Any change to a level gives the criterion a fresh ID.
            criterion->setID(NewCriterionID());
        }
        if (newDescription != criterion->Description()) {
            criterion->setDescription(newDescription);
            // A key cannot change: the category is rebuilt in the same order, each criterion keeping its
            // levels.
            auto rebuilt = std::make_shared<clsCategory>();
            rebuilt->reserve(list->Count());
            for (const auto& item : *list)
                rebuilt->Add(item->ID(), item->Description(), item->Description())->setLevels(item->Levels());
            // The rebuilt list replaces the old one at the same category index.
            rubric.Categories()->setByIndex(category - 1, rebuilt);

            // The category list shows the new text where the old one stood.
            QListWidget* box = m_main.criteria()->categoryLists().at(size_t(category - 1));
            // The entry holding the old text is renamed; if none is found, the new text is added
            // at the end.
            const int index = indexOfEntry(*box, oldDescription);
            if (index >= 0)
                box->item(index)->setText(newDescription);
            else
                box->addItem(newDescription);
        }
        applied = true;
    });
    return applied;
}

// ---- Handlers ----

void TabViewEditPage::flex_DblClick()
{
    FlexEdit();
}

void TabViewEditPage::flex_KeyPress(int keyAscii)
{
    // Escape typed on the grid does not open the box; any other character does.
    if (keyAscii != kEscapeKey)
        FlexEdit();
}

void TabViewEditPage::flex_GotFocus()
{
    // When focus comes back to the grid, any pending edit or blank check is handled.
    UpdateGrid();
}

void TabViewEditPage::flex_LeaveCell()
{
    UpdateGrid();
}

void TabViewEditPage::flex_Scroll()
{
    Trap(QStringLiteral("flex_Scroll"), [this] {
        // The box is hidden before the commit, so UpdateGrid finds no open edit: the typed text is
        // not written and only the blank check runs.
        hideEditBox();
        flex_LeaveCell();
    });
}

void TabViewEditPage::txtEdit_LostFocus()
{
    Trap(QStringLiteral("txtEdit_LostFocus"), [this] {
        // Enter has already committed, so nothing more is done here.
        if (state().mblnEditEndedByKey)
            return;
        // The commit runs while the box is still visible, so UpdateGrid still sees the edit; only
        // then is the box hidden.
        flex_LeaveCell();
        hideEditBox();
    });
}

void TabViewEditPage::cmdAddCustomCriteria_Click()
{
    const QString log = QStringLiteral("cmdAddCustomCriteria_Click");
    Trap(log, [this] { frmCustomCrit::showModal(m_main); });
    // The autofill button is refreshed after the modal dialog closes, because the dialog may have
    // added criteria.
    Trap(log, [this] { m_main.criteria()->UpdateAutofillButton(); });
}

bool TabViewEditPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == flex) {
        if (event->type() == QEvent::FocusIn) {
            flex_GotFocus();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Control, Alt or Meta combinations and Tab keys are passed through to the table.
            const bool command =
                key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            const bool moves = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (!key->text().isEmpty() && !command && !moves) {
                // The typed character only opens the box; it is not passed on.
                flex_KeyPress(key->text().at(0).unicode());
                return true;
            }
        }
    } else if (watched == txtEdit) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                    TranslateCode(kEnterKey, key->modifiers());
                } else {
                    // Shift+Enter (or another modifier) breaks the line.
                    txtEdit->textCursor().insertText(QStringLiteral("\n"));
                }
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                TranslateCode(kEscapeKey, key->modifiers());
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // A message box or a menu taking the window's focus does not end the edit.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                txtEdit->isVisible())
                txtEdit_LostFocus();
        }
    }
    // Events not consumed above go to the base filter.
    return TabPage::eventFilter(watched, event);
}

} // namespace vy
