// The word processor of this program: an application holding documents, each one story of characters
// that ranges address by start and end positions, with character formatting (font name, size, bold),
// paragraph formatting (alignment, hanging indent), tables (cells, merged cells, column widths, borders,
// shading), line shapes and a page orientation. Documents are saved as .docx or, through the one file
// converter, as RTF; "showing" a document opens its file with the desktop's application for it, and
// printing goes to LibreOffice (WordPrinting.h).
//
// The story holds one character per position: text, '\t', '\r' (the end of a paragraph), a cell mark
// (the end of a table cell) and a row mark (the end of a table row). The story always ends with a
// paragraph mark that text can be written before but never past, so a range can always take text.
// Text written through a range is inserted where the range starts and takes the formatting of the
// character that follows it (inside a cell, the cell's mark): "start := end − 1, then the text" appends
// to a cell, and formatting set on a whole table or row applies to the text written into it later.
#pragma once

#include "document/VbError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace vy::word {

// Error numbers of the word processor, as the export procedures test them.
namespace WordErr {
inline constexpr int NoSuchMember = 5941;            // "The requested member of the collection does not exist."
inline constexpr int NoDocument = 4248;              // no document is open
inline constexpr int FileNotFound = 5174;            // a document file to open does not exist
inline constexpr int SaveFailed = 75;                // the file could not be written
inline constexpr int ServerGone = -2147023174;       // 0x800706BA: the application was quit
inline constexpr int CannotStart = 429;              // the printing word processor is not installed
inline constexpr int PrintFailed = 440;              // printing failed or took too long
inline constexpr int NoPrinter = 484;                // no default printer
inline constexpr int BadArgument = 5;
} // namespace WordErr

// A save that failed (error 75); systemError() is the errno when the file system refused the write (no
// space, no permission, read-only, missing folder, file too large), 0 when the file was never written.
class WordSaveError : public VbError {
public:
    WordSaveError(const QString& path, const QString& reason, int systemError);
    int systemError() const { return m_systemError; }

private:
    int m_systemError;
};

// File formats of a save. The document format is this word processor's own (.docx).
namespace WordFormat {
inline constexpr int Document = 0;
inline constexpr int RichText = 6;
} // namespace WordFormat

// Border positions and line codes. Line widths are in eighths of a point (12 = 1½ points).
namespace WordBorder {
inline constexpr int Top = -1;
inline constexpr int Left = -2;
inline constexpr int Bottom = -3;
inline constexpr int Right = -4;
inline constexpr int StyleNone = 0;
inline constexpr int StyleSingle = 1;
inline constexpr int DefaultWidth = 4; // ½ point
} // namespace WordBorder

inline constexpr int kShadingTexture15 = 150; // 15 per cent
inline constexpr int kTabStopTwips = 720;    // default tab stops every half inch

inline constexpr QChar kParagraphMark = QChar(u'\r');
inline constexpr QChar kCellMark = QChar(0x07);
inline constexpr QChar kRowMark = QChar(0x1E);

struct WordFileConverter {
    QString formatName;
    bool canSave = false;
    int saveFormat = WordFormat::Document;
};

struct StoryChar {
    QChar ch;
    bool bold = false;
    quint16 halfPoints = 24; // 12 points
    quint16 font = 0;        // index into the document's font names
    qint8 alignment = 0;     // paragraph marks only: 0 left, 1 centred
    qint8 hangingTabs = 0;   // paragraph marks only: hanging indent in tab stops
    int table = 0;           // the table the character stands in, 0 for none
};

struct BorderLine {
    int style = WordBorder::StyleSingle;
    int width = WordBorder::DefaultWidth;
    bool visible() const { return style != WordBorder::StyleNone; }
};

// What a table keeps beside the characters of its cells.
struct TableProps {
    int id = 0;
    std::vector<int> columnTwips;          // grid column widths
    std::vector<std::vector<int>> spans;   // per row, the grid columns each cell spans
    BorderLine insideH, insideV;           // between rows, between columns
    BorderLine top, bottom, left, right;   // the table's outside
    std::map<int, BorderLine> rowTop, rowBottom; // by row (1-based)
    std::map<int, BorderLine> columnRight;       // by grid column (1-based)
    std::map<std::pair<int, int>, int> shading;  // texture by (row, cell), 1-based
};

struct LineShape {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // points, relative to the anchor paragraph
    int paragraph = 0;                      // the anchor paragraph (0-based index among all paragraphs)
};

class WordApplication;
class WordDocument;
class WordTable;

// A span of a document's story. A value: operations that change the story return or update it.
class WordRange {
public:
    WordRange() = default;
    WordRange(WordDocument* doc, int start, int end) : m_doc(doc), m_start(start), m_end(end) {}

    WordDocument& document() const;
    int Start() const { return m_start; }
    int End() const { return m_end; }
    // Setting the start past the end moves the end too, and the end before the start moves the start.
    void setStart(int start);
    void setEnd(int end);
    QString Text() const;
    // Replaces the range's text (cell and row marks are kept); the range then covers the new text, and
    // the cell's mark too when the text ends a cell.
    // CR LF, CR and LF each end a paragraph; other control characters but the tab are dropped.
    void setText(const QString& text);

    void setBold(bool bold);
    void setFontSize(double points);
    void setFontName(const QString& name);
    void setAlignment(int alignment);      // every paragraph the range touches
    void setHangingIndentTabs(int tabs);   // every paragraph the range touches
    void setShadingTexture(int texture);   // a cell's range: the cell's shading

private:
    friend class WordDocument;
    // Runs `change` on the mark of every paragraph the range touches.
    template <class Change> void forEachParagraphMark(Change&& change);
    WordDocument* m_doc = nullptr;
    int m_start = 0;
    int m_end = 0;
};

