// The shipped snippets of the rich-text export: each holds exactly its placeholders where a value can take
// their place, is plain ASCII RTF written the way pandoc reads it too, and the table rows line up.
// (tst_export_office reads whole exports back with LibreOffice and pandoc.)
#include "data/Database.h"

#include <QRegularExpression>
#include <QtTest>

using namespace vy;

namespace {

const QStringList kColumns{"BeginRTF",     "HeaderInfo",          "ExpectOS",
                           "ExpectCodes",  "CriteriaTableHeader", "CriteriaTableHeader41",
                           "CriteriaType", "RepeatInfo",          "RepeatInfo41",
                           "PageFooter",   "FinalCodes"};

QString snippet(const QString& column)
{
    QFile f(QStringLiteral(VY_SOURCE_DIR "/resources/export/%1.rtf").arg(column));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll());
}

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
    return depth;
}

} // namespace

class TestExportSnippets : public QObject {
    Q_OBJECT
private slots:
    void placeholders_data();
    void placeholders();
    void plainRtfThatPandocReads_data();
    void plainRtfThatPandocReads();
    void rowsAreWhole();
    void shippedInReportDatabase_data();
    void shippedInReportDatabase();
};

void TestExportSnippets::placeholders_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("BeginRTF") << "BeginRTF" << QStringList{};
    QTest::newRow("HeaderInfo") << "HeaderInfo"
                                << QStringList{"[SCHOOLNAME]",       "[SCHOOLADDRESS]", "[RUBRICTITLE]",
                                               "[TEACHERNAME]",      "[DATE]",          "[COURSEINFO]",
                                               "[RUBRICDESCRIPTION]"};
    QTest::newRow("ExpectOS") << "ExpectOS" << QStringList{"[OVERALLEXPECTATIONS]", "[SPECIFICEXPECTATIONS]"};
    QTest::newRow("ExpectCodes") << "ExpectCodes" << QStringList{"[EXPECTATIONCODES]"};
    QTest::newRow("CriteriaTableHeader") << "CriteriaTableHeader" << QStringList{};
    QTest::newRow("CriteriaTableHeader41") << "CriteriaTableHeader41" << QStringList{};
    QTest::newRow("CriteriaType") << "CriteriaType" << QStringList{"[CRITERIATYPE]"};
    QTest::newRow("RepeatInfo") << "RepeatInfo"
                                << QStringList{"[CRITERIATEXT]", "[LEVEL1TEXT]", "[LEVEL2TEXT]",
                                               "[LEVEL3TEXT]", "[LEVEL4TEXT]"};
    QTest::newRow("RepeatInfo41") << "RepeatInfo41"
                                  << QStringList{"[CRITERIATEXT]", "[LEVEL4TEXT]", "[LEVEL3TEXT]",
                                                 "[LEVEL2TEXT]", "[LEVEL1TEXT]"};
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
        QVERIFY2(ch.unicode() < 0x7F && (ch.unicode() >= 0x20 || ch == '\n' || ch == '\r'),
                 qPrintable(column));
    const int expectedBalance = column == "BeginRTF" ? 1 : column == "FinalCodes" ? -1000 : 0;
    QCOMPARE(braceBalance(text), expectedBalance);
    if (column == "FinalCodes")
        QCOMPARE(braceBalance("{" + text), 0);
    QVERIFY(!text.contains(R"(\intbl\plain)"));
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
        const QString text = snippet(column).trimmed();
        QVERIFY2(text.startsWith(R"(\trowd)") && text.endsWith(R"(\row)"), qPrintable(column));
        QCOMPARE(text.count(R"(\cellx)"), text.count(QRegularExpression(R"(\\cell(?!x))")));
        QCOMPARE(text.contains(R"(\trhdr)"), column.startsWith("CriteriaTableHeader"));
        QStringList edges;
        for (auto it = cellx.globalMatch(text); it.hasNext();)
            edges << it.next().captured(1);
        const QStringList expected = column == "CriteriaType"
                                         ? QStringList{"13680"}
                                         : QStringList{"2880", "5580", "8280", "10980", "13680"};
        QCOMPARE(edges, expected);
    }
}

void TestExportSnippets::shippedInReportDatabase_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::newRow("elementary") << QStringLiteral(VY_ELEMENTARY_DIR);
    QTest::newRow("high school") << QStringLiteral(VY_HIGHSCHOOL_DIR);
}

// The build loads the snippet files into the one row of the shipped report database's table Export.
void TestExportSnippets::shippedInReportDatabase()
{
    QFETCH(QString, programFolder);
    auto db = Database::open(programFolder + "/crystal.mdb", false, true);
    Recordset rs = db->openSnapshot("Export");
    QCOMPARE(rs.recordCount(), 1);
    for (const QString& column : kColumns)
        QCOMPARE(rs.text(column), snippet(column));
}

QTEST_MAIN(TestExportSnippets)
#include "tst_export_snippets.moc"
