#include "data/QueryRows.h"

#include "data/Recordset.h"

namespace vy {

QStringList firstColumnTexts(Database& db, const QString& sql, const QVariantList& params)
{
    Recordset rs = db.openSnapshot(sql, params);
    QStringList texts;
    texts.reserve(rs.recordCount());
    for (; !rs.isEOF(); rs.moveNext())
        texts.append(rs.text(0));
    return texts;
}

long firstLong(Database& db, const QString& sql, const QVariantList& params, long fallback)
{
    const QVariant value = db.scalar(sql, params);
    if (!value.isValid() || value.isNull())
        return fallback;
    return static_cast<long>(value.toLongLong());
}

} // namespace vy
