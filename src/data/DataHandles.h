// The three handles of the data module as the queries reach them. A handle that was never opened fails
// with error 91 ("Object variable or With block variable not set"), as using an unset object did.
#pragma once

#include "data/Database.h"

namespace vy {

Database& criteriaDb();
Database& systemDb();
Database& programDb();

} // namespace vy
