// A zip archive built in memory on zlib: each part is deflated (or stored, when deflating would not make
// it smaller) behind its local header, and finish() adds the central directory and its end record.
// Names are UTF-8 and flagged so; every part carries the same modification time. Without the 64-bit
// extensions a part, and the archive as a whole, must stay within 4 GiB - 1 bytes, and the archive within
// 65535 parts: add() refuses what would pass those limits, with a reason, so a caller never gets an
// archive that readers take for a damaged one.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>

namespace vy::word {

class ZipWriter {
public:
    // The largest part and the largest archive the 32-bit size and offset fields can describe.
    static constexpr qint64 kMaxSize = 0xFFFFFFFFLL;
    static constexpr int kMaxParts = 0xFFFF;

    // `modified` is the time every part is stamped with, to the even second below it as the format keeps
    // times. `maxSize` may only lower kMaxSize (the tests reach the limit with it).
    explicit ZipWriter(const QDateTime& modified = QDateTime::currentDateTime(), qint64 maxSize = kMaxSize);

    // Appends a part; false with errorString() set when it cannot be (the archive is then unusable, and
    // every later call fails too).
    bool add(const QString& name, const QByteArray& bytes);

    // The whole archive; empty with errorString() set after a failure.
    QByteArray finish();

    QString errorString() const { return m_error; }

private:
    bool fail(const QString& reason);

    quint16 m_dosTime = 0;
    quint16 m_dosDate = 0;
    qint64 m_maxSize = kMaxSize;
    QByteArray m_archive;   // local headers and data
    QByteArray m_directory; // central directory entries
    QSet<QString> m_names;
    QString m_error;
    bool m_finished = false;
};

} // namespace vy::word
