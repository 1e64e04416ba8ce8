#pragma once

#include <QString>

namespace purchase_requests {

// The voucher type of a quote request, as the suite's tables and programs
// know it. A statement's own text names it as the suite's statements do.
inline const QString kTipoCotizacion = QStringLiteral("SCOT");

} // namespace purchase_requests
