// Reading helpers shared by the query files: the rows of a statement as texts.
#pragma once

#include "data/Database.h"
#include "data/RowTexts.h"

#include <QStringList>
#include <QVariantList>

namespace vy {

// The first column of every row, in the order the statement gives; a Null reads as "".
QStringList firstColumnTexts(Database& db, const QString& sql, const QVariantList& params = {});
// The same into one block of texts, replacing what it held (its room is reused). After a failure it
// holds the rows read so far.
void firstColumnTexts(Database& db, const QString& sql, const QVariantList& params, RowTexts& into);

// The first column of the first row as a whole number, or fallback when there is no row (or it holds Null).
long firstLong(Database& db, const QString& sql, const QVariantList& params, long fallback);

} // namespace vy
