// Writing a PDF file whole: the printer or PDF writer paints into a temporary file beside the target, the
// result is checked to be a complete PDF, and only then does it replace the target. A disk that fills
// while the pages are written leaves a cut-off file, which is detected and thrown away; the old file stays.
#pragma once

#include <QString>
#include <functional>

namespace vy {

// True when the file open as `fd` is a whole PDF: it starts with the PDF header, ends with the end-of-file
// marker, and the cross-reference table is where its trailer says (a file that lost a piece is off there).
// Read at given offsets: the descriptor's own offset is left alone.
bool isWholePdf(int fd);

// Calls paint(temporaryPath) to write the PDF, then checks it and renames it over target. temporaryPath
// names the open temporary itself (its entry under /proc/self/fd), so the writer must open it, not remove
// and make it again.
// Throws VbError 61 (disk full) or 75 (path/file access) with the system's reason on failure.
void writePdfFile(const QString& target, const std::function<void(const QString& temporaryPath)>& paint);

} // namespace vy
