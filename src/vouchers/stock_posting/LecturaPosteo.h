#pragma once

#include "db/Lectura.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace ado {
class Recordset;
}

namespace vouchers::stock {

// The posting's reads through the database object. A read that object could
// not make has been answered in its own box; the posting never takes what a
// failed read left for an answer, it leaves (SalidaPosteo) whatever the
// answer was.

// Opens a forward-only, read-only recordset on `sql`, for a routine that
// answers its own failure.
db::Lectura LeeFilas(const QString& sql, ado::Recordset& rs);
// The same for a read the posting cannot go on without.
void AbreLecturaPosteo(const QString& sql, ado::Recordset& rs);

// DatosTabla of a text key compared with `campo` (trimmed when `usaTrim`);
// leaves when the read failed.
QVariant DatoPosteo(const QString& tabla, const QString& valor, const QString& campoDevuelto,
                    const QString& campo, bool usaTrim);

} // namespace vouchers::stock
