// Entry point: resolves the program folder (the executable's own), opens the way to the databases,
// installs the message boxes and starts the splash screen.
#include "BuildLevel.h"

#include "data/DataModule.h"
#include "document/Messenger.h"
#include "ui/Application.h"
#include "ui/ProgramStart.h"
#include "ui/common/QtMessenger.h"

int main(int argc, char* argv[])
{
    vy::Application app(argc, argv);
    vy::QtMessenger messenger;
    vy::setMessenger(&messenger);
    vy::InitializeDataModule(QCoreApplication::applicationDirPath(), vy::kBuildLevel);

    vy::ProgramStart start(vy::commandLineText(QCoreApplication::arguments()));
    start.begin();
    return app.exec();
}
