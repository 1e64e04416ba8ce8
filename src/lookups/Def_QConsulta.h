#pragma once

#include <QString>

namespace lookups {

// The lookup of a data-entry field's table code (its Tag). Chooses the
// columns shown, returned and described for `Tabla` (codes it does not know
// keep the caller's columns; "TA_COMPROBANTES" and "V_TA_Cpte" turn `Tabla`
// into "VT_TA_Cpte"), then shows the lookup service's list: by table code
// through the query masks when the program folder has "consultas.tqf" and
// this program uses them, else over a plain selection when `ConsultaLibre`
// allows it. `CampoDevuelto` comes back with the chosen value, "" when
// nothing was chosen, or still the column's name when no lookup ran.
// `Condicion` follows the statement after one blank; the masked lookup may
// rewrite it. Errors reach the caller.
void ConsultaPorTabla(QString& Tabla, QString& CampoMostrar, QString& CampoDevuelto, QString& CampoDescripcion,
                      bool& ConsultaLibre, QString& Condicion);

// The look-up a data-entry field makes of its table code: no condition, the
// plain selection allowed. The chosen value, "" when none was chosen.
QString ConsultaDeCampo(const QString& Tabla);

} // namespace lookups
