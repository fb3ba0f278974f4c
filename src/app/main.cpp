// Entry point: resolves the program folder (the executable's own) and starts the program.
#include "BuildLevel.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return 0;
}