class WordTable {
public:
    WordTable(WordDocument* doc, int id) : m_doc(doc), m_id(id) {}
    int id() const { return m_id; }
    int rowCount() const;
    int columnCount() const; // grid columns
    WordRange Range() const;
    WordRange RowRange(int row) const;
    WordRange CellRange(int row, int cell) const;
    // Cell widths in points; a merged cell is as wide as the columns it spans.
    double CellWidth(int row, int cell) const;
    double ColumnWidth(int column) const;
    void setColumnWidth(int column, double points);
    // Merges cell `cell` of `row` with the cells up to and including `lastCell`.
    void Merge(int row, int cell, int lastCell);
    void setInsideLineStyle(int style);
    void setOutsideLineStyle(int style);
    void setOutsideLineWidth(int width);
    void setBorderStyle(int position, int style);
    void setBorderWidth(int position, int width);
    void setRowBorderWidth(int row, int position, int width);
    void setColumnBorderWidth(int column, int position, int width);

private:
    TableProps& props() const;
    // The n-th (1-based) stretch of `within` that a `mark` ends, the mark included.
    WordRange markedSpan(const WordRange& within, QChar mark, int n) const;
    WordDocument* m_doc;
    int m_id;
};

// The structure of a story as the writers walk it.
struct StoryParagraph {
    int start = 0, end = 0; // the text, without the mark
    int mark = 0;           // position of the paragraph or cell mark
};
struct StoryCell {
    std::vector<StoryParagraph> paragraphs;
    int span = 1;
};
struct StoryTable {
    int id = 0;
    std::vector<std::vector<StoryCell>> rows;
};
struct StoryBlock {
    bool isTable = false;
    StoryParagraph paragraph;
    StoryTable table;
    int paragraphIndex = 0; // of `paragraph`, among all paragraphs
};

class WordDocument {
public:
    explicit WordDocument(WordApplication* app);

    WordApplication& Application() const { return *m_app; }
    const QString& FullName() const { return m_path; }

    int Orientation() const { return m_orientation; }
    void setOrientation(int orientation) { m_orientation = orientation ? 1 : 0; }
    int textWidthTwips() const;
    int pageWidthTwips() const;
    int pageHeightTwips() const;
    static constexpr int kSideMarginTwips = 1800;
    static constexpr int kTopMarginTwips = 1440;

    WordRange Content() { return WordRange(this, 0, static_cast<int>(m_story.size())); }
    int paragraphCount() const;
    WordRange Paragraph(int index); // 1-based; the range includes its mark
    // Adds an empty paragraph at the end of the document.
    void AddParagraph();
    WordTable AddTable(const WordRange& at, int rows, int columns);
    WordTable Table(int index); // 1-based, in document order
    int tableCount() const;
    void AddLine(double x1, double y1, double x2, double y2, const WordRange& anchor);

    // Saves under `path` in a format of the application (WordFormat); throws VbError on failure and
    // leaves an earlier file as it was.
    void SaveAs(const QString& path, int fileFormat = WordFormat::Document);
    void Close();
    void PrintOut();

    // Read access for the writers.
    const std::vector<StoryChar>& story() const { return m_story; }
    const QStringList& fonts() const { return m_fonts; }
    const TableProps& tableProps(int id) const;
    const std::vector<LineShape>& lines() const { return m_lines; }
    std::vector<StoryBlock> blocks() const;
    QString plainText() const;

private:
    friend class WordRange;
    friend class WordTable;
    friend class WordApplication;
    void checkOpen() const;
    int clampText(int pos) const { return std::clamp(pos, 0, static_cast<int>(m_story.size()) - 1); }
    int insert(int pos, const QString& text);
    void erase(int start, int end);
    int paragraphMarkAt(int pos) const;
    int fontIndex(const QString& name);
    TableProps& mutableTable(int id);
    StoryTable readTable(int& pos) const;

    WordApplication* m_app;
    std::vector<StoryChar> m_story;
    QStringList m_fonts;
    std::vector<TableProps> m_tables;
    std::vector<LineShape> m_lines;
    int m_orientation = 0;
    int m_nextTableId = 1;
    QString m_path;
    bool m_closed = false;
};

// One running word processor: its documents, its file converters, visibility and window state.
class WordApplication {
public:
    // The standard converter list: "Word 6.0/95", which saves as RTF.
    static QList<WordFileConverter> standardConverters();
    explicit WordApplication(QList<WordFileConverter> converters = standardConverters());
    ~WordApplication();
    WordApplication(const WordApplication&) = delete;
    WordApplication& operator=(const WordApplication&) = delete;

    WordDocument& AddDocument();
    WordDocument& OpenDocument(const QString& path);
    WordDocument& ActiveDocument();
    int documentCount() const;
    void CloseAllDocuments();

    int FileConverterCount() const;
    const WordFileConverter& FileConverter(int index) const; // 1-based; error 5941 outside

    // Making the application visible shows each open document: its file, or for a document never
    // saved, a temporary copy, opened with the desktop's application for it.
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    int WindowState() const { return m_windowState; }
    void setWindowState(int state);
    // Shows one document as setVisible does.
    void showDocument(WordDocument& doc);
    // Closes every document; any later use of the application fails with ServerGone.
    void Quit();
    bool hasQuit() const { return m_quit; }

    void checkRunning() const;

private:
    QList<WordFileConverter> m_converters;
    std::vector<std::unique_ptr<WordDocument>> m_documents;
    WordDocument* m_active = nullptr;
    bool m_visible = false;
    int m_windowState = 0;
    bool m_quit = false;
};

// Opens a file with the desktop's application for its type; when nothing opens it, the teacher is told
// so in a message box. True when it opened.
bool openWithDesktop(const QString& path);

} // namespace vy::word
