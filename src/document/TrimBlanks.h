// Blanks at the ends of a text, as the classic Trim removes them: spaces only, never tabs or line breaks.
#pragma once

#include <QString>

namespace vy {

// The text without trailing blanks (spaces only), as the classic RTrim.
inline QString trimTrailingBlanks(const QString& text)
{
    qsizetype last = text.size();
    while (last > 0 && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.left(last);
}

// The text without leading and trailing blanks (spaces only).
inline QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == QLatin1Char(' '))
        ++first;
    return trimTrailingBlanks(text.mid(first));
}

} // namespace vy
