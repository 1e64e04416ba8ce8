#pragma once

#include <QString>

namespace vouchers::stock {

// The movement kind of a posted voucher, which chooses the counter motive of
// its accounting entry: 5 reception of a purchase, 4 return of a delivery,
// 3 delivery to the distribution account, 2 loan, 1 delivery, else 0.
short TipoMovimientoStock(const QString& TC, const QString& TcOrigen, bool enComodato, const QString& cuenta);

} // namespace vouchers::stock
