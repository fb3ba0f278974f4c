// The report viewer of the preview window: the pages of a prepared report as they will print, one under the
// other on a grey desk, with a zoom choice, the page number and a print button of its own.
#pragma once

#include "output/reports/modCrystalPrinting.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace vy {

// The pages themselves, drawn at a zoom factor.
class ReportPagesView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPagesView(QWidget* parent = nullptr);

    void setDocument(const RenderedDocument* doc);
    // Screen pixels per twip.
    void setScale(double pixelsPerTwip);
    double scale() const { return m_scale; }
    // The page drawn at the given y of this widget (0-based), and where a page starts.
    int pageAt(int y) const;
    int pageTop(int page) const;

    static constexpr int kGap = 16; // pixels between and around pages

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateSize();
    QSize pageSize() const;

    const RenderedDocument* m_doc = nullptr;
    double m_scale = 0.05;
};

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);

    // The report source; viewReport() shows it from its first page.
    void setReportSource(std::shared_ptr<PreparedReport> prepared);
    const std::shared_ptr<PreparedReport>& reportSource() const { return m_prepared; }
    void viewReport();
    void setPrintButtonEnabled(bool enabled);

    // Zoom: a percentage of the printed size, or one of the fitting choices.
    enum class Fit { None, PageWidth, WholePage };
    void setZoomPercent(int percent);
    void setFit(Fit fit);
    int currentPage() const; // 1-based, the page at the top of the view
    int pageCount() const;

    // Prints the shown report after the printer dialog (nothing when it is cancelled).
    void printReport();

    QToolButton* printButton() const { return m_print; }
    QComboBox* zoomBox() const { return m_zoom; }
    QLabel* pageLabel() const { return m_pageLabel; }
    ReportPagesView* pagesView() const { return m_pages; }

    // The fitting zoom chosen, None for a percentage.
    Fit fit() const { return m_fit; }
    // Where the pages are drawn: the scroll area's viewport.
    QWidget* pagesRoom() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyZoom();
    void updatePageLabel();

    std::shared_ptr<PreparedReport> m_prepared;
    QToolButton* m_print = nullptr;
    QComboBox* m_zoom = nullptr;
    QLabel* m_pageLabel = nullptr;
    QScrollArea* m_scroll = nullptr;
    ReportPagesView* m_pages = nullptr;
    Fit m_fit = Fit::PageWidth;
    int m_percent = 100;
};

} // namespace vy
