#pragma once

#include "vouchers/stock_posting/ItemsFila.h"

#include "platform/vb/Currency.h"

#include <cstddef>
#include <map>
#include <vector>

namespace vouchers::stock {

// The items a grid row is split into, and what each of them takes of a figure
// of the whole row (its units, base units, packages, kilos, cubic metres): a
// share in proportion to the size of its quantity, at the ten-thousandths the
// stock columns keep. Each share is the figure's exact part rounded to the
// nearest ten-thousandth (halves to even); the ten-thousandths the rounding
// leaves over or takes too many go to or come from the shares the rounding
// moved furthest, the later item first on a tie. So every share has the
// figure's sign, lies between 0 and the figure, and the shares add up to the
// figure exactly, also where returned lots make items of both signs. A row of
// one item keeps its figure; items all of quantity 0 share it equally.
class RepartoFila {
public:
    explicit RepartoFila(const std::vector<ItemStock>& items);

    const ItemStock& item(std::size_t indice) const { return m_items.at(indice); }
    std::size_t items() const { return m_items.size(); }
    // The row's quantity: its items' added up.
    double cantidad() const { return m_cantidad; }

    // Every item's share of the figure, in the items' order. A quantity too
    // large for the stock columns raises Overflow.
    std::vector<vb::Currency> partes(vb::Currency figura) const;
    // One item's share: the row's shares of a figure are worked out when the
    // first of them is asked for, and kept for the other items.
    vb::Currency parte(vb::Currency figura, std::size_t indice) const;

private:
    // An item's exact part of the figure's size, rounded to the nearest whole
    // ten-thousandth (halves to even); `resto` over the weights' total tells
    // how far the rounding moved it.
    struct Cuota {
        __int128 redondeada = 0;
        __int128 resto = 0;
        bool subio = false;
    };

    std::vector<__int128> pesos(__int128& total) const;
    static Cuota cuota(__int128 exacta, __int128 total);
    static void ajusta(std::vector<Cuota>& cuotas, __int128 falta);

    const std::vector<ItemStock>& m_items;
    double m_cantidad = 0;
    // The shares of each figure asked for, by its ten-thousandths.
    mutable std::map<qint64, std::vector<vb::Currency>> m_partes;
};

} // namespace vouchers::stock
