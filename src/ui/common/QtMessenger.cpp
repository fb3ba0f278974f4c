/*
 * Shows the Messenger interface's messages as modal QMessageBox dialogs. message turns the
 * portable button and icon sets into Qt's, runs the box and maps the pressed button back to a
 * MsgAnswer. endProgram ends the process at once.
 */
#include "ui/common/QtMessenger.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace vy {
namespace {

QMessageBox::StandardButtons standardButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK:
        return QMessageBox::Ok;
    case MsgButtons::OKCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    // Reached only for a value outside the enum; the box then gets a single OK button.
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

MsgAnswer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Retry:
        return MsgAnswer::Retry;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    default:
        // Ok, and any result not listed above, counts as OK.
        return MsgAnswer::OK;
    }
}

} // namespace

MsgAnswer QtMessenger::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    QString shown = text;
    // Line breaks that callers write as CRLF become single newlines before the text is shown.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(boxIcon(icon), title, shown, standardButtons(buttons), QApplication::activeWindow());
    // Closing the box with Escape or its close button answers Cancel where there is one, else the only
    // button or "No".
    if (buttons == MsgButtons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    return answerOf(box.exec());
}

void QtMessenger::endProgram()
{
    // _Exit skips stdio flushing, atexit handlers and destructors, so all buffered output is
    // flushed first. Nothing else runs afterwards, not even Qt's event loop.
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace vy
