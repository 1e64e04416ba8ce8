#pragma once

#include <QString>

#include <functional>

namespace startup {

// The start-up: reads the connection from the command text (or, with
// `UsarIni` and no command text, from Tolvaris.INI), opens the main and the
// statistics connections, prepares the report component and the lookups,
// loads the settings and records the login. `TextoParametros` replaces the
// process command line when not empty; `ConnString` is filled with the Oracle
// connection string when it comes in empty and the server asks for Oracle.
// False when the main connection could not be opened, avrelon.ini is refused
// (a message says why) or a setting or the user's row could not be read (its
// box has told): the program must end, and no login has been recorded.
bool IniciaSesion(bool UsarIni, const QString& TextoParametros, QString& ConnString, long lCursor);

// The server name as the connection needs it: after the first "/" (when
// there is one), then before the first ":" (when there is one).
QString LimpiaServidor(const QString& Servidor);

// Opens the statistics database on the main server and takes the command
// time-out from its setting "TimeOut" (360 seconds when it cannot; a setting
// that could not be read is not written over). Never reports but the read's box.
void ConectaEstadisticas();

// The lookups sit above the start-up: the program hands in the routine that
// gives the lookup service its connection string and query-mask file
// (`carpeta` ends with the separator). Returns the previous one.
using PreparaConsultasFn = std::function<void(const QString& connString, const QString& carpeta)>;
PreparaConsultasFn setPreparaConsultas(PreparaConsultasFn fn);

// Settings of avrelon.ini, section [Inicio], that the start-up reads.
QString UsuarioEstadisticas();     // UsuarioEstadisticas
QString PasswordEstadisticas();    // PasswordEstadisticas

} // namespace startup
