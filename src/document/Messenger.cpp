/*
 * Keeps the messenger in force in one global pointer that starts at a built-in one, which prints
 * each message to stderr and answers it without asking; setMessenger swaps the pointer, and
 * messenger() and MsgBox go through it.
 */
#include "document/Messenger.h"

#include <cstdio>
#include <cstdlib>

namespace vy {
namespace {

class StderrMessenger final : public Messenger {
public:
    MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon, const QString& title) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        // Answers with the first button offered: Yes for YesNo and YesNoCancel, Retry for
        // RetryCancel, OK otherwise.
        switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
        case MsgButtons::RetryCancel: return MsgAnswer::Retry;
        default: return MsgAnswer::OK;
        }
    }
    [[noreturn]] void endProgram() override { std::exit(1); }
};

StderrMessenger g_defaultMessenger;
Messenger* g_messenger = &g_defaultMessenger;

} // namespace

Messenger& messenger() { return *g_messenger; }

// A null pointer restores the built-in default, so messenger() and MsgBox always have an object to
// use.
void setMessenger(Messenger* m) { g_messenger = m ? m : &g_defaultMessenger; }

MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    return g_messenger->message(text, buttons, icon, title);
}

} // namespace vy
