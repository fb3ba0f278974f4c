/*
 * Turns plain text into 7-bit RTF body text and fills placeholders in RTF snippets. escapeRtf
 * handles one run of text. escapeRtfParagraphs first splits on line breaks and then escapes each
 * line. asciiRtf only rewrites the non-ASCII units of text that is already RTF, and
 * fillPlaceholders makes a single left-to-right scan.
 */
#include "output/richtext/RtfText.h"

#include <QVector>

namespace vy {
namespace {

const QString kParagraphJoin = QStringLiteral(" \\par ");

// One UTF-16 unit as \uN\'3f; RTF takes N as a signed 16-bit number. A character beyond the basic plane
// arrives here as its two surrogate units, which is how word processors write it too.
void appendUnicode(QString& out, char16_t unit)
{
    const int n = unit > 0x7FFF ? int(unit) - 0x10000 : int(unit);
    out += QStringLiteral("\\u%1\\'3f").arg(n);
}

QStringList splitLines(const QString& text)
{
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // CR LF is folded first so that it makes one break, not two. "a\r\n\rb" becomes "a\n\nb",
    // which gives three lines with an empty one in the middle.
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}

} // namespace

QString escapeRtf(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8 + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'{':
            out += QLatin1String("\\{");
            break;
        case u'}':
            out += QLatin1String("\\}");
            break;
        case u'\r':
            // The LF of a CR LF pair is skipped so the pair gives a single \line: "a\r\nb" becomes
            // "a\line b".
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1String("\\line ");
            break;
        case u'\n':
            out += QLatin1String("\\line ");
            break;
        case u'\t':
            out += QLatin1String("\\tab ");
            break;
        default:
            if (c < 0x20 || c == 0x7F)
                break; // no meaning in a document; a raw one could end a control word early
            if (c > 0x7F)
                appendUnicode(out, c);
            else
                out += QChar(c);
        }
    }
    return out;
}

QString escapeRtfParagraphs(const QString& text)
{
    QStringList lines = splitLines(text);
    for (QString& line : lines)
        line = escapeRtf(line);
    // After splitting, the lines hold no breaks, so escapeRtf emits no \line here.
    return lines.join(kParagraphJoin);
}

QString joinRtfParagraphs(const QStringList& rtfPieces)
{
    return rtfPieces.join(kParagraphJoin);
}

QString asciiRtf(const QString& rtf)
{
    QString out;
    out.reserve(rtf.size());
    for (const QChar ch : rtf) {
        // ASCII passes unchanged, backslashes included, so control words already in the RTF keep
        // their meaning.
        if (ch.unicode() > 0x7F)
            appendUnicode(out, ch.unicode());
        else
            out += ch;
    }
    return out;
}

QString fillPlaceholders(const QString& snippet, const QList<Placeholder>& placeholders)
{
    QVector<bool> used(placeholders.size(), false);
    QString out;
    out.reserve(snippet.size() + 256);
    qsizetype i = 0;
    while (i < snippet.size()) {
        bool replaced = false;
        const QStringView rest = QStringView(snippet).mid(i);
        // At each position the placeholders are tried in list order. The first unused one whose
        // name starts there wins, and empty names never match. Example: "[A]-[A]" with [A] mapped
        // to "x" gives "x-[A]".
        for (qsizetype k = 0; k < placeholders.size(); ++k) {
            const Placeholder& p = placeholders.at(k);
            if (used[k] || p.name.isEmpty() || !rest.startsWith(p.name))
                continue;
            out += p.value;
            i += p.name.size();
            used[k] = true;
            replaced = true;
            break;
        }
        if (!replaced)
            out += snippet.at(i++);
    }
    return out;
}

} // namespace vy
