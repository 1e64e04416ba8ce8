#pragma once

#include <QString>

namespace vouchers::stock {

// A setting of the configuration table as startup::CfgLeida gives it (" " for
// a missing key), for the posting: a setting that cannot be read (its box has
// been shown) leaves the posting (SalidaPosteo), it never reads as blank.
QString Ajuste(const QString& clave);
// The setting is "SI" (case ignored).
bool AjusteSI(const QString& clave);

} // namespace vouchers::stock
