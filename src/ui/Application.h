// The program's application object: an error that escapes an event handler is logged under
// "Application" and the program goes on, so no error can end it unasked.
#pragma once

#include <QApplication>

namespace vy {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace vy
