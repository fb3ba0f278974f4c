// Loading the network module (web/network, built as vellumry-network beside every executable that can
// fetch) when the first web transfer starts, so that Qt Network stays out of the program until then.
#pragma once

#include "web/WebFetcher.h"

#include <QString>

#include <memory>

namespace vy::NetworkModule {

// The module's file in the executable's folder.
QString defaultPath();

// A new fetcher from the module at `path`, loaded now if it is not yet. On failure: nullptr, and
// `error` names the module and says why it could not be used.
std::unique_ptr<WebFetcher> makeFetcher(const QString& path, QString* error);

} // namespace vy::NetworkModule
