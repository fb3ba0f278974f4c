// Thin adapters over the Qt widgets that raise the events the window code relies on:
// - VbComboBox: Change when the teacher edits its text or setText() changes it from code; Click when an
//   entry is chosen, from the drop-down list, with the arrow keys or by setListIndex() from code. A choice
//   changes the text too but raises only Click, as the classic combo did. A chosen entry and a text set
//   from code show from their first letter. clearAll() empties the text as well as the list.
// - VbListBox: Click when the teacher clicks an entry or moves the selection with the keyboard, and when
//   setListIndex() selects from code; DblClick on a double click. listIndex() is the selected entry (-1
//   when none is, even where Qt keeps a current entry). Removing the selected entry leaves nothing
//   selected, so a second Remove finds no entry. A sideways scroll width of at least a given extent and at
//   least the longest line (setHorizontalExtent), over which every line is drawn whole and the arrows move
//   by a letter.
#pragma once

#include <QComboBox>
#include <QListWidget>

#include <algorithm>
#include <vector>

namespace vy {

class VbComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit VbComboBox(QWidget* parent = nullptr, bool editable = true);

    QString text() const { return currentText(); }
    void setText(const QString& text); // raises Change when the text differs
    int listIndex() const { return currentIndex(); }
    void setListIndex(int index); // raises Click
    void addItemText(const QString& text) { addItem(text); }
    void clearAll(); // list and text

signals:
    void Change();
    void Click();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // True while the box finishes an edit (focus leaving, Enter): Qt then picks the entry equal to the
    // typed text and reports it as chosen, which the classic combo never did.
    bool m_finishingEdit = false;
};

class VbListBox : public QListWidget {
    Q_OBJECT
public:
    explicit VbListBox(QWidget* parent = nullptr);
    ~VbListBox() override;

    int listIndex() const;
    void setListIndex(int index); // raises Click (also for -1)
    QString itemText(int index) const;
    int listCount() const { return count(); }

    // Lets the list scroll sideways to this width in pixels, however short its lines, and further to the
    // end of its longest line: every line is laid out as wide as the larger of the two and drawn whole,
    // not elided; 0: only as far as the longest line, as a plain list does. A list whose lines share one
    // size (uniformItemSizes) measures only its last line when it lays them out: it measures each other
    // line as it first draws it, and widens itself when one is longer. A line is measured once until the
    // list is emptied or refilled or its font changes, and only where its letters could reach past the
    // scroll width.
    void setHorizontalExtent(int pixels);
    int horizontalExtent() const { return m_horizontalExtent; }
    // Measures these rows' lines now, so a list of lines of one size scrolls to their ends before they
    // have been drawn (its likeliest longest lines); measured again after a change of font. The measure
    // is forgotten when the list is emptied.
    void measureLines(const QList<int>& rows);

signals:
    void Click();
    void DblClick();

public slots:
    void reset() override;

protected:
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    class ExtentDelegate;

    void dropSelectionAfterRemoval();
    bool isMeasured(int row) const;
    void measureLine(const QStyleOptionViewItem& line, const QModelIndex& index);
    int scrollWidth() const { return std::max(m_horizontalExtent, m_widestLine); }
    void noteLineWidth(int pixels);
    void forgetMeasuredLines();

    ExtentDelegate* m_delegate = nullptr;
    int m_horizontalExtent = 0;
    int m_widestLine = 0;             // the widest line measured for a list of lines of one size
    std::vector<bool> m_measuredRows; // the rows whose lines have been measured (none past the end)
    QList<int> m_refillRows;          // the rows last given to measureLines
    QList<QMetaObject::Connection> m_modelConnections;
    bool m_removingSelected = false;
};

} // namespace vy
