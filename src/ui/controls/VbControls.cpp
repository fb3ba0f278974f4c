#include "ui/controls/VbControls.h"

#include <QScrollBar>

namespace vy {

VbComboBox::VbComboBox(QWidget* parent, bool editable) : QComboBox(parent)
{
    setEditable(editable);
    setInsertPolicy(QComboBox::NoInsert);
    if (editable) {
        // The classic combo completes nothing as the teacher types.
        setCompleter(nullptr);
        // Typing raises Change once per change of the text; a choice from the list changes the text too,
        // so it is a Change as well as a Click.
        connect(this, &QComboBox::editTextChanged, this, [this] {
            if (!m_settingFromCode)
                emit Change();
        });
    }
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] { emit Click(); });
}

void VbComboBox::setText(const QString& text)
{
    if (currentText() == text)
        return;
    m_settingFromCode = true;
    if (isEditable()) {
        setEditText(text);
    } else {
        setCurrentIndex(findText(text, Qt::MatchFixedString));
    }
    m_settingFromCode = false;
    emit Change();
}

void VbComboBox::setListIndex(int index)
{
    m_settingFromCode = true;
    setCurrentIndex(index);
    m_settingFromCode = false;
    if (isEditable())
        emit Change();
    emit Click();
}

void VbComboBox::clearAll()
{
    m_settingFromCode = true;
    clear();
    if (isEditable())
        setEditText(QString());
    m_settingFromCode = false;
}

VbListBox::VbListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemClicked, this, [this] { emit Click(); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

void VbListBox::setListIndex(int index)
{
    setCurrentRow(index);
    if (index < 0)
        clearSelection();
    emit Click();
}

void VbListBox::setHorizontalExtent(int pixels)
{
    m_horizontalExtent = pixels;
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The extent is wider than any list, so the bar always shows; letting it come and go would make
    // the viewport's width and the bar's range chase each other without end.
    setHorizontalScrollBarPolicy(pixels > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    updateGeometries();
}

void VbListBox::updateGeometries()
{
    QListWidget::updateGeometries();
    if (m_horizontalExtent <= 0)
        return;
    QScrollBar* bar = horizontalScrollBar();
    const int maximum = m_horizontalExtent - viewport()->width();
    if (maximum > bar->maximum())
        bar->setRange(0, maximum);
}

QString VbListBox::itemText(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

} // namespace vy
