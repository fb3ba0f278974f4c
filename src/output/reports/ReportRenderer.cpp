/*
 * Lays a loaded report definition out on pages in twips, then draws those pages on a paint device
 * or writes them as PDF. Paginator::run builds each section as a Band through buildBand, which
 * wraps texts and handles growing and floating objects. place() then sets the bands top to bottom,
 * starting new pages and splitting bands too tall for one page. Page footers are added last, once
 * the page count is known. The RenderedDocument it returns holds only positioned texts, lines and
 * boxes, so paint() and writePdf() just scale twips to the device resolution. One FontCache serves
 * the whole of one layout.
 */
#include "output/reports/ReportRenderer.h"

#include "document/VbError.h"
#include "output/reports/PdfFile.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace vy {

// Makes the layout font with its pixel size in twips (points times 20, so 8 points gives 160), at
// least 1. Hinting is off so glyph metrics are not snapped to device pixels.
QFont layoutFont(const ReportFont& rf)
{
    QFont f(rf.family);
    f.setPixelSize(std::max(1, int(std::lround(rf.size * 20.0))));
    f.setBold(rf.bold);
    f.setItalic(rf.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferQuality));
    return f;
}

// Uses the default printer's page size, or Letter when there is no default printer or its size is
// invalid.
QPageSize defaultPageSize()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull()) {
        const QPageSize size = printer.defaultPageSize();
        if (size.isValid())
            return size;
    }
    return QPageSize(QPageSize::Letter);
}

// Converts to twips in the requested orientation: Letter, 215.9 by 279.4 mm, becomes 12240 by
// 15840, and is transposed to 15840 by 12240 for landscape.
QSizeF pageSizeTwips(const QPageSize& size, bool landscape)
{
    QSizeF s = size.size(QPageSize::Millimeter) * (1440.0 / 25.4);
    if (landscape != (s.width() > s.height()))
        s.transpose();
    return s;
}

namespace {

// Fonts and their metrics, made once per distinct report font during one layout.
class FontCache {
public:
    struct Entry {
        QFont font;
        double lineSpacing = 0;
        double ascent = 0;
    };

    const Entry& get(const ReportFont& rf)
    {
        // Colour is left out of the key because it changes neither the font nor its metrics.
        const QString key =
            QStringLiteral("%1|%2|%3|%4").arg(rf.family).arg(rf.size).arg(rf.bold).arg(rf.italic);
        auto it = m_entries.find(key);
        if (it == m_entries.end()) {
            Entry e;
            e.font = layoutFont(rf);
            const QFontMetricsF fm(e.font);
            e.lineSpacing = fm.lineSpacing();
            e.ascent = fm.ascent();
            it = m_entries.insert(key, e);
        }
        return it.value();
    }

private:
    QHash<QString, Entry> m_entries;
};

struct WrappedLine {
    QString text;
    double width = 0;
};

// Breaks a text into lines no wider than width, at word boundaries (a word wider than the line is broken
// anywhere). CR LF, CR and LF are hard breaks.
QVector<WrappedLine> wrapText(const QString& input, const QFont& font, double width)
{
    // Empty text gives no lines, so an empty field adds no height to its section.
    QVector<WrappedLine> out;
    if (input.isEmpty())
        return out;
    QString text = input;
    // Every hard break becomes a Unicode line separator, which QTextLayout treats as a forced
    // break. CR LF is replaced first so it counts as one break, not two.
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);

    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString part = text.mid(line.textStart(), line.textLength());
        // The separator and trailing spaces are dropped from the stored text; the recorded width,
        // measured by the layout, drives alignment.
        while (!part.isEmpty() && (part.back() == QChar::LineSeparator || part.back().isSpace()))
            part.chop(1);
        out.append({part, line.naturalTextWidth()});
    }
    layout.endLayout();
    return out;
}

