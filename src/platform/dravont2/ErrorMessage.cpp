/*
 * Builds an error box's text from the error's number and its trimmed description.
 */
#include "platform/dravont2/ErrorMessage.h"

#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace dravont2 {

QString errorMessage(const vb::VbError& error)
{
    return QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(error.number())
        + QStringLiteral(") ") + vb::Trim(error.description());
}

} // namespace dravont2
