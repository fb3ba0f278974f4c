// A small HTTP server on 127.0.0.1 for the web library tests: it serves a folder tree, answers
// "<directory>/index.html" with the directory's listing page (subdirectories each followed by "*", then
// files each followed by "~") unless the folder holds an index.html of its own, counts the requests of
// every path, and plays the failures a real site can give on paths the test names.
#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

namespace vy::test {

class TestWebServer : public QObject {
    Q_OBJECT
public:
    enum class Behaviour {
        NotFound,          // a 404 page, though the file is in the tree
        NeverAnswer,       // reads the request and says nothing (the client's time limit ends it)
        CloseMidBody,      // announces a body, sends part of it and closes the connection
        RedirectElsewhere, // a redirect to the same path on another host ("localhost")
        RedirectSameSite,  // a redirect to "<path>.moved" on this server
        Huge,              // a body larger than any sane rubric (3 MB)
        Held,              // answered as usual only when the test calls releaseHeld() (a slow site)
    };

    // Serves `folder`; listens on a free port of 127.0.0.1 at once.
    explicit TestWebServer(const QString& folder, QObject* parent = nullptr);
    ~TestWebServer() override;

    bool isListening() const;
    // "http://127.0.0.1:<port>", the address a test puts into vellumry.ini.
    QString baseAddress() const;
    quint16 port() const;

    // A path (as requested, percent-decoded, beginning with "/") that fails the way `behaviour` says.
    void setBehaviour(const QString& path, Behaviour behaviour) { m_behaviours.insert(path, behaviour); }
    void clearBehaviour(const QString& path) { m_behaviours.remove(path); }

    // Answers the requests held so far, as the tree gives them.
    void releaseHeld();

    // Every request's decoded path, in order.
    const QStringList& requests() const { return m_requests; }
    int requestCount(const QString& path) const { return int(m_requests.count(path)); }

    // The listing page of a folder of the tree as the server makes it.
    static QByteArray listingOf(const QString& folder);

signals:
    // A request of a path that plays Behaviour::Held has arrived and waits for releaseHeld().
    void held(const QString& path);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QString& path);
    void answerFromTree(QTcpSocket* socket, const QString& path);
    static void respond(QTcpSocket* socket, const QByteArray& status, const QByteArray& body,
                        const QByteArray& extraHeaders = {});

    QString m_folder;
    QTcpServer* m_server = nullptr;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QMap<QString, Behaviour> m_behaviours;
    QStringList m_requests;
    QList<QPair<QPointer<QTcpSocket>, QString>> m_held;
};

} // namespace vy::test
