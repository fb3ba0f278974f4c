// What a window test sets up around the program for each test function: its own copy of a built program
// folder with the data module on it, a messenger that records the message boxes, dialogs answered by the
// test and, when the test opens it, the main window. Made in init() and dropped in cleanup() (after any
// window of the test):
//
//     void init() { test::startSession(m_session); }
//     void cleanup() { m_session.reset(); }
#pragma once

#include "support/ProgramFolderFixture.h"
#include "support/TestDialogs.h"
#include "support/TestMessenger.h"
#include "ui/mainwindow/frmMain.h"

#include <QTest>
#include <memory>

namespace vy::test {

struct TestSession {
    explicit TestSession(SchoolLevel level = SchoolLevel::Elementary) : folder(level) {}

    // Destroyed in reverse: the window, the dialogs and the messenger go before the folder closes its
    // databases.
    ProgramFolderFixture folder;
    TestMessenger messenger;
    TestDialogs dialogs;
    std::unique_ptr<frmMain> window; // goes first

    // Loads the main window with the command line, shows it and waits until it is the active window.
    void openWindow(const QString& commandLine = {})
    {
        window = std::make_unique<frmMain>();
        window->Form_Load(commandLine);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
};

// A new session in `session`; fails the test (which then does not run) when the program folder could
// not be copied.
inline void startSession(std::unique_ptr<TestSession>& session, SchoolLevel level = SchoolLevel::Elementary)
{
    session = std::make_unique<TestSession>(level);
    QVERIFY2(session->folder.isValid(), qPrintable(session->folder.errorString()));
}

} // namespace vy::test
