// Turning plain text into RTF body text, and filling the bracketed placeholders of an RTF snippet.
//
// Everything produced here is 7-bit ASCII: characters outside ASCII become \uN with the fallback \'3f
// (a question mark for readers without Unicode), so the document reads the same under any code page.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vy {

// Plain text as RTF body text: backslash and braces escaped, line breaks (CR LF, CR or LF) as \line,
// tabs as \tab, other control characters dropped, everything outside ASCII as \uN\'3f.
QString escapeRtf(const QString& text);

// A text of several lines (CR LF, CR or LF between them) as RTF paragraphs: each line escaped, the lines
// joined by " \par ", so each becomes a paragraph of its own with the formatting in force.
QString escapeRtfParagraphs(const QString& text);

// Pieces that are already RTF, joined as paragraphs by " \par ".
QString joinRtfParagraphs(const QStringList& rtfPieces);

// RTF text with every character outside ASCII written as \uN\'3f. Meant for whole snippets: a snippet's
// own non-ASCII letters stay letters whatever code page the reader assumes.
QString asciiRtf(const QString& rtf);

struct Placeholder {
    QString name;  // as it stands in the snippet, brackets included: "[SCHOOLNAME]"
    QString value; // RTF text that takes its place
};

// Replaces the first occurrence of each placeholder in the snippet by its value, in one pass from left to
// right: a value is never searched again, so a teacher's text that happens to hold a placeholder's name
// stays as typed. Later occurrences of the same placeholder stay in the text.
QString fillPlaceholders(const QString& snippet, const QList<Placeholder>& placeholders);

} // namespace vy
