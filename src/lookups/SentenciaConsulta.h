#pragma once

#include "lookups/ArgumentosConsulta.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lookups {

// Where a lookup statement comes from besides the caller's arguments.
struct FuenteConsulta {
    long filas = 1000;                 // row limit of the TOP clauses
    bool usarMascaras = false;         // gUsarMascarasConsultas
    QString rutaMascaras;              // gRutaMascaraConsultas
    // The table's columns in their order (its first row read); an empty list
    // when the table cannot be read (the reader has reported it).
    std::function<QStringList(const QString& tabla)> columnas;
};

// The row limit of a setting TopConsArt: the number its text begins with,
// halves to even; 1000 when that is 0.
long FilasConsulta(const QString& topConsArt);

// The lookup statement for `sql` (a SELECT statement or a table or view
// code): the caller's statement with its condition, the query mask of the
// code, or the table's own columns. Where and CampoBusqueda change in place.
// No statement when the mask has a single column and no search column.
std::optional<QString> ArmaSentenciaConsulta(const QString& sql, ArgumentosConsulta& argumentos,
                                             const FuenteConsulta& fuente);

} // namespace lookups
