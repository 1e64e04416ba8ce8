#pragma once

#include <QVariant>

namespace db {

// What a read answers, the one way a failed read reaches its caller.
//
// `Fallida`: the read was refused and its box answered other than Retry
// (Retry reads again inside the read). The recordset is closed and must not
// be read; the caller stops its routine and tells its own caller. A failure
// is never an answer: never "no row", never a default.
//
// The type is [[nodiscard]] and the build makes a dropped answer an error.
enum class [[nodiscard]] Lectura {
    ConFilas,   // opened, positioned on its first row
    SinFilas,   // opened, holds no row
    Fallida,    // refused, its one box shown and answered
};

// A single value read from a row (DatosTabla): the value is meaningful only
// when the read did not fail; a read that found no row gives an empty text.
struct [[nodiscard]] DatoLeido {
    Lectura lectura = Lectura::Fallida;
    QVariant valor;

    bool fallido() const { return lectura == Lectura::Fallida; }
};

} // namespace db
