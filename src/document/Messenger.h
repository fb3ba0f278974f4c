// Message boxes and the ending of the program, as the lower layers ask for them.
// The window layer installs the real implementation; tests install one that records and answers.
#pragma once

#include <QString>
#include <exception>

namespace vy {

enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgAnswer { OK, Cancel, Yes, No, Retry };

inline const QString kProgramTitle = QStringLiteral("Vellumry");

class Messenger {
public:
    virtual ~Messenger() = default;
    virtual MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) = 0;
    // Ends the program at once: no further event, no save prompt. Never returns.
    [[noreturn]] virtual void endProgram() = 0;
};

// The messenger in force. Before one is installed, messages go to stderr and are answered with the
// first button, and endProgram() exits the process.
Messenger& messenger();
void setMessenger(Messenger* m); // nullptr restores the default; the caller keeps ownership

MsgAnswer MsgBox(const QString& text, MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
                 const QString& title = kProgramTitle);

} // namespace vy
