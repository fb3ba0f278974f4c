/*
 * Reads a report definition from a JSON file and checks it as it goes. load opens the file and
 * hands its bytes to parse. parse checks the JSON and its format marker, then fills the page, the
 * table bindings, the body and the sections. The Parser helpers read each value: they give the
 * fallback when a key is absent and throw VbError InvalidReport when a value has the wrong type.
 * Each error names the file and the place in it, such as "section 2, object 3", and section
 * returns a section by its 1-based number.
 */
#include "output/reports/ReportDefinition.h"

#include "document/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vy {
namespace {

// Parsing errors carry where in the file they were found.
[[noreturn]] void invalid(const QString& source, const QString& what)
{
    throw VbError(ReportError::InvalidReport,
                  QStringLiteral("Invalid report file '%1': %2.").arg(source, what));
}

struct Parser {
    // The name put into every error the helpers raise.
    QString source;

    double number(const QJsonObject& o, const char* key, double fallback, const QString& where) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        // Only an absent key takes the fallback; a JSON null is present but not a number, so it is
        // refused like any other wrong type.
        if (v.isUndefined())
            return fallback;
        if (!v.isDouble())
            invalid(source, QStringLiteral("%1: \"%2\" must be a number").arg(where, QLatin1String(key)));
        return v.toDouble();
    }

