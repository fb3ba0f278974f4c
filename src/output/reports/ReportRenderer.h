// The report engine's layout and drawing. A report definition and its records are laid out once into pages
// of positioned texts, lines and boxes (in twips); the same pages are then drawn with QPainter on paper, into
// a PDF file or on the screen, so what the preview shows is what prints.
//
// Layout rules:
// - report headers first, then the page headers (repeated at the top of every further page while the body
//   runs), then for every row of the body table its group headers (when the group column changes), detail
//   sections and group footers, then the report footers; page footers at the foot of every page;
// - texts and fields wrap at word boundaries and may grow their section; objects marked "float" move down
//   with the growth of the objects above them;
// - a section that does not fit on the rest of a page starts the next page; a group header that would stand
//   alone at a page's foot goes with its first row; a section taller than a whole page is cut across pages
//   between lines of text.
#pragma once

#include "output/reports/ReportData.h"
#include "output/reports/ReportDefinition.h"

#include <QFont>
#include <QLineF>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QVector>

class QPainter;
class QPagedPaintDevice;

namespace vy {

struct RenderedText {
    QPointF topLeft; // top of the line box
    double ascent = 0;
    QString text;
    QFont font; // pixel size in twips
    QColor color;
};

struct RenderedLine {
    QLineF line;
    double weight = 10;
    QColor color;
};

struct RenderedBox {
    QRectF rect;
    QColor fill;
    QColor border;
    double borderWidth = 0;
};

struct RenderedPage {
    QVector<RenderedBox> boxes;
    QVector<RenderedLine> lines;
    QVector<RenderedText> texts;
};

struct RenderedDocument {
    QSizeF pageSize; // twips, already turned for landscape
    QVector<RenderedPage> pages;
};

// A font as the layout uses it: the report font at a pixel size in twips (1 point = 20 twips), unhinted so
// that widths scale exactly from the screen to paper.
QFont layoutFont(const ReportFont& font);

// The size of an empty page for a report: Letter, unless the system's default printer names another size.
QPageSize defaultPageSize();
QSizeF pageSizeTwips(const QPageSize& size, bool landscape);

class ReportRenderer {
public:
    static RenderedDocument layout(const ReportDefinition& def, const ReportData& data, QSizeF pageSizeTwips);

    // Draws one page with the painter's coordinates in twips (the caller scales the painter).
    static void paintPage(QPainter& painter, const RenderedPage& page);

    // Draws pages first..last (0-based, inclusive; -1 for the last page) on a paged device whose origin is
    // the paper's corner, at its resolution. Throws VbError when the device cannot be painted on.
    static void paint(const RenderedDocument& doc, QPagedPaintDevice& device, int resolution, int first = 0,
                      int last = -1);

    // Writes the whole document as a PDF file of its page size.
    static void writePdf(const RenderedDocument& doc, const QString& path);
};

} // namespace vy
