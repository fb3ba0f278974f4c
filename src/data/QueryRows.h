// Reading helpers shared by the query files: the rows of a statement as texts.
#pragma once

#include "data/Database.h"

#include <QStringList>
#include <QVariantList>

namespace vy {

// The first column of every row, in the order the statement gives; a Null reads as "".
QStringList firstColumnTexts(Database& db, const QString& sql, const QVariantList& params = {});

// The first column of the first row as a whole number, or fallback when there is no row (or it holds Null).
long firstLong(Database& db, const QString& sql, const QVariantList& params, long fallback);

} // namespace vy
