#include "output/reports/PdfFile.h"

#include "document/VbError.h"
#include "document/WholeFile.h"

#include <QDir>
#include <QFile>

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

} // namespace

bool isWholePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size < 32 || file.read(5) != "%PDF-")
        return false;
    const qint64 tailSize = std::min<qint64>(size, 1024);
    file.seek(size - tailSize);
    const QByteArray tail = file.read(tailSize).trimmed();
    if (!tail.endsWith("%%EOF"))
        return false;
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0)
        return false;
    bool ok = false;
    const qint64 xref = tail.mid(at + 9, tail.size() - 5 - at - 9).trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= size)
        return false;
    file.seek(xref);
    return file.read(4) == "xref";
}

void writePdfFile(const QString& target, const std::function<void(const QString&)>& paint)
{
    WholeFileReplacement replacement(target);
    if (replacement.temporaryPath().isEmpty())
        throwNotWritten(target, replacement.error(), replacement.reason());
    paint(replacement.temporaryPath());
    if (!isWholePdf(replacement.temporaryPath())) {
        // The writer gives no result of its own: a cut-off file means the disk filled while it wrote.
        throwNotWritten(target, ENOSPC, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    }
    const FileWriteResult committed = replacement.commit();
    if (!committed)
        throwNotWritten(target, committed.error, committed.reason);
}

} // namespace vy
