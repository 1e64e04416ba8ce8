#pragma once

#include "db/Lectura.h"

#include <QVariant>

namespace vouchers {

// A read of the load was refused and its one box answered: the load ends,
// and the grids go back to what they held before it.
struct LecturaFallidaCarga {};

// A failed read leaves the load.
inline void exige(db::Lectura lectura)
{
    if (lectura == db::Lectura::Fallida)
        throw LecturaFallidaCarga{};
}

// Whether the read found a row; a failed read leaves the load.
inline bool conFilas(db::Lectura lectura)
{
    exige(lectura);
    return lectura == db::Lectura::ConFilas;
}

// A value read; a failed read leaves the load.
inline QVariant exigido(const db::DatoLeido& dato)
{
    exige(dato.lectura);
    return dato.valor;
}

} // namespace vouchers
