// Escaping plain text for RTF and filling snippet placeholders.
#include "output/richtext/RtfText.h"

#include <QtTest>

using namespace vy;

// Covers the free functions escapeRtf, escapeRtfParagraphs, joinRtfParagraphs, asciiRtf and
// fillPlaceholders; each slot with a _data twin runs once per row added there.
class TestExportRtfText : public QObject {
    Q_OBJECT
private slots:
    void escape_data();
    void escape();
    void escapeGivesOnlyAscii();
    void paragraphs_data();
    void paragraphs();
    void asciiRtfKeepsControlWords();
    void fill_data();
    void fill();
};

// Each row pairs an input text with the exact RTF that escapeRtf must return; backslash and braces
// gain a backslash, and the row name is what QtTest prints on a mismatch.
void TestExportRtfText::escape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rtf");
    QTest::newRow("plain") << "Level 3: considerable"
                           << "Level 3: considerable";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("backslash") << R"(C:\rubrics\a.rub)"
                               << R"(C:\\rubrics\\a.rub)";
    QTest::newRow("braces") << "a {b} }"
                            << R"(a \{b\} \})";
    QTest::newRow("control word typed") << R"(\par \b0)"
                                        << R"(\\par \\b0)";
    // CR LF counts as one break, so "two CR LF" yields two \line words, not four; a space follows
    // each \line to end the control word.
    QTest::newRow("CR LF") << "one\r\ntwo"
                           << R"(one\line two)";
    QTest::newRow("LF") << "one\ntwo"
                        << R"(one\line two)";
    QTest::newRow("CR") << "one\rtwo"
                        << R"(one\line two)";
    QTest::newRow("two CR LF") << "a\r\n\r\nb"
                               << R"(a\line \line b)";
    QTest::newRow("tab") << "a\tb"
                         << R"(a\tab b)";
    // The space that ends \line is added, not taken from the text, so a typed space after the
    // break survives as a second space.
    QTest::newRow("space after line kept") << "a\n b"
                                           << R"(a\line  b)";
    // Control characters other than tab and line breaks, and DEL, vanish without a trace.
    QTest::newRow("other control characters dropped") << QString("a\x01\x0b\x0c\x7f"
                                                                 "b")
                                                      << "ab";
    QTest::newRow("accented") << QString::fromUtf8("café") << R"(caf\u233\'3f)";
    QTest::newRow("beyond Latin-1") << QString::fromUtf8("€") << R"(\u8364\'3f)";
    QTest::newRow("above 32767 is negative") << QString(QChar(0xFB01)) << R"(\u-1279\'3f)";
    // Each UTF-16 unit of a surrogate pair is escaped on its own: 0xD83D is 55357, giving -10179,
    // and 0xDE00 is 56832, giving -8704.
    QTest::newRow("surrogate pair") << QString::fromUtf8("😀") << R"(\u-10179\'3f\u-8704\'3f)";
    QTest::newRow("digit after unicode") << QString::fromUtf8("é1") << R"(\u233\'3f1)";
    // Square brackets pass through unescaped, so placeholders can still be found after escaping.
    QTest::newRow("placeholder text untouched") << "[SCHOOLNAME]"
                                                << "[SCHOOLNAME]";
}

void TestExportRtfText::escape()
{
    QFETCH(QString, text);
    QFETCH(QString, rtf);
    QCOMPARE(escapeRtf(text), rtf);
}

// Feeds every code unit from 1 to 0x2FFF at once and requires every output character to be
// printable ASCII, 0x20 to 0x7E.
void TestExportRtfText::escapeGivesOnlyAscii()
{
    QString all;
    for (char16_t c = 1; c < 0x3000; ++c)
        all += QChar(c);
    const QString rtf = escapeRtf(all);
    for (const QChar ch : rtf)
        QVERIFY2(ch.unicode() >= 0x20 && ch.unicode() < 0x7F, qPrintable(QString::number(ch.unicode())));
    // Every brace left in the output is escaped.
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '{' || rtf[i] == '}') {
            int backslashes = 0;
            for (qsizetype j = i - 1; j >= 0 && rtf[j] == '\\'; --j)
                ++backslashes;
            // A brace is escaped only after an odd run of backslashes: in "\\{" the two
            // backslashes are one escaped backslash and the brace is bare.
            QVERIFY(backslashes % 2 == 1);
        }
    }
}

