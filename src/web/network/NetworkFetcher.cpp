/*
 * Runs one GET through its own QNetworkAccessManager and waits in a local event loop until the
 * reply finishes, is aborted or is destroyed. Handlers on the reply enforce the time limit, the
 * size limit and the redirect check, each by recording a failure and aborting. m_reply marks a
 * running fetch, and m_stopped tells a stop() apart from other failures; both are read after the
 * loop to choose the result.
 */
#include "web/network/NetworkFetcher.h"

#include "web/WebErrors.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace vy {

namespace {

// The number a failed reply gives: a host that cannot be reached, or any other failure of the transfer.
int numberOf(QNetworkReply::NetworkError error)
{
    // Failures to reach a host or proxy become CannotConnect; every other reply error becomes
    // TransferFailed.
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return WebErr::CannotConnect;
    default:
        return WebErr::TransferFailed;
    }
}

WebFetchResult failed(int number, const QString& text)
{
    return WebFetchResult{QByteArray(), number, text};
}

WebFetchResult stopped()
{
    return failed(WebErr::Stopped, QStringLiteral("The transfer was stopped"));
}

QString tooLargeText(qint64 sizeLimit)
{
    return QStringLiteral("The file is larger than %1 bytes").arg(sizeLimit);
}

} // namespace

NetworkFetcher::NetworkFetcher() : m_manager(new QNetworkAccessManager(this)) {}

NetworkFetcher::~NetworkFetcher()
{
    stop();
}

void NetworkFetcher::stop()
{
    if (m_reply) {
        m_stopped = true;
        m_reply->abort();
    }
}

WebFetchResult NetworkFetcher::fetch(const WebFetchRequest& request)
{
    if (m_reply)
        return failed(WebErr::StillExecuting, QStringLiteral("Still executing last request"));

    QNetworkRequest get(request.url);
    // Each redirect waits for redirectAllowed, which only the handler below emits, and only after
    // followRedirect agrees. At most five are followed, and the cache is bypassed.
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    get.setMaximumRedirectsAllowed(5);
    get.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    m_stopped = false;
    QNetworkReply* reply = m_manager->get(get);
    m_reply = reply;
    const qint64 sizeLimit = request.sizeLimit;
    QByteArray body;
    int failure = 0;
    QString failureText;
    // Only the first failure is kept, so its reason survives whatever a later handler reports.
    // Each failure aborts the reply, which ends the loop through finished.
    const auto fail = [&](int number, const QString& text) {
        if (failure == 0) {
            failure = number;
            failureText = text;
        }
        reply->abort();
    };

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop,
            [&] { fail(WebErr::TimedOut, QStringLiteral("Request timed out")); });
    connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl& to) {
        if (request.followRedirect && request.followRedirect(to))
            emit reply->redirectAllowed();
        else
            fail(WebErr::TransferFailed,
                 QStringLiteral("Redirect to another site refused: %1").arg(to.toDisplayString()));
    });
    connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Refusing on the announced length stops a large body before any of it is read. A body
        // with no length is caught by the readyRead check instead.
        if (length.isValid() && length.toLongLong() > sizeLimit)
            fail(WebErr::TooLarge, tooLargeText(sizeLimit));
    });
    connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (body.size() > sizeLimit)
            fail(WebErr::TooLarge, tooLargeText(sizeLimit));
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Deleting the fetcher deletes the manager and with it the reply.
    connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);

    const QPointer<NetworkFetcher> alive(this);
    // A reply already finished here would not emit finished again, so the loop is skipped rather
    // than left to wait for the time limit.
    if (!reply->isFinished()) {
        limit.start(request.timeLimitMs);
        loop.exec();
    }
    if (!alive)
        return stopped(); // the owner is gone: nothing of this object may be touched
    limit.stop();
    m_reply = nullptr;
    // The handlers capture this call's locals by reference; disconnecting them before deleteLater
    // keeps any later signal of the reply from reaching them.
    disconnect(reply, nullptr, &loop, nullptr);
    if (failure == 0 && !m_stopped && reply->error() == QNetworkReply::NoError)
        body += reply->readAll();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    // Error, text and length are read now, before the reply is handed to deleteLater.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    reply->deleteLater();

    // The order decides the number: a stop wins over a recorded failure, and both win over the
    // reply's own error, which after an abort would only say it was cancelled.
    if (m_stopped)
        return stopped();
    if (failure != 0)
        return failed(failure, failureText);
    if (error != QNetworkReply::NoError)
        return failed(numberOf(error), errorText);
    if (body.size() > sizeLimit)
        return failed(WebErr::TooLarge, tooLargeText(sizeLimit));
    // A body shorter than the length announced was cut off.
    if (length.isValid() && length.toLongLong() != body.size())
        return failed(WebErr::TransferFailed, QStringLiteral("The transfer ended before the whole file came"));
    return WebFetchResult{body, 0, QString()};
}

} // namespace vy

// The module's entry point, found by name (kMakeWebFetcherSymbol) when the module is loaded.
extern "C" Q_DECL_EXPORT vy::WebFetcher* vy_make_web_fetcher()
{
    return new vy::NetworkFetcher;
}
