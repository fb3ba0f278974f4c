#include "web/NetworkModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace vy::NetworkModule {

QString defaultPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(VY_NETWORK_MODULE_FILE));
}

std::unique_ptr<WebFetcher> makeFetcher(const QString& path, QString* error)
{
    // The library stays loaded when the QLibrary goes: its fetchers outlive it, and Qt Network keeps
    // process-wide state that must not be unloaded.
    QLibrary module(path);
    if (!module.load()) {
        *error = QStringLiteral("The web transfer module %1 cannot be loaded: %2").arg(path, module.errorString());
        return nullptr;
    }
    const auto make = reinterpret_cast<MakeWebFetcher>(module.resolve(kMakeWebFetcherSymbol));
    if (!make) {
        *error = QStringLiteral("The web transfer module %1 cannot be used: it has no function %2")
                     .arg(path, QLatin1String(kMakeWebFetcherSymbol));
        return nullptr;
    }
    return std::unique_ptr<WebFetcher>(make());
}

} // namespace vy::NetworkModule
