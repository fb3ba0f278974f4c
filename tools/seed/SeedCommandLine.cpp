#include "seed/SeedCommandLine.h"

#include <cstdio>

namespace vy::seed {

SeedCommandLine::SeedCommandLine(QCommandLineParser& parser, const QString& scriptsHelp,
                                 const QString& scriptsSyntax)
    : m_parser(parser),
      m_out(QStringLiteral("out"), QStringLiteral("The database file to write."), QStringLiteral("file")),
      m_passwordFrom(QStringLiteral("password-from"),
                     QStringLiteral("Protect the file with the password of this settings file."),
                     QStringLiteral("ini"))
{
    parser.addOption(m_out);
    parser.addOption(m_passwordFrom);
    parser.addPositionalArgument(QStringLiteral("scripts"), scriptsHelp, scriptsSyntax);
}

bool SeedCommandLine::complete() const
{
    if (m_parser.isSet(m_out) && !m_parser.positionalArguments().isEmpty())
        return true;
    std::fputs(qPrintable(m_parser.helpText()), stderr);
    return false;
}

SeedOptions SeedCommandLine::options() const
{
    SeedOptions options;
    options.outputPath = outputPath();
    if (m_parser.isSet(m_passwordFrom))
        options.password = readPasswordFromIni(m_parser.value(m_passwordFrom));
    options.scripts = m_parser.positionalArguments();
    return options;
}

} // namespace vy::seed
