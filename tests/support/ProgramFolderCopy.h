// A copy of a built program folder (its databases, settings and reports, not the program itself) for
// tests and benchmarks that may change the files of the copy.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace vy::test {

// Copies every file and folder below `from` into `to`, made writable; returns the first failure, or "".
inline QString copyProgramFolder(const QString& from, const QString& to)
{
    const QDir source(from);
    if (!source.exists())
        return QStringLiteral("the program folder %1 has not been built").arg(from);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = to + u'/' + source.relativeFilePath(entry);
        if (info.isDir()) {
            if (!QDir().mkpath(target))
                return QStringLiteral("cannot make %1").arg(target);
        } else if (info.isExecutable() && info.suffix().isEmpty()) {
            continue; // the program itself is not data
        } else {
            QDir().mkpath(QFileInfo(target).path());
            if (!QFile::copy(entry, target))
                return QStringLiteral("cannot copy %1 to %2").arg(entry, target);
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
        }
    }
    return {};
}

} // namespace vy::test
