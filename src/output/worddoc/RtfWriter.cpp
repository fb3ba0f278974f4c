/*
 * Builds an RTF file from a WordDocument in one pass that appends to a byte buffer. `run` writes
 * the header (font table, page size, margins, orientation), then walks the document's blocks in
 * order, giving each paragraph to `paragraph` and each table to `table`. `table` reuses
 * `paragraph` for each cell paragraph with `inTable` set, and adds the cell and row marks itself.
 * Line shapes are emitted by `lines` inside the paragraph whose index they carry, and table
 * borders come from TableLayout.
 */
#include "output/worddoc/RtfWriter.h"

#include "output/worddoc/TableLayout.h"

namespace vy::word {

namespace {

class RtfOut {
public:
    explicit RtfOut(const WordDocument& doc) : m_doc(doc), m_story(doc.story()) {}

    QByteArray run()
    {
        m_out.reserve(static_cast<qsizetype>(m_story.size()) * 2 + 4096);
        m_out += "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl";
        // A font's position in `fonts()` is its RTF number, so `StoryChar::font` must be an index
        // into that list.
        for (int i = 0; i < m_doc.fonts().size(); ++i)
            m_out += "{\\f" + QByteArray::number(i) + "\\fnil " + rtfEscaped(m_doc.fonts()[i]) + ";}";
        m_out += "}\r\n";
        // The top margin constant is used for both the top and the bottom margin.
        m_out += "\\paperw" + QByteArray::number(m_doc.pageWidthTwips()) + "\\paperh" +
                 QByteArray::number(m_doc.pageHeightTwips()) + "\\margl" +
                 QByteArray::number(WordDocument::kSideMarginTwips) + "\\margr" +
                 QByteArray::number(WordDocument::kSideMarginTwips) + "\\margt" +
                 QByteArray::number(WordDocument::kTopMarginTwips) + "\\margb" +
                 QByteArray::number(WordDocument::kTopMarginTwips);
        // Landscape is set twice: `\landscape` for the whole document and `\lndscpsxn` for the one
        // section opened by `\sectd`.
        if (m_doc.Orientation())
            m_out += "\\landscape";
        m_out += "\\sectd";
        if (m_doc.Orientation())
            m_out += "\\lndscpsxn";
        m_out += "\\pgwsxn" + QByteArray::number(m_doc.pageWidthTwips()) + "\\pghsxn" +
                 QByteArray::number(m_doc.pageHeightTwips()) + "\r\n";
        const std::vector<StoryBlock> blocks = m_doc.blocks();
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const StoryBlock& b = blocks[i];
            if (b.isTable)
                table(b.table, b.paragraphIndex);
            else
                paragraph(b.paragraph, b.paragraphIndex, false, i + 1 == blocks.size());
        }
        m_out += "}\r\n";
        return m_out;
    }

private:
    // Paragraph-level properties (alignment, hanging indent, default font, size and bold) come
    // from the paragraph's mark character. The text is then split into braced groups, one for each
    // run of characters that share bold, size and font.
    void paragraph(const StoryParagraph& p, int index, bool inTable, bool lastInDocument)
    {
        const StoryChar& mark = m_story[p.mark];
        m_out += "\\pard\\plain";
        if (inTable)
            m_out += "\\intbl";
        m_out += mark.alignment == 1 ? "\\qc" : "\\ql";
        // A hanging indent is a left indent plus an equal negative first-line indent, so wrapped
        // lines sit one or more tab stops in.
        if (mark.hangingTabs > 0) {
            const QByteArray indent = QByteArray::number(mark.hangingTabs * kTabStopTwips);
            m_out += "\\li" + indent + "\\fi-" + indent;
        }
        m_out += "\\f" + QByteArray::number(mark.font) + "\\fs" + QByteArray::number(mark.halfPoints);
        m_out += mark.bold ? "\\b" : "\\b0";
        m_out += ' ';
        lines(index);
        for (int i = p.start; i < p.end;) {
            const StoryChar& first = m_story[i];
            int j = i;
            QString text;
            while (j < p.end && m_story[j].bold == first.bold && m_story[j].halfPoints == first.halfPoints &&
                   m_story[j].font == first.font)
                text += m_story[j++].ch;
            m_out += "{\\f" + QByteArray::number(first.font) + "\\fs" + QByteArray::number(first.halfPoints) +
                     (first.bold ? "\\b " : "\\b0 ") + rtfEscaped(text) + "}";
            i = j;
        }
        // The story's last paragraph mark closes the document without adding an empty line.
        if (!inTable && !lastInDocument)
            m_out += "\\par\r\n";
        else if (!inTable)
            m_out += "\r\n";
    }

