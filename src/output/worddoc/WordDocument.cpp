/*
 * Implements the in-memory word processor. The application owns its documents through unique_ptr.
 * Each document keeps a flat vector of StoryChar, and ranges and tables are light handles (a
 * document pointer plus positions, or a table id) that reach into that vector as friends. Public
 * entry points call checkOpen or checkRunning first, so after Close or Quit they throw. Text
 * changes all pass through insert and erase, which shift later positions without adjusting ranges
 * held elsewhere. blocks and readTable turn the story into paragraphs and tables for the RTF and
 * docx writers, and SaveAs picks a writer by format.
 */
#include "output/worddoc/WordDocument.h"

#include "document/Messenger.h"
#include "output/worddoc/DocumentCopies.h"
#include "output/worddoc/DocxWriter.h"
#include "output/worddoc/RtfWriter.h"
#include "output/worddoc/WordPrinting.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace vy::word {

namespace {
bool isStructural(QChar c) { return c == kCellMark || c == kRowMark; }
// A cell mark also closes the last paragraph of its cell, so paragraph counts and anchors include
// one paragraph per cell mark; a row mark closes none.
bool endsParagraph(QChar c) { return c == kParagraphMark || c == kCellMark; }

// CR LF, CR and LF as one paragraph mark; control characters other than the tab dropped.
QString storyText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += kParagraphMark;
            // Skipping the LF after a CR makes "a\r\nb" give a, mark, b: three characters, not
            // four.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += kParagraphMark;
        } else if (c == u'\t' || c.unicode() >= 0x20) {
            out += c;
        }
    }
    return out;
}
} // namespace

// systemError is kept apart from the message so callers can tell a write the file system refused
// (an errno) from 0.
WordSaveError::WordSaveError(const QString& path, const QString& reason, int systemError)
    : VbError(WordErr::SaveFailed, QStringLiteral("The document could not be saved as %1: %2")
                                       .arg(QDir::toNativeSeparators(path), reason)),
      m_systemError(systemError)
{
}

// ---------------------------------------------------------------------------------------------- range

WordDocument& WordRange::document() const
{
    // A default-constructed range has no document; every range operation reaches the story through
    // here, so each one also fails once the document is closed or the application has quit.
    if (!m_doc)
        throw VbError(WordErr::NoDocument, QStringLiteral("This range belongs to no document."));
    m_doc->checkOpen();
    return *m_doc;
}

void WordRange::setStart(int start)
{
    // Positions run from 0 to size inclusive, so a range may cover the final paragraph mark; with
    // a 5-character story, setStart(9) gives start 5 and an end of at least 5.
    const int size = static_cast<int>(document().m_story.size());
    m_start = std::clamp(start, 0, size);
    m_end = std::max(m_end, m_start);
}

void WordRange::setEnd(int end)
{
    // setEnd(-3) gives end 0 and pulls the start down to 0 as well.
    const int size = static_cast<int>(document().m_story.size());
    m_end = std::clamp(end, 0, size);
    m_start = std::min(m_start, m_end);
}

QString WordRange::Text() const
{
    const auto& story = document().m_story;
    QString out;
    // Reading stops at the story's end even when the range's end lies past it, as a range kept
    // across an erase can.
    for (int i = m_start; i < m_end && i < static_cast<int>(story.size()); ++i)
        out += story[i].ch;
    return out;
}

void WordRange::setText(const QString& text)
{
    WordDocument& doc = document();
    // clampText keeps both ends below size, so the final paragraph mark is never erased and
    // inserted text lands before it; for story "ab\r", Content is 0..3, the end clamps to 2, and
    // only "ab" is replaced.
    int start = doc.clampText(m_start);
    int end = doc.clampText(std::max(m_end, start));
    // The marks that close cells and rows stay: only the text before them is replaced.
    while (end > start && isStructural(doc.m_story[end - 1].ch))
        --end;
    // Erasing first makes insert's model the character just past the old text, so the new text
    // takes its formatting (inside a cell, the cell mark's).
    doc.erase(start, end);
    const int length = doc.insert(start, storyText(text));
    m_start = start;
    m_end = start + length;
    // Text that reaches the end of a cell leaves the range running to the cell's end, as a cell's own
    // range does: end − 1 is then the place to append the cell's next piece.
    if (doc.m_story[m_end].ch == kCellMark)
        ++m_end;
}

