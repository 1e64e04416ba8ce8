#pragma once

#include "db/Lectura.h"

#include <QString>

#include <memory>

namespace ado {
class Recordset;
}

namespace lookups {

// Resolves a typed account of the chart of accounts by its code or by its
// optional code (`PorCodigoOpcional` says which goes first). Found: answers
// ConFilas, `CodCuenta` becomes the account's Codigo (except when the code itself
// matched on the second try) and `RsCuenta` stands on the account's row.
// Either way `RsCuenta` holds the last statement's result; when the caller
// passes none, one is created. `PorCodigoOpcional` becomes true when the
// optional code found the account on the second try. Read-only, forward-only
// rows with `SoloLectura`; dynamic, optimistic ones otherwise. Errors go to
// the common error box; a failed read or an answer that leaves answers
// Fallida.
db::Lectura BuscaCuenta(QString& CodCuenta, std::unique_ptr<ado::Recordset>& RsCuenta, bool SoloLectura,
                 bool& PorCodigoOpcional);

} // namespace lookups
