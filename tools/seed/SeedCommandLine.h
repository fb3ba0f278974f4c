// The command line both seed tools share: the file to write (--out), the settings file whose password
// protects it (--password-from) and the SQL scripts, run in order.
#pragma once

#include "seed/SeedDatabase.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace vy::seed {

class SeedCommandLine {
public:
    // A parser with --help, --out, --password-from and the scripts argument (described by `scriptsHelp`).
    SeedCommandLine(const QString& description, const QString& scriptsHelp, const QString& scriptsSyntax);

    // For the options of the tool itself.
    QCommandLineParser& parser() { return m_parser; }

    // Reads the application's arguments (ends the program on --help or an unknown option). Whether --out
    // and at least one script were given; prints the help to stderr when not.
    bool process(const QCoreApplication& app);
    QString outputPath() const { return m_parser.value(m_out); }
    // The file, its password and the scripts; throws SeedError when the settings file cannot be read.
    SeedOptions options() const;

private:
    QCommandLineParser m_parser;
    const QCommandLineOption m_out;
    const QCommandLineOption m_passwordFrom;
};

} // namespace vy::seed
