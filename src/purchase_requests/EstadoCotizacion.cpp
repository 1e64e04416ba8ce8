/*
 * Reads a quote request's current state from its voucher header and words a state for the clerk.
 */
#include "purchase_requests/EstadoCotizacion.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

namespace purchase_requests {

EstadoCotizacion estadoCotizacion(ado::Connection& cnn, const QString& id)
{
    ado::Recordset rs = cnn.Execute(
        QStringLiteral("SELECT ANULADA, FINALIZADO FROM C_MV_CPTE WHERE TC = 'SCOT' AND IDCOMPROBANTE = ?"),
        QVariantList{id});
    if (rs.Eof())
        return EstadoCotizacion::NoGrabada;
    // Cancellation is checked first, so a header marked both cancelled and finished reads as
    // Anulada.
    if (rs.value(QStringLiteral("ANULADA")).toInt() != 0)
        return EstadoCotizacion::Anulada;
    if (rs.value(QStringLiteral("FINALIZADO")).toInt() != 0)
        return EstadoCotizacion::Finalizada;
    return EstadoCotizacion::Pendiente;
}

QString motivoNoPendiente(EstadoCotizacion estado)
{
    switch (estado) {
    case EstadoCotizacion::Anulada:
        return QStringLiteral("fue anulada en otro puesto");
    case EstadoCotizacion::Finalizada:
        return QStringLiteral("fue finalizada en otro puesto");
    case EstadoCotizacion::NoGrabada:
        return QStringLiteral("no está grabada");
    case EstadoCotizacion::Pendiente:
        // Pendiente falls through to the text after the switch, which also covers any value
        // outside the enum.
        break;
    }
    return QStringLiteral("está pendiente");
}

} // namespace purchase_requests
