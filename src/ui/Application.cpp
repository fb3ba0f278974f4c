/*
 * A Qt application object that catches VbError and std::exception escaping any event handler,
 * writes them to the error log and shows them in one critical message box, instead of letting them
 * leave the event loop.
 */
#include "ui/Application.h"

#include "data/ErrorLog.h"
#include "document/Messenger.h"
#include "document/VbError.h"
#include "ui/common/ProgramIdentity.h"

#include <QScopedValueRollback>

namespace vy {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    identity::installSupportContact();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const VbError& e) {
        reportUntrappedError(e.number(), e.description());
    } catch (const std::exception& e) {
        reportUntrappedError(0, QString::fromLocal8Bit(e.what()));
    }
    // An event whose handler threw counts as not handled.
    return false;
}

void Application::reportUntrappedError(int number, const QString& description)
{
    const QString log = QStringLiteral("Application");
    LogError(log, number, description);
    // Logging always happens, but the box is skipped while one is already up, so an error raised
    // inside MsgBox's own event loop does not stack a second box.
    if (m_showingError)
        return;
    // The rollback restores the flag when the function returns, even if Trap throws.
    const QScopedValueRollback<bool> showing(m_showingError, true);
    Trap(log, [&] {
        MsgBox(QStringLiteral("Run-time error '%1':\r\n\r\n%2").arg(QString::number(number), description),
               MsgButtons::OK, MsgIcon::Critical);
    });
}

} // namespace vy
