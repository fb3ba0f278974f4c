// The report engine on small definitions of its own: reading report files and refusing broken ones, growing
// and floating objects, blank and suppressed sections, groups, page breaks, bands taller than a page,
// page numbers.
#include "document/VbError.h"
#include "output/reports/ReportDefinition.h"
#include "output/reports/ReportRenderer.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace vy;

namespace {

// A definition with one body table "T" of column "Text" grouped by "Group", and the given sections.
ReportDefinition definition(const QString& sections)
{
    // Each margin is 720 twips, half an inch at 1440 twips per inch. The caller's JSON for the
    // sections fills %1.
    const QString json = QStringLiteral(R"({"format": "vellumry-report", "version": 1,
        "page": {"orientation": "portrait", "margins": {"left": 720, "top": 720, "right": 720, "bottom": 720}},
        "tables": [{"name": "H"}, {"name": "T"}], "body": {"table": "T", "groupBy": "Group"},
        "sections": [%1]})")
                             .arg(sections);
    // The second argument is the name put into error descriptions, as the refused-file test shows
    // with 'x.rpt'.
    return ReportDefinition::parse(json.toUtf8(), QStringLiteral("test"));
}

// Table H has a single row: the title and a null "Empty" value. The null value is what the
// suppress-blank test relies on. Each pair becomes one row of T as (Group, Text).
ReportData reportData(const QList<QPair<QString, QString>>& rows,
                      const QString& title = QStringLiteral("Title"))
{
    ReportTable h;
    h.name = QStringLiteral("H");
    h.columns = {QStringLiteral("Title"), QStringLiteral("Empty")};
    h.rows.append({title, QVariant()});
    ReportTable t;
    t.name = QStringLiteral("T");
    t.columns = {QStringLiteral("Group"), QStringLiteral("Text")};
    for (const auto& [group, text] : rows)
        t.rows.append({group, text});
    ReportData d;
    d.addTable(h);
    d.addTable(t);
    return d;
}

// US Letter in twips: 8.5 by 11 inches at 1440 twips per inch.
const QSizeF kLetter(12240, 15840);

QStringList pageTexts(const RenderedPage& page)
{
    QStringList out;
    for (const RenderedText& t : page.texts)
        out.append(t.text);
    return out;
}

// The field uses the same reference as its name and its data field, and is 240 twips high. The
// extra text is pasted inside the object, so it must start with a comma, for example ', "canGrow":
// false'.
QString field(const QString& ref, double left, double top, double width, double size = 10,
              const QString& extra = {})
{
    return QStringLiteral(
               R"({"kind": "field", "name": "%1", "field": "%1", "left": %2, "top": %3, "width": %4, "height": 240,
        "font": {"family": "Times New Roman", "size": %5}%6})")
        .arg(ref)
        .arg(left)
        .arg(top)
        .arg(width)
        .arg(size)
        .arg(extra);
}

// Text objects take no font from this helper, so they lay out with the engine's default font.
QString text(const QString& t, double left, double top, double width, const QString& extra = {})
{
    return QStringLiteral(
               R"({"kind": "text", "text": "%1", "left": %2, "top": %3, "width": %4, "height": 240%5})")
        .arg(t)
        .arg(left)
        .arg(top)
        .arg(width)
        .arg(extra);
}

// Returns the greatest top edge of any text on the page, not its bottom edge. A page with no texts
// gives 0.
double bottomOf(const RenderedPage& page)
{
    double b = 0;
    for (const RenderedText& t : page.texts)
        b = std::max(b, t.topLeft.y());
    return b;
}

} // namespace

class ReportLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void brokenFilesAreRefusedWithTheirReason_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reason");
        // Each row breaks one rule of the format, from unreadable JSON to a zero font size. Each
        // must be refused with InvalidReport and a description containing the given phrase.
        QTest::newRow("not json") << QByteArray("{ nope") << QStringLiteral("Invalid report file 'x.rpt'");
        QTest::newRow("other format")
            << QByteArray(R"({"format": "other", "sections": []})") << QStringLiteral("vellumry-report");
        QTest::newRow("no sections") << QByteArray(R"({"format": "vellumry-report", "sections": []})")
                                     << QStringLiteral("no sections");
        QTest::newRow("bad kind") << QByteArray(
                                         R"({"format": "vellumry-report", "sections": [{"kind": "middle"}]})")
                                  << QStringLiteral("unknown section kind");
        QTest::newRow("misnumbered")
            << QByteArray(R"({"format": "vellumry-report", "sections": [{"number": 2, "kind": "detail"}]})")
            << QStringLiteral("numbered 2");
        QTest::newRow("field without column")
            << QByteArray(
                   R"({"format": "vellumry-report", "sections": [{"kind": "detail", "objects": [{"kind": "field", "field": "T", "width": 10}]}]})")
            << QStringLiteral("not Table.Column");
        QTest::newRow("zero font")
            << QByteArray(
                   R"({"format": "vellumry-report", "sections": [{"kind": "detail", "objects": [{"kind": "text", "width": 10, "font": {"size": 0}}]}]})")
            << QStringLiteral("font size");
    }
    void brokenFilesAreRefusedWithTheirReason()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reason);
        try {
            ReportDefinition::parse(json, QStringLiteral("x.rpt"));
            QFAIL("accepted");
        } catch (const VbError& e) {
            // Every kind of broken file gives the same error number. Only the description tells
            // the cases apart.
            QCOMPARE(e.number(), ReportError::InvalidReport);
            QVERIFY2(e.description().contains(reason), qPrintable(e.description()));
        }
    }

    void aMissingFileIsError53()
    {
        QTemporaryDir dir;
        try {
            // Loading a file that does not exist fails with error 53, not InvalidReport. Its
            // description names the file.
            ReportDefinition::load(dir.filePath(QStringLiteral("none.rpt")));
            QFAIL("loaded");
        } catch (const VbError& e) {
            QCOMPARE(e.number(), 53);
            QVERIFY(e.description().contains(QLatin1String("none.rpt")));
        }
    }

    void sectionsAreNumberedFromOne()
    {
        ReportDefinition def = definition(QStringLiteral(R"({"kind": "reportHeader"}, {"kind": "detail"})"));
        QCOMPARE(def.section(1).kind, SectionKind::ReportHeader);
        QCOMPARE(def.section(2).kind, SectionKind::Detail);
        // Section numbers start at 1. With two sections, both 0 and 3 are out of range and raise
        // error 9.
        for (int bad : {0, 3}) {
            try {
                def.section(bad);
                QFAIL("no error");
            } catch (const VbError& e) {
                QCOMPARE(e.number(), 9);
            }
        }
    }

    // A growing field pushes the floating objects under it, and its section grows; objects beside it stay.
    void growthMovesFloatingObjectsBelow()
    {
        // Eighty words of about five characters make roughly 400 characters. In a 2000-twip-wide
        // field that wraps to many lines.
        const QString longText = QStringLiteral("word ").repeated(80).trimmed();
        ReportDefinition def = definition(
            QStringLiteral(R"({"kind": "reportHeader", "height": 600, "objects": [%1, %2, %3, %4]})")
                .arg(field(QStringLiteral("H.Title"), 0, 0, 2000),
                     text(QStringLiteral("Below"), 0, 300, 2000, QStringLiteral(R"(, "float": true)")),
                     text(QStringLiteral("Beside"), 4000, 300, 2000, QStringLiteral(R"(, "float": true)")),
                     text(QStringLiteral("Fixed"), 0, 300, 2000)));
        // No body rows are needed: only the report header is laid out, with the long text as
        // H.Title.
        const RenderedDocument doc = ReportRenderer::layout(def, reportData({}, longText), kLetter);
        double titleBottom = 0, below = 0, beside = 0, fixed = 0;
        for (const RenderedText& t : doc.pages[0].texts) {
            // Every wrapped line of the title starts with "word". Its bottom is its top plus the
            // font's pixel size, and the deepest line gives the title's bottom.
            if (t.text.startsWith(QLatin1String("word")))
                titleBottom = std::max(titleBottom, t.topLeft.y() + t.font.pixelSize());
            if (t.text == QLatin1String("Below"))
                below = t.topLeft.y();
            if (t.text == QLatin1String("Beside"))
                beside = t.topLeft.y();
            if (t.text == QLatin1String("Fixed"))
                fixed = t.topLeft.y();
        }
        // The top margin is 720. The title must reach more than 1000 twips below it, five lines of
        // a 10-point font laid out at 200 twips each.
        QVERIFY(titleBottom > 720 + 1000); // several lines
        // A 50-twip slack allows for line spacing between the last title line and the moved label.
        QVERIFY(below > titleBottom - 50);
        // "Beside" starts at x 4000, clear of the title's 0–2000 span, so it keeps its own top of
        // 300 plus the 720 margin. "Fixed" keeps the same place because it does not float.
        QCOMPARE(beside, 720.0 + 300);
        QCOMPARE(fixed, 720.0 + 300);
    }

    void aFieldThatMayNotGrowShowsOnlyWhatFits()
    {
        const QString longText = QStringLiteral("word ").repeated(80).trimmed();
        ReportDefinition def =
            definition(QStringLiteral(R"({"kind": "reportHeader", "height": 300, "objects": [%1]})")
                           .arg(field(QStringLiteral("H.Title"), 0, 0, 2000, 10,
                                      QStringLiteral(R"(, "canGrow": false)"))));
        const RenderedDocument doc = ReportRenderer::layout(def, reportData({}, longText), kLetter);
        // With canGrow false, only the single line that fits the 240-twip field is emitted, not
        // the whole wrapped text.
        QCOMPARE(doc.pages[0].texts.size(), 1);
    }

    void blankAndSuppressedSectionsAreLeftOut()
    {
        // The first header has a label and an empty field, and suppressBlank drops all of it,
        // label too. The second header's field has a title, so it stays. The third header is
        // always suppressed.
        ReportDefinition def = definition(
            QStringLiteral(
                R"({"kind": "reportHeader", "height": 300, "suppressBlank": true, "objects": [%1, %2]},
                              {"kind": "reportHeader", "height": 300, "suppressBlank": true, "objects": [%3, %4]},
                              {"kind": "reportHeader", "height": 300, "suppress": true, "objects": [%5]})")
                .arg(text(QStringLiteral("BlankLabel"), 0, 0, 2000),
                     field(QStringLiteral("H.Empty"), 2000, 0, 2000),
                     text(QStringLiteral("FullLabel"), 0, 0, 2000),
                     field(QStringLiteral("H.Title"), 2000, 0, 2000),
                     text(QStringLiteral("Hidden"), 0, 0, 2000)));
        const QStringList texts = pageTexts(ReportRenderer::layout(def, reportData({}), kLetter).pages[0]);
        QVERIFY(!texts.contains(QLatin1String("BlankLabel")));
        QVERIFY(texts.contains(QLatin1String("FullLabel")));
        QVERIFY(!texts.contains(QLatin1String("Hidden")));
    }

    void groupsStartWhereTheGroupColumnChanges()
    {
        ReportDefinition def =
            definition(QStringLiteral(R"({"kind": "groupHeader", "height": 300, "objects": [%1]},
                                                            {"kind": "detail", "height": 300, "objects": [%2]},
                                                            {"kind": "groupFooter", "height": 300, "objects": [%3]})")
                           .arg(field(QStringLiteral("T.Group"), 0, 0, 3000),
                                field(QStringLiteral("T.Text"), 500, 0, 3000),
                                text(QStringLiteral("end of group"), 0, 0, 3000)));
        // Groups follow adjacent changes in the Group column, not sorted groups. Rows A, A, B, A
        // give three groups, each closed by its own footer.
        const QStringList texts =
            pageTexts(ReportRenderer::layout(def,
                                             reportData({{QStringLiteral("A"), QStringLiteral("a1")},
                                                         {QStringLiteral("A"), QStringLiteral("a2")},
                                                         {QStringLiteral("B"), QStringLiteral("b1")},
                                                         {QStringLiteral("A"), QStringLiteral("a3")}}),
                                             kLetter)
                          .pages[0]);
        QCOMPARE(texts, QStringList({"A", "a1", "a2", "end of group", "B", "b1", "end of group", "A", "a3",
                                     "end of group"}));
    }

    // Rows that do not fit go to the next page whole, under the repeated page header; page footers carry
    // the page numbers.
    void rowsBreakToNewPagesUnderTheirHeadings()
    {
        ReportDefinition def =
            definition(QStringLiteral(R"({"kind": "reportHeader", "height": 2000, "objects": [%1]},
                                                            {"kind": "pageHeader", "height": 300, "objects": [%2]},
                                                            {"kind": "detail", "height": 700, "objects": [%3]},
                                                            {"kind": "pageFooter", "height": 300, "objects": [%4]})")
                           .arg(text(QStringLiteral("Report heading"), 0, 0, 3000),
                                text(QStringLiteral("Column heading"), 0, 0, 3000),
                                field(QStringLiteral("T.Text"), 0, 0, 3000),
                                text(QStringLiteral("Page {PageNumber} of {TotalPages}"), 0, 0, 3000)));
        QList<QPair<QString, QString>> rows;
        // Forty rows of 700 twips need 28000 twips. That is nearly twice the 14400 between a
        // page's margins, so with the 2000-twip report header the rows must run onto a third page.
        for (int i = 1; i <= 40; ++i)
            rows.append({QStringLiteral("G"), QStringLiteral("row %1").arg(i)});
        const RenderedDocument doc = ReportRenderer::layout(def, reportData(rows), kLetter);
        QVERIFY(doc.pages.size() >= 3);
        int seen = 0;
        for (int p = 0; p < doc.pages.size(); ++p) {
            const QStringList texts = pageTexts(doc.pages[p]);
            // The report header appears on the first page only. The page header repeats on every
            // page.
            QCOMPARE(texts.count(QLatin1String("Report heading")), p == 0 ? 1 : 0);
            QCOMPARE(texts.count(QLatin1String("Column heading")), 1);
            // {PageNumber} and {TotalPages} must be filled per page. The total equals the final
            // page count.
            QVERIFY(texts.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(doc.pages.size())));
            for (const RenderedText& t : doc.pages[p].texts)
                if (t.text.startsWith(QLatin1String("row "))) {
                    // The counter runs across all pages, so every row must appear exactly once and
                    // in order.
                    QCOMPARE(t.text, QStringLiteral("row %1").arg(++seen));
                    // The row's top plus its 700-twip height must not pass 14820. That is the
                    // 15840 page height minus the 720 bottom margin and the 300 footer, with half
                    // a twip allowed for rounding.
                    QVERIFY(t.topLeft.y() + 700 <= 15840 - 720 - 300 + 0.5); // the whole row above the footer
                }
        }
        QCOMPARE(seen, 40);
    }

    // A row taller than a page is cut across pages between its lines, ends, and never runs off the paper.
    void aBandTallerThanAPageIsCutAcrossPages()
    {
        ReportDefinition def =
            definition(QStringLiteral(R"({"kind": "pageHeader", "height": 300, "objects": [%1]},
                                                            {"kind": "detail", "height": 300, "objects": [%2,
                                                              {"kind": "line", "x1": 0, "y1": 0, "x2": 0, "y2": "bottom", "weight": 10}]})")
                           .arg(text(QStringLiteral("Column heading"), 0, 0, 3000),
                                field(QStringLiteral("T.Text"), 100, 0, 1500, 12)));
        QStringList lines;
        // Three hundred lines joined with CRLF make one field value. At 12 points each line takes
        // at least 240 twips, far more than one page's room.
        for (int i = 1; i <= 300; ++i)
            lines.append(QStringLiteral("line%1").arg(i));
        const RenderedDocument doc =
            ReportRenderer::layout(def,
                                   reportData({{QStringLiteral("G"), QStringLiteral("first row")},
                                               {QStringLiteral("G"), lines.join(QStringLiteral("\r\n"))},
                                               {QStringLiteral("G"), QStringLiteral("last row")}}),
                                   kLetter);
        QVERIFY(doc.pages.size() >= 5);
        QStringList all;
        for (const RenderedPage& page : doc.pages) {
            // No text may start at or below 15120, the page height less the bottom margin. No line
            // may leave the margins, allowing half a twip for rounding.
            QVERIFY(bottomOf(page) < 15840 - 720);
            for (const RenderedLine& l : page.lines)
                QVERIFY(l.line.y2() <= 15840 - 720 + 0.5 && l.line.y1() >= 720 - 0.5);
            const QStringList texts = pageTexts(page);
            // Every page, including those that continue the tall row, must start with the repeated
            // page header text.
            QCOMPARE(texts.first(), QStringLiteral("Column heading"));
            all += texts.mid(1);
        }
        QCOMPARE(all.first(), QStringLiteral("first row"));
        QCOMPARE(all.last(), QStringLiteral("last row"));
        // After "first row", the next 300 texts must be the 300 lines exactly. That shows none was
        // dropped or repeated where the row was cut.
        QCOMPARE(all.mid(1, 300), lines); // every line once, in order
    }

    void aGroupHeaderDoesNotStandAloneAtThePageFoot()
    {
        // The 14000-twip report header and the 720 top margin fill the page down to 14720, leaving
        // 400 twips above the 15120 limit. The 300-twip group header fits alone, but not with its
        // 600-twip detail, so keepWithNext moves both to page two.
        ReportDefinition def = definition(QStringLiteral(R"({"kind": "reportHeader", "height": 14000},
                                                            {"kind": "groupHeader", "height": 300, "keepWithNext": true, "objects": [%1]},
                                                            {"kind": "detail", "height": 600, "objects": [%2]})")
                                              .arg(field(QStringLiteral("T.Group"), 0, 0, 3000),
                                                   field(QStringLiteral("T.Text"), 0, 0, 3000)));
        const RenderedDocument doc = ReportRenderer::layout(
            def, reportData({{QStringLiteral("Category"), QStringLiteral("row")}}), kLetter);
        QCOMPARE(doc.pages.size(), 2);
        // The report header has no objects, so the first page has no texts at all.
        QVERIFY(pageTexts(doc.pages[0]).isEmpty());
        QCOMPARE(pageTexts(doc.pages[1]), QStringList({"Category", "row"}));
    }

    void landscapeReportsGetLandscapePages()
    {
        QCOMPARE(pageSizeTwips(QPageSize(QPageSize::Letter), false), QSizeF(12240, 15840));
        QCOMPARE(pageSizeTwips(QPageSize(QPageSize::Letter), true), QSizeF(15840, 12240));
        // A4 is 210 by 297 mm, which does not come to whole twips. The size is rounded to integers
        // before it is compared.
        QCOMPARE(pageSizeTwips(QPageSize(QPageSize::A4), false).toSize(), QSize(11906, 16838));
    }

    void fontsHaveTheirPointSizeInTwips()
    {
        ReportFont f;
        f.size = 9.75;
        f.bold = true;
        const QFont q = layoutFont(f);
        // The pixel size is the point size in twips: 9.75 times 20 is 195.
        QCOMPARE(q.pixelSize(), 195);
        QVERIFY(q.bold());
        // Times New Roman prints with a face of the same metrics.
        QVERIFY2(QFontInfo(q).family().contains(QLatin1String("Liberation Serif")) ||
                     QFontInfo(q).family().contains(QLatin1String("Times")),
                 qPrintable(QFontInfo(q).family()));
    }
};

QTEST_MAIN(ReportLayoutTest)
#include "tst_report_layout.moc"
