// Shows the hourglass over the program while it lives, and the pointer that was shown before once it
// goes, on every way out of the work it guards.
#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace vy {

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace vy
