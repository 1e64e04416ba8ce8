/*
 * Classifies a server's error list by SQL state, or by native error number within the same state
 * class.
 */
#include "purchase_requests/ChoqueDeEstaciones.h"

#include "platform/ado/Errors.h"

#include <algorithm>
#include <initializer_list>

namespace purchase_requests {

namespace {

bool algunError(const ado::Errors& errores, const char* estado, std::initializer_list<long> nativos)
{
    return std::any_of(errores.begin(), errores.end(), [&](const ado::Error& e) {
        // Either the full state matches, or the first two characters match and the native number
        // is listed. For example, "23000" with 2627 counts as a repeated key, and "23000" with 547
        // does not.
        return e.SQLState == QLatin1String(estado)
            || (e.SQLState.startsWith(QLatin1String(estado, 2))
                && std::find(nativos.begin(), nativos.end(), e.NativeError) != nativos.end());
    });
}

} // namespace

bool esClaveRepetida(const ado::Errors& errores)
{
    return algunError(errores, "23505", {2627, 2601});
}

bool esInterbloqueo(const ado::Errors& errores)
{
    return algunError(errores, "40P01", {1205});
}

} // namespace purchase_requests