void WordRange::setBold(bool bold)
{
    // Formatting belongs to each character present now; text written later takes its formatting
    // from the character it is inserted before.
    auto& story = document().m_story;
    for (int i = m_start; i < m_end && i < static_cast<int>(story.size()); ++i)
        story[i].bold = bold;
}

void WordRange::setFontSize(double points)
{
    auto& story = document().m_story;
    // Sizes are stored in half points, clamped to 2..3276 (1 to 1638 points); 10.3 points gives
    // lround(20.6) = 21.
    const auto half = static_cast<quint16>(std::clamp(std::lround(points * 2), 2L, 3276L));
    for (int i = m_start; i < m_end && i < static_cast<int>(story.size()); ++i)
        story[i].halfPoints = half;
}

void WordRange::setFontName(const QString& name)
{
    WordDocument& doc = document();
    // An unknown name is appended to the document's font list, so each distinct name gets one
    // index for the writers.
    const auto font = static_cast<quint16>(doc.fontIndex(name));
    for (int i = m_start; i < m_end && i < static_cast<int>(doc.m_story.size()); ++i)
        doc.m_story[i].font = font;
}

template <class Change>
void WordRange::forEachParagraphMark(Change&& change)
{
    WordDocument& doc = document();
    // last is the mark closing the range's final character; for an empty range it is the start's
    // own paragraph, so one paragraph still changes.
    const int last = doc.paragraphMarkAt(std::max(m_start, m_end - 1));
    // Walks from the start's paragraph mark to each following mark; cell marks count, so a range
    // across a table touches each cell's paragraphs. When no mark follows, paragraphMarkAt returns
    // −1 and the loop ends.
    for (int mark = doc.paragraphMarkAt(m_start); mark >= 0; mark = doc.paragraphMarkAt(mark + 1)) {
        change(doc.m_story[mark]);
        if (mark >= last)
            break;
    }
}

void WordRange::setAlignment(int alignment)
{
    // The value is only stored on the mark; the writers read it from there.
    forEachParagraphMark([&](StoryChar& mark) { mark.alignment = static_cast<qint8>(alignment); });
}

void WordRange::setHangingIndentTabs(int tabs)
{
    // The hanging indent is kept within 0..20 tab stops: 25 becomes 20 and −1 becomes 0.
    forEachParagraphMark([&](StoryChar& mark) { mark.hangingTabs = static_cast<qint8>(std::clamp(tabs, 0, 20)); });
}

void WordRange::setShadingTexture(int texture)
{
    WordDocument& doc = document();
    // The cell whose mark ends the range.
    const int markPos = m_end - 1;
    if (markPos < 0 || markPos >= static_cast<int>(doc.m_story.size()) || doc.m_story[markPos].ch != kCellMark)
        throw VbError(WordErr::BadArgument, QStringLiteral("Shading applies to a table cell's range."));
    const int id = doc.m_story[markPos].table;
    int pos = markPos;
    // Walks back to the first character of the run that carries the same table id.
    while (pos > 0 && doc.m_story[pos - 1].table == id)
        --pos;
    int row = 1, cell = 1;
    // Counts the marks before the range's own mark. Each cell mark moves to the next cell, and
    // each row mark moves to the next row at cell 1. In a 2×2 table the marks C C R C precede row
    // 2, cell 2.
    for (int i = pos; i < markPos; ++i) {
        if (doc.m_story[i].ch == kCellMark)
            ++cell;
        else if (doc.m_story[i].ch == kRowMark) {
            ++row;
            cell = 1;
        }
    }
    // Shading is keyed by the cell's number within its row, not by grid column.
    doc.mutableTable(id).shading[{row, cell}] = texture;
}

// ---------------------------------------------------------------------------------------------- table

TableProps& WordTable::props() const { return m_doc->mutableTable(m_id); }

