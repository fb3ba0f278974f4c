/*
 * Small wrappers that each run one statement and collect its first column, either as QStrings or
 * as UTF-8 into a reusable RowTexts, or take a single scalar as a long.
 */
#include "data/QueryRows.h"

#include "data/RowReader.h"

namespace vy {

QStringList firstColumnTexts(Database& db, const QString& sql, const QVariantList& params)
{
    RowReader rows = db.openReader(sql, params); // one pass: no record set to fill and copy from
    QStringList texts;
    while (rows.next())
        texts.append(rows.text(0));
    return texts;
}

void firstColumnTexts(Database& db, const QString& sql, const QVariantList& params, RowTexts& into)
{
    RowReader rows = db.openReader(sql, params);
    into.clear();
    // Holds a non-text value's converted bytes only until the next row, because append copies them
    // at once.
    QByteArray scratch;
    while (rows.next())
        into.append(rows.utf8(0, scratch));
}

long firstLong(Database& db, const QString& sql, const QVariantList& params, long fallback)
{
    const QVariant value = db.scalar(sql, params);
    if (!value.isValid() || value.isNull())
        return fallback;
    // The value goes through toLongLong, so a text that is not a number gives 0 rather than the
    // fallback.
    return static_cast<long>(value.toLongLong());
}

} // namespace vy
