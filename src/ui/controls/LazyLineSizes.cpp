#include "ui/controls/LazyLineSizes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace vy {

namespace {

// How long an idle turn measures lines before the event loop runs again: the window answers within it.
constexpr int kIdleSliceMs = 10;

} // namespace

LazyLineSizes::LazyLineSizes(QListView& list) : QStyledItemDelegate(&list), m_list(list)
{
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &LazyLineSizes::measureWhileIdle);
    // The handlers read only the model: the model goes with the list's children, and tells of its last
    // reset when the list's own part has gone.
    const QAbstractItemModel* model = list.model();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (!parent.isValid())
                    rowsInserted(first, last);
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (!parent.isValid())
                    rowsRemoved(first, last);
            });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                if (!topLeft.parent().isValid())
                    forgetRows(topLeft.row(), bottomRight.row());
            });
    const auto forget = [this, model] { forgetAll(model->rowCount()); };
    connect(model, &QAbstractItemModel::modelReset, this, forget);
    connect(model, &QAbstractItemModel::layoutChanged, this, forget);
    connect(model, &QAbstractItemModel::rowsMoved, this, forget);
    list.setItemDelegate(this);
    forgetAll(model->rowCount());
}

bool LazyLineSizes::isMeasured(int row) const
{
    return row >= 0 && row < int(m_sizes.size()) && m_sizes[size_t(row)].isValid();
}

bool LazyLineSizes::allMeasured() const
{
    return std::all_of(m_sizes.begin(), m_sizes.end(), [](const QSize& size) { return size.isValid(); });
}

QSize LazyLineSizes::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The list lays its lines out now: a layout asked for is under way.
    m_layoutAsked = false;
    if (!m_laidOut || option.font != m_option.font || option.decorationSize != m_option.decorationSize) {
        if (m_laidOut) { // the lines measured are now of another size
            std::fill(m_sizes.begin(), m_sizes.end(), QSize());
            m_nextRow = 0;
        }
        m_option = option;
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text = QStringLiteral("X");
        plain.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        m_plainLine = style->sizeFromContents(QStyle::CT_ItemViewItem, &plain, QSize(), widget);
        m_widest = m_plainLine.width();
        m_laidOut = true;
    }
    if (isMeasured(index.row()))
        return m_sizes[size_t(index.row())];
    if (!m_idle.isActive())
        m_idle.start();
    return m_plainLine;
}

void LazyLineSizes::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    // A line drawn before it was measured may have been laid out narrower or lower than it is: measured
    // now, the list lays itself out again right after.
    if (!isMeasured(index.row()))
        measure(option, index);
    QStyledItemDelegate::paint(painter, option, index);
}

QSize LazyLineSizes::measure(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int row = index.row();
    if (row < 0 || row >= int(m_sizes.size()))
        return size;
    m_sizes[size_t(row)] = size;
    // Laid out as a plain line: only a line of another height, or wider than all, moves anything.
    if (size.height() != m_plainLine.height() || size.width() > m_widest) {
        m_widest = std::max(m_widest, size.width());
        askForLayout();
    }
    return size;
}

void LazyLineSizes::askForLayout() const
{
    if (m_layoutAsked)
        return;
    m_layoutAsked = true;
    // Not at once: this may run while the list draws.
    QMetaObject::invokeMethod(
        &m_list,
        [&list = m_list] {
            // Lines above the current one may have grown: the current line stays in view if it was, the
            // list scrolled sideways as it was.
            const QModelIndex current = list.currentIndex();
            const bool shown =
                current.isValid() && list.visualRect(current).intersects(list.viewport()->rect());
            list.doItemsLayout();
            if (shown) {
                QScrollBar* sideways = list.horizontalScrollBar();
                const int across = sideways->value();
                list.scrollTo(current);
                sideways->setValue(across);
            }
        },
        Qt::QueuedConnection);
}

void LazyLineSizes::measureWhileIdle()
{
    const QAbstractItemModel* model = m_list.model();
    const int rows = std::min(int(m_sizes.size()), model->rowCount());
    if (!m_laidOut || m_nextRow >= rows) {
        m_idle.stop(); // the list's next layout starts it again where lines are left
        return;
    }
    QElapsedTimer clock;
    clock.start();
    for (; m_nextRow < rows && clock.elapsed() < kIdleSliceMs; ++m_nextRow) {
        if (!isMeasured(m_nextRow))
            measure(m_option, model->index(m_nextRow, m_list.modelColumn()));
    }
}

void LazyLineSizes::forgetAll(int rows)
{
    m_sizes.assign(size_t(std::max(0, rows)), QSize());
    m_nextRow = 0;
    m_widest = m_plainLine.width();
}

void LazyLineSizes::forgetRows(int first, int last)
{
    for (int row = std::max(0, first); row <= last && row < int(m_sizes.size()); ++row)
        m_sizes[size_t(row)] = QSize();
    m_nextRow = std::min(m_nextRow, std::max(0, first));
}

void LazyLineSizes::rowsInserted(int first, int last)
{
    if (first < 0 || first > int(m_sizes.size()) || last < first) {
        forgetAll(int(m_sizes.size()) + (last - first + 1));
        return;
    }
    m_sizes.insert(m_sizes.begin() + first, size_t(last - first + 1), QSize());
    m_nextRow = std::min(m_nextRow, first);
}

void LazyLineSizes::rowsRemoved(int first, int last)
{
    if (first < 0 || last >= int(m_sizes.size()) || last < first) {
        forgetAll(std::max(0, int(m_sizes.size()) - (last - first + 1)));
        return;
    }
    m_sizes.erase(m_sizes.begin() + first, m_sizes.begin() + last + 1);
    if (m_nextRow > last)
        m_nextRow -= last - first + 1;
    else
        m_nextRow = std::min(m_nextRow, first);
    // The widest line may have gone.
    m_widest = m_plainLine.width();
    for (const QSize& size : m_sizes)
        m_widest = std::max(m_widest, size.width());
}

} // namespace vy
