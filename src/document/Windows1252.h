// Windows-1252, the code page of rubric files. Bytes 0x80-0x9F hold the typographic characters of the
// code page; its five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters
// of the same value, so that every byte reads back to what it was.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vy {

QString decodeWindows1252(const char* data, qsizetype size);

// Appends the text in Windows-1252. A character the code page cannot hold is written as "?", and the
// escape character (27), which separates the fields of a rubric file, is left out.
void appendWindows1252(QByteArray& out, QStringView text);
// The same into a buffer with room for text.size() bytes; returns the end of what was written.
char* writeWindows1252(char* out, QStringView text);

} // namespace vy
