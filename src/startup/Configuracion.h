#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace db {
class DB_Dll;
}

namespace startup {

// A setting of the configuration table on `db`'s connection: one blank " "
// for a missing key, "1" for a blank "THEME". The key reaches the statement
// with its quotes doubled. A failure shows its box (the read's own, or the
// error box under `Rutina`, where Ignore goes on): nothing when the read
// failed or the routine was left.
std::optional<QString> LeeConfiguracion(db::DB_Dll& db, const QString& Clave, QString* ValorAux,
                                        const QString& Rutina);

// A setting of the statistics database's configuration table, read whether or
// not that connection is open; nothing when the read failed (its box has told).
std::optional<QString> CfgTQ(const QString& Clave, QString* ValorAux = nullptr);

// Writes a setting of the statistics database, adding its row when the key is
// missing: the key trimmed and upper-cased, the value (trimmed when
// `Recortar`), the group and the business-policy flag; the auxiliary value
// only when it is not empty. Never reports; a failing step is skipped.
void GrabaCfgTQ(const QString& Clave, const QVariant& Valor, const QString& ValorAux,
                bool PoliticaNegocio, const QString& Grupo, bool Recortar);

// Whether the configuration table of the main database can be read; when it
// cannot, the read's one box says why (Retry reads again).
bool ConfiguracionLegible();

// Copies the settings the program keeps for the whole run, and the logged
// user's business unit, into the global module's variables. `Carpeta` is the
// program folder with its trailing separator. A value that cannot be taken
// leaves its variable as it was, silently. A read that failed (its box has
// told) stops the load: false, the variables not yet read as they were.
bool CargaConfiguracion(const QString& Carpeta);

} // namespace startup
