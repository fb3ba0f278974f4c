/*
 * Builds a .docx package from a WordDocument. DocumentXml walks the document's blocks in order and
 * streams WordprocessingML through QXmlStreamWriter: paragraphs become runs of characters with
 * equal font, size and boldness; tables get fixed column widths from TableProps; line shapes
 * become VML pictures placed in the paragraph whose index they carry; a closing section sets page
 * size and margins. Paragraph indices run through body paragraphs and table-cell paragraphs alike,
 * so a line finds its paragraph wherever that paragraph sits. docxBytes zips the XML with fixed
 * content-type and relationship parts, and writeDocx hands the bytes to writeWholeFile.
 */
#include "output/worddoc/DocxWriter.h"

#include "output/worddoc/TableLayout.h"
#include "output/worddoc/ZipWriter.h"

#include <QXmlStreamWriter>

namespace vy::word {

namespace {

// Every element and attribute written through attr() and empty() goes in this namespace, which
// run() binds to the prefix "w".
const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// Characters XML 1.0 cannot hold are left out (the story holds none but the tab, which is an element).
QString xmlSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (!c.isSurrogate() && (c.unicode() >= 0x20 || c == u'\t') && c.unicode() != 0xFFFE &&
                   c.unicode() != 0xFFFF)
            out += c;
    }
    return out;
}

class DocumentXml {
public:
    // Holds references to doc and its story, so doc must outlive this object; run() writes into
    // m_bytes through m_xml.
    explicit DocumentXml(const WordDocument& doc) : m_doc(doc), m_story(doc.story()), m_xml(&m_bytes) {}

    QByteArray run()
    {
        m_xml.writeStartDocument(QStringLiteral("1.0"), true);
        m_xml.writeNamespace(W, QStringLiteral("w"));
        m_xml.writeNamespace(QStringLiteral("urn:schemas-microsoft-com:vml"), QStringLiteral("v"));
        m_xml.writeStartElement(W, QStringLiteral("document"));
        m_xml.writeStartElement(W, QStringLiteral("body"));
        const std::vector<StoryBlock> blocks = m_doc.blocks();
        for (const StoryBlock& b : blocks) {
            if (b.isTable)
                table(b.table, b.paragraphIndex);
            else
                paragraph(b.paragraph, b.paragraphIndex);
        }
        // The section properties come after every block, as the last child of the body.
        section();
        m_xml.writeEndElement(); // body
        m_xml.writeEndElement(); // document
        m_xml.writeEndDocument();
        return m_bytes;
    }

private:
    void attr(const QString& name, const QString& value) { m_xml.writeAttribute(W, name, value); }
    void attr(const QString& name, int value) { m_xml.writeAttribute(W, name, QString::number(value)); }
    void empty(const QString& name) { m_xml.writeEmptyElement(W, name); }

    // Boldness is always written, with val 0 or 1, rather than left out. The size goes to both sz
    // and szCs in half points, so 24 means 12 pt. The font name is looked up by the character's
    // font index.
    void runProperties(const StoryChar& c)
    {
        m_xml.writeStartElement(W, QStringLiteral("rPr"));
        empty(QStringLiteral("rFonts"));
        const QString font = m_doc.fonts().value(c.font);
        attr(QStringLiteral("ascii"), font);
        attr(QStringLiteral("hAnsi"), font);
        attr(QStringLiteral("cs"), font);
        empty(QStringLiteral("b"));
        attr(QStringLiteral("val"), c.bold ? QStringLiteral("1") : QStringLiteral("0"));
        empty(QStringLiteral("sz"));
        attr(QStringLiteral("val"), c.halfPoints);
        empty(QStringLiteral("szCs"));
        attr(QStringLiteral("val"), c.halfPoints);
        m_xml.writeEndElement();
    }