// escapeRtfParagraphs splits at any line-break convention, escapes each line and joins them with "
// \par ".
void TestExportRtfText::paragraphs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rtf");
    QTest::newRow("one line") << "12 Elm Street"
                              << "12 Elm Street";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("two lines CR LF") << "12 Elm Street\r\nRiverton"
                                     << R"(12 Elm Street \par Riverton)";
    QTest::newRow("three lines LF") << "a\nb\nc"
                                    << R"(a \par b \par c)";
    QTest::newRow("escaped per line") << "{x}\r\n\\y"
                                      << R"(\{x\} \par \\y)";
}

void TestExportRtfText::paragraphs()
{
    QFETCH(QString, text);
    QFETCH(QString, rtf);
    QCOMPARE(escapeRtfParagraphs(text), rtf);
    // The separator is " \par " with spaces around it; an empty list gives an empty string, not a
    // lone \par.
    QCOMPARE(joinRtfParagraphs({"a", "b"}), QString(R"(a \par b)"));
    QCOMPARE(joinRtfParagraphs({}), QString());
}

void TestExportRtfText::asciiRtfKeepsControlWords()
{
    // asciiRtf leaves control words and braces as written and escapes only non-ASCII letters: É is
    // 201, è 232, é 233.
    QCOMPARE(asciiRtf(QString::fromUtf8(R"(\pard\b Élève {\i été}\par)")),
             QString(R"(\pard\b \u201\'3fl\u232\'3fve {\i \u233\'3ft\u233\'3f}\par)"));
}

// Each name replaces only its first occurrence, and inserted values are never scanned again for
// other names.
void TestExportRtfText::fill_data()
{
    QTest::addColumn<QString>("snippet");
    QTest::addColumn<QStringList>("namesAndValues");
    QTest::addColumn<QString>("result");
    QTest::newRow("two placeholders")
        << "A [X] B [Y] C" << QStringList{"[X]", "1", "[Y]", "2"} << "A 1 B 2 C";
    QTest::newRow("order of list does not matter") << "[Y][X]" << QStringList{"[X]", "1", "[Y]", "2"} << "21";
    QTest::newRow("only the first occurrence") << "[X] and [X]" << QStringList{"[X]", "v"} << "v and [X]";
    QTest::newRow("not in snippet") << "nothing" << QStringList{"[X]", "v"} << "nothing";
    // The value "[B]" put in for [A] stays literal; only the [B] that was already in the snippet
    // becomes b.
    QTest::newRow("value holding the next placeholder stays")
        << "[A] [B]" << QStringList{"[A]", "[B]", "[B]", "b"} << "[B] b";
    QTest::newRow("value holding an earlier placeholder stays")
        << "[A] [B]" << QStringList{"[A]", "a", "[B]", "[A]"} << "a [A]";
    QTest::newRow("value holding its own name") << "[A]" << QStringList{"[A]", "x[A]y"} << "x[A]y";
    QTest::newRow("case counts") << "[x] [X]" << QStringList{"[X]", "v"} << "[x] v";
    QTest::newRow("missing value keeps placeholder") << "[A] [B]" << QStringList{"[A]", "a"} << "a [B]";
    QTest::newRow("empty value") << "<[A]>" << QStringList{"[A]", ""} << "<>";
    // "[LEVEL1]" is not a substring of "[LEVEL1TEXT]" because of the closing bracket, so the
    // shorter name cannot eat the longer one.
    QTest::newRow("longer name first in snippet")
        << "[LEVEL1TEXT][LEVEL1]" << QStringList{"[LEVEL1]", "short", "[LEVEL1TEXT]", "long"} << "longshort";
}

void TestExportRtfText::fill()
{
    QFETCH(QString, snippet);
    QFETCH(QStringList, namesAndValues);
    QFETCH(QString, result);
    // Pairs the flat name, value list into Placeholder entries; an odd trailing name has no value
    // and is dropped.
    QList<Placeholder> list;
    for (int i = 0; i + 1 < namesAndValues.size(); i += 2)
        list.append({namesAndValues[i], namesAndValues[i + 1]});
    QCOMPARE(fillPlaceholders(snippet, list), result);
}

QTEST_APPLESS_MAIN(TestExportRtfText)
#include "tst_export_rtftext.moc"
