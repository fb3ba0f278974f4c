// One web transfer at a time: fetch() waits for the whole body while the program's events keep running
// (a local event loop), within a time limit and a size limit. Redirects are followed only to the same
// scheme, host and port; HTTPS certificate errors are failures, never ignored. Every failure raises a
// VbError with a number of WebErrors.h. The transfer itself runs in the network module, loaded at the
// first fetch (web/NetworkModule).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QUrl;

namespace vy {

class WebFetcher;

class WebTransfer : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeLimitMs = 20000;
    static constexpr qint64 kDefaultSizeLimit = 2 * 1024 * 1024;

    explicit WebTransfer(QObject* parent = nullptr);
    ~WebTransfer() override;

    void setTimeLimit(int milliseconds) { m_timeLimitMs = milliseconds; }
    int timeLimit() const { return m_timeLimitMs; }
    void setSizeLimit(qint64 bytes) { m_sizeLimit = bytes; }
    qint64 sizeLimit() const { return m_sizeLimit; }

    bool isBusy() const;

    // The whole body at `url` (http or https). Raises StillExecuting while another fetch runs, and
    // TimedOut, CannotConnect, TooLarge, TransferFailed, Stopped or BadAddress when it fails.
    QByteArray fetch(const QUrl& url);

    // Ends the running transfer, if any: its fetch raises Stopped.
    void stop();

    // True when `to` has the scheme, host and port of `from` (the only redirects followed).
    static bool sameOrigin(const QUrl& from, const QUrl& to);

    // The network module this transfer loads at its first fetch; the one beside the executable unless
    // a test names another file.
    void setModulePath(const QString& path) { m_modulePath = path; }

private:
    std::unique_ptr<WebFetcher> m_fetcher; // made at the first fetch
    QString m_modulePath; // empty: NetworkModule::defaultPath()
    int m_timeLimitMs = kDefaultTimeLimitMs;
    qint64 m_sizeLimit = kDefaultSizeLimit;
};

} // namespace vy
