/*
 * Looks for the first NUL in the statement and, if there is one, throws a ProviderFailure carrying
 * a single Error with state 42000 and native code 102.
 */
#include "platform/ado/NulInStatement.h"

#include "platform/ado/Backend.h"
#include "platform/vb/VbError.h"

namespace ado {

void refuseNulInStatement(const QString& sql, const QString& provider)
{
    const qsizetype at = sql.indexOf(QChar(0));
    if (at < 0)
        return;
    const long number = vb::errnum::DB_E_ERRORSINCOMMAND;
    const QString message = QStringLiteral("The statement holds a NUL character (at position %1); nothing was run. "
                                           "A text holding one must be passed as a parameter.")
                                .arg(at + 1);
    throw ProviderFailure(number, {Error{number, message, provider, QStringLiteral("42000"), 102}});
}

} // namespace ado
