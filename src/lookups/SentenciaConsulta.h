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
    // The table's columns in their order (its first row read); nothing when
    // the read failed (the reader has reported it).
    std::function<std::optional<QStringList>(const QString& tabla)> columnas;
};

// What ArmaSentenciaConsulta answers: the statement, or why there is none.
struct SentenciaArmada {
    enum Estado {
        Armada,          // `sentencia` holds it
        SinConfigurar,   // a mask of one column and no search column
        LecturaFallida,  // a read it needed failed (its box has been shown)
    };
    Estado estado = Armada;
    QString sentencia;

    bool operator==(const SentenciaArmada&) const = default;
};

// The row limit of a setting TopConsArt: the number its text begins with,
// halves to even; 1000 when that is 0.
long FilasConsulta(const QString& topConsArt);

// The lookup statement for `sql` (a SELECT statement or a table or view
// code): the caller's statement with its condition, the query mask of the
// code, or the table's own columns. Where and CampoBusqueda change in place.
SentenciaArmada ArmaSentenciaConsulta(const QString& sql, ArgumentosConsulta& argumentos,
                                             const FuenteConsulta& fuente);

} // namespace lookups
