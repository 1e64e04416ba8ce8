/*
 * Holds one process-wide connection-dialog pointer, not owned, swapped by setConnectionAsker.
 */
#include "db/ConnectionAsker.h"

namespace db {

namespace {
ConnectionAsker* g_asker = nullptr;
}

ConnectionAsker* connectionAsker()
{
    return g_asker;
}

ConnectionAsker* setConnectionAsker(ConnectionAsker* asker)
{
    ConnectionAsker* previous = g_asker;
    g_asker = asker;
    return previous;
}

} // namespace db
