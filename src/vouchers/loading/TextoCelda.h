#pragma once

#include "platform/vb/Currency.h"

#include <QString>
#include <QVariant>

// Cell texts of the loaded grids: numbers in the regional form, without
// grouping, as the grid readers expect them.
namespace vouchers {

QString textoMoneda(vb::Currency valor);
// A stored date as its regional text (win::dateText).
QString textoFecha(const QVariant& valor);

} // namespace vouchers
