#include "data/TextHelpers.h"

namespace vy {

QString ReplaceApostrophes(QString& text)
{
    text.replace(QLatin1Char('\''), QLatin1Char('`'));
    return text;
}

QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString expectationCode(const QString& lineOrCode)
{
    // Codes hold no colon, so the first colon ends the code of a line.
    const qsizetype colon = lineOrCode.indexOf(QLatin1Char(':'));
    return trimBlanks(colon < 0 ? lineOrCode : lineOrCode.left(colon));
}

} // namespace vy
