// The Qt Network side of web transfers, built into the runtime-loaded module vellumry-network: one GET
// at a time through a QNetworkAccessManager of its own.
#pragma once

#include "web/WebFetcher.h"

#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

namespace vy {

class NetworkFetcher : public QObject, public WebFetcher {
    Q_OBJECT
public:
    NetworkFetcher();
    ~NetworkFetcher() override;

    WebFetchResult fetch(const WebFetchRequest& request) override;
    void stop() override;
    bool isBusy() const override { return !m_reply.isNull(); }

private:
    QNetworkAccessManager* m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    bool m_stopped = false;
};

} // namespace vy
