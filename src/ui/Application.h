// The program's application object, the last handler of every event: an error that escapes an event
// handler is logged under "Application" and shown once in a box with its number and description, and
// the program goes on, so no error can end it unasked.
#pragma once

#include <QApplication>

namespace vy {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void reportUntrappedError(int number, const QString& description);

    // True while the box of an error shows: errors raised inside its own event loop are only logged.
    bool m_showingError = false;
};

} // namespace vy
