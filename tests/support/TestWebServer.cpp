/*
 * Serves a folder tree over HTTP on the loopback address, one request per connection. Each
 * socket's bytes gather in m_pending until the headers end; the request line's path is then
 * decoded, logged and handed to answer, which plays any behaviour set for that exact path and
 * otherwise serves the file or a listing. Held requests wait in m_held until releaseHeld answers
 * them from the tree.
 */
#include "support/TestWebServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <utility>

namespace vy::test {

TestWebServer::TestWebServer(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(QDir(folder).absolutePath()), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TestWebServer::onNewConnection);
    // Port 0 lets the system pick a free port; a failed listen shows only through isListening.
    m_server->listen(QHostAddress::LocalHost, 0);
}

TestWebServer::~TestWebServer() = default;

bool TestWebServer::isListening() const
{
    return m_server->isListening();
}

quint16 TestWebServer::port() const
{
    return m_server->serverPort();
}

QString TestWebServer::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QByteArray TestWebServer::listingOf(const QString& folder)
{
    const QDir dir(folder);
    QByteArray page;
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        page += sub.toUtf8() + '*';
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name))
        if (file != QLatin1String("index.html"))
            page += file.toUtf8() + '~';
    return page;
}

void TestWebServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // Owned by the server, so sockets still open go with it; each disconnect also drops the
        // socket's buffer.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void TestWebServer::onReadyRead(QTcpSocket* socket)
{
    QByteArray& request = m_pending[socket];
    request += socket->readAll();
    // Waits for the blank line that ends the headers; only the request line is used, and the rest
    // of the buffer, body included, is cleared.
    const qsizetype end = request.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    request.clear();
    // "GET /a%20b.rub HTTP/1.1" gives "/a b.rub"; a request line without a second word is logged
    // as an empty path.
    const QString path = words.size() >= 2 ? QUrl::fromPercentEncoding(words.at(1)) : QString();
    m_requests.append(path);
    answer(socket, path);
}

void TestWebServer::respond(QTcpSocket* socket, const QByteArray& status, const QByteArray& body,
                            const QByteArray& extraHeaders)
{
    // Every reply announces its length and closes the connection afterwards, so a client needs a
    // new connection per request.
    socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                  "\r\nContent-Type: text/plain\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body);
    socket->disconnectFromHost();
}

void TestWebServer::answer(QTcpSocket* socket, const QString& path)
{
    if (m_behaviours.contains(path)) {
        switch (m_behaviours.value(path)) {
        case Behaviour::NotFound:
            respond(socket, "404 Not Found", "<html><body>Not Found</body></html>");
            return;
        case Behaviour::NeverAnswer:
            return;
        case Behaviour::CloseMidBody:
            // Announces 5000 bytes but sends only 200 before closing.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n" +
                          QByteArray(200, 'x'));
            socket->flush();
            socket->disconnectFromHost();
            return;
        case Behaviour::RedirectElsewhere:
            respond(socket, "302 Found", {},
                    "Location: http://localhost:" + QByteArray::number(port()) + path.toUtf8() + "\r\n");
            return;
        case Behaviour::RedirectSameSite:
            respond(socket, "302 Found", {}, "Location: " + path.toUtf8() + ".moved\r\n");
            return;
        case Behaviour::Huge:
            respond(socket, "200 OK", QByteArray(3 * 1024 * 1024, 'x'));
            return;
        case Behaviour::Held:
            // The socket stays open; its QPointer turns null if it is deleted before release.
            m_held.append({socket, path});
            emit held(path);
            return;
        }
    }
    answerFromTree(socket, path);
}

void TestWebServer::releaseHeld()
{
    // The list is emptied first, so a later call answers only what was held after this one.
    const auto held = std::exchange(m_held, {});
    for (const auto& [socket, path] : held) {
        if (socket) // the client may have given up meanwhile
            answerFromTree(socket, path);
    }
}

void TestWebServer::answerFromTree(QTcpSocket* socket, const QString& path)
{
    // The file of the tree; never anything outside it.
    const QString cleaned = QDir::cleanPath(QStringLiteral("/") + path);
    const QString local = m_folder + cleaned;
    // Any ".." in the decoded path, or a backslash, rejects it before the cleaned path is used.
    const bool inside = !path.contains(QLatin1String("..")) && !cleaned.contains(QLatin1Char('\\'));
    if (inside && QFileInfo(local).isFile()) {
        QFile file(local);
        if (file.open(QIODevice::ReadOnly)) {
            respond(socket, "200 OK", file.readAll());
            return;
        }
    }
    // An index.html that exists was served above; otherwise "/private/Grade09/index.html" lists
    // the Grade09 folder when it is a directory.
    if (inside && cleaned.endsWith(QLatin1String("/index.html"))) {
        const QString folder = QFileInfo(local).path();
        if (QFileInfo(folder).isDir()) {
            respond(socket, "200 OK", listingOf(folder));
            return;
        }
    }
    respond(socket, "404 Not Found", "<html><body>Not Found</body></html>");
}

} // namespace vy::test
