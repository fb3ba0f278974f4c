/*
 * Holds tab pages that may be built lazily: each slot has either a page or a maker, and widget()
 * runs the maker the first time that page is asked for, whether to show it, through
 * buildAllPages() or by any lookup. The tab bar and m_current are kept in step. A click on the bar
 * goes through setTab(), while changes made from code block the bar's signals so they do not come
 * back as clicks. showPage() hides every other built page, shows the chosen one over the whole
 * control and raises the bar above it. The tab frame is painted from one pixel above the strip's
 * bottom edge.
 */
#include "ui/controls/VbTabControl.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include <utility>

namespace vy {

VbTabControl::VbTabControl(QWidget* parent) : QWidget(parent), m_bar(new QTabBar(this))
{
    m_bar->setExpanding(true);
    m_bar->setUsesScrollButtons(false);
    m_bar->setDrawBase(false);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        // An index of -1 comes when the bar has no tab. An index equal to m_current is one that
        // setTab() already applied.
        if (index >= 0 && index != m_current)
            setTab(index);
    });
}

int VbTabControl::addTab(QWidget* page, const QString& caption)
{
    place(page);
    return appendSlot(Slot{page, {}}, caption);
}

int VbTabControl::addTab(std::function<QWidget*()> makePage, const QString& caption)
{
    return appendSlot(Slot{nullptr, std::move(makePage)}, caption);
}

int VbTabControl::appendSlot(Slot slot, const QString& caption)
{
    m_pages.append(std::move(slot));
    {
        const QSignalBlocker quiet(m_bar);
        m_bar->addTab(caption);
        // Until the first tab is added, m_current is -1, so that tab becomes current and its page
        // is shown once the bar's signals are unblocked.
        m_bar->setCurrentIndex(m_current < 0 ? 0 : m_current);
    }
    if (m_current < 0) {
        m_current = 0;
        showPage(0);
    }
    // Pages placed later stack above the bar, so it is raised again to stay on top.
    m_bar->raise();
    return int(m_pages.size()) - 1;
}

void VbTabControl::place(QWidget* page)
{
    page->setParent(this);
    page->setGeometry(rect());
    page->hide();
}

bool VbTabControl::isPageBuilt(int index) const
{
    return built(index) != nullptr;
}

void VbTabControl::buildAllPages()
{
    for (int i = 0; i < m_pages.size(); ++i)
        widget(i);
}

QWidget* VbTabControl::built(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index].page : nullptr;
}

int VbTabControl::Tabs() const
{
    return int(m_pages.size());
}

QWidget* VbTabControl::widget(int index) const
{
    if (index < 0 || index >= m_pages.size())
        return nullptr;
    if (!m_pages[index].page && m_pages[index].make) {
        // The maker may look up other pages, which may make them first; the slot is taken before.
        const std::function<QWidget*()> make = std::exchange(m_pages[index].make, {});
        QWidget* page = make();
        auto* self = const_cast<VbTabControl*>(this);
        self->place(page);
        m_pages[index].page = page;
        // place() hid the new page, so a page built for the current tab must be shown here.
        if (index == m_current)
            self->showPage(index);
        emit self->pageBuilt(index);
    }
    return m_pages[index].page;
}

int VbTabControl::indexOf(const QWidget* page) const
{
    for (int i = 0; i < m_pages.size(); ++i)
        if (page && m_pages[i].page == page)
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
    // Click carries the tab that was left and comes after currentChanged, which carries the new
    // one.
    emit Click(previous);
}

void VbTabControl::showPage(int index)
{
    for (int i = 0; i < m_pages.size(); ++i)
        if (QWidget* other = built(i); other && i != index)
            other->hide();
    if (QWidget* page = widget(index)) {
        page->setGeometry(rect());
        page->show();
    }
    m_bar->raise();
}

void VbTabControl::layoutStrip()
{
    m_bar->setGeometry(0, 0, width(), stripHeight());
    for (const Slot& slot : std::as_const(m_pages))
        if (slot.page)
            slot.page->setGeometry(rect());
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
    // Starting one pixel above the strip's bottom lets the tabs sit on the frame's top line.
    frame.rect = rect().adjusted(0, stripHeight() - 1, 0, 0);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = QSize(width(), stripHeight());
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

} // namespace vy
