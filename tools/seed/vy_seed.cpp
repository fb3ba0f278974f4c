// vy-seed: builds one database file from SQL scripts.
//
//   vy-seed --out FILE [--password-from INI] [--export-snippets DIR] script.sql...
//
// The build runs it for every database file of the two program folders.
#include "seed/SeedDatabase.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vy-seed"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds a database file from SQL scripts."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The database file to write."),
                                 QStringLiteral("file"));
    const QCommandLineOption passwordFrom(
        QStringLiteral("password-from"),
        QStringLiteral("Protect the file with the password of this settings file."), QStringLiteral("ini"));
    const QCommandLineOption exportSnippets(
        QStringLiteral("export-snippets"),
        QStringLiteral("Add the Export row from the <column>.rtf files of this folder."),
        QStringLiteral("dir"));
    parser.addOption(out);
    parser.addOption(passwordFrom);
    parser.addOption(exportSnippets);
    parser.addPositionalArgument(QStringLiteral("scripts"), QStringLiteral("SQL scripts, run in order."),
                                 QStringLiteral("script.sql..."));
    parser.process(app);

    if (!parser.isSet(out) || parser.positionalArguments().isEmpty()) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }

    try {
        vy::seed::SeedOptions options;
        options.outputPath = parser.value(out);
        if (parser.isSet(passwordFrom))
            options.password = vy::seed::readPasswordFromIni(parser.value(passwordFrom));
        options.exportSnippetDir = parser.value(exportSnippets);
        options.scripts = parser.positionalArguments();
        vy::seed::buildDatabase(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vy-seed: %s: %s\n", qPrintable(parser.value(out)), error.what());
        return 1;
    }
    return 0;
}
