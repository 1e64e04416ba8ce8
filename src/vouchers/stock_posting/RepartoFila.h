#pragma once

#include "vouchers/stock_posting/ItemsFila.h"

#include "platform/vb/Currency.h"

#include <cstddef>
#include <vector>

namespace vouchers::stock {

// The items a grid row is split into, and what each of them takes of a figure
// of the whole row (its packages, kilos, cubic metres): a share in proportion
// to its quantity, at the ten-thousandths the stock columns keep, halves to
// even. The last item takes what the others leave, so the shares add up to the
// row's figure exactly; a row of one item keeps its figure.
class RepartoFila {
public:
    explicit RepartoFila(const std::vector<ItemStock>& items);

    const ItemStock& item(std::size_t indice) const { return m_items.at(indice); }
    std::size_t items() const { return m_items.size(); }
    // The row's quantity: its items' added up.
    double cantidad() const { return m_cantidad; }

    vb::Currency parte(vb::Currency figura, std::size_t indice) const;

private:
    vb::Currency parteRedondeada(vb::Currency figura, std::size_t indice) const;

    const std::vector<ItemStock>& m_items;
    double m_cantidad = 0;
};

} // namespace vouchers::stock