    // Coordinates are in points and become twips (times 20). For example, x from 10 to 4 and y
    // from 0 to 6 give shpleft 80, shpright 200, shptop 0, shpbottom 120.
    void lines(int paragraphIndex)
    {
        for (const LineShape& l : m_doc.lines()) {
            if (l.paragraph != paragraphIndex)
                continue;
            const auto tw = [](double points) { return QByteArray::number(qRound(points * 20)); };
            m_out += "{\\shp{\\*\\shpinst\\shpleft" + tw(std::min(l.x1, l.x2)) + "\\shptop" +
                     tw(std::min(l.y1, l.y2)) + "\\shpright" + tw(std::max(l.x1, l.x2)) + "\\shpbottom" +
                     tw(std::max(l.y1, l.y2)) +
                     "\\shpfhdr0\\shpbxcolumn\\shpbxignore\\shpbypara\\shpbyignore\\shpwr3\\shpwrk0"
                     "\\shpfblwtxt0\\shpz0{\\sp{\\sn shapeType}{\\sv 20}}";
            // The box is always stored from top-left to bottom-right. A line that falls while x
            // grows, or rises while x grows (x and y going opposite ways), gets a vertical flip so
            // the drawn diagonal matches.
            if ((l.x2 < l.x1) != (l.y2 < l.y1))
                m_out += "{\\sp{\\sn fFlipV}{\\sv 1}}";
            m_out += "}}";
        }
    }

    static QByteArray border(const char* side, const BorderLine& line)
    {
        QByteArray out = QByteArray("\\clbrdr") + side;
        if (!line.visible())
            return out + "\\brdrnone";
        // Widths in eighths of a point; RTF wants twips.
        return out + "\\brdrs\\brdrw" + QByteArray::number(qRound(line.width * 2.5)) + "\\brdrcf0";
    }

    // `paragraphIndex` is the index of the table's first cell paragraph and is counted up across
    // cells row by row, so shapes anchored to cell paragraphs land in the right cell.
    void table(const StoryTable& t, int paragraphIndex)
    {
        const TableProps& props = m_doc.tableProps(t.id);
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            const auto& row = t.rows[r];
            m_out += "\\trowd\\trgaph108\\trleft0";
            int column = 1;
            for (std::size_t c = 0; c < row.size(); ++c) {
                // `column` is the 1-based grid column where the cell starts, so a cell spanning
                // two columns gets borders computed over both.
                const CellBorders b = cellBorders(props, static_cast<int>(r) + 1, column, row[c].span);
                m_out += border("t", b.top) + border("l", b.left) + border("b", b.bottom) + border("r", b.right);
                // Shading is looked up by row and the cell's position in the row. `shadingPercent`
                // turns it into whole per cent, and `\clshdng` takes hundredths of a per cent (15
                // becomes 1500).
                if (auto it = props.shading.find({static_cast<int>(r) + 1, static_cast<int>(c) + 1});
                    it != props.shading.end() && shadingPercent(it->second))
                    m_out += "\\clshdng" + QByteArray::number(shadingPercent(it->second) * 100) + "\\clcfpat0";
                column += row[c].span;
                // After adding the span, `column - 1` is the cell's last grid column.
                // `columnRightEdge` sums the widths of that many columns, which gives the cell's
                // right edge.
                m_out += "\\cellx" + QByteArray::number(columnRightEdge(props, column - 1));
            }
            m_out += "\r\n";
            for (const StoryCell& cell : row) {
                for (std::size_t k = 0; k < cell.paragraphs.size(); ++k) {
                    paragraph(cell.paragraphs[k], paragraphIndex++, true, false);
                    // The last paragraph of a cell is ended by `\cell`, and any earlier ones by
                    // `\par`, since `paragraph` writes no end mark when `inTable` is true.
                    m_out += k + 1 == cell.paragraphs.size() ? "\\cell\r\n" : "\\par\r\n";
                }
            }
            m_out += "\\row\r\n";
        }
        // Resets paragraph properties after `\row` so the next block is not read as part of the
        // table.
        m_out += "\\pard\\plain\r\n";
    }

    const WordDocument& m_doc;
    const std::vector<StoryChar>& m_story;
    QByteArray m_out;
};

} // namespace

QByteArray rtfEscaped(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == u'\t')
            out += "\\tab ";
        else if (u >= 0x20 && u < 0x7f)
            out += static_cast<char>(u);
        else if (u >= 0x80)
            out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + "\\'3f";
    }
    return out;
}

QByteArray rtfBytes(const WordDocument& doc) { return RtfOut(doc).run(); }

} // namespace vy::word