// What a section's fields read from, and the page numbers for texts of page footers.
struct RowContext {
    const ReportDefinition* def = nullptr;
    const ReportData* data = nullptr;
    int bodyRow = 0;
    int pageNumber = 0; // 0: not known (tokens stay)
    int totalPages = 0;
};

QString fieldText(const ReportObject& o, const RowContext& ctx)
{
    // A table missing from the data gives empty text rather than an error. The body table is
    // matched without regard to case and reads the current body row; every other table reads its
    // row 0.
    const ReportTable* table = ctx.data->table(o.fieldTable());
    if (!table)
        return {};
    const bool isBody = o.fieldTable().compare(ctx.def->bodyTable, Qt::CaseInsensitive) == 0;
    return table->text(isBody ? ctx.bodyRow : 0, o.fieldColumn());
}

QString objectText(const ReportObject& o, const RowContext& ctx)
{
    if (o.kind == ObjectKind::Field)
        return fieldText(o, ctx);
    QString t = o.text;
    // Tokens are replaced only once the page is known, so text built without a page number keeps
    // its literal tokens.
    if (ctx.pageNumber > 0) {
        t.replace(QLatin1String("{PageNumber}"), QString::number(ctx.pageNumber));
        t.replace(QLatin1String("{TotalPages}"), QString::number(ctx.totalPages));
    }
    return t;
}

// A section with no data fields is never blank; with fields, it is blank only when each one is
// empty after trimming whitespace.
bool sectionIsBlank(const ReportSection& s, const RowContext& ctx)
{
    bool anyField = false;
    for (const ReportObject& o : s.objects) {
        if (o.kind != ObjectKind::Field)
            continue;
        anyField = true;
        if (!fieldText(o, ctx).trimmed().isEmpty())
            return false;
    }
    return anyField;
}

// One section laid out for one row: its height and its contents relative to its own top (x absolute).
struct Band {
    double height = 0;
    QVector<RenderedText> texts;
    // Line spacing of each entry of texts, at the same index; cutPoint uses it to find where each
    // text line ends.
    QVector<double> textHeights;
    QVector<RenderedLine> lines;
    QVector<RenderedBox> boxes;
};

// Designed span of one object, its growth (content height beyond the designed height) and the
// distance it floats down.
struct Extent {
    double left = 0, right = 0, top = 0, designBottom = 0;
    double growth = 0, shift = 0;
};

