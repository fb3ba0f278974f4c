// Entry point: resolves the program folder (the executable's own), opens the way to the databases,
// installs the message boxes and starts the splash screen.
#include "BuildLevel.h"

#include "data/DataModule.h"
#include "document/Messenger.h"
#include "ui/Application.h"
#include "ui/ProgramStart.h"
#include "ui/StartupProbe.h"
#include "ui/common/QtMessenger.h"
#include "ui/mainwindow/frmMain.h"

int main(int argc, char* argv[])
{
    vy::Application app(argc, argv);
    vy::QtMessenger messenger;
    vy::setMessenger(&messenger);
    vy::InitializeDataModule(QCoreApplication::applicationDirPath(), vy::kBuildLevel);

    const bool probe = vy::startupProbeRequested(); // the start-up benchmark
    vy::ProgramStart start(vy::commandLineText(QCoreApplication::arguments()),
                           probe ? std::chrono::milliseconds(0) : std::chrono::seconds(1));
    if (probe)
        QObject::connect(&start, &vy::ProgramStart::mainWindowLoaded, &start,
                         [&start] { vy::reportFirstPaintAndQuit(*start.mainWindow()); });
    start.begin();
    const int exitCode = app.exec();
    // However the event loop ended, the databases close here, before the static objects that track
    // their connections are destroyed.
    vy::CloseAllDatabases();
    return exitCode;
}
