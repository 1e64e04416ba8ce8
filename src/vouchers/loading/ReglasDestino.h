#pragma once

#include <QString>

namespace vouchers {

// What the destination voucher type changes in a load, from one table of
// (source type, destination types, rule).
struct ReglasDestino {
    // An invoice: an empty destination letter becomes "A" and the lines are
    // read with the invoicing query.
    bool factura = false;
    // A delivery note made into a credit note: quantities shown negated.
    bool niega = false;
    // A proforma: proforma marks, and lines of another business unit kept.
    bool proforma = false;
    // An order invoiced in several sheets: the operator is told how many.
    bool avisoHojas = false;
    // An invoice made into a credit note keeps its price-list prices.
    bool conservaPreciosLista = false;

    static ReglasDestino para(const QString& TC, const QString& CpteDestino);
};

} // namespace vouchers
