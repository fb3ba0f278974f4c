/*
 * Checks an address, makes the module's fetcher at the first fetch and keeps it for later ones,
 * and turns the fetcher's result into a body or a raised VbError. Redirects are judged by
 * sameOrigin, which compares scheme and host without regard to case, and compares ports with the
 * scheme's default filled in.
 */
#include "web/WebTransfer.h"

#include "document/VbError.h"
#include "web/NetworkModule.h"
#include "web/WebErrors.h"
#include "web/WebFetcher.h"

#include <QUrl>

namespace vy {

namespace {

int defaultPort(const QUrl& url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

WebTransfer::WebTransfer(QObject* parent) : QObject(parent) {}

WebTransfer::~WebTransfer()
{
    stop();
}

bool WebTransfer::sameOrigin(const QUrl& from, const QUrl& to)
{
    return isWebAddress(to) && from.scheme().compare(to.scheme(), Qt::CaseInsensitive) == 0 &&
           from.host().compare(to.host(), Qt::CaseInsensitive) == 0 && defaultPort(from) == defaultPort(to);
}

bool WebTransfer::isBusy() const
{
    return m_fetcher && m_fetcher->isBusy();
}

void WebTransfer::stop()
{
    if (m_fetcher)
        m_fetcher->stop();
}

QByteArray WebTransfer::fetch(const QUrl& url)
{
    // The busy check comes first, so a bad address asked during a running fetch raises
    // StillExecuting.
    if (isBusy())
        throw VbError(WebErr::StillExecuting, QStringLiteral("Still executing last request"));
    if (!isWebAddress(url))
        throw VbError(WebErr::BadAddress, QStringLiteral("Not a web address: %1").arg(url.toDisplayString()));
    if (!m_fetcher) {
        QString error;
        m_fetcher = NetworkModule::makeFetcher(
            m_modulePath.isEmpty() ? NetworkModule::defaultPath() : m_modulePath, &error);
        // A failed load leaves m_fetcher empty, so the next fetch tries the module again.
        if (!m_fetcher)
            throw VbError(WebErr::TransferFailed, error);
    }

    WebFetchRequest request;
    request.url = url;
    request.timeLimitMs = m_timeLimitMs;
    request.sizeLimit = m_sizeLimit;
    // The lambda copies the address and calls only the static sameOrigin, so it needs nothing of
    // this object.
    request.followRedirect = [url](const QUrl& to) { return sameOrigin(url, to); };
    // This transfer may be deleted while the fetch waits (the dialog that owns it closed): from here on
    // only the result is used, never a member.
    const WebFetchResult result = m_fetcher->fetch(request);
    if (result.failure != 0)
        throw VbError(result.failure, result.text);
    return result.body;
}

} // namespace vy
