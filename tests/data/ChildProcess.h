// A second running copy for the locking tests: the test executable starts itself with "--child ..." and
// the child opens a database the way the program does, reporting on stdout what happened.
//
//   --child hold <path> <password>            open exclusively, print "READY", keep it until stdin closes
//   --child exit-open <path> <password>       open twice into a static list, print "OPENED", exit with
//                                             the files open
//   --child try <path> <password> <0|1>       open (exclusive 1 / shared 0), print "OPENED" or "ERROR <n>"
//   --child module <folder> <level> <what>    InitializeDataModule, then OpenCriteriaDatabaseSlot0 /
//                                             OpenSystemDatabase / OpenProgramDatabase (what = slot0 /
//                                             system / program) at start-up; prints "OPENED", or each
//                                             message box text followed by "ENDED" when the program ended
#pragma once

#include "data/DataModule.h"
#include "data/Database.h"
#include "document/VbError.h"
#include "support/TestMessenger.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace vy::test {

inline int runChild(int argc, char** argv)
{
    const auto arg = [&](int i) { return i < argc ? QString::fromLocal8Bit(argv[i]) : QString(); };
    const QString mode = arg(2);
    auto say = [](const QString& line) {
        std::fputs(line.toUtf8().constData(), stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
    };
    try {
        if (mode == u"hold") {
            auto db = Database::open(arg(3), true, false, arg(4));
            say(QStringLiteral("READY"));
            std::string line;
            std::getline(std::cin, line); // until the parent writes a line or closes stdin
            return 0;
        }
        if (mode == u"exit-open") {
            // Handles kept by a static object that was made before the engine's first use die after the
            // engine's own statics, as the program's database globals do when it exits with files open.
            static std::vector<DatabasePtr> kept;
            kept.push_back(Database::open(arg(3), true, false, arg(4)));
            kept.push_back(Database::open(arg(3), false, false, arg(4)));
            say(QStringLiteral("OPENED"));
            return 0;
        }
        if (mode == u"try") {
            auto db = Database::open(arg(3), arg(5) == u"1", false, arg(4));
            say(QStringLiteral("OPENED"));
            return 0;
        }
        if (mode == u"module") {
            TestMessenger messenger;
            InitializeDataModule(arg(3), arg(4) == u"highschool" ? SchoolLevel::HighSchool : SchoolLevel::Elementary);
            try {
                if (arg(5) == u"system")
                    OpenSystemDatabase();
                else if (arg(5) == u"program")
                    OpenProgramDatabase();
                else
                    OpenCriteriaDatabaseSlot0();
                say(QStringLiteral("OPENED"));
            } catch (const ProgramEnded&) {
                for (const QString& text : messenger.texts())
                    say(text);
                say(QStringLiteral("ENDED"));
            }
            return 0;
        }
    } catch (const vy::VbError& e) {
        say(QStringLiteral("ERROR %1").arg(e.number()));
        return 0;
    }
    say(QStringLiteral("unknown child mode"));
    return 2;
}

// Runs a child to its end and gives its output.
inline QString runChildToEnd(const QStringList& args)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + args);
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
        return QStringLiteral("TIMEOUT");
    }
    return QString::fromUtf8(child.readAllStandardOutput());
}

// A child that holds a file exclusively until release() or destruction.
class HoldingChild {
public:
    HoldingChild(const QString& path, const QString& password)
    {
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--child"), QStringLiteral("hold"), path, password});
        while (m_process.waitForReadyRead(30000)) {
            m_output += QString::fromUtf8(m_process.readAllStandardOutput());
            if (m_output.contains(u'\n'))
                break;
        }
    }
    ~HoldingChild() { release(); }
    bool isHolding() const { return m_output.startsWith(u"READY"); }
    const QString& output() const { return m_output; }
    void release()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("\n");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

private:
    QProcess m_process;
    QString m_output;
};

} // namespace vy::test

// main() of a test executable that can also act as the child.
#define VY_TEST_MAIN_WITH_CHILD(TestClass)                                                                        \
    int main(int argc, char** argv)                                                                               \
    {                                                                                                             \
        if (argc >= 2 && std::strcmp(argv[1], "--child") == 0)                                                    \
            return vy::test::runChild(argc, argv);                                                                \
        QCoreApplication app(argc, argv);                                                                         \
        TestClass test;                                                                                           \
        return QTest::qExec(&test, argc, argv);                                                                   \
    }
