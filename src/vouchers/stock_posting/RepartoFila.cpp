#include "vouchers/stock_posting/RepartoFila.h"

namespace vouchers::stock {

namespace {

__int128 tamanoDe(qint64 escalado)
{
    return escalado < 0 ? -static_cast<__int128>(escalado) : escalado;
}

} // namespace

RepartoFila::RepartoFila(const std::vector<ItemStock>& items) : m_items(items)
{
    for (const ItemStock& item : items)
        m_cantidad += item.Cantidad;
}

// The size of the item's quantity in ten-thousandths; with every item at 0
// (a total of 0), each weighs 1.
__int128 RepartoFila::peso(std::size_t indice, bool iguales) const
{
    return iguales ? 1 : tamanoDe(vb::Currency::fromDouble(m_items[indice].Cantidad).scaled());
}

RepartoFila::Cuota RepartoFila::cuota(__int128 tamano, std::size_t indice, const Pesos& pesos) const
{
    const __int128 exacta = tamano * peso(indice, pesos.iguales);
    Cuota c{exacta / pesos.total, exacta % pesos.total, false};
    c.subio = c.resto * 2 > pesos.total || (c.resto * 2 == pesos.total && c.redondeada % 2 != 0);
    if (c.subio)
        ++c.redondeada;
    return c;
}

RepartoFila::Pesos RepartoFila::pesos() const
{
    Pesos p;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        p.total += peso(i, false);
    p.iguales = p.total == 0;
    if (p.iguales)
        p.total = static_cast<__int128>(m_items.size());
    return p;
}

vb::Currency RepartoFila::parte(vb::Currency figura, std::size_t indice) const
{
    const std::size_t n = m_items.size();
    if (n <= 1)
        return figura;
    const __int128 tamano = tamanoDe(figura.scaled());
    const Pesos p = pesos();
    __int128 falta = tamano;
    for (std::size_t i = 0; i < n; ++i)
        falta -= cuota(tamano, i, p).redondeada;
    const Cuota propia = cuota(tamano, indice, p);
    // Short, a share rounded down takes one more, the largest remainder
    // first; over, a share rounded up gives one back, the smallest first.
    const bool toca = falta > 0 ? !propia.subio && propia.resto > 0 : falta < 0 && propia.subio;
    __int128 delante = 0;
    for (std::size_t i = 0; toca && i < n; ++i) {
        const Cuota otra = cuota(tamano, i, p);
        if (otra.subio != propia.subio || otra.resto == 0)
            continue;
        const bool antes = falta > 0 ? otra.resto > propia.resto : otra.resto < propia.resto;
        if (antes || (otra.resto == propia.resto && i > indice))
            ++delante;
    }
    __int128 parte = propia.redondeada;
    if (toca && delante < (falta > 0 ? falta : -falta))
        parte += falta > 0 ? 1 : -1;
    const qint64 enColumna = static_cast<qint64>(parte);
    return vb::Currency::fromScaled(figura.scaled() < 0 ? -enColumna : enColumna);
}

} // namespace vouchers::stock
