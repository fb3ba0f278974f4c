/*
 * Shows a failed load step's error text with the number and support contacts filled in.
 */
#include "ui/dialogs/FormLoadStep.h"

#include "document/Messenger.h"
#include "ui/common/ProgramIdentity.h"

namespace vy {

void showUnknownLoadError(const QString& text, int number)
{
    MsgBox(text.arg(QString::number(number), identity::supportPhone(), identity::supportMail()),
           MsgButtons::OK, MsgIcon::Information, QStringLiteral("Unkown Error"));
}

} // namespace vy
