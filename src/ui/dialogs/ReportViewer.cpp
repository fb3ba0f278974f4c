/*
 * The report preview: a toolbar over a scroll area that holds one ReportPagesView. The view draws
 * the prepared report's pages top to bottom, scaled from twips to pixels, and sizes itself to fit
 * them all. ReportViewer picks the scale from a percentage or a fitting choice. It recomputes a
 * fitting scale whenever the viewer or its viewport is resized. It keeps the page label in step
 * with the vertical scroll position. It holds the prepared report through a shared_ptr while the
 * view keeps only a raw pointer into it.
 */
#include "ui/dialogs/ReportViewer.h"

#include "data/ErrorLog.h"
#include "document/VbError.h"
#include "ui/common/Dialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vy {

namespace {
const QColor kDesk(0x80, 0x80, 0x80);
}

ReportPagesView::ReportPagesView(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills every exposed rectangle with the desk colour first, so Qt need not erase
    // the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReportPagesView::setDocument(const RenderedDocument* doc)
{
    m_doc = doc;
    updateSize();
    update();
}

void ReportPagesView::setScale(double pixelsPerTwip)
{
    // A floor on the scale keeps page sizes and the page step from collapsing to zero.
    m_scale = std::max(0.005, pixelsPerTwip);
    updateSize();
    update();
}

QSize ReportPagesView::pageSize() const
{
    if (!m_doc)
        return {};
    return QSize(int(m_doc->pageSize.width() * m_scale), int(m_doc->pageSize.height() * m_scale));
}

void ReportPagesView::updateSize()
{
    const QSize page = pageSize();
    const int pages = m_doc ? int(m_doc->pages.size()) : 0;
    // Example: three pages of 1000 px height give 3 × 1016 + 16 = 3064 px. The width is the page
    // width plus a gap on each side.
    resize(page.width() + 2 * kGap, pages * (page.height() + kGap) + kGap);
}

int ReportPagesView::pageTop(int page) const
{
    return kGap + page * (pageSize().height() + kGap);
}

int ReportPagesView::pageAt(int y) const
{
    if (!m_doc || m_doc->pages.isEmpty())
        return 0;
    const int step = pageSize().height() + kGap;
    // Shifting by half a gap makes the page change in the middle of the gap. With 1000 px pages
    // the step is 1016. Page 1 starts at 1032, and y = 1024 is the first y that gives page 1.
    return std::clamp(step > 0 ? (y - kGap / 2) / step : 0, 0, int(m_doc->pages.size()) - 1);
}

void ReportPagesView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), kDesk);
    if (!m_doc)
        return;
    const QSize page = pageSize();
    // The view is exactly page width plus two gaps wide, so the page is normally drawn at kGap.
    const int left = std::max(kGap, (width() - page.width()) / 2);
    for (int i = 0; i < m_doc->pages.size(); ++i) {
        const QRect r(left, pageTop(i), page.width(), page.height());
        // The rectangle is widened by 4 px so a page whose shadow alone is exposed is still drawn.
        if (!r.adjusted(0, 0, 4, 4).intersects(event->rect()))
            continue;
        p.fillRect(r.translated(3, 3), QColor(0, 0, 0, 90));
        p.fillRect(r, Qt::white);
        p.save();
        p.setClipRect(r);
        p.translate(r.topLeft());
        // After this the painter works in twips from the page's corner, which is what paintPage
        // draws in.
        p.scale(m_scale, m_scale);
        ReportRenderer::paintPage(p, m_doc->pages[i]);
        p.restore();
    }
}

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent)
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("viewerToolbar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 3, 6, 3);

    m_print = new QToolButton(bar);
    m_print->setObjectName(QStringLiteral("viewerPrint"));
    m_print->setText(QStringLiteral("&Print..."));
    m_print->setToolTip(QStringLiteral("Print this report"));
    m_print->setEnabled(false);
    connect(m_print, &QToolButton::clicked, this, &ReportViewer::printReport);

    m_zoom = new QComboBox(bar);
    m_zoom->setObjectName(QStringLiteral("viewerZoom"));
    // Negative item data mark the fitting choices; any other item data is a percentage.
    m_zoom->addItem(QStringLiteral("Page Width"), -1);
    m_zoom->addItem(QStringLiteral("Whole Page"), -2);
    for (int percent : {50, 75, 100, 125, 150, 200, 300})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    // activated is raised only by a choice in the box. The setCurrentIndex calls in setZoomPercent
    // and setFit therefore do not come back here.
    connect(m_zoom, &QComboBox::activated, this, [this](int index) {
        const int v = m_zoom->itemData(index).toInt();
        if (v == -1)
            setFit(Fit::PageWidth);
        else if (v == -2)
            setFit(Fit::WholePage);
        else
            setZoomPercent(v);
    });

    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("viewerPage"));
    m_pageLabel->setMinimumWidth(90);

    barLayout->addWidget(m_print);
    barLayout->addWidget(m_zoom);
    barLayout->addWidget(m_pageLabel);
    barLayout->addStretch(1);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("viewerPages"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pages = new ReportPagesView;
    m_scroll->setWidget(m_pages);
    // The pages view keeps the size updateSize gives it, and the scroll area only scrolls it.
    m_scroll->setWidgetResizable(false);
    // A fitting zoom follows the room the pages really have, which the scroll area knows only once it
    // has been laid out and shown, after this viewer's own resize. The bar stays, so fitting the width
    // never makes it come and go.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The viewport's own resize is watched because its size, not the viewer's, decides a fitting
    // zoom.
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updatePageLabel(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);
}

