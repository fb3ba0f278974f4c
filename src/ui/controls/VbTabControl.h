// The main window's tab control. Unlike QTabWidget, every page covers the whole control, tab strip
// included, so a page places its controls in coordinates relative to the tab control itself, as the
// window's design gives them; the tab strip is drawn above the page.
//
// Click(previousTab) is raised by every change of the current tab, by the teacher or from code
// (setTab / setCurrentIndex), before the call returns; setting the tab it already shows raises nothing.
//
// A page may be added as a maker instead: the tab shows in the strip at once and its page is made the
// first time anything needs it (widget(), showing its tab, buildAllPages), so a window can paint before
// its hidden pages exist.
#pragma once

#include <QWidget>

#include <functional>

class QTabBar;

namespace vy {

class VbTabControl : public QWidget {
    Q_OBJECT
public:
    explicit VbTabControl(QWidget* parent = nullptr);

    int addTab(QWidget* page, const QString& caption);
    int addTab(std::function<QWidget*()> makePage, const QString& caption);
    bool isPageBuilt(int index) const;
    void buildAllPages();

    int Tab() const { return m_current; }
    void setTab(int index);
    int Tabs() const;

    // The names QTabWidget users expect.
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index) { setTab(index); }
    int count() const { return Tabs(); }
    QWidget* widget(int index) const; // makes a page not yet made
    QWidget* currentWidget() const { return widget(m_current); }
    int indexOf(const QWidget* page) const;
    QString tabText(int index) const;
    QTabBar* tabBar() const { return m_bar; }

    // Height of the tab strip in pixels; page controls above it are hidden by the strip.
    int stripHeight() const;

signals:
    void Click(int previousTab);
    void pageBuilt(int index); // a page added as a maker has just been made
    void currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Slot {
        QWidget* page = nullptr;
        std::function<QWidget*()> make;
    };

    int appendSlot(Slot slot, const QString& caption);
    QWidget* built(int index) const;
    void place(QWidget* page);
    void showPage(int index);
    void layoutStrip();

    QTabBar* m_bar = nullptr;
    mutable QList<Slot> m_pages; // made on first need, so widget() stays a const look-up for callers
    int m_current = -1;
};

} // namespace vy
