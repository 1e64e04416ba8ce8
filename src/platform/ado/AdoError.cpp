/*
 * Raises data-layer error numbers as vb::VbError with source "ADODB".
 */
#include "platform/ado/AdoError.h"

#include "platform/vb/VbError.h"

namespace ado {

void raiseAdoError(long number)
{
    throw vb::VbError(number, vb::errnum::text(number), QStringLiteral("ADODB"));
}

} // namespace ado
