#pragma once

#include <QString>

namespace lookups {

// Fills a data-entry field by searching the master table `Tabla` for part
// of the typed `Texto` through the lookup service's list, and hands back the
// chosen value in `Devuelto` (trimmed; unchanged when nothing is searched
// or nothing is chosen).
// `Tabla` gets the caller's code back at the normal end; `Texto` comes back
// as searched (articles by name with UsaConsultaLIKE turn its blanks into
// "%"). `Condicion` is the caller's condition without WHERE. For recipients
// the chosen row's code, branch and client come back in `Devuelto`,
// `SucursalDestinatario` and `ClienteDestinatario`, and `Otro` is cleared.
// The fourth argument is not consulted. Errors go to the program's error
// box: Retry repeats the step, Ignore goes on, any other answer leaves.
void SubConsultaLike(QString& Tabla, QString& Texto, QString& Devuelto, int, bool PorCodigo,
                     const QString& Condicion, QString& SucursalDestinatario, QString& Otro,
                     QString& ClienteDestinatario);

} // namespace lookups
