// vy-make-templates: writes the sample templates of a program folder.
//
//   vy-make-templates --out-dir FOLDER [--password-from INI] [--stamp FILE] criteria-database...
//
// The build runs it for both program folders, once their criteria databases are built.
#include "document/WholeFile.h"
#include "seed/SeedDatabase.h"
#include "templates/SampleTemplates.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

// Exits with 2 when --out-dir or the database arguments are missing, with 1 when reading the
// password, writing a template or writing the stamp throws, and with 0 otherwise.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vy-make-templates"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes one sample template per criteria database."));
    parser.addHelpOption();
    const QCommandLineOption outDir(QStringLiteral("out-dir"), QStringLiteral("The templates folder."),
                                    QStringLiteral("folder"));
    const QCommandLineOption passwordFrom(QStringLiteral("password-from"),
                                          QStringLiteral("Open the databases with the password of this settings file."),
                                          QStringLiteral("ini"));
    const QCommandLineOption stamp(QStringLiteral("stamp"), QStringLiteral("Touch this file when done."),
                                   QStringLiteral("file"));
    parser.addOption(outDir);
    parser.addOption(passwordFrom);
    parser.addOption(stamp);
    parser.addPositionalArgument(QStringLiteral("databases"), QStringLiteral("Criteria databases, in grade order."),
                                 QStringLiteral("criteria-database..."));
    // process handles --help itself and ends the program on an unknown option, before the checks
    // below run.
    parser.process(app);
    // Both the folder and at least one database are required; the help text goes to stderr.
    if (!parser.isSet(outDir) || parser.positionalArguments().isEmpty()) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }

    try {
        // Without --password-from, every database is opened with an empty password.
        const QString password =
            parser.isSet(passwordFrom) ? vy::seed::readPasswordFromIni(parser.value(passwordFrom)) : QString();
        vy::templates::writeSampleTemplates(parser.positionalArguments(), password, parser.value(outDir));
        // The stamp is written with empty content, and only after writeSampleTemplates has
        // returned without throwing.
        if (parser.isSet(stamp) && !vy::writeWholeFile(parser.value(stamp), QByteArray()))
            throw vy::templates::TemplateError("cannot write the stamp file");
    } catch (const std::exception& error) {
        // When a template failed, the message already names the database it came from.
        std::fprintf(stderr, "vy-make-templates: %s\n", error.what());
        return 1;
    }
    return 0;
}