// Works in three passes: extents and wrapping from the designed positions, float shifts in
// top-to-bottom order, then the band height and final positions. y stays relative to the section
// top, and originX (the left margin) is added to x.
Band buildBand(const ReportSection& section, const RowContext& ctx, double originX, FontCache& fonts)
{
    Band band;
    const int n = int(section.objects.size());
    QVector<Extent> ext(n);
    QVector<QVector<WrappedLine>> wrapped(n);
    double lowestDesignBottom = 0;

    for (int i = 0; i < n; ++i) {
        const ReportObject& o = section.objects[i];
        Extent& e = ext[i];
        switch (o.kind) {
        case ObjectKind::Field:
        case ObjectKind::Text: {
            const FontCache::Entry& f = fonts.get(o.font);
            wrapped[i] = wrapText(objectText(o, ctx), f.font, o.width);
            if (!o.canGrow) {
                // Keeps the lines that fit the designed height, at least one; the epsilon keeps an
                // exact multiple, such as height 360 at spacing 180, at 2 lines despite rounding.
                const int fit = std::max(1, int(std::floor(o.height / f.lineSpacing + 1e-6)));
                if (wrapped[i].size() > fit)
                    wrapped[i].resize(fit);
            }
            const double content = wrapped[i].size() * f.lineSpacing;
            // Growth is how far the wrapped lines overrun the designed height: 3 lines at 180 in a
            // 400-high box grow by 140.
            e = {o.left, o.left + o.width, o.top, o.top + o.height, std::max(0.0, content - o.height), 0};
            lowestDesignBottom = std::max(lowestDesignBottom, e.designBottom);
            break;
        }
        case ObjectKind::Line: {
            // Bottom-anchored ends use the designed height here; the final pass moves them to the
            // grown band height.
            const double ya = o.y1.atBottom ? section.height : o.y1.value;
            const double yb = o.y2.atBottom ? section.height : o.y2.value;
            e = {std::min(o.x1, o.x2), std::max(o.x1, o.x2), std::min(ya, yb), std::max(ya, yb), 0, 0};
            break;
        }
        case ObjectKind::Box:
            e = {o.left, o.left + o.width, o.top, o.heightToBottom ? section.height : o.top + o.height, 0, 0};
            // A box reaching the bottom follows the band height, so like lines it is left out of
            // the lowest designed bottom.
            if (!o.heightToBottom)
                lowestDesignBottom = std::max(lowestDesignBottom, e.designBottom);
            break;
        }
    }

    // Floating objects move down by the largest growth (plus its own move) of the objects wholly above them
    // that share some of their width.
    QVector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    // Sorting by top, stably so equal tops keep file order, gives every object above a floating
    // one its final shift before that one is handled.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ext[a].top < ext[b].top; });
    for (int idx = 0; idx < n; ++idx) {
        const int i = order[idx];
        if (!section.objects[i].floats)
            continue;
        double shift = 0;
        for (int jdx = 0; jdx < idx; ++jdx) {
            const int j = order[jdx];
            // An object counts as above when its designed bottom is no lower than this top, with
            // half a twip of tolerance; objects that only touch side by side do not overlap.
            // Example: a text at top 0, height 200, growing by 380 pushes a floating text at top
            // 200 under it down by 380.
            const bool above = ext[j].designBottom <= ext[i].top + 0.5;
            const bool overlaps = ext[j].left < ext[i].right && ext[i].left < ext[j].right;
            if (above && overlaps)
                shift = std::max(shift, ext[j].shift + ext[j].growth);
        }
        ext[i].shift = shift;
    }

    // Space between the lowest text or fixed box and the designed bottom is kept under the grown
    // content: a 500-high section whose lowest object ends at 400 keeps 100 below it.
    const double bottomGap = std::max(0.0, section.height - lowestDesignBottom);
    band.height = section.height;
    for (int i = 0; i < n; ++i) {
        const ReportObject& o = section.objects[i];
        // The band is never shorter than designed. In that section, a text ending at 400 that
        // grows by 300 gives 400 + 300 + 100 = 800.
        if (o.kind == ObjectKind::Field || o.kind == ObjectKind::Text)
            band.height =
                std::max(band.height, ext[i].designBottom + ext[i].shift + ext[i].growth + bottomGap);
        else if (o.kind == ObjectKind::Box && !o.heightToBottom)
            band.height = std::max(band.height, ext[i].designBottom + ext[i].shift + bottomGap);
    }

    for (int i = 0; i < n; ++i) {
        const ReportObject& o = section.objects[i];
        const Extent& e = ext[i];
        switch (o.kind) {
        case ObjectKind::Field:
        case ObjectKind::Text: {
            const FontCache::Entry& f = fonts.get(o.font);
            double y = o.top + e.shift;
            for (const WrappedLine& line : wrapped[i]) {
                double x = o.left;
                // Centring a 1200-wide line in a 2000-wide box starts it 400 further right.
                if (o.align == TextAlign::Center)
                    x += (o.width - line.width) / 2.0;
                else if (o.align == TextAlign::Right)
                    x += o.width - line.width;
                band.texts.append({QPointF(originX + x, y), f.ascent, line.text, f.font, o.font.color});
                band.textHeights.append(f.lineSpacing);
                y += f.lineSpacing;
            }
            break;
        }
        case ObjectKind::Line: {
            // Bottom-anchored ends now reach the grown band height, so grid lines span the whole
            // row.
            const double ya = o.y1.atBottom ? band.height : o.y1.value + e.shift;
            const double yb = o.y2.atBottom ? band.height : o.y2.value + e.shift;
            band.lines.append({QLineF(originX + o.x1, ya, originX + o.x2, yb), o.weight, o.border});
            break;
        }
        case ObjectKind::Box: {
            const double top = o.top + e.shift;
            const double bottom = o.heightToBottom ? band.height : top + o.height;
            band.boxes.append(
                {QRectF(originX + o.left, top, o.width, bottom - top), o.fill, o.border, o.borderWidth});
            break;
        }
        }
    }
    return band;
}

