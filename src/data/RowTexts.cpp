#include "data/RowTexts.h"

namespace vy {

// Converts every row to a QString in order, reserving the list's room once.
QStringList RowTexts::toStringList() const
{
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(text(i));
    return out;
}

} // namespace vy
