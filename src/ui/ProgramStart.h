// The start of the program: the splash screen, then the main window. The splash screen normally stays
// for three ticks of one second; a tick of zero starts the main window at once (tests, benchmarks).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>

class QTimer;

namespace vy {

class frmMain;
class frmSplash;

class ProgramStart : public QObject {
    Q_OBJECT
public:
    explicit ProgramStart(QString commandLine, std::chrono::milliseconds splashTick = std::chrono::seconds(1),
                          QObject* parent = nullptr);
    ~ProgramStart() override;

    // Loads and shows the splash screen and starts its timer (or the main window at once).
    void begin();
    // Loads and shows the main window and closes the splash screen.
    void StartMainWindow();

    frmMain* mainWindow() const;
    frmSplash* splash() const;

signals:
    void mainWindowLoaded(); // loaded, about to be shown
    void mainWindowShown();

private:
    QString m_commandLine;
    std::chrono::milliseconds m_splashTick;
    int m_ticks = 0;
    QTimer* m_timer = nullptr;
    QPointer<frmSplash> m_splash;
    QPointer<frmMain> m_main;
};

// The whole text after the program's name on the command line, taken as one file name.
QString commandLineText(const QStringList& arguments);

} // namespace vy