void ReportViewer::setReportSource(std::shared_ptr<PreparedReport> prepared)
{
    m_prepared = std::move(prepared);
    // The view gets a raw pointer into the prepared report, which m_prepared keeps alive until the
    // next source is set.
    m_pages->setDocument(m_prepared ? &m_prepared->pages : nullptr);
    applyZoom();
}

void ReportViewer::viewReport()
{
    applyZoom();
    m_scroll->verticalScrollBar()->setValue(0);
    m_scroll->horizontalScrollBar()->setValue(0);
    updatePageLabel();
}

void ReportViewer::setPrintButtonEnabled(bool enabled)
{
    m_print->setEnabled(enabled);
}

void ReportViewer::setZoomPercent(int percent)
{
    m_fit = Fit::None;
    m_percent = std::clamp(percent, 10, 800);
    // A percentage missing from the list (say 110) leaves the box showing its previous item, while
    // the zoom is still applied.
    const int index = m_zoom->findData(m_percent);
    if (index >= 0)
        m_zoom->setCurrentIndex(index);
    applyZoom();
}

void ReportViewer::setFit(Fit fit)
{
    m_fit = fit;
    // Indexes 1 and 0 are the "Whole Page" and "Page Width" items added first in the constructor.
    m_zoom->setCurrentIndex(fit == Fit::WholePage ? 1 : 0);
    applyZoom();
}

void ReportViewer::applyZoom()
{
    if (!m_prepared)
        return;
    const QSizeF page = m_prepared->pages.pageSize;
    if (page.isEmpty())
        return;
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    const QSize room =
        m_scroll->viewport()->size() - QSize(2 * ReportPagesView::kGap, 2 * ReportPagesView::kGap);
    // A twip is 1/1440 inch, so 100% at 96 dpi gives 96/1440 ≈ 0.067 pixels per twip. A fitting
    // choice overrides this with the room divided by the page size in twips. A viewport narrower
    // than 50 px is treated as 50.
    double scale = m_percent / 100.0 * dpi / 1440.0;
    if (m_fit == Fit::PageWidth)
        scale = std::max(room.width(), 50) / page.width();
    else if (m_fit == Fit::WholePage)
        scale =
            std::min(std::max(room.width(), 50) / page.width(), std::max(room.height(), 50) / page.height());
    m_pages->setScale(scale);
    updatePageLabel();
}

QWidget* ReportViewer::pagesRoom() const
{
    return m_scroll->viewport();
}

int ReportViewer::pageCount() const
{
    return m_prepared ? int(m_prepared->pages.pages.size()) : 0;
}

int ReportViewer::currentPage() const
{
    // The page under the scroll bar's value, that is, at the top edge of the viewport, counted
    // from 1.
    return pageCount() == 0 ? 0 : m_pages->pageAt(m_scroll->verticalScrollBar()->value()) + 1;
}

void ReportViewer::updatePageLabel()
{
    m_pageLabel->setText(
        pageCount() == 0 ? QString() : QStringLiteral("Page %1 of %2").arg(currentPage()).arg(pageCount()));
}

void ReportViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The viewer's own resize is caught here and the viewport's in eventFilter; a fixed percentage
    // ignores both.
    if (m_fit != Fit::None)
        applyZoom();
}

bool ReportViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_fit != Fit::None)
        applyZoom();
    return QWidget::eventFilter(watched, event);
}

void ReportViewer::printReport()
{
    // Nothing is printed without a prepared report that carries a report definition.
    if (!m_prepared || !m_prepared->report)
        return;
    // A PDF file chosen in the printer dialog is written whole or not at all (modCrystalPrinting::PrintOut).
    modCrystalPrinting::PrintOut(QStringLiteral("frmCrystalPrinting_Print"), [this] {
        QPrinter& printer = modCrystalPrinting::Printer();
        // The printer's orientation is set from the report definition before the dialog opens, so
        // the dialog shows it.
        printer.setPageOrientation(m_prepared->report->definition().page.landscape ? QPageLayout::Landscape
                                                                                   : QPageLayout::Portrait);
        // A cancelled printer dialog ends the print with nothing sent.
        if (!dialogs().printDialog(window(), printer))
            return;
        m_prepared->report->printOut(printer, m_prepared->pages, m_prepared->data);
    });
}

} // namespace vy
