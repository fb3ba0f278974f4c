/*
 * Looks up a category ID by description in the criteria database, either ignoring letter case
 * (-200 when absent) or exactly (0 when absent).
 */
#include "data/CategoryQueries.h"

#include "data/DataHandles.h"
#include "data/QueryRows.h"

namespace vy {

long GetCategoryIDByDescription(const QString& description)
{
    // ORDER BY rowid picks the earliest row when several match; NOCASE folds only ASCII letters.
    return firstLong(
        criteriaDb(),
        QStringLiteral("SELECT CategoryID FROM tblCategories WHERE Description = ? COLLATE NOCASE "
                       "ORDER BY rowid LIMIT 1"),
        {description}, kCategoryIDNotFound);
}

long FindCategoryID(const QString& description)
{
    // Walked in the program's own code, which compared texts exactly.
    return firstLong(
        criteriaDb(),
        QStringLiteral("SELECT CategoryID FROM tblCategories WHERE Description = ? COLLATE BINARY "
                       "ORDER BY rowid LIMIT 1"),
        {description}, 0);
}

} // namespace vy
