// The program's message boxes: Qt message boxes over the active window. Ending the program ends the
// process at once, with no further event and no save question.
#pragma once

#include "document/Messenger.h"

namespace vy {

class QtMessenger final : public Messenger {
public:
    MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    [[noreturn]] void endProgram() override;
};

} // namespace vy
