/*
 * Maps the two supported root keys to their registry files and keeps one RegistryStore for the
 * process, which looks up a root's file through registryRootFile on each access.
 */
#include "data/registry/RegistryRoots.h"

#include "data/DataModule.h"

#include <QStandardPaths>

namespace vy {

QString registryRootFile(RegKey root)
{
    if (root == HKEY_CURRENT_USER) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        return folder.isEmpty() ? QString() : folder + u'/' + kRegistryFileName;
    }
    if (root == HKEY_LOCAL_MACHINE)
        return modData().programFolder.isEmpty() ? QString() : ProgramFilePath(kRegistryFileName);
    return {};
}

RegistryStore& systemRegistry()
{
    // This function-local static is built on the first call, and C++ makes that initialization
    // thread-safe.
    static RegistryStore store(registryRootFile);
    return store;
}

} // namespace vy
