// The shipped snippets of the rich-text export: each holds exactly its placeholders, is plain ASCII RTF that
// pandoc reads too, and joined in document order they make a document that LibreOffice and pandoc read
// back with every text intact, in the right columns.
#include "output/RtfText.h"
#include "tst_export_fixture.h"

#include <QtTest>

using namespace vy;
using namespace vy::test;

namespace {

// Names of the snippet files under resources/export; every one is checked to be plain ASCII RTF.
const QStringList kColumns{"BeginRTF",     "HeaderInfo",  "ExpectOS",   "ExpectCodes",
                           "CriteriaTableHeader", "CriteriaTableHeader41", "CriteriaType",
                           "RepeatInfo",   "RepeatInfo41", "PageFooter", "FinalCodes"};

// Reads the snippet as Latin-1; a missing file yields an empty string, which placeholders()
// rejects.
QString snippet(const QString& column)
{
    QFile f(QStringLiteral(VY_SOURCE_DIR "/resources/export/%1.rtf").arg(column));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll());
}

// Returns every bracketed upper-case name in order, duplicates included, so comparing with the
// expected list catches repeats and misordering.
QStringList placeholdersIn(const QString& text)
{
    QStringList out;
    static const QRegularExpression re(R"(\[[A-Z0-9]+\])");
    for (auto it = re.globalMatch(text); it.hasNext();)
        out << it.next().captured(0);
    return out;
}

// Brace depth at the end of an RTF text, escaped braces not counted; -1000 when it ever drops below 0.
int braceBalance(const QString& rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return -1000;
    }
    // For example "{\b x}" gives 0 and the unclosed "{\rtf1" gives 1.
    return depth;
}

// The document joined from the snippet files as the export joins it, for plain values.
QString documentFromSnippets(const ExportFixture& f, bool expectInFull, bool levels1to4)
{
    // Escapes each text and joins them with \par, the form used for the expectation lists.
    auto paragraphs = [](const QStringList& texts) {
        QStringList rtf;
        for (const QString& t : texts)
            rtf << escapeRtf(t);
        return joinRtfParagraphs(rtf);
    };
    QStringList blocks;
    blocks << snippet("BeginRTF");
    // The address alone is escaped per line, so a multi-line address becomes \par-separated
    // paragraphs.
    blocks << fillPlaceholders(snippet("HeaderInfo"), {{"[SCHOOLNAME]", escapeRtf(f.school)},
                                                       {"[SCHOOLADDRESS]", escapeRtfParagraphs(f.address)},
                                                       {"[TEACHERNAME]", escapeRtf(f.teacher)},
                                                       {"[DATE]", escapeRtf(f.date)},
                                                       {"[COURSEINFO]", escapeRtf(f.courseInfo)},
                                                       {"[RUBRICTITLE]", escapeRtf(f.title)},
                                                       {"[RUBRICDESCRIPTION]", escapeRtf(f.task)}});
    // The document holds either the full expectations or the codes, never both.
    if (expectInFull)
        blocks << fillPlaceholders(snippet("ExpectOS"), {{"[OVERALLEXPECTATIONS]", paragraphs(f.overall())},
                                                         {"[SPECIFICEXPECTATIONS]", paragraphs(f.specific())}});
    else
        blocks << fillPlaceholders(snippet("ExpectCodes"), {{"[EXPECTATIONCODES]", escapeRtf(f.codes())}});
    // The header row picks the level order; every criterion row below must use the matching
    // RepeatInfo snippet.
    QString matrix = snippet(levels1to4 ? "CriteriaTableHeader" : "CriteriaTableHeader41");
    QString last;
    for (const ExportCriterion& c : f.criteria) {
        // A category row is written only when the category differs from the previous criterion's;
        // last starts empty, so a first criterion with an empty category gets none, and a category
        // that returns later gets a second row.
        if (c.category != last) {
            last = c.category;
            matrix += "\r\n" + fillPlaceholders(snippet("CriteriaType"), {{"[CRITERIATYPE]", escapeRtf(last)}});
        }
        // levels[0] to levels[3] always fill LEVEL1 to LEVEL4; RepeatInfo41 places those names in
        // reverse, so the same list serves both orders.
        matrix += "\r\n" + fillPlaceholders(snippet(levels1to4 ? "RepeatInfo" : "RepeatInfo41"),
                                            {{"[CRITERIATEXT]", escapeRtf(c.text)},
                                             {"[LEVEL1TEXT]", escapeRtf(c.levels[0])},
                                             {"[LEVEL2TEXT]", escapeRtf(c.levels[1])},
                                             {"[LEVEL3TEXT]", escapeRtf(c.levels[2])},
                                             {"[LEVEL4TEXT]", escapeRtf(c.levels[3])}});
    }
    blocks << matrix;
    blocks << fillPlaceholders(snippet("PageFooter"), {{"[RUBRICPATH]", escapeRtf(f.path)}});
    blocks << snippet("FinalCodes");
    // Blocks are joined with CR LF and the document ends with one more.
    return blocks.join("\r\n") + "\r\n";
}

} // namespace

