#include "web/WebTransfer.h"

#include "document/VbError.h"
#include "web/WebErrors.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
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

// The number a failed reply raises: a host that cannot be reached, or any other failure of the transfer.
int numberOf(QNetworkReply::NetworkError error)
{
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

} // namespace

WebTransfer::WebTransfer(QObject* parent) : QObject(parent), m_manager(new QNetworkAccessManager(this)) {}

WebTransfer::~WebTransfer()
{
    stop();
}

bool WebTransfer::sameOrigin(const QUrl& from, const QUrl& to)
{
    return isWebAddress(to) && from.scheme().compare(to.scheme(), Qt::CaseInsensitive) == 0 &&
           from.host().compare(to.host(), Qt::CaseInsensitive) == 0 && defaultPort(from) == defaultPort(to);
}

void WebTransfer::stop()
{
    if (m_reply) {
        m_stopped = true;
        m_reply->abort();
    }
}

QByteArray WebTransfer::fetch(const QUrl& url)
{
    if (m_reply)
        throw VbError(WebErr::StillExecuting, QStringLiteral("Still executing last request"));
    if (!isWebAddress(url))
        throw VbError(WebErr::BadAddress, QStringLiteral("Not a web address: %1").arg(url.toDisplayString()));

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    m_stopped = false;
    QNetworkReply* reply = m_manager->get(request);
    m_reply = reply;
    QByteArray body;
    int failure = 0;
    QString failureText;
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
        if (sameOrigin(url, to))
            emit reply->redirectAllowed();
        else
            fail(WebErr::TransferFailed,
                 QStringLiteral("Redirect to another site refused: %1").arg(to.toDisplayString()));
    });
    connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_sizeLimit)
            fail(WebErr::TooLarge, QStringLiteral("The file is larger than %1 bytes").arg(m_sizeLimit));
    });
    connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (body.size() > m_sizeLimit)
            fail(WebErr::TooLarge, QStringLiteral("The file is larger than %1 bytes").arg(m_sizeLimit));
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);

    const QPointer<WebTransfer> alive(this);
    if (!reply->isFinished()) {
        limit.start(m_timeLimitMs);
        loop.exec();
    }
    if (!alive)
        throw VbError(WebErr::Stopped, QStringLiteral("The transfer was stopped"));
    limit.stop();
    m_reply = nullptr;
    disconnect(reply, nullptr, &loop, nullptr);
    if (failure == 0 && !m_stopped && reply->error() == QNetworkReply::NoError)
        body += reply->readAll();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    reply->deleteLater();

    if (m_stopped)
        throw VbError(WebErr::Stopped, QStringLiteral("The transfer was stopped"));
    if (failure != 0)
        throw VbError(failure, failureText);
    if (error != QNetworkReply::NoError)
        throw VbError(numberOf(error), errorText);
    if (body.size() > m_sizeLimit)
        throw VbError(WebErr::TooLarge, QStringLiteral("The file is larger than %1 bytes").arg(m_sizeLimit));
    // A body shorter than the length announced was cut off.
    if (length.isValid() && length.toLongLong() != body.size())
        throw VbError(WebErr::TransferFailed,
                      QStringLiteral("The transfer ended before the whole file came"));
    return body;
}

} // namespace vy