// Tracks the current page and y. m_bottom is the lowest y body bands may use, and m_bodyTop is the
// y just below the repeated page headers.
class Paginator {
public:
    Paginator(const ReportDefinition& def, const ReportData& data, QSizeF pageSize)
        : m_def(def), m_data(data), m_pageSize(pageSize)
    {
        m_ctx.def = &def;
        m_ctx.data = &data;
        m_top = def.page.marginTop;
        m_left = def.page.marginLeft;
    }

    RenderedDocument run()
    {
        // Room for the page footers, measured with the widest page numbers they could show.
        RowContext footerCtx = m_ctx;
        // Footers are measured with three-digit page numbers, so their room is reserved before the
        // real count is known.
        footerCtx.pageNumber = 999;
        footerCtx.totalPages = 999;
        double footerHeight = 0;
        for (const Band& b : bands(SectionKind::PageFooter, footerCtx))
            footerHeight += b.height;
        // Body space ends above the bottom margin and the footers, but at least 720 twips below
        // the top margin: Letter portrait with 720 margins and a 400-high footer gives 15840 - 720
        // - 400 = 14720.
        m_bottom = std::max(m_pageSize.height() - m_def.page.marginBottom - footerHeight, m_top + 720.0);

        startPage();
        for (const Band& b : bands(SectionKind::ReportHeader, m_ctx))
            place(b);

        const ReportTable* body = m_def.bodyTable.isEmpty() ? nullptr : m_data.table(m_def.bodyTable);
        const int rows = body ? int(body->rows.size()) : 0;

        // Page headers are placed on the first page below the report header; only afterwards do
        // they become m_repeatHeaders, which startPage copies onto every later page.
        QVector<Band> pageHeaders = bands(SectionKind::PageHeader, m_ctx);
        double firstBody = 0;
        if (rows > 0) {
            m_ctx.bodyRow = 0;
            for (const Band& b : bands(SectionKind::GroupHeader, m_ctx))
                firstBody += b.height;
            const QVector<Band> d = bands(SectionKind::Detail, m_ctx);
            if (!d.isEmpty())
                firstBody += d.first().height;
        }
        // The last page header is kept with the first row's group headers and first detail, so it
        // is not left alone at the foot of the first page.
        for (int i = 0; i < pageHeaders.size(); ++i)
            place(pageHeaders[i], i == pageHeaders.size() - 1 ? firstBody : 0);
        m_repeatHeaders = pageHeaders;

        for (int r = 0; r < rows; ++r) {
            const bool newGroup =
                r == 0 || (!m_def.groupColumn.isEmpty() &&
                           body->text(r, m_def.groupColumn) != body->text(r - 1, m_def.groupColumn));
            // A group footer closes the previous group, so it is built from that group's last row.
            if (newGroup && r > 0) {
                m_ctx.bodyRow = r - 1;
                for (const Band& b : bands(SectionKind::GroupFooter, m_ctx))
                    place(b);
            }
            m_ctx.bodyRow = r;
            // Details are built before group headers because each bands() call replaces
            // m_keepWithNext, which must describe the headers while they are placed.
            const QVector<Band> details = bands(SectionKind::Detail, m_ctx);
            if (newGroup) {
                const QVector<Band> headers = bands(SectionKind::GroupHeader, m_ctx);
                for (int i = 0; i < headers.size(); ++i) {
                    // Only the last group header is kept with the row's first detail, and only
                    // when its section asks for it.
                    const bool keep =
                        i == headers.size() - 1 && !details.isEmpty() && m_keepWithNext.value(i);
                    place(headers[i], keep ? details.first().height : 0);
                }
            }
            for (const Band& b : details)
                place(b);
        }
        if (rows > 0) {
            m_ctx.bodyRow = rows - 1;
            for (const Band& b : bands(SectionKind::GroupFooter, m_ctx))
                place(b);
        }

        // Pages started by the report footer get no page headers.
        m_repeatHeaders.clear();
        for (const Band& b : bands(SectionKind::ReportFooter, m_ctx))
            place(b);

        addPageFooters();
        RenderedDocument doc;
        doc.pageSize = m_pageSize;
        doc.pages = std::move(m_pages);
        return doc;
    }

private:
    // Builds the bands of every section of one kind in file order. Suppressed sections, and blank
    // ones marked suppressBlank, give no band and no m_keepWithNext entry, so that list stays
    // aligned with the result.
    QVector<Band> bands(SectionKind kind, const RowContext& ctx)
    {
        QVector<Band> out;
        m_keepWithNext.clear();
        for (const ReportSection& s : m_def.sections) {
            if (s.kind != kind || s.suppress)
                continue;
            if (s.suppressBlank && sectionIsBlank(s, ctx))
                continue;
            out.append(buildBand(s, ctx, m_left, m_fonts));
            m_keepWithNext.append(s.keepWithNext);
        }
        return out;
    }

