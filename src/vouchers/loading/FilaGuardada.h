#pragma once

#include "vouchers/loading/Campo.h"

#include "platform/vb/Currency.h"

#include <QString>
#include <QVariant>

#include <array>

namespace ado {
class Field;
class Recordset;
} // namespace ado

namespace vouchers {

// How a load reads a stored value for the grids: the null-safe value
// (Util.ValorCampo) as cell text, with numbers in the regional form; as a
// number (Util.ValorDoble), an amount (Util.ValorMoneda) or a stored flag
// (true for a value other than 0).
QString textoDe(const QVariant& valor);
double numeroDe(const QVariant& valor);
vb::Currency monedaDe(const QVariant& valor);
bool marcaDe(const QVariant& valor);

// The current row of the header or of the lines, read by field. Each field's
// position is found by its name when the recordset is opened (abierto),
// as a line is read field by field dozens of times; any other recordset is
// read by name with the functions above.
class FilaGuardada {
public:
    explicit FilaGuardada(const ado::Recordset& rs) : m_rs(rs) { m_posiciones.fill(-1); }

    // The recordset was (re)opened: its fields are found again.
    void abierto();

    // The field's value as stored (Null when it holds none).
    QVariant valor(Campo campo) const;
    bool nulo(Campo campo) const;
    QString texto(Campo campo) const { return textoDe(valor(campo)); }
    QString recortado(Campo campo) const;
    double numero(Campo campo) const { return numeroDe(valor(campo)); }
    vb::Currency moneda(Campo campo) const { return monedaDe(valor(campo)); }
    bool marca(Campo campo) const { return marcaDe(valor(campo)); }

private:
    // A field the recordset lacks raises as the recordset does.
    ado::Field campo(Campo campo) const;

    const ado::Recordset& m_rs;
    std::array<int, kCampos> m_posiciones;
};

} // namespace vouchers
