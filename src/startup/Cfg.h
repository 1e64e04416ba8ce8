#pragma once

#include <QString>

#include <optional>

namespace startup {

// The value of a setting of the configuration table of the main database
// (never Null): one blank " " for a missing key, "" while the main connection
// is not open or the read failed. `ValorAux` receives the row's auxiliary value.
QString Cfg(const QString& Clave, QString* ValorAux = nullptr);
// As Cfg, for a caller that must not take a failed read for a value: nothing
// when the read failed (its box has been shown).
std::optional<QString> CfgLeida(const QString& Clave, QString* ValorAux = nullptr);

} // namespace startup
