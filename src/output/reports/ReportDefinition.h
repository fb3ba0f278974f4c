// A report definition: what one report file holds. Report files are JSON documents of our own (see
// docs/report-format.md): the page, the tables the report reads, the body's table and grouping, and the
// numbered sections with their objects (texts, data fields, lines, boxes), all in twips (1440 to the inch).
//
// The definition is plain data and may be changed after loading (section suppression, font sizes): the
// runtime (Report) does that before laying the report out.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vy {

struct ReportFont {
    QString family = QStringLiteral("Times New Roman");
    double size = 8.0; // points; fractional sizes allowed
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
};

// The numbers are the ones the runtime reports for an object's kind: 1 is a data field.
enum class ObjectKind { Field = 1, Text = 2, Line = 3, Box = 4 };

enum class TextAlign { Left, Center, Right };

// A y coordinate of a line or box inside its section: a fixed position, or the section's bottom after
// it has grown (so grid lines run the whole height of a row).
struct BandY {
    double value = 0;
    bool atBottom = false;
};

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;

    // Texts and fields: the box the text is laid out in. Boxes: the rectangle (height may reach the bottom).
    double left = 0, top = 0, width = 0, height = 0;
    bool heightToBottom = false; // boxes only

    // Texts: the literal text; "{PageNumber}" and "{TotalPages}" are replaced when the page is known.
    QString text;
    // Fields: "Table.Column" of the report database.
    QString field;
    ReportFont font;
    TextAlign align = TextAlign::Left;
    bool canGrow = true; // false: only the lines that fit the designed height are shown (at least one)
    bool floats = false; // moved down by the growth of objects above it that share some of its width

    // Lines.
    double x1 = 0, x2 = 0;
    BandY y1, y2;
    double weight = 10; // pen width in twips

    // Boxes.
    QColor fill;             // invalid: not filled
    QColor border;           // invalid: no outline
    double borderWidth = 10; // twips

    // The table and column of a field ("HeaderInfo", "HighSchool").
    QString fieldTable() const { return field.section(QLatin1Char('.'), 0, 0); }
    QString fieldColumn() const { return field.section(QLatin1Char('.'), 1); }
};

enum class SectionKind {
    ReportHeader,
    PageHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    ReportFooter,
    PageFooter
};

struct ReportSection {
    int number = 0; // 1-based, in the order of the file
    QString name;
    SectionKind kind = SectionKind::Detail;
    double height = 0;          // designed height; grows with its objects
    bool suppress = false;      // not printed or shown
    bool suppressBlank = false; // not printed when every data field in it is empty
    bool keepWithNext = false;  // a group header starts a new page rather than stand alone at a page's foot
    QVector<ReportObject> objects;
};

struct TableBinding {
    QString name;     // table of the report database
    QString location; // database file; set by the runtime before the report reads its records
    QString orderBy;  // column that gives the rows their order (empty: the table's own order)
};

struct PageSetup {
    bool landscape = false;
    double marginLeft = 720, marginTop = 720, marginRight = 720, marginBottom = 720;
};

struct ReportDefinition {
    QString title;
    PageSetup page;
    QVector<TableBinding> tables;
    QString bodyTable;   // the table whose rows repeat the detail sections
    QString groupColumn; // column of the body table whose changes start a new group (empty: no groups)
    QVector<ReportSection> sections;

    // Reads a report file. Throws VbError (53 when the file is missing, 31037 when it is not a valid
    // report definition) with the file named in the description.
    static ReportDefinition load(const QString& path);
    // Parses a report definition from JSON text; sourceName names it in error descriptions.
    static ReportDefinition parse(const QByteArray& json, const QString& sourceName);

    // Section by its 1-based number; throws VbError 9 when there is no such section.
    ReportSection& section(int number);
    const ReportSection& section(int number) const;
};

namespace ReportError {
inline constexpr int FileNotFound = 53;
inline constexpr int InvalidReport = 31037;
} // namespace ReportError

} // namespace vy
