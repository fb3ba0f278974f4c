// A document as Rich Text Format: the format of the "Word 6.0/95" converter. Every text is escaped
// (backslash, braces, tabs, and everything outside ASCII as \uN with the fallback \'3f, a question mark, for older readers),
// so the file is 7-bit ASCII and any text reads back as it was written.
#pragma once

#include "output/worddoc/WordDocument.h"

#include <QByteArray>

namespace vy::word {

QByteArray rtfBytes(const WordDocument& doc);

// One piece of plain text as RTF body text.
QByteArray rtfEscaped(const QString& text);

} // namespace vy::word
