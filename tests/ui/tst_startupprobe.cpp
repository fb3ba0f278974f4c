// The start-up probe on the real program, run from a copy of its folder: it prints the time of the main
// window's first paint and quits, and the program then ends cleanly (the databases closed before the
// static objects that track them go).
#include "support/ProgramFolderCopy.h"
#include "ui/StartupProbe.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

class TstStartupProbe : public QObject {
    Q_OBJECT

private slots:
    void reportsFirstPaintAndEndsCleanly()
    {
        QTemporaryDir folder;
        QCOMPARE(vy::test::copyProgramFolder(QStringLiteral(VY_ELEMENTARY_DIR), folder.path()), QString());
        const QString program = folder.filePath(QStringLiteral("vellumry-elementary"));
        QVERIFY(QFile::copy(QStringLiteral(VY_ELEMENTARY_EXE), program));

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VY_STARTUP_PROBE"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        timespec before{};
        clock_gettime(CLOCK_MONOTONIC, &before);
        process.start(program, {});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QList<QByteArray> words = process.readAllStandardOutput().trimmed().split(' ');
        QCOMPARE(words.size(), 2);
        QCOMPARE(words.first(), QByteArray("first-paint"));
        const qint64 painted = words.last().toLongLong();
        QVERIFY(painted > qint64(before.tv_sec) * 1000000000LL + before.tv_nsec);
    }

    void onlyWithTheVariable()
    {
        qunsetenv("VY_STARTUP_PROBE");
        QVERIFY(!vy::startupProbeRequested());
        qputenv("VY_STARTUP_PROBE", "1");
        QVERIFY(vy::startupProbeRequested());
        qunsetenv("VY_STARTUP_PROBE");
    }
};

QTEST_GUILESS_MAIN(TstStartupProbe)
#include "tst_startupprobe.moc"
