/*
 * Stands in for the program's message boxes, recording each one and answering from the test's
 * queue or by default.
 */
#include "support/TestMessenger.h"

namespace vy::test {

MsgAnswer TestMessenger::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    // Recorded before whileShown runs, so the callback's message is the last one in messages().
    m_messages.append({text, buttons, icon, title});
    if (whileShown)
        whileShown(m_messages.last());
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    default: return MsgAnswer::OK;
    }
}

void TestMessenger::endProgram()
{
    // Set before the throw, so programEnded() holds even after the exception is caught.
    m_ended = true;
    throw ProgramEnded();
}

QStringList TestMessenger::texts() const
{
    QStringList out;
    for (const auto& m : m_messages)
        out << m.text;
    return out;
}

} // namespace vy::test