    void paragraph(const StoryParagraph& p, int index)
    {
        // Paragraph-level settings (indent, alignment, mark formatting) come from the paragraph's
        // mark character, not from its text.
        const StoryChar& mark = m_story[p.mark];
        m_xml.writeStartElement(W, QStringLiteral("p"));
        m_xml.writeStartElement(W, QStringLiteral("pPr"));
        empty(QStringLiteral("spacing"));
        attr(QStringLiteral("before"), 0);
        attr(QStringLiteral("after"), 0);
        // A hanging indent sets left and hanging to the same width, so the first line starts at
        // the margin and the following lines start at the tab stop. For example, 2 tabs gives left
        // = hanging = 2 × kTabStopTwips.
        if (mark.hangingTabs > 0) {
            empty(QStringLiteral("ind"));
            attr(QStringLiteral("left"), mark.hangingTabs * kTabStopTwips);
            attr(QStringLiteral("hanging"), mark.hangingTabs * kTabStopTwips);
        }
        empty(QStringLiteral("jc"));
        attr(QStringLiteral("val"), mark.alignment == 1 ? QStringLiteral("center") : QStringLiteral("left"));
        runProperties(mark);
        m_xml.writeEndElement(); // pPr
        // Line shapes go before the text runs, so they are anchored at the start of the paragraph.
        lines(index);
        // Each outer pass opens one run at i. The inner loop takes characters while bold, size and
        // font match the first one. For example, "ab\tc" in one format becomes a single run
        // holding t "ab", a tab element and t "c".
        for (int i = p.start; i < p.end;) {
            const StoryChar& first = m_story[i];
            m_xml.writeStartElement(W, QStringLiteral("r"));
            runProperties(first);
            QString text;
            const auto flush = [&] {
                // Skipping empty text keeps a leading tab or two tabs in a row from producing
                // empty t elements.
                if (text.isEmpty())
                    return;
                m_xml.writeStartElement(W, QStringLiteral("t"));
                // Without preserve, leading and trailing spaces of a text piece could be dropped
                // by the reader.
                m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                m_xml.writeCharacters(xmlSafe(text));
                m_xml.writeEndElement();
                text.clear();
            };
            while (i < p.end && m_story[i].bold == first.bold && m_story[i].halfPoints == first.halfPoints &&
                   m_story[i].font == first.font) {
                if (m_story[i].ch == u'\t') {
                    flush();
                    empty(QStringLiteral("tab"));
                } else
                    text += m_story[i].ch;
                ++i;
            }
            flush();
            m_xml.writeEndElement(); // r
        }
        m_xml.writeEndElement(); // p
    }

    void lines(int paragraphIndex)
    {
        // Scans every line of the document for each paragraph. Each matching line is written as
        // its own run holding a VML line, with its end points in points relative to the text.
        for (const LineShape& l : m_doc.lines()) {
            if (l.paragraph != paragraphIndex)
                continue;
            m_xml.writeStartElement(W, QStringLiteral("r"));
            m_xml.writeStartElement(W, QStringLiteral("pict"));
            m_xml.writeEmptyElement(QStringLiteral("urn:schemas-microsoft-com:vml"), QStringLiteral("line"));
            m_xml.writeAttribute(QStringLiteral("from"), QStringLiteral("%1pt,%2pt").arg(l.x1).arg(l.y1));
            m_xml.writeAttribute(QStringLiteral("to"), QStringLiteral("%1pt,%2pt").arg(l.x2).arg(l.y2));
            m_xml.writeAttribute(QStringLiteral("style"),
                                 QStringLiteral("position:absolute;mso-position-horizontal-relative:text;"
                                                "mso-position-vertical-relative:text"));
            m_xml.writeAttribute(QStringLiteral("strokeweight"), QStringLiteral("0.75pt"));
            m_xml.writeEndElement(); // pict
            m_xml.writeEndElement(); // r
        }
    }

    void border(const QString& side, const BorderLine& line)
    {
        empty(side);
        // An invisible side is written as nil, so the cell shows no border there.
        if (!line.visible()) {
            attr(QStringLiteral("val"), QStringLiteral("nil"));
            return;
        }
        attr(QStringLiteral("val"), QStringLiteral("single"));
        // The width is passed through unchanged, since WordprocessingML also counts border size in
        // eighths of a point.
        attr(QStringLiteral("sz"), line.width); // eighths of a point, as kept
        attr(QStringLiteral("space"), 0);
        attr(QStringLiteral("color"), QStringLiteral("000000"));
    }

