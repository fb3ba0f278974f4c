// Web transfers against a real HTTP server on 127.0.0.1: whole bodies, failures of every kind within the
// time limit, redirects only within the site, one transfer at a time, and the program's events running
// meanwhile.
#include "document/VbError.h"
#include "support/FileBytes.h"
#include "support/TestWebServer.h"
#include "web/WebErrors.h"
#include "web/WebTransfer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace vy;
using vy::test::TestWebServer;

namespace {

// The error number a fetch raises, 0 when it succeeds.
int failureOf(WebTransfer& transfer, const QUrl& url, QByteArray* body = nullptr)
{
    // The body is copied out only on success, so the caller's buffer keeps its old contents when
    // the fetch throws.
    try {
        const QByteArray got = transfer.fetch(url);
        if (body)
            *body = got;
        return 0;
    } catch (const VbError& e) {
        return e.number();
    }
}

} // namespace

class TestWebTransfer : public QObject {
    Q_OBJECT
private:
    // The served directory outlives m_server: members are destroyed in reverse order, and
    // cleanupTestCase also resets the server first.
    QTemporaryDir m_site;
    std::unique_ptr<TestWebServer> m_server;
    // Appends the path to the server's base address, so every path given here starts with "/".
    QUrl at(const QString& path) const { return QUrl(m_server->baseAddress() + path); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_site.isValid());
        QDir(m_site.path()).mkpath("Grade09");
        // The files are written before the server is made, so they are there from its first
        // request.
        test::writeBytes(m_site.filePath("Grade09/rubric.rub"), QByteArray("\x1BTitle\x1BTask\x1B\r\n"));
        // Exactly 4096 bytes, the boundary that sizeLimitIsInclusive tests from both sides.
        test::writeBytes(m_site.filePath("exact.rub"), QByteArray(4096, 'r'));
        // Only the name with ".moved" appended exists. The wholeBodies row for /moved.rub expects
        // this body, so the same-site redirect must be followed to reach it.
        test::writeBytes(m_site.filePath("moved.rub.moved"), QByteArray("\x1Bmoved\x1B"));
        m_server = std::make_unique<TestWebServer>(m_site.path());
        QVERIFY(m_server->isListening());
        m_server->setBehaviour("/slow.rub", TestWebServer::Behaviour::NeverAnswer);
        m_server->setBehaviour("/cut.rub", TestWebServer::Behaviour::CloseMidBody);
        m_server->setBehaviour("/away.rub", TestWebServer::Behaviour::RedirectElsewhere);
        m_server->setBehaviour("/moved.rub", TestWebServer::Behaviour::RedirectSameSite);
        m_server->setBehaviour("/huge.rub", TestWebServer::Behaviour::Huge);
    }
    void cleanupTestCase() { m_server.reset(); }

    void wholeBodies_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("rubric") << "/Grade09/rubric.rub" << QByteArray("\x1BTitle\x1BTask\x1B\r\n");
        QTest::newRow("listing") << "/index.html" << QByteArray("Grade09*exact.rub~moved.rub.moved~");
        QTest::newRow("same-site redirect") << "/moved.rub" << QByteArray("\x1Bmoved\x1B");
    }
    void wholeBodies()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        WebTransfer transfer;
        QByteArray got;
        QCOMPARE(failureOf(transfer, at(path), &got), 0);
        QCOMPARE(got, body);
        // A finished fetch must leave the object idle, or the next fetch on it would be refused.
        QVERIFY(!transfer.isBusy());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("number");
        QTest::newRow("404") << "/nothing.rub" << WebErr::TransferFailed;
        QTest::newRow("closed mid-body") << "/cut.rub" << WebErr::TransferFailed;
        QTest::newRow("redirect to another host") << "/away.rub" << WebErr::TransferFailed;
        QTest::newRow("too large") << "/huge.rub" << WebErr::TooLarge;
        QTest::newRow("no answer") << "/slow.rub" << WebErr::TimedOut;
    }
    void failures()
    {
        QFETCH(QString, path);
        QFETCH(int, number);
        WebTransfer transfer;
        // 800 ms keeps the "no answer" row short. Every other row must fail on its own well before
        // this limit.
        transfer.setTimeLimit(800);
        QCOMPARE(failureOf(transfer, at(path)), number);
        QVERIFY(!transfer.isBusy());
        // At least one request must have reached the server, which shows the error was not raised
        // by a check made before sending.
        QVERIFY(m_server->requestCount(path) >= 1); // the failure came from the server, not before it
    }

    void redirectToAnotherHostIsNeverRequested()
    {
        WebTransfer transfer;
        // The request log is counted first, so mid(before) sees only the requests made by this
        // test.
        const int before = int(m_server->requests().size());
        QCOMPARE(failureOf(transfer, at("/away.rub")), WebErr::TransferFailed);
        // "localhost" is this very server: had the redirect been followed, it would have seen it.
        QCOMPARE(m_server->requests().mid(before), QStringList{"/away.rub"});
    }

    // A body as large as the limit passes. With 4096 bytes, a limit of 4096 succeeds and a limit
    // of 4095 fails with TooLarge.
    void sizeLimitIsInclusive()
    {
        WebTransfer transfer;
        transfer.setSizeLimit(4096);
        QCOMPARE(failureOf(transfer, at("/exact.rub")), 0);
        transfer.setSizeLimit(4095);
        QCOMPARE(failureOf(transfer, at("/exact.rub")), WebErr::TooLarge);
    }

    void unreachableHostFails()
    {
        // A port of 127.0.0.1 that nobody listens on.
        quint16 closed = 0;
        {
            // The probe gets a port, and its destruction at the end of the block leaves that port
            // with no listener.
            TestWebServer probe(m_site.path());
            closed = probe.port();
        }
        WebTransfer transfer;
        QCOMPARE(failureOf(transfer, QUrl(QStringLiteral("http://127.0.0.1:%1/index.html").arg(closed))),
                 WebErr::CannotConnect);
    }

    void timeLimitEndsTheWait()
    {
        WebTransfer transfer;
        transfer.setTimeLimit(500);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(failureOf(transfer, at("/slow.rub")), WebErr::TimedOut);
        // The lower bound of 450 rather than 500 leaves slack for timer granularity. It still
        // proves the fetch waited for the limit and did not fail at once.
        QVERIFY2(clock.elapsed() >= 450, qPrintable(QString::number(clock.elapsed())));
    }

    void onlyWebAddresses_data()
    {
        QTest::addColumn<QString>("address");
        // Only web schemes are accepted. A file address, an ftp address and an empty address all
        // fail with BadAddress before any connection.
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("ftp") << "ftp://127.0.0.1/x";
        QTest::newRow("empty") << "";
    }
    void onlyWebAddresses()
    {
        QFETCH(QString, address);
        WebTransfer transfer;
        QCOMPARE(failureOf(transfer, QUrl(address)), WebErr::BadAddress);
    }

    // The timer fires at 100 ms, while the first fetch waits up to 600 ms on /slow.rub. The lambda
    // can only run if fetch keeps processing events meanwhile. Its second fetch on the same object
    // must be refused with StillExecuting, and after the timeout the object must fetch normally
    // again.
    void oneTransferAtATimeAndEventsRunMeanwhile()
    {
        WebTransfer transfer;
        transfer.setTimeLimit(600);
        int secondFailure = -1;
        bool ticked = false;
        // While the first fetch waits, the program's timers run: one of them asks for a second fetch.
        QTimer::singleShot(100, this, [&] {
            ticked = true;
            // A failing QVERIFY here returns only from the lambda. secondFailure then stays -1,
            // and the later QCOMPARE reports it.
            QVERIFY(transfer.isBusy());
            secondFailure = failureOf(transfer, at("/Grade09/rubric.rub"));
        });
        QCOMPARE(failureOf(transfer, at("/slow.rub")), WebErr::TimedOut);
        QVERIFY(ticked);
        QCOMPARE(secondFailure, WebErr::StillExecuting);
        QCOMPARE(failureOf(transfer, at("/Grade09/rubric.rub")), 0);
    }

    void stopEndsTheRunningTransfer()
    {
        WebTransfer transfer;
        // stop() arrives from a timer at 100 ms, so fetch must run events while it waits in order
        // to see it.
        QTimer::singleShot(100, this, [&] { transfer.stop(); });
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(failureOf(transfer, at("/slow.rub")), WebErr::Stopped);
        // Finishing well under half the default limit shows that stop, not the time limit, ended
        // the wait. The same object must then work again.
        QVERIFY(clock.elapsed() < WebTransfer::kDefaultTimeLimitMs / 2);
        QCOMPARE(failureOf(transfer, at("/Grade09/rubric.rub")), 0);
    }

    void untrustedCertificateIsAFailure()
    {
        // Skipped where Qt has no TLS backend, since neither the server nor an https fetch could
        // work there.
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        QFile certificate(QStringLiteral(VY_SOURCE_DIR "/tests/fixtures/tls/selfsigned.crt"));
        QFile key(QStringLiteral(VY_SOURCE_DIR "/tests/fixtures/tls/selfsigned.key"));
        QVERIFY(certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(certificate.readAll()));
        tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
        QSslServer server;
        server.setSslConfiguration(tls);
        bool requested = false;
        // The server answers any request with a two-byte "ok". The flag records whether a request
        // got past the handshake at all.
        connect(&server, &QSslServer::pendingConnectionAvailable, this, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // Parenting each socket to the server deletes it with the server at the end of the
                // test.
                socket->setParent(&server);
                // The loop variable socket is captured by value, because it changes on the next
                // pass and goes out of scope.
                connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                    requested = true; // the handshake passed and a request came: it must not
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                    socket->disconnectFromHost();
                });
            }
        });
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        WebTransfer transfer;
        transfer.setTimeLimit(5000);
        QCOMPARE(failureOf(transfer,
                           QUrl(QStringLiteral("https://127.0.0.1:%1/index.html").arg(server.serverPort()))),
                 WebErr::TransferFailed);
        QVERIFY(!requested);

        // The same server with its certificate trusted: the refusal above was the certificate's alone.
        const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = saved;
        trusting.addCaCertificate(tls.localCertificate());
        // The changed default is set before trustingTransfer makes its connection, so that
        // connection picks up the added CA certificate.
        QSslConfiguration::setDefaultConfiguration(trusting);
        QByteArray body;
        WebTransfer trustingTransfer;
        const int trustedFailure = failureOf(
            trustingTransfer,
            QUrl(QStringLiteral("https://127.0.0.1:%1/index.html").arg(server.serverPort())), &body);
        // The old default is restored before the QCOMPAREs, which return on failure. This way
        // later tests never see the trusting configuration.
        QSslConfiguration::setDefaultConfiguration(saved);
        QCOMPARE(trustedFailure, 0);
        QCOMPARE(body, QByteArray("ok"));
        QVERIFY(requested);
    }

    void sameOrigin_data()
    {
        // The rows expect scheme, host and port to decide sameness. The path is ignored, host case
        // is ignored, and an explicit 443 equals the https default. A change of scheme, host or
        // port, or a move to file, is not the same origin.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("same");
        QTest::newRow("same path elsewhere") << "https://a.example/x"
                                             << "https://a.example/y" << true;
        QTest::newRow("default port written") << "https://a.example/x"
                                              << "https://a.example:443/y" << true;
        QTest::newRow("host case") << "https://a.example/x"
                                   << "https://A.EXAMPLE/y" << true;
        QTest::newRow("other host") << "https://a.example/x"
                                    << "https://b.example/x" << false;
        QTest::newRow("down to http") << "https://a.example/x"
                                      << "http://a.example/x" << false;
        QTest::newRow("other port") << "http://127.0.0.1:80/x"
                                    << "http://127.0.0.1:81/x" << false;
        QTest::newRow("file") << "https://a.example/x"
                              << "file:///etc/passwd" << false;
    }
    void sameOrigin()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, same);
        QCOMPARE(WebTransfer::sameOrigin(QUrl(from), QUrl(to)), same);
    }
};

QTEST_GUILESS_MAIN(TestWebTransfer)
#include "tst_webtransfer.moc"
