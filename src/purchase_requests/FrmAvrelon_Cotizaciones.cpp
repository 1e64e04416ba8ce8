// The saved quote requests: pending ones (with check boxes, to load one) and
// cancelled ones (to read only).
#include "purchase_requests/FrmAvrelon.h"

#include "purchase_requests/CargaFilas.h"
#include "purchase_requests/ColumnasListas.h"

#include "platform/controls/ListView.h"

namespace purchase_requests {

void FrmAvrelon::ColumnasCotizacionesPendientes()
{
    mColPendientes.arma(LvwPen, true);
}

bool FrmAvrelon::CargaCotizacionesPendientes()
{
    ColumnasCotizacionesPendientes();
    return cargaCotizaciones(LvwPen, QStringLiteral(
        "SELECT * FROM C_MV_CPTE WHERE TC = 'SCOT' AND FINALIZADO = 0 AND ANULADA=0 ORDER BY IDCOMPROBANTE"));
}

bool FrmAvrelon::CargaCotizacionesAnuladas()
{
    mColAnuladas.arma(LvwAnul, true);
    return cargaCotizaciones(LvwAnul, QStringLiteral(
        "SELECT * FROM C_MV_CPTE WHERE TC = 'SCOT' AND ANULADA = 1 ORDER BY IDCOMPROBANTE"));
}

bool FrmAvrelon::cargaCotizaciones(controls::ListView* lista, const QString& sentencia)
{
    // Loading the quote takes its account from the row's tag, not from the shown text.
    return CargaFilas(lista, columnasDe(lista), sentencia, {}, QStringLiteral("Cuenta"));
}

} // namespace purchase_requests