    double room() const { return m_bottom - m_y; }
    // A page counts as fresh while nothing has been placed below its repeated headers, with half a
    // twip of tolerance.
    bool isFresh() const { return m_y <= m_bodyTop + 0.5; }
    double freshRoom() const { return m_bottom - m_bodyTop; }

    // Starts a page holding the repeated page headers; body placement then begins at m_bodyTop.
    void startPage()
    {
        m_pages.append(RenderedPage{});
        m_current = int(m_pages.size()) - 1;
        m_y = m_top;
        for (const Band& h : m_repeatHeaders) {
            copyToPage(h, 0, h.height);
            m_y += h.height;
        }
        m_bodyTop = m_y;
    }

    // Places a band at the current y, starting a new page when it does not fit (or when it and the height
    // it must keep with would not, and would together fit on a new page); cuts it when taller than a page.
    void place(const Band& b, double keepWith = 0)
    {
        // A band with no height and nothing to draw is skipped; one with zero height but some
        // content is still placed.
        if (b.height <= 0 && b.texts.isEmpty() && b.lines.isEmpty() && b.boxes.isEmpty())
            return;
        const bool fitsHere = b.height <= room();
        const bool fitsWithNext = b.height + keepWith <= room();
        // A fresh page never breaks, so a band too tall for a page is split there rather than
        // pushed onto another empty page. Elsewhere the page breaks when the band does not fit, or
        // when it and keepWith fit only on a new page: with room 1000, a 300 header keeping 800 of
        // detail moves on. If even a new page cannot hold both, keepWith is ignored.
        if (!isFresh() && (!fitsHere || (!fitsWithNext && b.height + keepWith <= freshRoom())))
            startPage();
        if (b.height <= room()) {
            copyToPage(b, 0, b.height);
            m_y += b.height;
        } else {
            split(b);
        }
    }

    // Places the band slice by slice, each slice ended at a cut from cutPoint and continued on a
    // new page, until the remainder fits.
    void split(const Band& b)
    {
        constexpr double kMinSlice = 360; // a quarter inch: less than this is not worth a slice
        double offset = 0;
        for (;;) {
            // With less than a quarter inch left on a used page, it moves to a new page rather
            // than start a slice.
            if (room() < kMinSlice && !isFresh()) {
                startPage();
                continue;
            }
            // At least kMinSlice is used even when a fresh page has less room, so each pass moves
            // the offset forward.
            const double space = std::max(room(), kMinSlice);
            if (b.height - offset <= space) {
                copyToPage(b, offset, b.height);
                m_y += b.height - offset;
                return;
            }
            const double cut = cutPoint(b, offset, offset + space);
            copyToPage(b, offset, cut);
            offset = cut;
            startPage();
        }
    }

