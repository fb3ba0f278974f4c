// A file's bytes read or written whole, for tests that prepare input files or compare output files.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace vy::test {

// The whole file; empty when it cannot be read.
inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file with the bytes; fails the test when they cannot all be written.
inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace vy::test
