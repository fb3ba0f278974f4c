#include "ui/Application.h"

#include "data/ErrorLog.h"
#include "ui/common/ProgramIdentity.h"

namespace vy {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    identity::installSupportContact();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    Trap(QStringLiteral("Application"), [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace vy