// The first three slots read only the snippet files; readersGetEveryText needs soffice, pandoc and
// pdftotext and skips without them.
class TestExportSnippets : public QObject {
    Q_OBJECT
private slots:
    void placeholders_data();
    void placeholders();
    void plainRtfThatPandocReads_data();
    void plainRtfThatPandocReads();
    void rowsAreWhole();
    void readersGetEveryText();
};

void TestExportSnippets::placeholders_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("BeginRTF") << "BeginRTF" << QStringList{};
    QTest::newRow("HeaderInfo") << "HeaderInfo"
                                << QStringList{"[SCHOOLNAME]", "[SCHOOLADDRESS]", "[RUBRICTITLE]", "[TEACHERNAME]",
                                               "[DATE]", "[COURSEINFO]", "[RUBRICDESCRIPTION]"};
    QTest::newRow("ExpectOS") << "ExpectOS" << QStringList{"[OVERALLEXPECTATIONS]", "[SPECIFICEXPECTATIONS]"};
    QTest::newRow("ExpectCodes") << "ExpectCodes" << QStringList{"[EXPECTATIONCODES]"};
    QTest::newRow("CriteriaTableHeader") << "CriteriaTableHeader" << QStringList{};
    QTest::newRow("CriteriaTableHeader41") << "CriteriaTableHeader41" << QStringList{};
    QTest::newRow("CriteriaType") << "CriteriaType" << QStringList{"[CRITERIATYPE]"};
    QTest::newRow("RepeatInfo") << "RepeatInfo"
                                << QStringList{"[CRITERIATEXT]", "[LEVEL1TEXT]", "[LEVEL2TEXT]", "[LEVEL3TEXT]",
                                               "[LEVEL4TEXT]"};
    QTest::newRow("RepeatInfo41") << "RepeatInfo41"
                                  << QStringList{"[CRITERIATEXT]", "[LEVEL4TEXT]", "[LEVEL3TEXT]", "[LEVEL2TEXT]",
                                                 "[LEVEL1TEXT]"};
    QTest::newRow("PageFooter") << "PageFooter" << QStringList{"[RUBRICPATH]"};
    QTest::newRow("FinalCodes") << "FinalCodes" << QStringList{};
}

// Each snippet holds its placeholders once each, in reading order, and each stands where a value can
// take its place: after a blank or a brace, never glued to a control word it would lengthen.
void TestExportSnippets::placeholders()
{
    QFETCH(QString, column);
    QFETCH(QStringList, expected);
    const QString text = snippet(column);
    QVERIFY2(!text.isEmpty(), qPrintable(column));
    QCOMPARE(placeholdersIn(text), expected);
    for (const QString& p : expected) {
        const qsizetype at = text.indexOf(p);
        // at > 0 keeps text[at - 1] in range and rejects a placeholder at the very start.
        QVERIFY2(at > 0 && QString(" {}").contains(text[at - 1]), qPrintable(p));
    }
}

void TestExportSnippets::plainRtfThatPandocReads_data()
{
    QTest::addColumn<QString>("column");
    for (const QString& c : kColumns)
        QTest::newRow(qPrintable(c)) << c;
}

void TestExportSnippets::plainRtfThatPandocReads()
{
    QFETCH(QString, column);
    const QString text = snippet(column);
    for (const QChar ch : text)
        QVERIFY2(ch.unicode() < 0x7F && (ch.unicode() >= 0x20 || ch == '\n' || ch == '\r'), qPrintable(column));
    // BeginRTF opens the document group and leaves it open, so its depth is 1; FinalCodes closes
    // it, so alone it drops below zero and balances only with one "{" in front.
    const int expectedBalance = column == "BeginRTF" ? 1 : column == "FinalCodes" ? -1000 : 0;
    QCOMPARE(braceBalance(text), expectedBalance);
    if (column == "FinalCodes")
        QCOMPARE(braceBalance("{" + text), 0);
    QVERIFY(!text.contains(R"(\intbl\plain)"));
    // Every \intbl must belong to a \pard\plain\intbl, so each table paragraph starts from reset
    // formatting.
    QCOMPARE(text.count(R"(\intbl)"), text.count(R"(\pard\plain\intbl)"));
    QVERIFY(!QRegularExpression(R"(\\u-?\d+\?)").match(text).hasMatch());
}

