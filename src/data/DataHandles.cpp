/*
 * Maps each of the three data-module handles to a Database reference. require checks that the
 * handle is set and that its connection is still open, and throws VbError 91 otherwise, so a
 * closed database fails like one never opened.
 */
#include "data/DataHandles.h"

#include "data/DataModule.h"
#include "document/VbError.h"

namespace vy {

namespace {

Database& require(const DatabasePtr& handle)
{
    if (!handle || !handle->isOpen())
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *handle;
}

} // namespace

Database& criteriaDb()
{
    return require(modData().gdbCriteria);
}
Database& systemDb()
{
    return require(modData().gdbSystem);
}
Database& programDb()
{
    return require(modData().gdbProgram);
}

} // namespace vy
