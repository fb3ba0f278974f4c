// What every directly printed page must hold, whatever the rubric: checked over the display lists of the
// document laid out last, each text drawn by the wrap rules on a recording printer and boxed with that
// printer's metrics: across, the ink of each drawn line; down, its line height.
//
// - Each page shows what the display list puts on it (when the printed calls are given).
// - Texts and lines stay on the paper; no text runs into another text or across a line.
// - The criteria grid (rubric and marking sheets): one frame of heavy lines on each page it reaches, below
//   the top margin; full-width rules cut it into rows, each holding one category title, one criterion or
//   the column headings. A title's or criterion's texts start at the rule above, and its row is as tall as
//   its tallest text; a criterion's texts wrap inside their columns, its row ends above the bottom margin.
//   Every row but a title's is closed by a line at each column boundary, from its own top to its bottom,
//   and no such line stands anywhere else; heavy rules lie over and under each category title, across the
//   grid.
#pragma once

#include "DirectPrintFixture.h"
#include "RecordingDevice.h"
#include "output/directprint/DirectPrint.h"

#include <QStringList>
#include <QtTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace vy::test {

namespace printedpage {

constexpr double kEps = 0.01;     // twips: metrics are multiples of 1/64
constexpr double kRounding = 0.5; // the layout puts a text below another at a whole twip, rounded
constexpr int16_t kHeavy = 5;     // the weight of frame lines and of the rules around titles
constexpr int32_t kTopMargin = 1080, kLeftMargin = 720, kRightMargin = 1580, kBottomMargin = 1440;

// One line of a text as the printer draws it.
struct Run {
    QString text;
    int page = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // the ink across, the line down
    double penX = 0, penEnd = 0;           // where the pen starts, and ends after the closing blank
};

// A text item as drawn: the printer's calls, its runs with ink, and where its last line ends (one line
// for an empty text).
struct DrawnItem {
    std::shared_ptr<clsPrintText> item;
    QList<DrawnOp> ops;
    std::vector<Run> runs;
    double bottom = 0;
};

inline QString describe(const Run& r)
{
    return QStringLiteral("\"%1\" (%2, %3)-(%4, %5) page %6")
        .arg(r.text)
        .arg(r.x1)
        .arg(r.y1)
        .arg(r.x2)
        .arg(r.y2)
        .arg(r.page);
}

inline QString describe(const clsPrintLine& l)
{
    return QStringLiteral("%1 (%2, %3)-(%4, %5) weight %6 page %7")
        .arg(l.isBox() ? QStringLiteral("box") : QStringLiteral("line"))
        .arg(l.x1())
        .arg(l.y1())
        .arg(l.x2())
        .arg(l.y2())
        .arg(l.Weight())
        .arg(l.Page());
}

inline std::vector<DrawnItem> drawItems(const PrintList<clsPrintText>& texts)
{
    std::vector<DrawnItem> out;
    RecordingDevice device;
    for (const auto& item : texts) {
        DrawnItem drawn;
        drawn.item = item;
        device.ops.clear();
        PrintWrappedText(*item, device);
        drawn.ops = device.ops;
        device.setFont(item->Font());
        device.setFontSize(item->Size());
        device.setFontBold(item->Bold());
        const double height = device.TextHeight(QStringLiteral("X"));
        // Printing ends every text with a line break: the pen stands below its last line.
        drawn.bottom = item->Text().isEmpty() ? item->Top() + height : device.CurrentY();
        for (const DrawnOp& op : device.ops) {
            Run r;
            r.text = op.text;
            r.page = item->Page();
            // The closing blank of a run is no ink.
            QString ink = op.text;
            while (!ink.isEmpty() && ink.back().isSpace())
                ink.chop(1);
            if (ink.isEmpty())
                continue;
            const QRectF glyphs = device.metrics().boundingRect(ink);
            r.x1 = op.x1 + glyphs.left();
            r.y1 = op.y1;
            r.x2 = op.x1 + glyphs.right();
            r.y2 = op.y1 + height;
            r.penX = op.x1;
            r.penEnd = op.x1 + device.TextWidth(op.text);
            drawn.runs.push_back(r);
        }
        out.push_back(std::move(drawn));
    }
    return out;
}

// The printed calls, page by page, against the display list.
inline void comparePrinted(const std::vector<DrawnItem>& items, const PrintList<clsPrintLine>& lines,
                           const QList<DrawnOp>& printed, QStringList& faults)
{
    using Text = std::tuple<int, QString, double, double>;
    using Stroke = std::tuple<int, bool, double, double, double, double>;
    std::multiset<Text> wantedTexts, printedTexts;
    std::multiset<Stroke> wantedLines, printedLines;
    for (const DrawnItem& d : items)
        for (const DrawnOp& op : d.ops)
            wantedTexts.insert({d.item->Page(), op.text, op.x1, op.y1});
    for (const auto& l : lines)
        wantedLines.insert(
            {l->Page(), l->isBox(), double(l->x1()), double(l->y1()), double(l->x2()), double(l->y2())});
    int page = 0;
    for (const DrawnOp& op : printed) {
        if (op.kind == DrawnOp::NewPage)
            ++page;
        else if (op.kind == DrawnOp::Text)
            printedTexts.insert({page, op.text, op.x1, op.y1});
        else if (op.kind == DrawnOp::Line || op.kind == DrawnOp::Box)
            printedLines.insert({page, op.kind == DrawnOp::Box, op.x1, op.y1, op.x2, op.y2});
    }
    if (printed.isEmpty() || printed.last().kind != DrawnOp::EndDoc)
        faults.append(QStringLiteral("the document was not ended"));
    if (wantedTexts != printedTexts)
        faults.append(QStringLiteral("the printed texts are not those of the display list"));
    if (wantedLines != printedLines)
        faults.append(QStringLiteral("the printed lines are not those of the display list"));
}

inline bool overlaps(double a1, double a2, double b1, double b2, double tolerance = kEps)
{
    return a1 < b2 - tolerance && b1 < a2 - tolerance;
}

inline clsAnchors anchorsOf(DirectDocument document, int32_t left, int32_t right)
{
    switch (document) {
    case DirectDocument::Rubric:
        return DirectPrint::RubricAnchors(left, right);
    case DirectDocument::LeveledSheet:
        return DirectPrint::LeveledSheetAnchors(left, right);
    default:
        return DirectPrint::ChecklistSheetAnchors(left, right);
    }
}

inline bool isCategoryTitle(const clsPrintText& t)
{
    static const QStringList titles{QStringLiteral("Knowledge/Understanding"),
                                    QStringLiteral("Thinking/Inquiry"), QStringLiteral("Communication"),
                                    QStringLiteral("Application")};
    return t.Bold() && titles.contains(t.Text());
}

// The criteria grid's frame, rows, rules and column lines on every page.
inline void checkGrid(const std::vector<DrawnItem>& items, const PrintList<clsPrintLine>& lines,
                      DirectDocument document, int32_t width, int32_t height, QStringList& faults)
{
    const int32_t top = kTopMargin, bottom = height - kBottomMargin;
    const clsAnchors a = anchorsOf(document, kLeftMargin, width - kRightMargin);
    const int32_t xA = a.A_Line(), xF = a.F_Line();
    const std::array<int32_t, 5> textLefts{a.A1(), a.B1(), a.C1(), a.D1(), a.E1()};
    const std::array<int32_t, 5> textRights{a.A2(), a.B2(), a.C2(), a.D2(), a.E2()};
    std::vector<int32_t> boundaries{a.B_Line(), a.C_Line(), a.D_Line(), a.E_Line()};
    std::sort(boundaries.begin(), boundaries.end());
    boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());