    // The lowest y at or above limit that cuts no line of text; limit itself when every line would be cut.
    static double cutPoint(const Band& b, double from, double limit)
    {
        double cut = limit;
        bool moved = true;
        // Repeats because raising the cut to one line's top can make it cross another line, such
        // as one from an overlapping object. Example: from 0, limit 1000 and a line spanning 900
        // to 1090 move the cut to 900.
        while (moved) {
            moved = false;
            for (int i = 0; i < b.texts.size(); ++i) {
                const double top = b.texts[i].topLeft.y();
                const double bottom = top + b.textHeights[i];
                // A line ending at the cut, within 0.01, is not crossed.
                if (top < cut && bottom > cut + 0.01) {
                    cut = top;
                    moved = true;
                }
            }
        }
        // When no cut lies more than half a twip below from, cutting at limit keeps the split
        // moving forward even though it divides a line of text.
        return cut > from + 0.5 ? cut : limit;
    }

    // Copies the part [from, to) of a band to the current page at the current y.
    void copyToPage(const Band& b, double from, double to)
    {
        RenderedPage& page = m_pages[m_current];
        // dy maps band y to page y; last marks the slice that reaches the band's bottom.
        const double dy = m_y - from;
        const bool last = to >= b.height;
        for (const RenderedBox& box : b.boxes) {
            const double top = std::max(box.rect.top(), from);
            const double bottom = std::min(box.rect.bottom(), to);
            // Boxes are clipped to the slice; a zero-height box is kept when its top lies within
            // the slice.
            if (bottom <= top && !(box.rect.height() == 0 && box.rect.top() >= from && box.rect.top() <= to))
                continue;
            RenderedBox copy = box;
            copy.rect = QRectF(box.rect.left(), top + dy, box.rect.width(), bottom - top);
            page.boxes.append(copy);
        }
        for (const RenderedLine& l : b.lines) {
            const double y1 = l.line.y1(), y2 = l.line.y2();
            RenderedLine copy = l;
            if (y1 == y2) {
                // A horizontal line at a cut goes with the slice below it; only the final slice
                // also takes one exactly at its end.
                if (!(y1 >= from && (y1 < to || (last && y1 <= to))))
                    continue;
                copy.line.translate(0, dy);
            } else {
                const double lo = std::min(y1, y2), hi = std::max(y1, y2);
                if (hi < from || lo > to)
                    continue;
                // Vertical lines are clipped to the slice; slanted lines are moved whole into
                // every slice they touch.
                if (l.line.x1() == l.line.x2()) {
                    copy.line =
                        QLineF(l.line.x1(), std::max(lo, from) + dy, l.line.x2(), std::min(hi, to) + dy);
                } else {
                    copy.line.translate(0, dy);
                }
            }
            page.lines.append(copy);
        }
        for (const RenderedText& t : b.texts) {
            const double top = t.topLeft.y();
            // Texts go by their top, in [from, to); the final slice also takes texts at or below
            // its end.
            if (top < from || (top >= to && !last))
                continue;
            RenderedText copy = t;
            copy.topLeft.ry() += dy;
            page.texts.append(copy);
        }
    }

    // Each page gets its own footer bands, built with its number and the total and set flush
    // against the bottom margin. Body fields in them read the row m_ctx was left at.
    void addPageFooters()
    {
        const int total = int(m_pages.size());
        for (int i = 0; i < total; ++i) {
            RowContext ctx = m_ctx;
            ctx.pageNumber = i + 1;
            ctx.totalPages = total;
            const QVector<Band> footers = bands(SectionKind::PageFooter, ctx);
            double height = 0;
            for (const Band& b : footers)
                height += b.height;
            m_y = m_pageSize.height() - m_def.page.marginBottom - height;
            m_current = i;
            for (const Band& b : footers) {
                copyToPage(b, 0, b.height);
                m_y += b.height;
            }
        }
    }