// Both counts come from TableProps, not the story: spans holds one entry per row and columnTwips
// one per grid column, whatever Merge has done.
int WordTable::rowCount() const { return static_cast<int>(props().spans.size()); }
int WordTable::columnCount() const { return static_cast<int>(props().columnTwips.size()); }

WordRange WordTable::Range() const
{
    // Scans the whole story for the first and last characters that carry the id; the range ends
    // just past the last row mark, and it throws when no character carries the id.
    const auto& story = m_doc->m_story;
    int first = -1, last = -1;
    for (int i = 0; i < static_cast<int>(story.size()); ++i)
        if (story[i].table == m_id) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        throw VbError(WordErr::NoSuchMember, QStringLiteral("The table no longer exists."));
    return WordRange(m_doc, first, last + 1);
}

WordRange WordTable::markedSpan(const WordRange& within, QChar mark, int n) const
{
    // With n = 2 and cell marks, the stretch starts just after the first mark and ends with the
    // second, that mark included; an n with no such stretch throws.
    int k = 1, start = within.Start();
    for (int i = within.Start(); i < within.End(); ++i)
        if (m_doc->m_story[i].ch == mark) {
            if (k == n)
                return WordRange(m_doc, start, i + 1);
            ++k;
            start = i + 1;
        }
    throw VbError(WordErr::NoSuchMember, QStringLiteral("The requested member of the collection does not exist."));
}

// A row is found in the table's range by row marks, then a cell in that row by cell marks, so a
// cell's range ends with its cell mark and the row mark belongs to no cell.
WordRange WordTable::RowRange(int row) const { return markedSpan(Range(), kRowMark, row); }

WordRange WordTable::CellRange(int row, int cell) const { return markedSpan(RowRange(row), kCellMark, cell); }

double WordTable::CellWidth(int row, int cell) const
{
    // Called only for its check: an unknown row or cell throws before spans is indexed.
    CellRange(row, cell); // the cell must exist
    const TableProps& t = props();
    const auto& spans = t.spans[row - 1];
    // The cell's first grid column is the sum of the spans before it. With spans {2,1} and three
    // 1440-twip columns, cell 2 starts at index 2 and is 1440 twips, 72 points, wide.
    int column = 0;
    for (int c = 0; c < cell - 1; ++c)
        column += spans[c];
    int twips = 0;
    for (int k = 0; k < spans[cell - 1]; ++k)
        twips += t.columnTwips[column + k];
    // There are 20 twips to a point.
    return twips / 20.0;
}

double WordTable::ColumnWidth(int column) const
{
    if (column < 1 || column > columnCount())
        throw VbError(WordErr::NoSuchMember, QStringLiteral("The requested member of the collection does not exist."));
    return props().columnTwips[column - 1] / 20.0;
}

void WordTable::setColumnWidth(int column, double points)
{
    if (column < 1 || column > columnCount())
        throw VbError(WordErr::NoSuchMember, QStringLiteral("The requested member of the collection does not exist."));
    // Points become twips with a floor of 1: 36 points gives 720 twips, and 0 or less gives 1.
    props().columnTwips[column - 1] = std::max(1, static_cast<int>(std::lround(points * 20)));
}