    const auto vertical = [](const clsPrintLine& l) { return !l.isBox() && l.x1() == l.x2(); };
    const auto horizontal = [](const clsPrintLine& l) { return !l.isBox() && l.y1() == l.y2(); };
    const auto spansGrid = [&](const clsPrintLine& l) {
        return horizontal(l) && std::min(l.x1(), l.x2()) == xA && std::max(l.x1(), l.x2()) == xF;
    };
    const auto low = [](const clsPrintLine& l) { return std::min(l.y1(), l.y2()); };
    const auto high = [](const clsPrintLine& l) { return std::max(l.y1(), l.y2()); };

    int lastPage = 0;
    for (const DrawnItem& d : items)
        lastPage = std::max(lastPage, int(d.item->Page()));
    for (const auto& l : lines)
        lastPage = std::max(lastPage, int(l->Page()));

    for (int page = 0; page <= lastPage; ++page) {
        const QString on = QStringLiteral(" on page %1").arg(page);
        bool columnA = false;
        for (const DrawnItem& d : items)
            columnA |= d.item->Page() == page && d.item->Left() == a.A1();
        std::vector<std::shared_ptr<clsPrintLine>> frames;
        for (const auto& l : lines)
            if (l->Page() == page && vertical(*l) && l->x1() == xA)
                frames.push_back(l);
        if (frames.empty()) {
            if (columnA)
                faults.append(QStringLiteral("criteria without a frame") + on);
            continue;
        }
        if (frames.size() > 1) {
            faults.append(QStringLiteral("%1 frames").arg(frames.size()) + on);
            continue;
        }
        const int32_t ft = low(*frames.front()), fb = high(*frames.front());
        if (ft < top)
            faults.append(QStringLiteral("the grid starts at %1, above the top margin %2").arg(ft).arg(top) +
                          on);

        // The frame's four sides, heavy.
        bool right = false, over = false, under = false;
        std::set<int32_t> rules;
        for (const auto& l : lines) {
            if (l->Page() != page)
                continue;
            const bool heavy = l->Weight() >= kHeavy;
            right |= vertical(*l) && l->x1() == xF && low(*l) == ft && high(*l) == fb && heavy;
            over |= spansGrid(*l) && l->y1() == ft && heavy;
            under |= spansGrid(*l) && l->y1() == fb && heavy;
            if (spansGrid(*l) && l->y1() >= ft && l->y1() <= fb)
                rules.insert(l->y1());
        }
        if (frames.front()->Weight() < kHeavy || !right || !over || !under)
            faults.append(
                QStringLiteral("the frame from %1 to %2 is not closed by heavy lines").arg(ft).arg(fb) + on);

        // The rows between the rules.
        const std::vector<int32_t> ys(rules.begin(), rules.end());
        std::vector<std::pair<int32_t, int32_t>> rowsWithColumns;
        for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
            const int32_t rowTop = ys[k], rowBottom = ys[k + 1];
            const QString row = QStringLiteral("the row from %1 to %2").arg(rowTop).arg(rowBottom) + on;
            std::vector<const DrawnItem*> inRow;
            for (const DrawnItem& d : items)
                if (d.item->Page() == page && d.item->Top() >= rowTop && d.item->Top() < rowBottom)
                    inRow.push_back(&d);
            if (inRow.empty()) {
                faults.append(row + QStringLiteral(" holds no text"));
                continue;
            }
            bool header = false, title = false;
            int firstColumn = 0;
            double tallest = 0;
            for (const DrawnItem* d : inRow) {
                header |= d->item->Left() == a.A1() && d->item->Text() == QLatin1String("Criteria");
                title |= isCategoryTitle(*d->item);
                firstColumn += d->item->Left() == a.A1() ? 1 : 0;
                tallest = std::max(tallest, d->bottom);
                if (d->bottom > rowBottom + kRounding)
                    faults.append(
                        QStringLiteral("\"%1\" ends at %2, below ").arg(d->item->Text()).arg(d->bottom) +
                        row);
            }
            if (!header) {
                if (firstColumn != 1)
                    faults.append(row + QStringLiteral(" holds %1 texts in column A").arg(firstColumn));
                for (const DrawnItem* d : inRow)
                    if (d->item->Top() != rowTop)
                        faults.append(QStringLiteral("\"%1\" starts at %2, not at the top of ")
                                          .arg(d->item->Text())
                                          .arg(d->item->Top()) +
                                      row);
                if (std::abs(tallest - rowBottom) > 1)
                    faults.append(
                        row +
                        QStringLiteral(" is not as tall as its tallest text, which ends at %1").arg(tallest));
            }
            if (!header && !title) {
                // A criterion's texts wrap inside their columns: each drawn line, with its closing blank,
                // ends by the column's text limit (a word wider than the column stands alone at its start).
                for (const DrawnItem* d : inRow) {
                    const auto column = std::find(textLefts.begin(), textLefts.end(), d->item->Left());
                    if (column == textLefts.end()) {
                        faults.append(QStringLiteral("\"%1\" starts at %2, in no column of ")
                                          .arg(d->item->Text())
                                          .arg(d->item->Left()) +
                                      row);
                        continue;
                    }
                    const int32_t limit = textRights[std::size_t(column - textLefts.begin())];
                    for (const Run& r : d->runs)
                        if (r.penEnd > limit + kEps && r.penX != d->item->Left())
                            faults.append(describe(r) +
                                          QStringLiteral(" passes its column's limit %1").arg(limit));
                }
                // A criterion that would pass the bottom margin moves to the next page (a title is not
                // moved).
                if (rowBottom > bottom)
                    faults.append(row + QStringLiteral(" passes the bottom margin %1").arg(bottom));
            }
            if (title) {
                // The heavy rules above and under a category title, across the grid.
                bool heavyOver = false, heavyUnder = false;
                for (const auto& l : lines) {
                    if (l->Page() == page && spansGrid(*l) && l->Weight() >= kHeavy) {
                        heavyOver |= l->y1() == rowTop;
                        heavyUnder |= l->y1() == rowBottom;
                    }
                }
                if (!heavyUnder)
                    faults.append(QStringLiteral("no heavy rule under the title of ") + row);
                if (!heavyOver)
                    faults.append(QStringLiteral("no heavy rule over the title of ") + row);
                continue;
            }
            rowsWithColumns.push_back({rowTop, rowBottom});
            for (const int32_t x : boundaries) {
                bool closed = false;
                for (const auto& l : lines)
                    closed |= l->Page() == page && vertical(*l) && l->x1() == x && low(*l) == rowTop &&
                              high(*l) == rowBottom;
                if (!closed)
                    faults.append(
                        row + QStringLiteral(" has no column line at %1 from its top to its bottom").arg(x));
            }
        }
        // A column line inside the frame closes exactly one row.
        for (const auto& l : lines) {
            if (l->Page() != page || !vertical(*l) || l->x1() == xA || l->x1() == xF ||
                std::find(boundaries.begin(), boundaries.end(), l->x1()) == boundaries.end() ||
                !overlaps(low(*l), high(*l), ft, fb))
                continue;
            const bool closesARow =
                std::find(rowsWithColumns.begin(), rowsWithColumns.end(),
                          std::pair<int32_t, int32_t>{low(*l), high(*l)}) != rowsWithColumns.end();
            if (!closesARow)
                faults.append(QStringLiteral("a column line that closes no row: ") + describe(*l));
        }
    }
}

} // namespace printedpage

