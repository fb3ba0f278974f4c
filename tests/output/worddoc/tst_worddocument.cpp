// The word processor's document model and its two file formats: ranges written as the exports write
// them (appending inside a cell, start := end after each piece), tables with merged rows, and every
// awkward character coming back verbatim from both formats when pandoc reads them.
#include "output/richtext/tst_export_readers.h"
#include "output/worddoc/DocxWriter.h"
#include "output/worddoc/RtfWriter.h"
#include "output/worddoc/WordDocument.h"
#include "output/worddoc/WordPrinting.h"
#include "output/worddoc/tst_worddoc_fixture.h"
#include "support/FileBytes.h"
#include "support/TestMessenger.h"

#include <QPrinterInfo>
#include <QtTest>

using namespace vy;
using namespace vy::test;
using namespace vy::word;

// Qt Test runs each private slot as one test, and escapedVerbatim runs once for each row that
// escapedVerbatim_data adds.
class TestWordDocument : public QObject {
    Q_OBJECT
private slots:
    void appendingInsideACell();
    void textNeverPassesTheLastMark();
    void mergedRowsAndBlocks();
    void formattingFollowsIntoCells();
    void escapedVerbatim_data();
    void escapedVerbatim();
    void collectionsAndQuit();
    void printingErrors();
    void openWithNothingToOpenIt();
};

// Text is written the way the exports write it: piece by piece into one cell, each piece bolded on
// its own.
void TestWordDocument::appendingInsideACell()
{
    WordApplication app;
    WordDocument& doc = app.AddDocument();
    doc.AddParagraph();
    WordTable t = doc.AddTable(doc.Paragraph(1), 1, 2);
    WordRange r = t.CellRange(1, 2);
    r.setText("Name: ___\r\n");
    r.setBold(true);
    // Putting the start one short of the end places the next piece after "Name: ___\r", still
    // inside the cell, as the comparison below requires, rather than overwriting the first piece.
    r.setStart(r.End() - 1);
    r.setText("Teacher: ");
    r.setBold(true);
    r.setStart(r.End() - 1);
    r.setText("Ms. T\r\n");
    r.setBold(false);
    // Each written "\r\n" reads back as a single "\r", and the cell's text ends with its
    // kCellMark.
    QCOMPARE(t.CellRange(1, 2).Text(), QString("Name: ___\rTeacher: Ms. T\r") + kCellMark);
    // Each piece keeps its own bold.
    const auto& story = doc.story();
    // Story positions are absolute, so an index found in the cell's text is shifted by the cell
    // range's start.
    const int teacher = t.CellRange(1, 2).Text().indexOf("Teacher") + t.CellRange(1, 2).Start();
    const int name = t.CellRange(1, 2).Text().indexOf("Ms.") + t.CellRange(1, 2).Start();
    QVERIFY(story[teacher].bold);
    QVERIFY(!story[name].bold);
    // The table took the empty first paragraph's place; the last paragraph follows it.
    QCOMPARE(doc.blocks().size(), size_t(2));
    QVERIFY(doc.blocks()[0].isTable);
}

// A range whose start was pushed past the document's end still writes before the final paragraph
// mark, so exactly one "\r" closes the text.
void TestWordDocument::textNeverPassesTheLastMark()
{
    WordApplication app;
    WordDocument& doc = app.AddDocument();
    WordRange r = doc.Content();
    r.setStart(r.End() + 10);
    r.setText("end\r\n");
    // After "end\r\n" the collapsed range sits before the closing mark, so "more" becomes the last
    // paragraph's text.
    r.setStart(r.End());
    r.setText("more");
    QCOMPARE(doc.plainText(), QString("end\rmore\r"));
}

void TestWordDocument::mergedRowsAndBlocks()
{
    WordApplication app;
    WordDocument& doc = app.AddDocument();
    doc.AddParagraph();
    WordTable t = doc.AddTable(doc.Paragraph(1), 3, 5);
    t.CellRange(2, 1).setText("Heading");
    // Merge joins cells 1 through 5 of row 2 into one cell, whose width must equal five columns of
    // column 1's width.
    t.Merge(2, 1, 5);
    QCOMPARE(t.CellWidth(2, 1), 5 * t.ColumnWidth(1));
    // After the merge row 2 holds a single cell, so cell 2 is gone; the try block repeats the call
    // to check the error number.
    QVERIFY_THROWS_EXCEPTION(VbError, t.CellRange(2, 2));
    try {
        t.CellRange(2, 2);
    } catch (const VbError& e) {
        QCOMPARE(e.number(), WordErr::NoSuchMember);
    }
    // The table is block 0 because it took the empty first paragraph's place.
    const StoryTable table = doc.blocks()[0].table;
    QCOMPARE(table.rows.size(), size_t(3));
    // Index 1 is row 2, now one cell with span 5, while row 3 keeps its five cells.
    QCOMPARE(table.rows[1].size(), size_t(1));
    QCOMPARE(table.rows[1][0].span, 5);
    QCOMPARE(table.rows[2].size(), size_t(5));
}