void WordTable::Merge(int row, int cell, int lastCell)
{
    // Both cells are looked up first, so bad numbers throw even when lastCell ≤ cell, which then
    // merges nothing.
    const WordRange first = CellRange(row, cell);
    const WordRange last = CellRange(row, lastCell);
    if (lastCell <= cell)
        return;
    // The marks between the cells go; text the later cells held becomes paragraphs of the first.
    auto& story = m_doc->m_story;
    std::vector<int> marks;
    // Collects the cell marks from the first cell's own mark up to, but not including, the last
    // cell's mark, which stays as the merged cell's end.
    for (int i = first.End() - 1; i < last.End() - 1; ++i)
        if (story[i].ch == kCellMark)
            marks.push_back(i);
    // Going from the back keeps the positions still to visit valid while marks are erased before
    // them.
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
        // A mark next to an empty cell is erased; otherwise it becomes a paragraph mark. Cells
        // "a","b","c" give a ¶ b ¶ c followed by one cell mark, and cells "a","" give a followed
        // by one cell mark.
        const bool emptyAfter = story[*it + 1].ch == kCellMark;
        const bool emptyBefore = *it == first.Start() || story[*it - 1].ch == kParagraphMark;
        if (emptyAfter || emptyBefore)
            m_doc->erase(*it, *it + 1);
        else
            story[*it].ch = kParagraphMark;
    }
    // The merged cell spans the sum of the merged cells' spans, and their entries go: merging
    // cells 1..3 of spans {1,1,1} gives {3}.
    auto& spans = props().spans[row - 1];
    int merged = 0;
    for (int c = cell - 1; c < lastCell; ++c)
        merged += spans[c];
    spans.erase(spans.begin() + cell, spans.begin() + lastCell);
    spans[cell - 1] = merged;
}

void WordTable::setInsideLineStyle(int style)
{
    // One style serves both the horizontal and the vertical inside lines; widths stay as they
    // were.
    props().insideH.style = style;
    props().insideV.style = style;
}

void WordTable::setOutsideLineStyle(int style)
{
    for (BorderLine* b : {&props().top, &props().bottom, &props().left, &props().right})
        b->style = style;
}

void WordTable::setOutsideLineWidth(int width)
{
    for (BorderLine* b : {&props().top, &props().bottom, &props().left, &props().right}) {
        b->width = width;
        if (!b->visible())
            b->style = WordBorder::StyleSingle; // a width makes the line show, as a single line
    }
}

namespace {
BorderLine* tableBorder(TableProps& t, int position)
{
    // The position codes are the negative WordBorder values; any other value throws as a missing
    // member.
    switch (position) {
    case WordBorder::Top: return &t.top;
    case WordBorder::Left: return &t.left;
    case WordBorder::Bottom: return &t.bottom;
    case WordBorder::Right: return &t.right;
    default: throw VbError(WordErr::NoSuchMember, QStringLiteral("The requested member of the collection does not exist."));
    }
}
void widen(BorderLine& b, int width)
{
    b.width = width;
    // A width alone makes a hidden line show: style None turns into Single, while other styles
    // stay.
    if (!b.visible())
        b.style = WordBorder::StyleSingle;
}
} // namespace

void WordTable::setBorderStyle(int position, int style) { tableBorder(props(), position)->style = style; }
void WordTable::setBorderWidth(int position, int width) { widen(*tableBorder(props(), position), width); }

void WordTable::setRowBorderWidth(int row, int position, int width)
{
    if (row < 1 || row > rowCount() || (position != WordBorder::Top && position != WordBorder::Bottom))
        throw VbError(WordErr::NoSuchMember, QStringLiteral("The requested member of the collection does not exist."));
    // Row lines are kept per 1-based row, and each call replaces the row's earlier line wholly; a
    // fresh BorderLine is single with the default width, so only the width given differs.
    auto& map = position == WordBorder::Top ? props().rowTop : props().rowBottom;
    BorderLine line;
    widen(line, width);
    map[row] = line;
}

void WordTable::setColumnBorderWidth(int column, int position, int width)
{
    if (column < 1 || column > columnCount() || position != WordBorder::Right)
        throw VbError(WordErr::NoSuchMember, QStringLiteral("The requested member of the collection does not exist."));
    BorderLine line;
    widen(line, width);
    // Only a grid column's right line can be set; it is stored by 1-based grid column.
    props().columnRight[column] = line;
}

// ------------------------------------------------------------------------------------------- document

WordDocument::WordDocument(WordApplication* app) : m_app(app), m_fonts{QStringLiteral("Times New Roman")}
{
    // A new story is one paragraph mark, the one that always ends it; the font list starts with
    // Times New Roman as index 0, the StoryChar default.
    m_story.push_back(StoryChar{kParagraphMark});
}

void WordDocument::checkOpen() const
{
    m_app->checkRunning();
    if (m_closed)
        throw VbError(WordErr::NoDocument, QStringLiteral("This document has been closed."));
}

