#pragma once

#include <QString>

namespace lookups {

// The suite program that maintains a lookup's table and what it is told.
struct ProgramaMantenimiento {
    QString programa;   // file name, from avrelon.ini [Mantenimiento]
    QString parametro;  // the launch payload
};

// The program for the list window's "Nuevo": the articles, clients and
// suppliers, technicians and sellers programs for their tables, the
// general-tables program (told the table) for any other. The table name
// comes from a site's mask file, so ";", "|" and "@" are removed before it
// enters the launch payload.
ProgramaMantenimiento MantenimientoDeTabla(const QString& tablaConsulta);

} // namespace lookups
