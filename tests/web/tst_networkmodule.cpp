// The network module: loaded from the executable's folder at the first fetch and not before, and a
// fetch that cannot load it fails with TransferFailed naming the module and the loader's reason.
#include "document/VbError.h"
#include "support/FileBytes.h"
#include "support/TestWebServer.h"
#include "web/NetworkModule.h"
#include "web/WebErrors.h"
#include "web/WebTransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace vy;
using vy::test::TestWebServer;

namespace {

// True when a file of that path is mapped into this process.
bool isMapped(const QString& path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray wanted = QFileInfo(path).canonicalFilePath().toLocal8Bit();
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray& line : lines)
        if (line.endsWith(' ' + wanted))
            return true;
    return false;
}

struct Failure {
    int number = 0;
    QString text;
};

Failure failureOf(WebTransfer& transfer, const QUrl& url)
{
    try {
        transfer.fetch(url);
        return {};
    } catch (const VbError& e) {
        return {e.number(), e.description()};
    }
}

} // namespace

class TestNetworkModule : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_site;
    std::unique_ptr<TestWebServer> m_server;

private slots:
    void initTestCase()
    {
        QVERIFY(m_site.isValid());
        test::writeBytes(m_site.filePath("rubric.rub"), QByteArray("\x1BTitle\x1B"));
        m_server = std::make_unique<TestWebServer>(m_site.path());
        QVERIFY(m_server->isListening());
    }
    void cleanupTestCase() { m_server.reset(); }

    // First of all, while nothing in this process has fetched yet.
    void loadedAtTheFirstFetchOnly()
    {
        const QString module = NetworkModule::defaultPath();
        QCOMPARE(QFileInfo(module).absolutePath(), QCoreApplication::applicationDirPath());
        QVERIFY2(QFileInfo::exists(module), qPrintable(module));
        QVERIFY(!isMapped(module));

        WebTransfer transfer;
        QVERIFY(!isMapped(module));
        // A refused address never reaches the network.
        QCOMPARE(failureOf(transfer, QUrl(QStringLiteral("file:///etc/passwd"))).number, WebErr::BadAddress);
        QVERIFY(!isMapped(module));

        QCOMPARE(transfer.fetch(QUrl(m_server->baseAddress() + "/rubric.rub")), QByteArray("\x1BTitle\x1B"));
        QVERIFY(isMapped(module));
    }

    void moduleThatCannotBeUsed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content"); // empty: no such file
        QTest::newRow("missing") << "vellumry-network.so" << QByteArray();
        QTest::newRow("not a library") << "vellumry-network.so" << QByteArray("not a shared object\n");
    }
    void moduleThatCannotBeUsed()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(file);
        if (!content.isEmpty())
            test::writeBytes(path, content);

        QLibrary loader(path);
        QVERIFY(!loader.load());
        const QString reason = loader.errorString();

        WebTransfer transfer;
        transfer.setModulePath(path);
        const int before = int(m_server->requests().size());
        const Failure failure = failureOf(transfer, QUrl(m_server->baseAddress() + "/rubric.rub"));
        QCOMPARE(failure.number, WebErr::TransferFailed);
        QVERIFY2(failure.text.contains(path), qPrintable(failure.text));
        QVERIFY2(failure.text.contains(reason), qPrintable(failure.text + " / " + reason));
        QCOMPARE(int(m_server->requests().size()), before);
        QVERIFY(!transfer.isBusy());
        transfer.stop(); // nothing runs: no effect
    }

    // A library that loads but is not the module (this process's own Qt Core).
    void libraryWithoutTheEntryPoint()
    {
        QString core;
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        for (const QByteArray& line : maps.readAll().split('\n'))
            if (line.contains("libQt6Core.so"))
                core = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        QVERIFY(!core.isEmpty());

        WebTransfer transfer;
        transfer.setModulePath(core);
        const Failure failure = failureOf(transfer, QUrl(m_server->baseAddress() + "/rubric.rub"));
        QCOMPARE(failure.number, WebErr::TransferFailed);
        QVERIFY2(failure.text.contains(core), qPrintable(failure.text));
        QVERIFY2(failure.text.contains(QLatin1String(kMakeWebFetcherSymbol)), qPrintable(failure.text));
    }

    // The transfer deleted while its fetch waits (the dialog that owned it closed): the fetch ends as
    // stopped and nothing of the deleted transfer or its module-side fetcher is touched (the sanitizer
    // build watches that).
    void deletedWhileFetching()
    {
        m_server->setBehaviour("/slow.rub", TestWebServer::Behaviour::NeverAnswer);
        auto* transfer = new WebTransfer;
        QTimer::singleShot(100, this, [transfer] { delete transfer; });
        QCOMPARE(failureOf(*transfer, QUrl(m_server->baseAddress() + "/slow.rub")).number, WebErr::Stopped);
    }
};

QTEST_GUILESS_MAIN(TestNetworkModule)
#include "tst_networkmodule.moc"