// Orientation 1 swaps the sizes to 15840 × 12240 twips (11 × 8.5 inches); the text width subtracts
// two 1800-twip margins, giving 12240 − 3600 = 8640 in portrait.
int WordDocument::pageWidthTwips() const { return m_orientation ? 15840 : 12240; }
int WordDocument::pageHeightTwips() const { return m_orientation ? 12240 : 15840; }
int WordDocument::textWidthTwips() const { return pageWidthTwips() - 2 * kSideMarginTwips; }

int WordDocument::insert(int pos, const QString& text)
{
    if (text.isEmpty())
        return 0;
    // pos must be a valid index, which callers ensure with clampText; the character there, for
    // example a cell mark, gives the new characters their bold, size, font and table id.
    const StoryChar model = m_story[pos]; // takes the formatting of what follows
    // Paragraph format lives on marks, so an inserted mark copies the format of the paragraph it
    // splits.
    const int markPos = paragraphMarkAt(pos);
    std::vector<StoryChar> chars;
    chars.reserve(text.size());
    for (QChar c : text) {
        StoryChar s = model;
        s.ch = c;
        if (c == kParagraphMark && markPos >= 0) {
            // A new paragraph mark ends the front part of the paragraph it splits, formatted alike.
            s.alignment = m_story[markPos].alignment;
            s.hangingTabs = m_story[markPos].hangingTabs;
        }
        chars.push_back(s);
    }
    // Later positions shift by the count returned, which callers use to place their range.
    m_story.insert(m_story.begin() + pos, chars.begin(), chars.end());
    return static_cast<int>(chars.size());
}

void WordDocument::erase(int start, int end)
{
    // end ≤ start erases nothing.
    if (end > start)
        m_story.erase(m_story.begin() + start, m_story.begin() + end);
}

int WordDocument::paragraphMarkAt(int pos) const
{
    // Returns the first paragraph or cell mark at or after pos, reading a negative pos as 0;
    // returns −1 when there is none.
    for (int i = std::max(pos, 0); i < static_cast<int>(m_story.size()); ++i)
        if (endsParagraph(m_story[i].ch))
            return i;
    return -1;
}

int WordDocument::fontIndex(const QString& name)
{
    // Names match exactly and case-sensitively, as QStringList::indexOf does by default.
    const qsizetype i = m_fonts.indexOf(name);
    if (i >= 0)
        return static_cast<int>(i);
    m_fonts << name;
    return static_cast<int>(m_fonts.size() - 1);
}

TableProps& WordDocument::mutableTable(int id)
{
    // A linear search by id; ids are not reused, because m_nextTableId only grows.
    for (TableProps& t : m_tables)
        if (t.id == id)
            return t;
    throw VbError(WordErr::NoSuchMember, QStringLiteral("The requested member of the collection does not exist."));
}

const TableProps& WordDocument::tableProps(int id) const
{
    return const_cast<WordDocument*>(this)->mutableTable(id);
}

int WordDocument::paragraphCount() const
{
    // Cell marks count too, so each cell counts as at least one paragraph.
    int n = 0;
    for (const StoryChar& c : m_story)
        if (endsParagraph(c.ch))
            ++n;
    return n;
}

WordRange WordDocument::Paragraph(int index)
{
    checkOpen();
    // A row mark ends no paragraph, but the next paragraph starts after it. For story C R x ¶,
    // paragraph 1 is 0..1 (the cell) and paragraph 2 is 2..4.
    int n = 0, start = 0;
    for (int i = 0; i < static_cast<int>(m_story.size()); ++i) {
        if (m_story[i].ch == kRowMark) {
            start = i + 1;
            continue;
        }
        if (endsParagraph(m_story[i].ch)) {
            if (++n == index)
                return WordRange(this, start, i + 1);
            start = i + 1;
        }
    }
    throw VbError(WordErr::NoSuchMember, QStringLiteral("The requested member of the collection does not exist."));
}

void WordDocument::AddParagraph()
{
    checkOpen();
    // The copy of the final mark keeps its formatting; the new paragraph is empty because the two
    // marks stand side by side.
    StoryChar mark = m_story.back();
    m_story.push_back(mark);
}