    bool flag(const QJsonObject& o, const char* key, bool fallback, const QString& where) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            invalid(source,
                    QStringLiteral("%1: \"%2\" must be true or false").arg(where, QLatin1String(key)));
        return v.toBool();
    }

    QString text(const QJsonObject& o, const char* key, const QString& where, bool required = false) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        // An absent key gives "" unless it is required; a present empty string also gives "", and
        // callers cannot tell the two apart.
        if (v.isUndefined()) {
            if (required)
                invalid(source, QStringLiteral("%1: \"%2\" is missing").arg(where, QLatin1String(key)));
            return {};
        }
        if (!v.isString())
            invalid(source, QStringLiteral("%1: \"%2\" must be a text").arg(where, QLatin1String(key)));
        return v.toString();
    }

    QColor color(const QJsonObject& o, const char* key, const QString& where) const
    {
        const QString name = text(o, key, where);
        // An empty or absent colour gives an invalid QColor, and callers check isValid to tell
        // that case apart.
        if (name.isEmpty())
            return {};
        QColor c = QColor::fromString(name);
        if (!c.isValid())
            invalid(source, QStringLiteral("%1: \"%2\" is not a colour").arg(where, name));
        return c;
    }

    BandY bandY(const QJsonObject& o, const char* key, const QString& where) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        BandY y;
        // There is no fallback here: an absent key falls to the error branch, so every line must
        // give y1 and y2.
        if (v.isString() && v.toString() == QLatin1String("bottom"))
            y.atBottom = true;
        else if (v.isDouble())
            y.value = v.toDouble();
        else
            invalid(
                source,
                QStringLiteral("%1: \"%2\" must be a number or \"bottom\"").arg(where, QLatin1String(key)));
        return y;
    }

    ReportFont font(const QJsonObject& o, const QString& where) const
    {
        ReportFont f;
        const QJsonValue v = o.value(QLatin1String("font"));
        if (v.isUndefined())
            return f;
        if (!v.isObject())
            invalid(source, where + QStringLiteral(": \"font\" must be an object"));
        const QJsonObject fo = v.toObject();
        // An empty family keeps the default family rather than setting "".
        const QString family = text(fo, "family", where);
        if (!family.isEmpty())
            f.family = family;
        // The size falls back to the ReportFont default; an explicit 0 or a negative size is
        // refused.
        f.size = number(fo, "size", f.size, where);
        if (f.size <= 0)
            invalid(source, where + QStringLiteral(": the font size must be above 0"));
        // Bold and italic default to false when absent.
        f.bold = flag(fo, "bold", false, where);
        f.italic = flag(fo, "italic", false, where);
        const QColor c = color(fo, "color", where);
        if (c.isValid())
            f.color = c;
        return f;
    }

    ReportObject object(const QJsonObject& o, const QString& where) const
    {
        ReportObject r;
        // kind is required, while name is optional for every kind.
        const QString kind = text(o, "kind", where, true);
        r.name = text(o, "name", where);
        if (kind == QLatin1String("field") || kind == QLatin1String("text")) {
            r.kind = kind == QLatin1String("field") ? ObjectKind::Field : ObjectKind::Text;
            r.left = number(o, "left", 0, where);
            r.top = number(o, "top", 0, where);
            r.width = number(o, "width", 0, where);
            r.height = number(o, "height", 0, where);
            // The width must be above 0 for texts and fields, but a height of 0 is accepted.
            if (r.width <= 0)
                invalid(source, where + QStringLiteral(": a text or field needs a width above 0"));
            r.font = font(o, where);
            // canGrow is on unless it is set false.
            r.canGrow = flag(o, "canGrow", true, where);
            r.floats = flag(o, "float", false, where);
            const QString align = text(o, "align", where);
            // Alignment names are matched exactly, so "Center" is refused.
            if (align.isEmpty() || align == QLatin1String("left"))
                r.align = TextAlign::Left;
            else if (align == QLatin1String("center"))
                r.align = TextAlign::Center;
            else if (align == QLatin1String("right"))
                r.align = TextAlign::Right;
            else
                invalid(source, QStringLiteral("%1: unknown alignment \"%2\"").arg(where, align));
            if (r.kind == ObjectKind::Field) {
                r.field = text(o, "field", where, true);
                // Refused when fieldTable or fieldColumn comes out empty for the given field text.
                if (r.fieldTable().isEmpty() || r.fieldColumn().isEmpty())
                    invalid(source,
                            QStringLiteral("%1: field \"%2\" is not Table.Column").arg(where, r.field));
            } else {
                r.text = text(o, "text", where);
            }
        } else if (kind == QLatin1String("line")) {
            r.kind = ObjectKind::Line;
            r.x1 = number(o, "x1", 0, where);
            r.x2 = number(o, "x2", 0, where);
            r.y1 = bandY(o, "y1", where);
            r.y2 = bandY(o, "y2", where);
            // The weight defaults to 10 when absent, as does a box's borderWidth.
            r.weight = number(o, "weight", 10, where);
            r.floats = flag(o, "float", false, where);
            r.border = color(o, "color", where);
            if (!r.border.isValid())
                r.border = Qt::black;
        } else if (kind == QLatin1String("box")) {
            r.kind = ObjectKind::Box;
            r.left = number(o, "left", 0, where);
            r.top = number(o, "top", 0, where);
            r.width = number(o, "width", 0, where);
            const QJsonValue h = o.value(QLatin1String("height"));
            // A height of "bottom" sets heightToBottom and leaves height unset; any other text is
            // refused by number.
            if (h.isString() && h.toString() == QLatin1String("bottom"))
                r.heightToBottom = true;
            else
                r.height = number(o, "height", 0, where);
            r.fill = color(o, "fill", where);
            r.border = color(o, "border", where);
            r.borderWidth = number(o, "borderWidth", 10, where);
            r.floats = flag(o, "float", false, where);
        } else {
            invalid(source, QStringLiteral("%1: unknown object kind \"%2\"").arg(where, kind));
        }
        return r;
    }

    SectionKind sectionKind(const QString& k, const QString& where) const
    {
        // Names are matched exactly, letter case included.
        static const QList<std::pair<QString, SectionKind>> kinds = {
            {QStringLiteral("reportHeader"), SectionKind::ReportHeader},
            {QStringLiteral("pageHeader"), SectionKind::PageHeader},
            {QStringLiteral("groupHeader"), SectionKind::GroupHeader},
            {QStringLiteral("detail"), SectionKind::Detail},
            {QStringLiteral("groupFooter"), SectionKind::GroupFooter},
            {QStringLiteral("reportFooter"), SectionKind::ReportFooter},
            {QStringLiteral("pageFooter"), SectionKind::PageFooter},
        };
        for (const auto& [name, kind] : kinds)
            if (name == k)
                return kind;
        // invalid never returns, so no value is needed after the loop.
        invalid(source, QStringLiteral("%1: unknown section kind \"%2\"").arg(where, k));
    }
};

} // namespace