    const ReportDefinition& m_def;
    const ReportData& m_data;
    QSizeF m_pageSize;
    RowContext m_ctx;
    FontCache m_fonts;
    QVector<RenderedPage> m_pages;
    QVector<Band> m_repeatHeaders;
    QVector<bool> m_keepWithNext; // of the sections of the last bands() call, in order
    int m_current = 0;            // the page that copyToPage() writes to
    double m_top = 0, m_left = 0, m_bottom = 0, m_y = 0, m_bodyTop = 0;
};

} // namespace

RenderedDocument ReportRenderer::layout(const ReportDefinition& def, const ReportData& data,
                                        QSizeF pageSizeTwips)
{
    return Paginator(def, data, pageSizeTwips).run();
}

// Draws boxes first, then texts, then lines, so lines lie over both. Pen widths are in twips
// because the painter has been scaled.
void ReportRenderer::paintPage(QPainter& painter, const RenderedPage& page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const RenderedBox& b : page.boxes) {
        if (b.fill.isValid())
            painter.fillRect(b.rect, b.fill);
        if (b.border.isValid() && b.borderWidth > 0) {
            painter.setPen(QPen(b.border, b.borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(b.rect);
        }
    }
    for (const RenderedText& t : page.texts) {
        painter.setFont(t.font);
        painter.setPen(t.color);
        // drawText places text by its baseline, so the ascent is added to the line's top.
        painter.drawText(QPointF(t.topLeft.x(), t.topLeft.y() + t.ascent), t.text);
    }
    for (const RenderedLine& l : page.lines) {
        painter.setPen(QPen(l.color, l.weight, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawLine(l.line);
    }
    painter.restore();
}

// Paints pages first to last; a negative or too large last means the final page. VbError 482 is
// thrown when painting cannot start.
void ReportRenderer::paint(const RenderedDocument& doc, QPagedPaintDevice& device, int resolution, int first,
                           int last)
{
    if (doc.pages.isEmpty())
        return;
    const int lastPage = int(doc.pages.size()) - 1;
    if (last < 0 || last > lastPage)
        last = lastPage;
    first = std::clamp(first, 0, lastPage);
    QPainter painter;
    if (!painter.begin(&device))
        throw VbError(482, QStringLiteral("Printer error: the report could not be sent to the printer."));
    // Converts twips to device pixels: at 1200 dots per inch a twip is 1200 / 1440 = 0.833 pixels.
    // The transform is reset on each page so the scales do not compound, and each page after the
    // first starts with newPage().
    const double scale = resolution / 1440.0;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            device.newPage();
        painter.resetTransform();
        painter.scale(scale, scale);
        paintPage(painter, doc.pages[i]);
    }
    painter.end();
}

namespace {

void writePdfPages(const RenderedDocument& doc, const QString& path)
{
    QPdfWriter writer(path);
    // Converts twips to points, 20 to one: Letter's 12240 by 15840 becomes 612 by 792. The size is
    // given upright with the orientation set apart, and fuzzy matching lets it match a standard
    // size.
    QSizeF points = doc.pageSize / 20.0;
    const bool landscape = points.width() > points.height();
    if (landscape)
        points.transpose();
    writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::FuzzyMatch));
    writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The painting scale is taken from this resolution, so texts and lines are placed in 1200ths
    // of an inch.
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Vellumry"));
    ReportRenderer::paint(doc, writer, writer.resolution());
}

} // namespace

void ReportRenderer::writePdf(const RenderedDocument& doc, const QString& path)
{
    // The pages are written to the temporary path that writePdfFile passes to the callback.
    writePdfFile(path, [&](const QString& temporaryPath) { writePdfPages(doc, temporaryPath); });
}

} // namespace vy
