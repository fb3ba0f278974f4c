#include "data/TextHelpers.h"

namespace vy {

QString ReplaceApostrophes(QString& text)
{
    text.replace(QLatin1Char('\''), QLatin1Char('`'));
    return text;
}

QString expectationCode(const QString& lineOrCode)
{
    // Codes hold no colon, so the first colon ends the code of a line.
    const qsizetype colon = lineOrCode.indexOf(QLatin1Char(':'));
    return trimBlanks(colon < 0 ? lineOrCode : lineOrCode.left(colon));
}

} // namespace vy
