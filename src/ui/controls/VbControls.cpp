#include "ui/controls/VbControls.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace vy {

// Makes every line of a list with a sideways extent as wide as the larger of the extent and the list's
// widest line. The view then lays its content out that wide, so its own scroll range reaches the end of
// the longest line, and each line is drawn whole over the full width (a line drawn only as wide as the
// box would be blank once scrolled past it).
class VbListBox::ExtentDelegate final : public QStyledItemDelegate {
public:
    explicit ExtentDelegate(VbListBox& list) : QStyledItemDelegate(&list), m_list(list) {}

    // The width the line needs to be drawn whole.
    int lineWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        return QStyledItemDelegate::sizeHint(option, index).width();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_list.m_horizontalExtent > 0)
            size.setWidth(std::max({size.width(), m_list.m_horizontalExtent, m_list.m_widestLine}));
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Where the lines share one size, the view measured only its last line: a line longer than the
        // rest is found as it is drawn, drawn whole at once, and the list laid out again to its width.
        if (m_list.m_horizontalExtent > 0 && m_list.uniformItemSizes()) {
            const int width = lineWidth(option, index);
            if (width > option.rect.width()) {
                m_list.noteLineWidth(width);
                QStyleOptionViewItem whole = option;
                whole.rect.setWidth(width);
                QStyledItemDelegate::paint(painter, whole, index);
                return;
            }
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    VbListBox& m_list;
};

VbComboBox::VbComboBox(QWidget* parent, bool editable) : QComboBox(parent)
{
    setEditable(editable);
    setInsertPolicy(QComboBox::NoInsert);
    if (editable) {
        // The classic combo completes nothing as the teacher types.
        setCompleter(nullptr);
        // Change follows the teacher's edits only (typing, cutting, pasting): a choice from the list
        // also rewrites the text, but the classic combo raised only Click for it, and running both
        // handlers would query and report twice.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit Change(); });
        // A chosen entry shows from its first letter, as the classic box showed it: Qt puts the cursor
        // after the text and keeps it in view, which cuts an entry longer than the box off at the left.
        connect(this, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_finishingEdit)
                lineEdit()->home(false);
        });
    }
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] {
        if (m_finishingEdit)
            return;
        if (isEditable())
            lineEdit()->home(false); // the same entry chosen again is written again
        emit Click();
    });
}

void VbComboBox::focusOutEvent(QFocusEvent* event)
{
    m_finishingEdit = true;
    QComboBox::focusOutEvent(event);
    m_finishingEdit = false;
}

void VbComboBox::keyPressEvent(QKeyEvent* event)
{
    const bool finishes = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    m_finishingEdit = finishes;
    QComboBox::keyPressEvent(event);
    m_finishingEdit = false;
}

void VbComboBox::setText(const QString& text)
{
    if (currentText() == text)
        return;
    if (isEditable()) {
        setEditText(text);
        lineEdit()->home(false); // shown from its first letter
    } else {
        setCurrentIndex(findText(text, Qt::MatchFixedString));
    }
    emit Change();
}

void VbComboBox::setListIndex(int index)
{
    setCurrentIndex(index);
    emit Click();
}

void VbComboBox::clearAll()
{
    clear();
    if (isEditable())
        setEditText(QString());
}

VbListBox::VbListBox(QWidget* parent) : QListWidget(parent)
{
    m_delegate = new ExtentDelegate(*this);
    setItemDelegate(m_delegate);
    connect(this, &QListWidget::itemClicked, this, [this] { emit Click(); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
    // Runs after the view has moved the selection to a neighbour of the removed entry.
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { dropSelectionAfterRemoval(); });
}

void VbListBox::reset()
{
    // Emptied (clear()): the lines measured are gone. A virtual rather than a connection to the model:
    // the model goes with the widget's children, after this class's part of it has gone.
    m_widestLine = 0;
    QListWidget::reset();
}

int VbListBox::listIndex() const
{
    const QListWidgetItem* current = currentItem();
    return current && current->isSelected() ? currentRow() : -1;
}

void VbListBox::setListIndex(int index)
{
    setCurrentRow(index);
    if (index < 0)
        clearSelection();
    emit Click();
}

void VbListBox::keyPressEvent(QKeyEvent* event)
{
    // Qt keeps a current entry without a selection (given on focus): the classic list had none, so the
    // first arrow key selects the first entry instead of the one after the unselected current one.
    if (listIndex() < 0 && currentIndex().isValid())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    // Qt moves from no current entry to the first whatever the key; End goes to the last.
    if (listIndex() < 0 && event->key() == Qt::Key_End && count() > 0)
        selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
    const int before = listIndex();
    QListWidget::keyPressEvent(event);
    if (listIndex() != before)
        emit Click();
}

void VbListBox::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    const int selected = listIndex();
    if (selected >= start && selected <= end)
        m_removingSelected = true;
    QListWidget::rowsAboutToBeRemoved(parent, start, end);
}

void VbListBox::dropSelectionAfterRemoval()
{
    if (!m_removingSelected)
        return;
    m_removingSelected = false;
    // The classic list selected nothing after its selected entry went; Qt selects a neighbour, which a
    // second Remove would then take without the teacher having chosen it.
    selectionModel()->clear();
}

void VbListBox::setHorizontalExtent(int pixels)
{
    m_horizontalExtent = pixels;
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A line longer than the box is drawn whole and scrolled into view, never cut short with "…".
    setTextElideMode(pixels > 0 ? Qt::ElideNone : Qt::ElideRight);
    // The extent is wider than any list, so the bar always shows; letting it come and go would make
    // the viewport's width and the bar's range chase each other without end.
    setHorizontalScrollBarPolicy(pixels > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    // The lines' width changed: lay them out again now, so the range is right at once (this also forgets
    // a size taken from the first line).
    doItemsLayout();
}

void VbListBox::measureLines(const QList<int>& rows)
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (const int row : rows) {
        const QModelIndex index = model()->index(row, 0);
        if (index.isValid())
            noteLineWidth(m_delegate->lineWidth(option, index));
    }
}

void VbListBox::noteLineWidth(int pixels)
{
    if (pixels <= m_widestLine)
        return;
    m_widestLine = pixels;
    if (m_horizontalExtent > 0 && pixels > m_horizontalExtent)
        scheduleDelayedItemsLayout();
}

void VbListBox::updateGeometries()
{
    QListWidget::updateGeometries();
    if (m_horizontalExtent <= 0)
        return;
    // The arrows move the view by one average letter, as a list box's do; the view would move it by a
    // whole line's width.
    horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
}

QString VbListBox::itemText(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

} // namespace vy