WordTable WordDocument::AddTable(const WordRange& at, int rows, int columns)
{
    checkOpen();
    // The limits are 1..32767 rows and 1..63 columns, though the message names only columns.
    if (rows < 1 || columns < 1 || rows > 32767 || columns > 63)
        throw VbError(WordErr::BadArgument, QStringLiteral("The number must be between 1 and 63 columns."));
    WordRange range = at;
    // Clearing the range first makes the table take the range's place; cell and row marks in it
    // stay, and the table id tested next catches them.
    range.setText(QString()); // the table takes the range's place
    int pos = clampText(range.Start());
    if (m_story[pos].table != 0)
        throw VbError(WordErr::BadArgument, QStringLiteral("A table cannot be added inside a table."));
    // A table starts a paragraph of its own: split the paragraph when the range stands inside one.
    if (pos > 0 && m_story[pos - 1].ch != kParagraphMark && m_story[pos - 1].ch != kRowMark) {
        // Example: for "abcd¶" with a range at 2, the text becomes "ab¶", then the table, then
        // "cd¶".
        insert(pos, QString(kParagraphMark));
        ++pos;
    }
    // An empty paragraph there becomes the table; before a paragraph with text the table is inserted.
    StoryChar model = m_story[pos];
    // The final mark is never erased, so a table at the story's end still has it after its last
    // row; the model is copied first so the cells take that character's formatting, with the
    // paragraph format reset.
    if (m_story[pos].ch == kParagraphMark && pos + 1 < static_cast<int>(m_story.size()))
        erase(pos, pos + 1);
    model.alignment = 0;
    model.hangingTabs = 0;
    TableProps props;
    props.id = m_nextTableId++;
    // The columns share the text width in whole twips: 8640 / 7 gives 1234 each, and the 2 twips
    // left over are dropped.
    props.columnTwips.assign(columns, textWidthTwips() / columns);
    props.spans.assign(rows, std::vector<int>(columns, 1));
    model.table = props.id;
    std::vector<StoryChar> chars;
    // Each row is `columns` cell marks and then one row mark, so an empty 2×3 table is 8
    // characters.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            model.ch = kCellMark;
            chars.push_back(model);
        }
        model.ch = kRowMark;
        chars.push_back(model);
    }
    m_story.insert(m_story.begin() + pos, chars.begin(), chars.end());
    m_tables.push_back(std::move(props));
    // The handle keeps the id, not positions, so it follows later edits of the text.
    return WordTable(this, m_tables.back().id);
}

int WordDocument::tableCount() const
{
    // Counts distinct ids in story order; a table none of whose characters remain is not counted.
    std::vector<int> seen;
    for (const StoryChar& c : m_story)
        if (c.table && std::find(seen.begin(), seen.end(), c.table) == seen.end())
            seen.push_back(c.table);
    return static_cast<int>(seen.size());
}

WordTable WordDocument::Table(int index)
{
    checkOpen();
    std::vector<int> seen;
    // Tables are ordered by first appearance in the story, as tableCount counts them, not by
    // creation.
    for (const StoryChar& c : m_story)
        if (c.table && std::find(seen.begin(), seen.end(), c.table) == seen.end())
            seen.push_back(c.table);
    if (index < 1 || index > static_cast<int>(seen.size()))
        throw VbError(WordErr::NoSuchMember, QStringLiteral("The requested member of the collection does not exist."));
    return WordTable(this, seen[index - 1]);
}

void WordDocument::AddLine(double x1, double y1, double x2, double y2, const WordRange& anchor)
{
    checkOpen();
    // The anchor is the paragraph in which the range starts.
    int index = 0;
    // Counting the marks before the anchor paragraph's own mark gives its 0-based number, the same
    // numbering blocks gives paragraphs.
    const int mark = paragraphMarkAt(clampText(anchor.Start()));
    for (int i = 0; i < mark; ++i)
        if (endsParagraph(m_story[i].ch))
            ++index;
    m_lines.push_back({x1, y1, x2, y2, index});
}

