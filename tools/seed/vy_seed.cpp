// vy-seed: builds one database file from SQL scripts.
//
//   vy-seed --out FILE [--password-from INI] [--export-snippets DIR] script.sql...
//
// The build runs it for every database file of the two program folders.
#include "seed/SeedCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vy-seed"));

    vy::seed::SeedCommandLine commandLine(QStringLiteral("Builds a database file from SQL scripts."),
                                          QStringLiteral("SQL scripts, run in order."),
                                          QStringLiteral("script.sql..."));
    const QCommandLineOption exportSnippets(
        QStringLiteral("export-snippets"),
        QStringLiteral("Add the Export row from the <column>.rtf files of this folder."),
        QStringLiteral("dir"));
    commandLine.parser().addOption(exportSnippets);
    if (!commandLine.process(app))
        return 2;

    try {
        vy::seed::SeedOptions options = commandLine.options();
        options.exportSnippetDir = commandLine.parser().value(exportSnippets);
        vy::seed::buildDatabase(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vy-seed: %s: %s\n", qPrintable(commandLine.outputPath()), error.what());
        return 1;
    }
    return 0;
}
