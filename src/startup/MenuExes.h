#pragma once

#include <QString>

namespace startup {

// The launch line after the program path for the current connection and
// login, carrying `ParametroAdicional` as payload. Shared by every launch of
// a sibling program.
QString ParametrosLanzamiento(const QString& ParametroAdicional);

// Starts the program at `ruta` with the launch line as its one argument (no
// shell) and returns its process id. Raises VbError 53 when it cannot be started.
qint64 LanzaPrograma(const QString& ruta, const QString& ParametroAdicional);

// The path a program text names: a text holding "\" (or "/") is a full path
// from its seventh character on; one holding "SHELL" is a program of the
// program folder from its seventh character on; any other text is a program
// name in the program folder.
QString RutaPrograma(const QString& Programa);

// Starts a sibling program and does not wait for it. A payload holding a
// blank is cut to what follows its first blank (in the caller's variable
// too). `TareaLanzada` receives the process id; when nothing was started the
// user is told "Opcion no Implementada!". Errors go to the error box.
void MenuExes(const QString& Programa, QString& ParametroAdicional, qint64& TareaLanzada);

} // namespace startup
