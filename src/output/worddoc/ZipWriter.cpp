/*
 * Builds a zip archive in memory in two byte buffers: add() appends each part's local header and
 * data to m_archive and its central directory entry to m_directory, and finish() joins the two and
 * appends the end record. Each part is raw-deflated with zlib, and stored instead when deflating
 * does not shrink it. The first failure is kept in m_error, after which every add returns false
 * and finish returns empty. After finish the writer accepts nothing more. The size limits are
 * checked before any byte of a part is written.
 */
#include "output/worddoc/ZipWriter.h"

#include <QtEndian>

#include <algorithm>
#include <climits>

#define ZLIB_CONST
#include <zlib.h>

namespace vy::word {

namespace {

constexpr quint32 kLocalHeaderSignature = 0x04034b50;
constexpr quint32 kCentralHeaderSignature = 0x02014b50;
constexpr quint32 kEndOfDirectorySignature = 0x06054b50;
// Fixed sizes of the three records without their variable-length name; add() uses them to compute
// the final archive size before writing anything.
constexpr qint64 kLocalHeaderSize = 30;
constexpr qint64 kCentralHeaderSize = 46;
constexpr qint64 kEndOfDirectorySize = 22;

constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;
// General-purpose flag bit 11 tells readers that the name bytes are UTF-8.
constexpr quint16 kNameIsUtf8 = 1u << 11;
// Format version 1.0 reads stored parts, 2.0 deflated ones; the archive is made "on Unix" (high byte 3)
// so that the external attributes below give an unpacked part the mode of a plainly created file.
constexpr quint16 kMadeBy = (3u << 8) | 20u;
// Unix mode 0100644 (regular file, rw-r--r--) goes in the high 16 bits of the external attributes.
constexpr quint32 kRegularFileAttributes = 0100644u << 16;

// The zip format stores every integer little-endian, whatever the host's byte order.
void put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// The raw deflate stream of `bytes` (no zlib wrapper: the archive keeps its own CRC and sizes).
bool deflateRaw(const QByteArray& bytes, QByteArray& out)
{
    // Negative window bits select raw deflate, with no zlib header or trailer; memory level 8 is
    // zlib's default.
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // deflateBound gives the largest output deflate can produce, so the buffer is sized once and
    // only trimmed afterwards.
    out.resize(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(bytes.size()))));
    stream.next_in = reinterpret_cast<const Bytef*>(bytes.constData());
    stream.avail_in = static_cast<uInt>(bytes.size()); // parts are below 4 GiB
    int status = Z_OK;
    // The loop goes on while deflate reports Z_OK; Z_STREAM_END means all input is compressed, and
    // any other status ends the loop and makes the function return false.
    while (status == Z_OK) {
        // The bound may pass what one call's uInt can say.
        const uLong room = static_cast<uLong>(out.size()) - stream.total_out;
        stream.next_out = reinterpret_cast<Bytef*>(out.data()) + stream.total_out;
        stream.avail_out = static_cast<uInt>(std::min<uLong>(room, UINT_MAX));
        status = deflate(&stream, Z_FINISH);
    }
    // The buffer is cut to the bytes actually produced, and deflateEnd frees zlib's state on both
    // the success and the failure path.
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return status == Z_STREAM_END;
}

// The fields the local header and the central directory entry share, from "version needed" on.
struct PartFields {
    quint16 method = kStored;
    quint16 time = 0;
    quint16 date = 0;
    quint32 crc = 0;
    quint32 compressedSize = 0;
    quint32 size = 0;
    QByteArray name;

    void append(QByteArray& out) const
    {
        // The version needed to extract is 2.0 for deflated parts and 1.0 for stored ones.
        put16(out, method == kDeflated ? 20 : 10);
        put16(out, kNameIsUtf8);
        put16(out, method);
        put16(out, time);
        put16(out, date);
        put32(out, crc);
        put32(out, compressedSize);
        put32(out, size);
        // The length fits in 16 bits because add() refuses names over 0xFFFF bytes.
        put16(out, static_cast<quint16>(name.size()));
        put16(out, 0); // no extra field
    }
};

} // namespace

