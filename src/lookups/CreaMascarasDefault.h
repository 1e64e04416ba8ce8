#pragma once

#include <QString>

namespace lookups {

// Appends the eleven default query masks to the mask file `ruta`, creating
// it when missing. Existing records are not looked at. Raises VbError when
// the file cannot be written; records written before stay.
void CreaMascarasDefault(const QString& ruta);

} // namespace lookups
