// A private copy of a built program folder (databases, settings, folders) in a temporary directory,
// made the data module's program folder, so a test may change the databases and the error log freely.
#pragma once

#include "data/DataModule.h"
#include "data/Database.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace vy::test {

class ProgramFolderFixture {
public:
    explicit ProgramFolderFixture(SchoolLevel level)
    {
        const QString source = level == SchoolLevel::Elementary ? QStringLiteral(VY_ELEMENTARY_DIR)
                                                                : QStringLiteral(VY_HIGHSCHOOL_DIR);
        copyTree(source, m_dir.path());
        Database::closeAll();
        InitializeDataModule(m_dir.path(), level);
    }
    ~ProgramFolderFixture() { Database::closeAll(); }

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    static void copyTree(const QString& from, const QString& to)
    {
        QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(from).relativeFilePath(path);
            if (relative.startsWith(QLatin1String("vellumry-")))
                continue; // the executables
            if (it.fileInfo().isDir())
                QDir(to).mkpath(relative);
            else
                QFile::copy(path, QDir(to).filePath(relative));
        }
    }

    QTemporaryDir m_dir;
};

} // namespace vy::test