// The faults of the pages the document laid out last by print would print (none: an empty list). device
// gives the paper's size; printed, when given, holds the calls the printer received for it.
inline QStringList printedPageFaults(const DirectPrint& print, DirectDocument document,
                                     const PrintDevice& device, const QList<DrawnOp>* printed = nullptr)
{
    using namespace printedpage;
    QStringList faults;
    const int32_t width = device.Width(), height = device.Height();
    const std::vector<DrawnItem> items = drawItems(print.mcolPrintText);
    if (printed)
        comparePrinted(items, print.mcolPrintLines, *printed, faults);

    std::map<int, std::vector<Run>> runs;
    for (const DrawnItem& d : items)
        for (const Run& r : d.runs)
            runs[r.page].push_back(r);

    // On the paper.
    for (const auto& [page, list] : runs)
        for (const Run& r : list)
            if (r.x1 < 0 || r.y1 < 0 || r.x2 > width || r.y2 > height)
                faults.append(QStringLiteral("off the paper: ") + describe(r));
    for (const auto& l : print.mcolPrintLines)
        if (std::min(l->x1(), l->x2()) < 0 || std::min(l->y1(), l->y2()) < 0 ||
            std::max(l->x1(), l->x2()) > width || std::max(l->y1(), l->y2()) > height)
            faults.append(QStringLiteral("off the paper: ") + describe(*l));

    // No text runs into another.
    for (const auto& [page, list] : runs)
        for (std::size_t i = 0; i < list.size(); ++i)
            for (std::size_t j = i + 1; j < list.size(); ++j)
                if (overlaps(list[i].x1, list[i].x2, list[j].x1, list[j].x2) &&
                    overlaps(list[i].y1, list[i].y2, list[j].y1, list[j].y2, kRounding))
                    faults.append(describe(list[i]) + QStringLiteral(" runs into ") + describe(list[j]));

    // No text runs across a line (shaded boxes lie under the texts).
    for (const auto& l : print.mcolPrintLines) {
        if (l->isBox())
            continue;
        for (const Run& r : runs[l->Page()]) {
            const bool across =
                l->x1() == l->x2()
                    ? r.x1 + kEps < l->x1() && l->x1() < r.x2 - kEps &&
                          overlaps(r.y1, r.y2, std::min(l->y1(), l->y2()), std::max(l->y1(), l->y2()),
                                   kRounding)
                    : r.y1 + kRounding < l->y1() && l->y1() < r.y2 - kRounding &&
                          overlaps(r.x1, r.x2, std::min(l->x1(), l->x2()), std::max(l->x1(), l->x2()));
            if (across)
                faults.append(describe(r) + QStringLiteral(" runs across the ") + describe(*l));
        }
    }

    if (document != DirectDocument::CompanionSheet)
        checkGrid(items, print.mcolPrintLines, document, width, height, faults);
    return faults;
}

} // namespace vy::test

// Fails the test with every fault of printedPageFaults(print, document, device[, printed]).
#define VY_VERIFY_PRINTED_PAGES(...)                                                                         \
    do {                                                                                                     \
        const QStringList vyPageFaults = vy::test::printedPageFaults(__VA_ARGS__);                           \
        QVERIFY2(vyPageFaults.isEmpty(), qPrintable(vyPageFaults.join(QLatin1Char('\n'))));                  \
    } while (false)
