/*
 * Sets up a test's own program folder: the constructor copies the built folder into the temporary
 * directory and points the data module there, and the destructor closes the databases again.
 */
#include "support/ProgramFolderFixture.h"

#include "data/DataModule.h"
#include "support/ProgramFolderCopy.h"

namespace vy::test {

QString ProgramFolderFixture::builtFolder(SchoolLevel level)
{
    return level == SchoolLevel::Elementary ? QStringLiteral(VY_ELEMENTARY_DIR)
                                            : QStringLiteral(VY_HIGHSCHOOL_DIR);
}

ProgramFolderFixture::ProgramFolderFixture(SchoolLevel level) : m_level(level)
{
    // Closed first, so no database left open by an earlier fixture stays on another folder.
    CloseAllDatabases();
    if (!m_dir.isValid()) {
        m_errorString = QStringLiteral("no temporary folder: %1").arg(m_dir.errorString());
        return;
    }
    m_errorString = copyProgramFolder(builtFolder(level), m_dir.path());
    InitializeDataModule(m_dir.path(), level);
}

ProgramFolderFixture::~ProgramFolderFixture()
{
    CloseAllDatabases();
}

} // namespace vy::test
