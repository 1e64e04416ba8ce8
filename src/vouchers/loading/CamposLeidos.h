#pragma once

#include "vouchers/loading/Campo.h"
#include "vouchers/loading/PosicionesCampos.h"

#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace ado {
class Recordset;
}

namespace vouchers {

// The fields of one recordset's current row as a load reads them: each
// field's position is looked up once per opened recordset, its value read
// once per row, and the text and the number made of it kept beside it.
class CamposLeidos {
public:
    struct Leido {
        QVariant valor;
        std::optional<QString> texto;
        std::optional<QString> recortado; // the text without the blanks around it
        std::optional<double> numero;
    };

    // `campo` on the current row of `rs`, read the first time it is asked.
    Leido& de(const ado::Recordset& rs, Campo campo);
    // The recordset's cursor moved: what was read on the row before is
    // read again.
    void otraFila() { ++m_fila; }
    // The recordset was opened again: the positions are looked up again too.
    void abierto();

private:
    struct Entrada {
        unsigned fila = 0; // the row it was read on
        Leido leido;
    };

    PosicionesCampos m_posiciones;
    unsigned m_fila = 1;
    std::array<Entrada, kCampos> m_campos;
};

} // namespace vouchers
