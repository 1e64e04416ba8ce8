#pragma once

#include "vouchers/loading/Campo.h"

#include "platform/ado/Backend.h"
#include "platform/ado/Field.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Strings.h"

#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace ado {
class Recordset;
}

namespace vouchers {

// A value as FilaGuardada reads it (below), for values held outside a recordset.
QString textoDe(const QVariant& valor);
double numeroDe(const QVariant& valor);
vb::Currency monedaDe(const QVariant& valor);
bool marcaDe(const QVariant& valor);
// The same of a field's value; a number the recordset keeps is read as a
// number, not through a QVariant or its text.
QString textoDe(const ado::Field& campo);
double numeroDe(const ado::Field& campo);
vb::Currency monedaDe(const ado::Field& campo);
bool marcaDe(const ado::Field& campo);
// The amount that both the number's ten-decimal text and its vb::CStr text
// read as, found from the number alone; none where reading a text could
// give another amount (more than four decimals, or too large).
std::optional<vb::Currency> monedaExacta(double numero);

// The one reader of every recordset a load opens: the current row, field by
// field, as the grids take it. A field is named by Campo (its position is
// found once for each recordset opened, as a line is read field by field
// dozens of times) or, in the few records read once, by its name.
//
// The value as stored (Null when it holds none); as cell text, the null-safe
// value (Util.ValorCampo) with numbers in the regional form; as a number
// (Util.ValorDoble), an amount (Util.ValorMoneda) or a stored flag (true for
// a value other than 0). A field the recordset lacks raises as the recordset
// does.
class FilaGuardada {
public:
    // Reads no recordset until lee() names one.
    FilaGuardada() : FilaGuardada(nullptr) {}
    explicit FilaGuardada(const ado::Recordset& rs) : FilaGuardada(&rs) {}

    // The recordset was (re)opened: its fields are found again unless its
    // columns are those it had. Raises as the recordset does when it is closed.
    void abierto();
    // From now on the row of `rs` (open) is read; the rows of one result
    // keep the positions found in the first.
    void lee(const ado::Recordset& rs);

    template <typename Clave>
    QVariant valor(const Clave& clave) const { return campo(clave).Value(); }
    template <typename Clave>
    bool nulo(const Clave& clave) const { return campo(clave).IsNull(); }
    template <typename Clave>
    QString texto(const Clave& clave) const { return textoDe(campo(clave)); }
    template <typename Clave>
    QString recortado(const Clave& clave) const { return vb::Trim(texto(clave)); }
    template <typename Clave>
    double numero(const Clave& clave) const { return numeroDe(campo(clave)); }
    template <typename Clave>
    vb::Currency moneda(const Clave& clave) const { return monedaDe(campo(clave)); }
    template <typename Clave>
    bool marca(const Clave& clave) const { return marcaDe(campo(clave)); }
    template <typename Clave>
    std::optional<double> guardado(const Clave& clave) const { return campo(clave).Number(); }

private:
    static constexpr int kSinBuscar = -2;

    explicit FilaGuardada(const ado::Recordset* rs) : m_rs(rs) { m_posiciones.fill(kSinBuscar); }

    ado::Field campo(Campo campo) const;
    ado::Field campo(const QString& nombre) const;

    const ado::Recordset* m_rs;
    QVector<ado::ColumnInfo> m_columnas; // those the positions were found in
    mutable std::array<int, kCampos> m_posiciones;
};

} // namespace vouchers
