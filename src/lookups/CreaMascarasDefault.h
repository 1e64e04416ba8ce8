#pragma once

namespace lookups {

// Appends the eleven default query masks to the file named by
// gConsulta().gRutaMascaraConsultas, creating it when missing. Existing
// records are not looked at. Raises VbError when the file cannot be written;
// records written before stay.
void CreaMascarasDefault();

} // namespace lookups