// Font size and bold are set on the table and its first row before any text exists; text written
// later takes them on. The 8 points are stored as 16 half-points, and bold holds only in row 1.
void TestWordDocument::formattingFollowsIntoCells()
{
    WordApplication app;
    WordDocument& doc = app.AddDocument();
    doc.AddParagraph();
    WordTable t = doc.AddTable(doc.Paragraph(1), 2, 2);
    t.Range().setFontSize(8);
    t.RowRange(1).setBold(true);
    t.CellRange(1, 1).setText("head");
    t.CellRange(2, 1).setText("body");
    const auto& story = doc.story();
    const int head = t.CellRange(1, 1).Start(), body = t.CellRange(2, 1).Start();
    QCOMPARE(int(story[head].halfPoints), 16);
    QVERIFY(story[head].bold);
    QCOMPARE(int(story[body].halfPoints), 16);
    QVERIFY(!story[body].bold);
}

void TestWordDocument::escapedVerbatim_data()
{
    QTest::addColumn<QString>("text");
    // Each row carries characters one of the formats treats specially: braces and backslash
    // control words for RTF, tags and entities for the docx XML, and characters outside ASCII.
    QTest::newRow("braces") << "{open} and }{ closed {\\b not bold}";
    QTest::newRow("backslashes") << "C:\\Rubrics\\new \\par \\\\ \\u233? \\'3f";
    QTest::newRow("markup") << "<w:t>a & b</w:t> <![CDATA[x]]> &amp; \"quoted\" 'single'";
    QTest::newRow("accents") << QString::fromUtf8("École Thérèse naïve façade ñ ß Ω € “curly” — ★");
}

void TestWordDocument::escapedVerbatim()
{
    QFETCH(QString, text);
    if (!haveProgram("pandoc"))
        QSKIP("pandoc is needed");
    QTemporaryDir dir;
    WordApplication app;
    WordDocument& doc = app.AddDocument();
    doc.AddParagraph();
    WordTable t = doc.AddTable(doc.Paragraph(1), 1, 1);
    // The same text goes into the table cell and into a paragraph after the table, so escaping is
    // checked in both places.
    t.CellRange(1, 1).setText(text);
    WordRange after = doc.Content();
    after.setStart(after.End());
    after.setText(text + "\r\n");
    doc.SaveAs(dir.filePath("a.rtf"), WordFormat::RichText);
    doc.SaveAs(dir.filePath("a.docx"), WordFormat::Document);
    QVERIFY(readBytes(dir.filePath("a.rtf")).size() > 0);
    // RTF holds only ASCII.
    for (char c : readBytes(dir.filePath("a.rtf")))
        QVERIFY(static_cast<unsigned char>(c) < 0x80);
    // pandoc must return one line per copy, the cell's first, compared with the whitespace
    // collapsed by simplified().
    const QStringList expected{text.simplified(), text.simplified()};
    QCOMPARE(normalizedLines(pandocDocumentText(dir.filePath("a.rtf"), "rtf")), expected);
    QCOMPARE(normalizedLines(pandocDocumentText(dir.filePath("a.docx"), "docx")), expected);
}

void TestWordDocument::collectionsAndQuit()
{
    // The application is given an empty converter list, so any converter index is out of range.
    WordApplication app(QList<WordFileConverter>{});
    QCOMPARE(app.FileConverterCount(), 0);
    try {
        app.FileConverter(0);
        QFAIL("converter 0 does not exist");
    } catch (const VbError& e) {
        QCOMPARE(e.number(), WordErr::NoSuchMember);
    }
    try {
        app.ActiveDocument();
        QFAIL("no document is open");
    } catch (const VbError& e) {
        QCOMPARE(e.number(), WordErr::NoDocument);
    }
    app.AddDocument();
    // After Quit every call fails with ServerGone, even AddDocument.
    app.Quit();
    try {
        app.AddDocument();
        QFAIL("a quit application does not answer");
    } catch (const VbError& e) {
        QCOMPARE(e.number(), WordErr::ServerGone);
    }
}

void TestWordDocument::printingErrors()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("p.rtf");
    // A minimal RTF body is enough, because the printer check comes first.
    writeBytes(file, "{\\rtf1 x}");
    if (!QPrinterInfo::defaultPrinterName().isEmpty())
        QSKIP("this machine has a default printer; the printing tests run on the test print queue");
    try {
        printDocumentFile(file);
        QFAIL("printing without a default printer must fail");
    } catch (const VbError& e) {
        QCOMPARE(e.number(), WordErr::NoPrinter);
    }
}

void TestWordDocument::openWithNothingToOpenIt()
{
    // The offscreen platform opens nothing: the teacher is told so.
    TestMessenger messages;
    QTemporaryDir dir;
    const QString file = dir.filePath("doc.docx");
    // The bytes only make the file exist. openWithDesktop returns false and posts one message that
    // names the file in native separators.
    writeBytes(file, "PK");
    QVERIFY(!openWithDesktop(file));
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages()[0].title, QString("Cannot Open Document"));
    QVERIFY(messages.messages()[0].text.contains(QDir::toNativeSeparators(file)));
}

QTEST_MAIN(TestWordDocument)
#include "tst_worddocument.moc"
