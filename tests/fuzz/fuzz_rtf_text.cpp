// Feeds arbitrary texts to the RTF escaping and the placeholder filling of the rich-text export.
// The input is split at 0x01 bytes into up to eight texts (UTF-8). Each is escaped and put into a snippet
// in place of its placeholder; the document must stay valid RTF (7-bit, groups balanced, no raw control
// character) and must name every text: reading the RTF back gives each text as the teacher typed it
// (line breaks as line breaks, tabs as tabs, other control characters dropped).
#include "output/richtext/RtfText.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// A text as it should read back: CR LF, CR and LF as one line break; other control characters gone.
QString expectedReading(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += u'\n';
        } else if (c == u'\n' || c == u'\t' || !(c < 0x20 || c == 0x7F)) {
            out += QChar(c);
        }
    }
    return out;
}

// Checks the RTF is 7-bit, without raw control characters, with every group closed, and returns its
// text: \line as a line break, \tab as a tab, \par as a paragraph break, \uN as that unit (its \'3f
// fallback skipped), escaped characters as themselves, group braces and other control words dropped.
QString readRtf(const QString& rtf)
{
    QString text;
    int depth = 0;
    int skipFallback = 0;
    for (qsizetype i = 0; i < rtf.size();) {
        const char16_t c = rtf.at(i).unicode();
        if (c > 0x7F)
            fail("the RTF holds a character outside 7-bit ASCII");
        if (c < 0x20 && c != u'\r' && c != u'\n')
            fail("the RTF holds a raw control character");
        if (c == u'{') {
            ++depth;
            ++i;
            continue;
        }
        if (c == u'}') {
            if (--depth < 0)
                fail("a group is closed that was never opened");
            ++i;
            continue;
        }
        if (c == u'\r' || c == u'\n') { // line ends between tokens mean nothing in RTF
            ++i;
            continue;
        }
        if (c != u'\\') {
            if (skipFallback > 0)
                --skipFallback;
            else
                text += QChar(c);
            ++i;
            continue;
        }
        if (i + 1 >= rtf.size())
            fail("the RTF ends in a lone backslash");
        const char16_t next = rtf.at(i + 1).unicode();
        if (next == u'\\' || next == u'{' || next == u'}') {
            text += QChar(next);
            i += 2;
            continue;
        }
        if (next == u'\'') {
            if (skipFallback > 0)
                --skipFallback;
            else
                fail("a hexadecimal character outside a \\u fallback");
            i += 4;
            continue;
        }
        qsizetype j = i + 1;
        while (j < rtf.size() && rtf.at(j).isLetter())
            ++j;
        const QString word = rtf.mid(i + 1, j - i - 1);
        const qsizetype numberStart = j;
        if (j < rtf.size() && rtf.at(j) == u'-')
            ++j;
        while (j < rtf.size() && rtf.at(j).isDigit())
            ++j;
        const QString number = rtf.mid(numberStart, j - numberStart);
        if (j < rtf.size() && rtf.at(j) == u' ')
            ++j; // the blank that ends a control word belongs to it
        if (word.isEmpty())
            fail("a control symbol the escaping never writes");
        if (word == QLatin1String("line") || word == QLatin1String("par"))
            text += u'\n';
        else if (word == QLatin1String("tab"))
            text += u'\t';
        else if (word == QLatin1String("u")) {
            bool ok = false;
            const int n = number.toInt(&ok);
            if (!ok || n < -32768 || n > 32767)
                fail("\\u without a 16-bit number");
            text += QChar(char16_t(n < 0 ? n + 0x10000 : n));
            skipFallback = 1;
        }
        i = j;
    }
    if (depth != 0)
        fail("a group is left open");
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> pieces =
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\x01').mid(0, 8);
    QList<vy::Placeholder> placeholders;
    QString snippet = QStringLiteral("{\\rtf1\\ansi\\deff0\r\n");
    QString expected;
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        const QString text = QString::fromUtf8(pieces.at(k));
        const QString escaped = vy::escapeRtf(text);
        if (readRtf(escaped) != expectedReading(text))
            fail("an escaped text does not read back as typed");
        // The snippet marks each value off with a paragraph break, so the reading can be split again.
        const QString name = QStringLiteral("[TEXT%1]").arg(k);
        placeholders.append({name, escaped});
        snippet += QStringLiteral("{\\b ") + name + QStringLiteral("}\\par\r\n");
        expected += expectedReading(text) + u'\n';
    }
    snippet += u'}';
    const QString document = vy::asciiRtf(vy::fillPlaceholders(snippet, placeholders));
    if (!document.startsWith(QLatin1String("{\\rtf1")) || !document.endsWith(u'}'))
        fail("the document lost its frame");
    if (readRtf(document) != expected)
        fail("the document does not name every text as typed, in order");

    // Paragraphs: every line of the text becomes a paragraph and reads back as a line (the blank of the
    // " \par " join stays at the end of each paragraph but the last).
    if (!pieces.isEmpty()) {
        const QString text = QString::fromUtf8(pieces.first());
        if (readRtf(vy::escapeRtfParagraphs(text)) != expectedReading(text).replace(u'\n', QStringLiteral(" \n")))
            fail("a text as paragraphs does not read back as typed");
    }
    return 0;
}
