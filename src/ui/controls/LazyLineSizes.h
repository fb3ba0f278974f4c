// A list's delegate for lists of many lines that may each be long (the web library's listings). The list
// lays all its lines out at once, each at the size of a plain one-letter line until it has been measured,
// so it draws its first lines and finds the line under the mouse or at the End key from the moment it is
// filled. The lines are measured afterwards: those drawn as they are drawn, the rest a few milliseconds'
// worth at a time while the program is idle. Where a line turns out taller than a plain line, or wider
// than any before it, the list lays itself out again (its current line kept in view if it was), so each
// line keeps its own height and the list scrolls sideways to the end of its widest line. (Qt's list
// measures every line as it lays them out: thousands of lines of 2000 characters held the window up for
// a quarter of a second and more.)
#pragma once

#include <QStyledItemDelegate>
#include <QTimer>

#include <vector>

class QListView;

namespace vy {

class LazyLineSizes final : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Becomes the delegate of `list`, for the top-level rows of the model the list has now.
    explicit LazyLineSizes(QListView& list);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Whether every line has been measured.
    bool allMeasured() const;

private:
    bool isMeasured(int row) const;
    // Measures a row's line, keeps its size and asks for a new layout where it was laid out otherwise.
    QSize measure(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void askForLayout() const;
    void measureWhileIdle();
    void forgetAll(int rows);
    void forgetRows(int first, int last);
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last);

    QListView& m_list;
    mutable std::vector<QSize> m_sizes;    // by row; invalid until measured
    mutable QStyleOptionViewItem m_option; // as the list lays its lines out
    mutable bool m_laidOut = false;        // m_option and m_plainLine hold
    mutable QSize m_plainLine;             // the size an unmeasured line is laid out at
    mutable int m_widest = 0;              // the widest line laid out
    mutable bool m_layoutAsked = false;
    mutable QTimer m_idle;
    mutable int m_nextRow = 0; // where the idle measure goes on
};

} // namespace vy
