#pragma once

#include <QString>

#include <vector>

namespace controls {
class FlexGrid;
}

namespace vouchers::stock {

// One movement of a grid row: a lot, a serial, a size or the whole row.
// `Cantidad` is in the row's unit; `CantidadBase` is what the row's lists
// give (the lot's own unit), the same when the row has no lists.
struct ItemStock {
    QString Lote;
    QString Serie;
    double Cantidad = 0;
    double CantidadBase = 0;

    bool tieneLoteOSerie() const;
};

// Splits grid row `fila` into its movements for a pass of sign `signo`. Items
// listed with quantity 0 give no movement; the quantities add up to the row
// quantity (cell 7). An ingress without lots of its own takes `LoteFijo`.
// The egress pass writes back cell 61 ("0" when empty) and, for rows in their
// base unit, cell 74 (the sum of the items).
std::vector<ItemStock> ItemsDeFila(controls::FlexGrid& grid, int fila, int signo, const QString& LoteFijo);

} // namespace vouchers::stock
