#pragma once

#include <QString>

#include <vector>

namespace purchase_requests {

// A ticked article of the quote: code, description and quantity as listed.
struct LineaOC {
    QString codigo;
    QString descripcion;
    QString cantidad;
};

// The purchase-order payload for the purchase-voucher program: "SCOT", the
// quote id (branch, number and letter joined), then "|"-separated the
// provider account and each line's code, description and quantity, and a
// closing "|". Each value loses ";", "|" and "@" (so none can end the
// payload, add a field or start a launch parameter) and its outer blanks.
QString ParametroOC(const QString& sucursal, const QString& numero, const QString& letra, const QString& cuenta,
                    const std::vector<LineaOC>& lineas);

} // namespace purchase_requests
