// Thin adapters over the Qt widgets that raise the events the window code relies on:
// - VbComboBox: Change when its text changes, by typing or by setText() from code; Click when an entry is
//   chosen, by the teacher or by setListIndex() from code; clear() empties the text as well as the list.
// - VbListBox: Click when the current entry changes, by the teacher or by setListIndex() from code;
//   DblClick on a double click; a fixed sideways scroll width (setHorizontalExtent).
#pragma once

#include <QComboBox>
#include <QListWidget>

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

private:
    bool m_settingFromCode = false;
};

class VbListBox : public QListWidget {
    Q_OBJECT
public:
    explicit VbListBox(QWidget* parent = nullptr);

    int listIndex() const { return currentRow(); }
    void setListIndex(int index); // raises Click (also for -1)
    QString itemText(int index) const;
    int listCount() const { return count(); }

    // Lets the list scroll sideways to this width in pixels, however short its lines (0: only as far
    // as the longest line).
    void setHorizontalExtent(int pixels);
    int horizontalExtent() const { return m_horizontalExtent; }

signals:
    void Click();
    void DblClick();

protected:
    void updateGeometries() override;

private:
    int m_horizontalExtent = 0;
};

} // namespace vy
