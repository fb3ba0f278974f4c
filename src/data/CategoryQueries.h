// Chart categories (tblCategories) of the open criteria database.
#pragma once

#include <QString>

namespace vy {

inline constexpr long kCategoryIDNotFound = -200;

// CategoryID of the first category with that description, letter case ignored; -200 when none has it.
long GetCategoryIDByDescription(const QString& description);

// CategoryID of the first category, in table order, whose description equals the text exactly
// (letter case counting); 0 when none does or the table is empty.
long FindCategoryID(const QString& description);

} // namespace vy