StoryTable WordDocument::readTable(int& pos) const
{
    StoryTable table;
    // pos enters at the table's first character and leaves just past its last, where the caller
    // carries on.
    table.id = m_story[pos].table;
    std::vector<StoryCell> row;
    StoryCell cell;
    int start = pos;
    const TableProps& props = tableProps(table.id);
    while (pos < static_cast<int>(m_story.size()) && m_story[pos].table == table.id) {
        const QChar c = m_story[pos].ch;
        if (c == kParagraphMark || c == kCellMark) {
            // Each paragraph or cell mark closes a paragraph running from start to that mark; a
            // row mark closes the row and starts the next paragraph after it.
            cell.paragraphs.push_back({start, pos, pos});
            start = pos + 1;
            if (c == kCellMark) {
                // Spans of the row being read, indexed by the cell's place in it; a cell beyond
                // the recorded spans gets span 1.
                const auto& spans = props.spans[table.rows.size()];
                cell.span = row.size() < spans.size() ? spans[row.size()] : 1;
                row.push_back(std::move(cell));
                cell = {};
            }
        } else if (c == kRowMark) {
            table.rows.push_back(std::move(row));
            row = {};
            start = pos + 1;
        }
        ++pos;
    }
    return table;
}

std::vector<StoryBlock> WordDocument::blocks() const
{
    std::vector<StoryBlock> out;
    int pos = 0, start = 0, paragraphIndex = 0;
    const int size = static_cast<int>(m_story.size());
    while (pos < size) {
        // A table is read whole, and each of its cell paragraphs advances paragraphIndex, matching
        // paragraphCount and AddLine's anchors.
        if (m_story[pos].table) {
            StoryBlock block;
            block.isTable = true;
            block.paragraphIndex = paragraphIndex;
            block.table = readTable(pos);
            for (const auto& row : block.table.rows)
                for (const auto& cell : row)
                    paragraphIndex += static_cast<int>(cell.paragraphs.size());
            out.push_back(std::move(block));
            // The text after the table starts right after its last row mark.
            start = pos;
            continue;
        }
        if (m_story[pos].ch == kParagraphMark) {
            StoryBlock block;
            block.paragraph = {start, pos, pos};
            block.paragraphIndex = paragraphIndex++;
            out.push_back(std::move(block));
            start = pos + 1;
        }
        ++pos;
    }
    return out;
}

QString WordDocument::plainText() const
{
    QString out;
    for (const StoryChar& c : m_story)
        out += c.ch;
    return out;
}

void WordDocument::SaveAs(const QString& path, int fileFormat)
{
    checkOpen();
    QByteArray bytes;
    // RTF is built in memory and written in one piece, while the docx writer writes to path
    // itself; m_path changes only after a write succeeds, so a failed save leaves FullName as it
    // was.
    if (fileFormat == WordFormat::RichText)
        bytes = rtfBytes(*this);
    else if (fileFormat == WordFormat::Document) {
        const FileWriteResult written = writeDocx(*this, path);
        if (!written)
            throw WordSaveError(path, written.reason, written.error);
        m_path = QFileInfo(path).absoluteFilePath();
        return;
    } else
        throw VbError(WordErr::BadArgument, QStringLiteral("There is no file format %1.").arg(fileFormat));
    const FileWriteResult written = writeWholeFile(path, bytes);
    if (!written)
        throw WordSaveError(path, written.reason, written.error);
    m_path = QFileInfo(path).absoluteFilePath();
}

void WordDocument::Close()
{
    // Closing only marks the document: it stays in the application's list and drops out of
    // documentCount.
    checkOpen();
    m_closed = true;
}

void WordDocument::PrintOut()
{
    checkOpen();
    // Printing uses the saved file, so edits made since the last save are not printed; a document
    // never saved throws.
    if (m_path.isEmpty())
        throw VbError(WordErr::PrintFailed, QStringLiteral("Save the document before printing it."));
    printDocumentFile(m_path);
}

// ---------------------------------------------------------------------------------------- application

