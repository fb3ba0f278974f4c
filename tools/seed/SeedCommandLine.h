// The command line both seed tools share: the file to write (--out), the settings file whose password
// protects it (--password-from) and the SQL scripts, run in order.
#pragma once

#include "seed/SeedDatabase.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace vy::seed {

class SeedCommandLine {
public:
    // Adds --out, --password-from and the scripts argument (described by `scriptsHelp`) to `parser`.
    SeedCommandLine(QCommandLineParser& parser, const QString& scriptsHelp, const QString& scriptsSyntax);

    // Whether --out and at least one script were given; prints the help to stderr when not.
    bool complete() const;
    QString outputPath() const { return m_parser.value(m_out); }
    // The file, its password and the scripts; throws SeedError when the settings file cannot be read.
    SeedOptions options() const;

private:
    QCommandLineParser& m_parser;
    const QCommandLineOption m_out;
    const QCommandLineOption m_passwordFrom;
};

} // namespace vy::seed
