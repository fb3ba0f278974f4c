/*
 * Sets up the command line shared by the seed tools and turns the parsed arguments into
 * SeedOptions. The expected order is: construct it, let the tool add its own options through
 * parser(), call process, and only then read outputPath or options.
 */
#include "seed/SeedCommandLine.h"

#include <cstdio>

namespace vy::seed {

SeedCommandLine::SeedCommandLine(const QString& description, const QString& scriptsHelp,
                                 const QString& scriptsSyntax)
    : m_out(QStringLiteral("out"), QStringLiteral("The database file to write."), QStringLiteral("file")),
      m_passwordFrom(QStringLiteral("password-from"),
                     QStringLiteral("Protect the file with the password of this settings file."),
                     QStringLiteral("ini"))
{
    m_parser.setApplicationDescription(description);
    m_parser.addHelpOption();
    m_parser.addOption(m_out);
    m_parser.addOption(m_passwordFrom);
    m_parser.addPositionalArgument(QStringLiteral("scripts"), scriptsHelp, scriptsSyntax);
}

bool SeedCommandLine::process(const QCoreApplication& app)
{
    // QCommandLineParser::process itself ends the program on --help or an unknown option, so the
    // checks below only see valid input.
    m_parser.process(app);
    // Both --out and at least one script are required. Otherwise the help text goes to stderr and
    // the caller decides the exit code.
    if (m_parser.isSet(m_out) && !m_parser.positionalArguments().isEmpty())
        return true;
    std::fputs(qPrintable(m_parser.helpText()), stderr);
    return false;
}

SeedOptions SeedCommandLine::options() const
{
    SeedOptions options;
    options.outputPath = outputPath();
    // Without --password-from the password stays empty, which means the file gets no password.
    // exportSnippetDir is never set here.
    if (m_parser.isSet(m_passwordFrom))
        options.password = readPasswordFromIni(m_parser.value(m_passwordFrom));
    options.scripts = m_parser.positionalArguments();
    return options;
}

} // namespace vy::seed
