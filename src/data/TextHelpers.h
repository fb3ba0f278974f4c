// Small text rules shared by the curriculum queries and the windows (trimBlanks, which the rubric
// itself needs, comes from the document library).
#pragma once

#include "document/TrimBlanks.h"

#include <QString>

namespace vy {

// Every apostrophe (') of the text becomes a backquote (`), in the caller's variable; the result is
// returned as well. The information boxes and the grid editor pass their texts through it.
QString ReplaceApostrophes(QString& text);

// The code of an expectation: the text before the colon of an expectation line ("B1.2 : Describe …"),
// without the blanks around it. A bare code ("B1.2", "B1.2 ") gives itself without blanks.
QString expectationCode(const QString& lineOrCode);

// True when the text is empty or holds only blanks (a Null reads as empty).
inline bool isBlank(const QString& text)
{
    return trimBlanks(text).isEmpty();
}

} // namespace vy
