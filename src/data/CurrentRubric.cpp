/*
 * Dereferences gRubric for callers, throwing VbError 91 instead of handing on a null pointer.
 */
#include "data/CurrentRubric.h"

#include "document/VbError.h"

namespace vy {

clsRubric& currentRubric()
{
    if (!gRubric)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *gRubric;
}

} // namespace vy