ReportDefinition ReportDefinition::load(const QString& path)
{
    QFile file(path);
    // A missing file and one that cannot be opened both throw FileNotFound, with different
    // messages.
    if (!file.exists())
        throw VbError(ReportError::FileNotFound, QStringLiteral("File not found: '%1'.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw VbError(ReportError::FileNotFound,
                      QStringLiteral("Cannot open the report file '%1'.").arg(path));
    // Errors name the file without its folder.
    return parse(file.readAll(), QFileInfo(path).fileName());
}

ReportDefinition ReportDefinition::parse(const QByteArray& json, const QString& sourceName)
{
    Parser p{sourceName};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // The parser's offset into the file is added to its message.
    if (error.error != QJsonParseError::NoError)
        invalid(sourceName, QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
    if (!doc.isObject())
        invalid(sourceName, QStringLiteral("the file does not hold a report object"));
    const QJsonObject root = doc.object();
    // A file that is valid JSON but lacks this exact format marker is refused before anything else
    // is read.
    if (root.value(QLatin1String("format")).toString() != QLatin1String("vellumry-report"))
        invalid(sourceName, QStringLiteral("\"format\" is not \"vellumry-report\""));

    ReportDefinition def;
    def.title = p.text(root, "title", QStringLiteral("report"));

    // A missing page or margins object, or one that is not an object, reads as empty, so every
    // margin keeps its default.
    const QJsonObject page = root.value(QLatin1String("page")).toObject();
    const QString orientation = p.text(page, "orientation", QStringLiteral("page"));
    // Only "landscape" changes the orientation; "portrait" or no orientation leaves the default.
    if (orientation == QLatin1String("landscape"))
        def.page.landscape = true;
    else if (!orientation.isEmpty() && orientation != QLatin1String("portrait"))
        invalid(sourceName, QStringLiteral("page: unknown orientation \"%1\"").arg(orientation));
    const QJsonObject margins = page.value(QLatin1String("margins")).toObject();
    def.page.marginLeft = p.number(margins, "left", def.page.marginLeft, QStringLiteral("margins"));
    def.page.marginTop = p.number(margins, "top", def.page.marginTop, QStringLiteral("margins"));
    def.page.marginRight = p.number(margins, "right", def.page.marginRight, QStringLiteral("margins"));
    def.page.marginBottom = p.number(margins, "bottom", def.page.marginBottom, QStringLiteral("margins"));

    // Each table entry needs a name; an entry that is not an object reads as empty and so fails on
    // the missing name.
    for (const QJsonValue& t : root.value(QLatin1String("tables")).toArray()) {
        const QJsonObject to = t.toObject();
        TableBinding b;
        b.name = p.text(to, "name", QStringLiteral("tables"), true);
        b.location = p.text(to, "location", QStringLiteral("tables"));
        b.orderBy = p.text(to, "orderBy", QStringLiteral("tables"));
        def.tables.append(b);
    }

    const QJsonObject body = root.value(QLatin1String("body")).toObject();
    // The body table and the group column are both optional.
    def.bodyTable = p.text(body, "table", QStringLiteral("body"));
    def.groupColumn = p.text(body, "groupBy", QStringLiteral("body"));

    const QJsonArray sections = root.value(QLatin1String("sections")).toArray();
    if (sections.isEmpty())
        invalid(sourceName, QStringLiteral("the report has no sections"));
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const QJsonObject so = sections.at(i).toObject();
        const QString where = QStringLiteral("section %1").arg(i + 1);
        ReportSection s;
        s.number = int(i + 1);
        // The declared number defaults to the position, so it may be left out; when given it must
        // match, and a third section declaring "number": 4 fails as "section 3 is numbered 4".
        const double declared = p.number(so, "number", s.number, where);
        if (declared != s.number)
            invalid(sourceName,
                    QStringLiteral("%1 is numbered %2: sections are numbered 1, 2, 3 ... in file order")
                        .arg(where)
                        .arg(declared));
        s.name = p.text(so, "name", where);
        // kind is required and must be one of the seven names sectionKind knows.
        s.kind = p.sectionKind(p.text(so, "kind", where, true), where);
        s.height = p.number(so, "height", 0, where);
        s.suppress = p.flag(so, "suppress", false, where);
        s.suppressBlank = p.flag(so, "suppressBlank", false, where);
        s.keepWithNext = p.flag(so, "keepWithNext", false, where);
        const QJsonArray objects = so.value(QLatin1String("objects")).toArray();
        // Objects keep file order and are numbered from 1 within their section for error messages.
        for (qsizetype j = 0; j < objects.size(); ++j)
            s.objects.append(
                p.object(objects.at(j).toObject(), QStringLiteral("%1, object %2").arg(where).arg(j + 1)));
        def.sections.append(s);
    }
    return def;
}

ReportSection& ReportDefinition::section(int number)
{
    // Numbers run from 1 to the section count; 0 or anything beyond the count throws error 9.
    if (number < 1 || number > sections.size())
        throw VbError(ErrNo::SubscriptOutOfRange);
    return sections[number - 1];
}

const ReportSection& ReportDefinition::section(int number) const
{
    // Goes through the non-const overload, which only reads, so the range check lives in one
    // place.
    return const_cast<ReportDefinition*>(this)->section(number);
}

} // namespace vy
