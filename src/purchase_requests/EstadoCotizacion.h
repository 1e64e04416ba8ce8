#pragma once

#include <QString>

namespace ado {
class Connection;
}

namespace purchase_requests {

// Where a saved quote request stands, as read now: another station may have
// cancelled it or the purchase-voucher program finished it.
enum class EstadoCotizacion { NoGrabada, Pendiente, Anulada, Finalizada };

EstadoCotizacion estadoCotizacion(ado::Connection& cnn, const QString& id);

// Why a quote request is no longer pending, for the clerk: "fue anulada en
// otro puesto" or "fue finalizada en otro puesto".
QString motivoNoPendiente(EstadoCotizacion estado);

} // namespace purchase_requests