// A table row defines as many cells as it fills, and the head rows repeat on each page. The five columns
// line up from row to row, and the category row spans all of them.
void TestExportSnippets::rowsAreWhole()
{
    const QStringList rows{"CriteriaTableHeader", "CriteriaTableHeader41", "CriteriaType", "RepeatInfo",
                           "RepeatInfo41"};
    static const QRegularExpression cellx(R"(\\cellx(\d+))");
    for (const QString& column : rows) {
        // Trimmed so line breaks around the row do not defeat the start and end checks.
        const QString text = snippet(column).trimmed();
        QVERIFY2(text.startsWith(R"(\trowd)") && text.endsWith(R"(\row)"), qPrintable(column));
        // \cell(?!x) counts cell ends but not the \cellx edge definitions.
        QCOMPARE(text.count(R"(\cellx)"), text.count(QRegularExpression(R"(\\cell(?!x))")));
        // Only the header rows carry \trhdr.
        QCOMPARE(text.contains(R"(\trhdr)"), column.startsWith("CriteriaTableHeader"));
        QStringList edges;
        for (auto it = cellx.globalMatch(text); it.hasNext();)
            edges << it.next().captured(1);
        // Edges are in twips: the criterion column is 2880 wide and each level column 2700 (5580 -
        // 2880, and so on), while the category row's single cell reaches 13680, the last edge.
        const QStringList expected = column == "CriteriaType" ? QStringList{"13680"}
                                                              : QStringList{"2880", "5580", "8280", "10980", "13680"};
        QCOMPARE(edges, expected);
    }
}

void TestExportSnippets::readersGetEveryText()
{
    if (!haveProgram("soffice") || !haveProgram("pandoc") || !haveProgram("pdftotext"))
        QSKIP("LibreOffice, pandoc and pdftotext are needed");
    QTemporaryDir dir;
    // Setting VY_KEEP_EXPORTS to any non-empty value keeps the written files for inspection.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("VY_KEEP_EXPORTS"));
    qInfo() << "exports in" << dir.path();
    struct Case {
        QString name;
        ExportFixture fixture;
        bool full;
        bool levels1to4;
    };
    QList<Case> cases;
    // Four combinations of full or codes and 1-4 or 4-1, each with both fixtures, plus one long
    // fixture: nine files.
    for (const bool full : {true, false})
        for (const bool order : {true, false}) {
            const QString suffix = QString(full ? "full" : "codes") + (order ? "14" : "41");
            cases.append({"ordinary-" + suffix, ordinaryFixture(), full, order});
            cases.append({"hostile-" + suffix, hostileFixture(), full, order});
        }
    cases.append({"long-full41", ordinaryFixture(12), true, false});
    QStringList files;
    for (const Case& c : cases) {
        // Case names are unique, which the one-call conversion needs, because outputs are found by
        // base name.
        QFile out(dir.filePath(c.name + ".doc"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Latin-1 loses nothing here, since the snippets and escapeRtf's output are both required
        // to be ASCII.
        out.write(documentFromSnippets(c.fixture, c.full, c.levels1to4).toLatin1());
        files << out.fileName();
    }
    LibreOffice office;
    QString error;
    // One soffice run converts all files; texts[i] and pdfs[i] belong to files[i].
    const QStringList texts = office.convert(files, "txt", dir.filePath("txt"), &error);
    QVERIFY2(!texts.isEmpty(), qPrintable(error));
    const QStringList pdfs = office.convert(files, "pdf", dir.filePath("pdf"), &error);
    QVERIFY2(!pdfs.isEmpty(), qPrintable(error));
    for (int i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const QStringList expected = expectedExportLines(c.fixture, c.full, c.levels1to4);
        QCOMPARE(normalizedLines(readUtf8(texts[i])), expected);
        QCOMPARE(normalizedLines(pandocText(files[i])), expected);
        QVERIFY2(pdfText(pdfs[i]).simplified().contains(QString(c.fixture.path).simplified()), qPrintable(c.name));
        // The hostile fixture is skipped here; it is still checked for text and footer above.
        if (!c.name.startsWith("hostile")) {
            const QString wrong = checkColumns(pdfs[i], c.fixture, c.levels1to4);
            QVERIFY2(wrong.isEmpty(), qPrintable(c.name + ": " + wrong));
        }
    }
}

QTEST_MAIN(TestExportSnippets)
#include "tst_export_snippets.moc"
