#include "vouchers/stock_posting/RepartoFila.h"

#include "platform/vb/VbError.h"

#include <limits>

namespace vouchers::stock {

namespace {

// a / b to the nearest whole number, halves to even.
__int128 cocienteRedondeado(__int128 a, __int128 b)
{
    if (b < 0) {
        a = -a;
        b = -b;
    }
    __int128 cociente = a / b;
    const __int128 resto = a % b;
    const __int128 doble = (resto < 0 ? -resto : resto) * 2;
    if (doble > b || (doble == b && cociente % 2 != 0))
        cociente += a < 0 ? -1 : 1;
    return cociente;
}

} // namespace

RepartoFila::RepartoFila(const std::vector<ItemStock>& items) : m_items(items)
{
    for (const ItemStock& item : items)
        m_cantidad += item.Cantidad;
}

vb::Currency RepartoFila::parte(vb::Currency figura, std::size_t indice) const
{
    if (indice + 1 < m_items.size())
        return parteRedondeada(figura, indice);
    vb::Currency resto = figura;
    for (std::size_t i = 0; i < indice; ++i)
        resto -= parteRedondeada(figura, i);
    return resto;
}

vb::Currency RepartoFila::parteRedondeada(vb::Currency figura, std::size_t indice) const
{
    const qint64 total = vb::Currency::fromDouble(m_cantidad).scaled();
    if (total == 0)
        return {};
    const qint64 propia = vb::Currency::fromDouble(m_items[indice].Cantidad).scaled();
    const __int128 parte = cocienteRedondeado(static_cast<__int128>(figura.scaled()) * propia, total);
    // Items of both signs can make a share larger than the row.
    if (parte > std::numeric_limits<qint64>::max() || parte < std::numeric_limits<qint64>::min())
        throw vb::VbError(vb::errnum::Overflow);
    return vb::Currency::fromScaled(static_cast<qint64>(parte));
}

} // namespace vouchers::stock