// maxSize is clamped to 0..kMaxSize, so a larger value cannot raise the limit, and 0 or a negative
// value makes every add fail the archive-size check.
ZipWriter::ZipWriter(const QDateTime& modified, qint64 maxSize)
    : m_maxSize(std::clamp<qint64>(maxSize, 0, kMaxSize))
{
    // Times are local, with two-second steps, from 1980 to 2107; others become the format's first day.
    const QDate day = modified.date();
    const QTime time = modified.time();
    if (modified.isValid() && day.year() >= 1980 && day.year() <= 2107) {
        // DOS date: years since 1980 in bits 9-15, month in bits 5-8, day in bits 0-4.
        m_dosDate = static_cast<quint16>(((day.year() - 1980) << 9) | (day.month() << 5) | day.day());
        // Seconds are halved into 5 bits, so 14:30:59 becomes (14<<11)|(30<<5)|29 = 28672+960+29 =
        // 29661.
        m_dosTime = static_cast<quint16>((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
    } else {
        // (1<<5)|1 = 33 is month 1, day 1 of the 1980 base year, and the time stays 0.
        m_dosDate = (1 << 5) | 1;
    }
}

// Only the first reason is kept, so errorString() keeps reporting the original cause instead of a
// later "already finished"; it returns false so callers can return its result.
bool ZipWriter::fail(const QString& reason)
{
    if (m_error.isEmpty())
        m_error = reason;
    return false;
}

bool ZipWriter::add(const QString& name, const QByteArray& bytes)
{
    if (!m_error.isEmpty())
        return false;
    if (m_finished)
        return fail(QStringLiteral("The archive is already finished; the part \"%1\" cannot be added.").arg(name));
    PartFields part;
    part.name = name.toUtf8();
    if (part.name.isEmpty())
        return fail(QStringLiteral("A part of the archive has no name."));
    if (part.name.size() > 0xFFFF)
        return fail(QStringLiteral("The part name \"%1…\" is longer than an archive can hold.").arg(name.left(40)));
    if (m_names.contains(name))
        return fail(QStringLiteral("The archive already holds a part named \"%1\".").arg(name));
    // kMaxParts is the most that the 16-bit part counts of the end record can hold; finish() casts
    // the count to quint16.
    if (m_names.size() >= kMaxParts)
        return fail(QStringLiteral("The archive cannot hold more than %1 parts.").arg(kMaxParts));
    if (bytes.size() > m_maxSize)
        return fail(QStringLiteral("The part \"%1\" is %2 bytes long; an archive part can hold at most %3 bytes.")
                        .arg(name)
                        .arg(bytes.size())
                        .arg(m_maxSize));

    QByteArray deflated;
    // Empty parts are never deflated and are stored with zero length.
    if (!bytes.isEmpty() && !deflateRaw(bytes, deflated))
        return fail(QStringLiteral("The part \"%1\" could not be compressed.").arg(name));
    // A part that deflate does not shrink, such as already compressed image data, is stored as is.
    const bool store = bytes.isEmpty() || deflated.size() >= bytes.size();
    const QByteArray& data = store ? bytes : deflated;

    const qint64 offset = m_archive.size();
    // This is the archive size if this part were the last: the local data so far, this local
    // header, name and data, every directory entry so far plus this one, and the end record. For a
    // first part "a" of 10 stored bytes: 0+30+1+10+0+46+1+22 = 110.
    const qint64 archiveSize = offset + kLocalHeaderSize + part.name.size() + data.size() + m_directory.size() +
                               kCentralHeaderSize + part.name.size() + kEndOfDirectorySize;
    if (archiveSize > m_maxSize)
        return fail(QStringLiteral("With the part \"%1\" the archive would be %2 bytes long; an archive can hold "
                                   "at most %3 bytes.")
                        .arg(name)
                        .arg(archiveSize)
                        .arg(m_maxSize));

    part.method = store ? kStored : kDeflated;
    part.time = m_dosTime;
    part.date = m_dosDate;
    // The CRC-32 is taken over the uncompressed bytes for both methods; crc32_z(0, nullptr, 0)
    // yields the initial value.
    part.crc = static_cast<quint32>(
        crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.constData()), bytes.size()));
    part.compressedSize = static_cast<quint32>(data.size());
    part.size = static_cast<quint32>(bytes.size());

    put32(m_archive, kLocalHeaderSignature);
    part.append(m_archive);
    m_archive += part.name;
    m_archive += data;

    put32(m_directory, kCentralHeaderSignature);
    put16(m_directory, kMadeBy);
    part.append(m_directory);
    put16(m_directory, 0); // no comment
    put16(m_directory, 0); // first disk
    put16(m_directory, 0); // internal attributes
    put32(m_directory, kRegularFileAttributes);
    // The local header's offset fits 32 bits because the whole archive is bounded by m_maxSize.
    put32(m_directory, static_cast<quint32>(offset));
    m_directory += part.name;

    m_names.insert(name);
    return true;
}

QByteArray ZipWriter::finish()
{
    if (!m_error.isEmpty())
        return {};
    if (m_finished) {
        fail(QStringLiteral("The archive is already finished."));
        return {};
    }
    m_finished = true;
    // These casts cannot overflow: add() keeps the part count within kMaxParts and the archive
    // within 32-bit sizes.
    const auto parts = static_cast<quint16>(m_names.size());
    const auto directoryOffset = static_cast<quint32>(m_archive.size());
    const auto directorySize = static_cast<quint32>(m_directory.size());
    QByteArray out = std::move(m_archive);
    // clear() leaves m_archive empty whatever state the move left it in.
    m_archive.clear();
    out.reserve(out.size() + m_directory.size() + kEndOfDirectorySize);
    out += m_directory;
    m_directory.clear();
    put32(out, kEndOfDirectorySignature);
    put16(out, 0); // this disk
    put16(out, 0); // the disk the directory starts on
    put16(out, parts); // parts on this disk
    put16(out, parts); // parts in all
    put32(out, directorySize);
    put32(out, directoryOffset);
    put16(out, 0); // no comment
    return out;
}

} // namespace vy::word
