#include "support/ProgramFolderFixture.h"

#include "data/DataModule.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace vy::test {

namespace {

// Copies every file and folder below `from` into `to`; returns the first failure, or "".
QString copyTree(const QString& from, const QString& to)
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

} // namespace

QString ProgramFolderFixture::builtFolder(SchoolLevel level)
{
    return level == SchoolLevel::Elementary ? QStringLiteral(VY_ELEMENTARY_DIR)
                                            : QStringLiteral(VY_HIGHSCHOOL_DIR);
}

ProgramFolderFixture::ProgramFolderFixture(SchoolLevel level) : m_level(level)
{
    CloseAllDatabases();
    if (!m_dir.isValid()) {
        m_errorString = QStringLiteral("no temporary folder: %1").arg(m_dir.errorString());
        return;
    }
    m_errorString = copyTree(builtFolder(level), m_dir.path());
    InitializeDataModule(m_dir.path(), level);
}

ProgramFolderFixture::~ProgramFolderFixture()
{
    CloseAllDatabases();
}

} // namespace vy::test
