#include "output/reports/PdfFile.h"

#include "document/VbError.h"
#include "document/WholeFile.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vy {
namespace {

constexpr int kDiskFull = 61;
constexpr int kPathFileAccess = 75;

[[noreturn]] void throwNotWritten(const QString& target, int error, const QString& reason)
{
    throw VbError(isNoSpaceError(error) ? kDiskFull : kPathFileAccess,
                  QStringLiteral("The PDF file '%1' could not be written: %2.")
                      .arg(QDir::toNativeSeparators(target), reason));
}

// Reads up to `size` bytes at `offset`; fewer where the file ends or cannot be read.
QByteArray readAt(int fd, qint64 offset, qint64 size)
{
    QByteArray bytes(size, '\0');
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(size - got), off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

} // namespace

bool isWholePdf(int fd)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const qint64 size = st.st_size;
    if (size < 32 || readAt(fd, 0, 5) != "%PDF-")
        return false;
    const qint64 tailSize = std::min<qint64>(size, 1024);
    const QByteArray tail = readAt(fd, size - tailSize, tailSize).trimmed();
    if (!tail.endsWith("%%EOF"))
        return false;
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0)
        return false;
    bool ok = false;
    const qint64 xref = tail.mid(at + 9, tail.size() - 5 - at - 9).trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= size)
        return false;
    return readAt(fd, xref, 4) == "xref";
}

void writePdfFile(const QString& target, const std::function<void(const QString&)>& paint)
{
    WholeFileReplacement replacement(target);
    if (replacement.temporaryPath().isEmpty())
        throwNotWritten(target, replacement.error(), replacement.reason());
    paint(replacement.temporaryPath());
    // Read back through the temporary made, never by a name that another user of the folder may turn.
    if (!isWholePdf(replacement.descriptor())) {
        // The writer gives no result of its own: a cut-off file means the disk filled while it wrote.
        throwNotWritten(target, ENOSPC, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    }
    const FileWriteResult committed = replacement.commit();
    if (!committed)
        throwNotWritten(target, committed.error, committed.reason);
}

} // namespace vy