QList<WordFileConverter> WordApplication::standardConverters()
{
    // One converter, able to save, as format 6 (RichText).
    return {{QStringLiteral("Word 6.0/95"), true, WordFormat::RichText}};
}

WordApplication::WordApplication(QList<WordFileConverter> converters) : m_converters(std::move(converters)) {}

WordApplication::~WordApplication() = default;

void WordApplication::checkRunning() const
{
    // After Quit, every entry point that calls this throws ServerGone.
    if (m_quit)
        throw VbError(WordErr::ServerGone, QStringLiteral("The RPC server is unavailable."));
}

WordDocument& WordApplication::AddDocument()
{
    checkRunning();
    // The application owns its documents, and the newest becomes active; unique_ptr keeps each
    // document at one address, so returned references stay valid as the vector grows.
    m_documents.push_back(std::make_unique<WordDocument>(this));
    m_active = m_documents.back().get();
    return *m_active;
}

WordDocument& WordApplication::OpenDocument(const QString& path)
{
    checkRunning();
    // Only the file's existence is checked; the story stays a single empty paragraph, and m_path
    // lets PrintOut and showDocument use the file.
    if (!QFileInfo(path).isFile())
        throw VbError(WordErr::FileNotFound,
                      QStringLiteral("This file could not be found. (%1)").arg(QDir::toNativeSeparators(path)));
    // The file is printed and shown as it stands; its content is not read into the story.
    WordDocument& doc = AddDocument();
    doc.m_path = QFileInfo(path).absoluteFilePath();
    return doc;
}

WordDocument& WordApplication::ActiveDocument()
{
    checkRunning();
    // The active document is the last one added; once it is closed there is no active document,
    // even while others stay open.
    if (!m_active || m_active->m_closed)
        throw VbError(WordErr::NoDocument,
                      QStringLiteral("This command is not available because no document is open."));
    return *m_active;
}

int WordApplication::documentCount() const
{
    return static_cast<int>(std::count_if(m_documents.begin(), m_documents.end(),
                                          [](const auto& d) { return !d->m_closed; }));
}

void WordApplication::CloseAllDocuments()
{
    checkRunning();
    // Documents stay in the list, marked closed.
    for (auto& d : m_documents)
        d->m_closed = true;
    m_active = nullptr;
}

int WordApplication::FileConverterCount() const
{
    checkRunning();
    return static_cast<int>(m_converters.size());
}

const WordFileConverter& WordApplication::FileConverter(int index) const
{
    checkRunning();
    // Indices are 1-based: index 1 is m_converters[0].
    if (index < 1 || index > m_converters.size())
        throw VbError(WordErr::NoSuchMember, QStringLiteral("The requested member of the collection does not exist."));
    return m_converters[index - 1];
}

void WordApplication::setVisible(bool visible)
{
    checkRunning();
    // Only a change from hidden to shown opens documents, so setting true again opens nothing
    // more.
    const bool wasVisible = m_visible;
    m_visible = visible;
    if (visible && !wasVisible)
        for (auto& d : m_documents)
            if (!d->m_closed)
                showDocument(*d);
}

void WordApplication::setWindowState(int state)
{
    checkRunning();
    // The state is only stored.
    m_windowState = state;
}

void WordApplication::showDocument(WordDocument& doc)
{
    checkRunning();
    // A saved document is shown from its file, which may not hold edits made since it was saved.
    QString path = doc.FullName();
    if (path.isEmpty())
        path = writeDocumentCopy(doc); // a document never saved is shown from a copy left for the viewer
    openWithDesktop(path);
}

void WordApplication::Quit()
{
    checkRunning();
    for (auto& d : m_documents)
        d->m_closed = true;
    m_active = nullptr;
    m_quit = true;
}

bool openWithDesktop(const QString& path)
{
    // The path is made absolute before it becomes a file URL.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())))
        return true;
    MsgBox(QStringLiteral("No program on this computer could open the document \"%1\"."
                          "\r\nInstall a word processor (such as LibreOffice Writer) and open the file from it.")
               .arg(QDir::toNativeSeparators(path)),
           MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Cannot Open Document"));
    return false;
}

} // namespace vy::word
