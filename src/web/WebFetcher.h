// The narrow interface between WebTransfer and the network module (web/network), which is loaded at the
// first fetch so that the program does not load Qt Network and what it pulls in at every start. Only
// Qt Core types cross it, and no exception: the module hands back a failure number of WebErrors.h and
// its text, and WebTransfer raises the VbError.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <functional>

namespace vy {

struct WebFetchRequest {
    QUrl url;
    int timeLimitMs = 0;
    qint64 sizeLimit = 0;
    // Asked for every redirect; a redirect it refuses ends the fetch as a failure.
    std::function<bool(const QUrl& to)> followRedirect;
};

// The whole body when `failure` is 0, otherwise a number of WebErrors.h and its text.
struct WebFetchResult {
    QByteArray body;
    int failure = 0;
    QString text;
};

class WebFetcher {
public:
    virtual ~WebFetcher() = default;

    // Waits for the whole body in a local event loop. When the fetcher is deleted meanwhile, it ends
    // with Stopped and does not touch the deleted fetcher.
    virtual WebFetchResult fetch(const WebFetchRequest& request) = 0;
    // Ends the running fetch, if any: it ends with Stopped.
    virtual void stop() = 0;
    virtual bool isBusy() const = 0;
};

// The one function the module exports: a new fetcher, owned by the caller.
using MakeWebFetcher = WebFetcher* (*)();
inline constexpr char kMakeWebFetcherSymbol[] = "vy_make_web_fetcher";

} // namespace vy
