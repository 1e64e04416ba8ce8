#pragma once

#include <QString>

namespace lookups {

// The comma-separated column list of the query mask that serves `Tabla`, and
// its first column (the search column). The first record of the mask file
// (gConsulta().gRutaMascaraConsultas) whose table is `Tabla` serves; for
// "STK_MA_ARTICULOS" a "V_MA_ARTICULOS" record met first serves too, and then
// adds the depot columns. The article tables' columns are prefixed with the
// table name. `Campos` is left as the caller had it when no record serves,
// and becomes "*" when it is blank; `PrimerCampo` is then empty. A file that
// cannot be read raises VbError.
void ArmaCamposMascara(const QString& Tabla, QString& Campos, QString& PrimerCampo);

} // namespace lookups
