// Line breaks at the boundary between the window and the rubric: Qt's multi-line boxes hold "\n", while
// the rubric, its files and the system database hold CR LF, as files written before do.
#pragma once

#include <QString>

namespace vy {

// A box's text as the rubric keeps it: every "\n" becomes CR LF.
inline QString toRubricLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// A rubric's text as a box shows it: CR LF (and a lone CR or LF) become "\n".
inline QString toBoxLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace vy
