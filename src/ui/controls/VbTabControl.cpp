#include "ui/controls/VbTabControl.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace vy {

VbTabControl::VbTabControl(QWidget* parent) : QWidget(parent), m_bar(new QTabBar(this))
{
    m_bar->setExpanding(true);
    m_bar->setUsesScrollButtons(false);
    m_bar->setDrawBase(false);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index != m_current)
            setTab(index);
    });
}

int VbTabControl::addTab(QWidget* page, const QString& caption)
{
    page->setParent(this);
    page->setGeometry(rect());
    page->hide();
    m_pages.append(page);
    {
        const QSignalBlocker quiet(m_bar);
        m_bar->addTab(caption);
        m_bar->setCurrentIndex(m_current < 0 ? 0 : m_current);
    }
    if (m_current < 0) {
        m_current = 0;
        showPage(0);
    }
    m_bar->raise();
    return int(m_pages.size()) - 1;
}

int VbTabControl::Tabs() const
{
    return int(m_pages.size());
}

QWidget* VbTabControl::widget(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index] : nullptr;
}

int VbTabControl::indexOf(const QWidget* page) const
{
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == page)
            return i;
    return -1;
}

QString VbTabControl::tabText(int index) const
{
    return m_bar->tabText(index);
}

int VbTabControl::stripHeight() const
{
    return m_bar->sizeHint().height();
}

void VbTabControl::setTab(int index)
{
    if (index < 0 || index >= m_pages.size() || index == m_current)
        return;
    const int previous = m_current;
    m_current = index;
    {
        const QSignalBlocker quiet(m_bar);
        m_bar->setCurrentIndex(index);
    }
    showPage(index);
    emit currentChanged(index);
    emit Click(previous);
}

void VbTabControl::showPage(int index)
{
    for (int i = 0; i < m_pages.size(); ++i)
        if (i != index)
            m_pages[i]->hide();
    if (QWidget* page = widget(index)) {
        page->setGeometry(rect());
        page->show();
    }
    m_bar->raise();
}

void VbTabControl::layoutStrip()
{
    m_bar->setGeometry(0, 0, width(), stripHeight());
    for (QWidget* page : std::as_const(m_pages))
        page->setGeometry(rect());
}

void VbTabControl::resizeEvent(QResizeEvent*)
{
    layoutStrip();
}

void VbTabControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(0, stripHeight() - 1, 0, 0);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = QSize(width(), stripHeight());
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

} // namespace vy
