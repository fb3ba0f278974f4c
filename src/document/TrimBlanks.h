// Blanks at the ends of a text, as the classic Trim removes them: spaces only, never tabs or line breaks.
#pragma once

#include <QString>

namespace vy {

// The text without leading and trailing blanks (spaces only).
inline QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace vy
