/*
 * Decides from the SQL state alone; the two refused-connection codes are tested first because the
 * class-08 prefix test below would otherwise accept them.
 */
#include "platform/ado/LostLink.h"

namespace ado {

bool reportsLostLink(const Error& message)
{
    const QString& state = message.SQLState;
    if (state == QLatin1StringView("08001") || state == QLatin1StringView("08004"))
        return false;
    return state.startsWith(QLatin1StringView("08")) || state == QLatin1StringView("57P01")
        || state == QLatin1StringView("57P02");
}

} // namespace ado
