// A test's own copy of a built program folder (build/elementary or build/highschool) in a temporary
// folder, with the data module pointed at it. Tests may change, lock or delete its files freely; the
// built folder stays as it was.
//
//     ProgramFolderFixture folder(SchoolLevel::HighSchool);
//     QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
//     OpenCriteriaDatabaseSlot0();
#pragma once

#include "data/BuildProfile.h"

#include <QString>
#include <QTemporaryDir>

namespace vy::test {

class ProgramFolderFixture {
public:
    // Copies the build's program folder and calls InitializeDataModule on the copy (after closing every
    // database still open).
    explicit ProgramFolderFixture(SchoolLevel level);
    // Closes every database, so the temporary folder can go.
    ~ProgramFolderFixture();
    ProgramFolderFixture(const ProgramFolderFixture&) = delete;
    ProgramFolderFixture& operator=(const ProgramFolderFixture&) = delete;

    bool isValid() const { return m_errorString.isEmpty(); }
    QString errorString() const { return m_errorString; }

    SchoolLevel level() const { return m_level; }
    const BuildProfile& profile() const { return profileFor(m_level); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& fileName) const { return m_dir.filePath(fileName); }

    // The program folder the build made for a school level.
    static QString builtFolder(SchoolLevel level);

private:
    SchoolLevel m_level;
    QTemporaryDir m_dir;
    QString m_errorString;
};

} // namespace vy::test
