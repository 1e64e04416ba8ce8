#pragma once

#include <QString>

namespace vouchers::stock {

// A setting of the configuration table as Cfg gives it (" " for a missing
// key), for the posting: a setting that cannot be read (the database
// object's box answered other than Retry) leaves the posting (SalidaPosteo),
// it never reads as blank. A lost transaction reaches the posting's step.
QString Ajuste(const QString& clave);
// The setting is "SI" (case ignored).
bool AjusteSI(const QString& clave);

} // namespace vouchers::stock
