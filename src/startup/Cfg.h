#pragma once

#include <QString>

namespace startup {

// The value of a setting of the configuration table of the main database
// (never Null): one blank " " for a missing key, "" while the main connection
// is not open. `ValorAux` receives the row's auxiliary value.
QString Cfg(const QString& Clave, QString* ValorAux = nullptr);

} // namespace startup
