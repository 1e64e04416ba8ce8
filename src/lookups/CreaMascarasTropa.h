#pragma once

#include <QString>

namespace lookups {

// For the tropa views "v_mv_tropa" and "V_MV_TROPA_STOCK" (letter case
// ignored): appends their query mask to "CONSULTAS.TQF" in the program folder
// and writes their column widths; any other table is left alone. Existing
// records are not looked at. A file that cannot be written raises VbError at
// once: a record already written stays, and no partial record is left.
void CreaMascarasTropa(const QString& Tabla);

} // namespace lookups
