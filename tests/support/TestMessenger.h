// A messenger for tests: records every message and answers from a queue (default: the first button).
// endProgram() throws ProgramEnded, so a test can see that the program would have stopped.
#pragma once

#include "document/Messenger.h"

#include <QList>
#include <QString>

#include <functional>

namespace vy::test {

// Deliberately not a std::exception, so the program's own error traps (vy::Trap) do not swallow it.
struct ProgramEnded {};

struct RecordedMessage {
    QString text;
    MsgButtons buttons;
    MsgIcon icon;
    QString title;
};

class TestMessenger : public Messenger {
public:
    TestMessenger() { setMessenger(this); }
    ~TestMessenger() override { setMessenger(nullptr); }

    MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    [[noreturn]] void endProgram() override;

    void answerNext(MsgAnswer answer) { m_answers.append(answer); }
    const QList<RecordedMessage>& messages() const { return m_messages; }
    QStringList texts() const;
    QString lastText() const { return m_messages.isEmpty() ? QString() : m_messages.last().text; }
    void clear() { m_messages.clear(); m_answers.clear(); }
    bool programEnded() const { return m_ended; }

    // Runs while a message "shows", before it is answered: to look at the window behind it.
    std::function<void(const RecordedMessage&)> whileShown;

private:
    QList<RecordedMessage> m_messages;
    QList<MsgAnswer> m_answers;
    bool m_ended = false;
};

} // namespace vy::test