    void table(const StoryTable& t, int paragraphIndex)
    {
        const TableProps& props = m_doc.tableProps(t.id);
        m_xml.writeStartElement(W, QStringLiteral("tbl"));
        m_xml.writeStartElement(W, QStringLiteral("tblPr"));
        empty(QStringLiteral("tblW"));
        // The table width is the right edge after the last grid column.
        attr(QStringLiteral("w"), columnRightEdge(props, static_cast<int>(props.columnTwips.size())));
        attr(QStringLiteral("type"), QStringLiteral("dxa"));
        empty(QStringLiteral("tblLayout"));
        attr(QStringLiteral("type"), QStringLiteral("fixed"));
        m_xml.writeEndElement();
        m_xml.writeStartElement(W, QStringLiteral("tblGrid"));
        for (int w : props.columnTwips) {
            empty(QStringLiteral("gridCol"));
            attr(QStringLiteral("w"), w);
        }
        m_xml.writeEndElement();
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            m_xml.writeStartElement(W, QStringLiteral("tr"));
            // A 1-based grid column, advanced by each cell's span, so it differs from c once an
            // earlier cell spans several columns.
            int column = 1;
            for (std::size_t c = 0; c < t.rows[r].size(); ++c) {
                const StoryCell& cell = t.rows[r][c];
                m_xml.writeStartElement(W, QStringLiteral("tc"));
                m_xml.writeStartElement(W, QStringLiteral("tcPr"));
                empty(QStringLiteral("tcW"));
                // A cell's width is the difference of two right edges. For example, a cell
                // starting at grid column 2 with span 2 gets edge(3) − edge(1).
                attr(QStringLiteral("w"), columnRightEdge(props, column + cell.span - 1) -
                                              columnRightEdge(props, column - 1));
                attr(QStringLiteral("type"), QStringLiteral("dxa"));
                if (cell.span > 1) {
                    empty(QStringLiteral("gridSpan"));
                    attr(QStringLiteral("val"), cell.span);
                }
                // Borders are looked up by row and grid column.
                const CellBorders b = cellBorders(props, static_cast<int>(r) + 1, column, cell.span);
                m_xml.writeStartElement(W, QStringLiteral("tcBorders"));
                border(QStringLiteral("top"), b.top);
                border(QStringLiteral("left"), b.left);
                border(QStringLiteral("bottom"), b.bottom);
                border(QStringLiteral("right"), b.right);
                m_xml.writeEndElement();
                // Shading is keyed by row and the cell's position in the row, c + 1. A percentage
                // of zero writes no shd element. For 25, the pattern is "pct25", black on white.
                if (auto it = props.shading.find({static_cast<int>(r) + 1, static_cast<int>(c) + 1});
                    it != props.shading.end() && shadingPercent(it->second)) {
                    empty(QStringLiteral("shd"));
                    attr(QStringLiteral("val"), QStringLiteral("pct%1").arg(shadingPercent(it->second)));
                    attr(QStringLiteral("color"), QStringLiteral("000000"));
                    attr(QStringLiteral("fill"), QStringLiteral("FFFFFF"));
                }
                m_xml.writeEndElement(); // tcPr
                for (const StoryParagraph& p : cell.paragraphs)
                    paragraph(p, paragraphIndex++);
                m_xml.writeEndElement(); // tc
                column += cell.span;
            }
            m_xml.writeEndElement(); // tr
        }
        m_xml.writeEndElement(); // tbl
    }

    void section()
    {
        m_xml.writeStartElement(W, QStringLiteral("sectPr"));
        empty(QStringLiteral("pgSz"));
        attr(QStringLiteral("w"), m_doc.pageWidthTwips());
        attr(QStringLiteral("h"), m_doc.pageHeightTwips());
        // Width and height are written as the document gives them; landscape only adds the orient
        // attribute.
        if (m_doc.Orientation())
            attr(QStringLiteral("orient"), QStringLiteral("landscape"));
        empty(QStringLiteral("pgMar"));
        attr(QStringLiteral("top"), WordDocument::kTopMarginTwips);
        // The bottom margin reuses the top margin's value. Header and footer distances are 720
        // twips, half an inch.
        attr(QStringLiteral("bottom"), WordDocument::kTopMarginTwips);
        attr(QStringLiteral("left"), WordDocument::kSideMarginTwips);
        attr(QStringLiteral("right"), WordDocument::kSideMarginTwips);
        attr(QStringLiteral("header"), 720);
        attr(QStringLiteral("footer"), 720);
        attr(QStringLiteral("gutter"), 0);
        m_xml.writeEndElement();
    }

    const WordDocument& m_doc;
    const std::vector<StoryChar>& m_story;
    // m_bytes is declared before m_xml so it already exists when m_xml is built over its address.
    QByteArray m_bytes;
    QXmlStreamWriter m_xml;
};

// Declares rels and xml parts by extension, and overrides the type of word/document.xml as the
// main document.
const char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";

// The package-level relationship that points a reader to the main document part.
const char kPackageRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "</Relationships>";

} // namespace

QByteArray docxDocumentXml(const WordDocument& doc) { return DocumentXml(doc).run(); }

QByteArray docxBytes(const WordDocument& doc, QString* error)
{
    // A refused part makes every later step fail, and finish() give the first reason.
    ZipWriter zip;
    zip.add(QStringLiteral("[Content_Types].xml"), QByteArray(kContentTypes));
    zip.add(QStringLiteral("_rels/.rels"), QByteArray(kPackageRels));
    zip.add(QStringLiteral("word/document.xml"), docxDocumentXml(doc));
    // An empty result is the only failure signal; the reason is filled in only when a pointer is
    // given.
    QByteArray bytes = zip.finish();
    if (bytes.isEmpty() && error)
        *error = QStringLiteral("The document archive could not be made: %1").arg(zip.errorString());
    return bytes;
}

FileWriteResult writeDocx(const WordDocument& doc, const QString& path)
{
    QString error;
    const QByteArray bytes = docxBytes(doc, &error);
    // On a failed archive, nothing at path is touched, and the archive's reason is returned.
    if (bytes.isEmpty())
        return {false, error};
    return writeWholeFile(path, bytes);
}

} // namespace vy::word
