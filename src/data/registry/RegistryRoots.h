// Where the registry's root keys live. HKEY_CURRENT_USER is "registry.uw" in the user's own settings
// folder (QStandardPaths' application configuration folder, e.g. ~/.config/vellumry-elementary);
// HKEY_LOCAL_MACHINE is "registry.uw" in the program folder. No other root exists.
#pragma once

#include "data/registry/RegistryStore.h"

namespace vy {

inline const QString kRegistryFileName = QStringLiteral("registry.uw");

// The file of a root key, found afresh on each call; empty for a root that does not exist (also for
// HKEY_LOCAL_MACHINE before the program folder is known).
QString registryRootFile(RegKey root);

// The registry of this process, on those two files.
RegistryStore& systemRegistry();

} // namespace vy
