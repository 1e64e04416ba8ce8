#pragma once

#include "vouchers/loading/Campo.h"
#include "vouchers/loading/PosicionesCampos.h"

#include "platform/ado/Field.h"

#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace ado {
class Recordset;
}

namespace vouchers {

// The fields of one recordset's current row as a load reads them: each
// field's position is looked up once per opened recordset, its kind and
// number read once per row without a QVariant, and the text, the number and
// the QVariant made of it kept beside it once asked for. The owner moves the
// cursor only together with otraFila(), so what is made later is made from
// the row the field was read on.
class CamposLeidos {
public:
    struct Leido {
        Leido() = default;
        // `campo` read on its recordset's current row.
        explicit Leido(ado::Field campo) : campo(campo), celda(campo.Cell()) {}

        // Read again as `otro`, in place: what was made of the row before is
        // dropped without a new Leido moved in over it.
        void relee(ado::Field otro);

        ado::Field campo{nullptr, 0};
        // Its kind, and its number when it is one, as the recordset keeps it.
        ado::ResultRows::CellValue celda;
        std::optional<QString> texto;
        std::optional<QString> recortado; // the text without the blanks around it, when it has some
        std::optional<double> numero;

        // The value as the field gives it, made the first time it is asked for.
        const QVariant& valor();
        // Value().isNull() (ado::Field::IsNull).
        bool nulo();
        // Value().toDouble() of a whole or real number; nullopt for any
        // other value.
        std::optional<double> real() const;
        bool esBit() const { return celda.kind == ado::ResultRows::Kind::Bool; }

    private:
        std::optional<QVariant> m_valor;
    };

    // `campo` on the current row of `rs`, read the first time it is asked.
    Leido& de(const ado::Recordset& rs, Campo campo)
    {
        Entrada& entrada = m_campos[std::size_t(campo)];
        if (entrada.fila != m_fila)
            lee(entrada, rs, campo);
        return entrada.leido;
    }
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

    void lee(Entrada& entrada, const ado::Recordset& rs, Campo campo);

    PosicionesCampos m_posiciones;
    unsigned m_fila = 1;
    std::array<Entrada, kCampos> m_campos;
};

} // namespace vouchers
