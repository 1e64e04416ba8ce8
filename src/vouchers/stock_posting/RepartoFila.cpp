/*
 * Splits a row's quantity among its items in proportion to their own quantities, in Currency's
 * scaled units with __int128 arithmetic. pesos weighs each item by the magnitude of its scaled
 * quantity. cuota rounds each exact share to the nearest unit, ties to even. ajusta then moves
 * single units so the shares add up to the figure. parte caches each figure's split in m_partes so
 * later items of the row reuse it.
 */
#include "vouchers/stock_posting/RepartoFila.h"

#include <algorithm>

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

// The size of each item's quantity in ten-thousandths, and their total; with
// every item at 0, each weighs 1.
std::vector<__int128> RepartoFila::pesos(__int128& total) const
{
    std::vector<__int128> pesos(m_items.size());
    total = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        pesos[i] = tamanoDe(vb::Currency::fromDouble(m_items[i].Cantidad).scaled());
        total += pesos[i];
    }
    if (total == 0) {
        std::fill(pesos.begin(), pesos.end(), 1);
        total = static_cast<__int128>(pesos.size());
    }
    return pesos;
}

RepartoFila::Cuota RepartoFila::cuota(__int128 exacta, __int128 total)
{
    Cuota c{exacta / total, exacta % total, false};
    // Halves go to the even result: 5/2 stays 2, while 7/2 becomes 4.
    c.subio = c.resto * 2 > total || (c.resto * 2 == total && c.redondeada % 2 != 0);
    if (c.subio)
        ++c.redondeada;
    return c;
}

// Short, a share rounded down takes one more, the largest remainder first;
// over, a share rounded up gives one back, the smallest first; the later item
// first on a tie. The shares that move are selected, not sorted.
void RepartoFila::ajusta(std::vector<Cuota>& cuotas, __int128 falta)
{
    if (falta == 0)
        return;
    const bool corto = falta > 0;
    std::vector<std::size_t> candidatas;
    for (std::size_t i = 0; i < cuotas.size(); ++i)
        if (corto ? !cuotas[i].subio && cuotas[i].resto > 0 : cuotas[i].subio)
            candidatas.push_back(i);
    // No more units move than the shortfall or excess, nor more than there are candidates.
    const std::size_t mueven = std::min(candidatas.size(), static_cast<std::size_t>(corto ? falta : -falta));
    const auto antes = [&](std::size_t a, std::size_t b) {
        if (cuotas[a].resto != cuotas[b].resto)
            return corto ? cuotas[a].resto > cuotas[b].resto : cuotas[a].resto < cuotas[b].resto;
        return a > b;
    };
    // Only the first `mueven` candidates by `antes` matter, so a partial selection is enough.
    std::nth_element(candidatas.begin(), candidatas.begin() + static_cast<std::ptrdiff_t>(mueven), candidatas.end(),
                     antes);
    for (std::size_t j = 0; j < mueven; ++j)
        cuotas[candidatas[j]].redondeada += corto ? 1 : -1;
}

std::vector<vb::Currency> RepartoFila::partes(vb::Currency figura) const
{
    // With zero or one item the whole figure is that item's share, with no rounding.
    if (m_items.size() <= 1)
        return std::vector<vb::Currency>(m_items.size(), figura);
    __int128 total = 0;
    const std::vector<__int128> peso = pesos(total);
    const __int128 tamano = tamanoDe(figura.scaled());
    std::vector<Cuota> cuotas(m_items.size());
    __int128 falta = tamano;
    // With figure 10 units and weights 1, 1, 1, each share is 3 with remainder 1, leaving falta 1.
    // ajusta gives the unit to the last item on the tie, so the shares are 3, 3, 4.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        cuotas[i] = cuota(tamano * peso[i], total);
        falta -= cuotas[i].redondeada;
    }
    ajusta(cuotas, falta);
    std::vector<vb::Currency> partes;
    partes.reserve(cuotas.size());
    for (const Cuota& c : cuotas) {
        // Shares were computed on magnitudes; the figure's sign is put back on each.
        const qint64 enColumna = static_cast<qint64>(c.redondeada);
        partes.push_back(vb::Currency::fromScaled(figura.scaled() < 0 ? -enColumna : enColumna));
    }
    return partes;
}

vb::Currency RepartoFila::parte(vb::Currency figura, std::size_t indice) const
{
    // Splits are cached by the figure's scaled value, so each distinct figure is divided once.
    auto hallada = m_partes.find(figura.scaled());
    if (hallada == m_partes.end())
        hallada = m_partes.emplace(figura.scaled(), partes(figura)).first;
    return hallada->second.at(indice);
}

} // namespace vouchers::stock
