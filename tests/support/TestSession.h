// What a window test sets up around the program for each test function: its own copy of a built program
// folder with the data module on it, a messenger that records the message boxes and dialogs answered by
// the test. Made in init() and dropped in cleanup() (after any window of the test):
//
//     m_session = std::make_unique<test::TestSession>();
//     QVERIFY2(m_session->folder.isValid(), qPrintable(m_session->folder.errorString()));
#pragma once

#include "support/ProgramFolderFixture.h"
#include "support/TestDialogs.h"
#include "support/TestMessenger.h"

namespace vy::test {

struct TestSession {
    explicit TestSession(SchoolLevel level = SchoolLevel::Elementary) : folder(level) {}

    // Destroyed in reverse: the dialogs and the messenger go before the folder closes its databases.
    ProgramFolderFixture folder;
    TestMessenger messenger;
    TestDialogs dialogs;
};

} // namespace vy::test
