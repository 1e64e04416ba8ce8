// The saved quote requests: pending ones (with check boxes, to load one) and
// cancelled ones (to read only).
#include "purchase_requests/FrmAvrelon.h"

#include "purchase_requests/CargaFilas.h"
#include "purchase_requests/ColumnasListas.h"

#include "platform/controls/ListView.h"

namespace purchase_requests {

namespace {

using controls::ListView;

// Both lists share the row layout; only the first column's width and the
// cost centre's header differ.
void columnasCotizaciones(ListView* lista, int anchoCasilla, const QString& tituloCCosto)
{
    lista->ListItems().Clear();
    lista->ColumnHeaders().Clear();
    lista->ColumnHeaders().Add(QString(), anchoCasilla);
    lista->ColumnHeaders().Add(QStringLiteral("Fecha"), 1500);
    lista->ColumnHeaders().Add(QStringLiteral("Nro Solicitud"), 1500);
    lista->ColumnHeaders().Add(QStringLiteral("Proveedor"), 7000);
    lista->ColumnHeaders().Add(tituloCCosto, 1500);
}

} // namespace

void FrmAvrelon::ColumnasCotizacionesPendientes()
{
    columnasCotizaciones(LvwPen, 300, QStringLiteral("U.Negocio"));
}

bool FrmAvrelon::CargaCotizacionesPendientes()
{
    ColumnasCotizacionesPendientes();
    return cargaCotizaciones(LvwPen, QStringLiteral(
        "SELECT * FROM C_MV_CPTE WHERE TC = 'SCOT' AND FINALIZADO = 0 AND ANULADA=0 ORDER BY IDCOMPROBANTE"));
}

bool FrmAvrelon::CargaCotizacionesAnuladas()
{
    columnasCotizaciones(LvwAnul, 0, QStringLiteral("C.Costo"));
    return cargaCotizaciones(LvwAnul, QStringLiteral(
        "SELECT * FROM C_MV_CPTE WHERE TC = 'SCOT' AND ANULADA = 1 ORDER BY IDCOMPROBANTE"));
}

bool FrmAvrelon::cargaCotizaciones(ListView* lista, const QString& sentencia)
{
    return CargaFilas(lista, sentencia, {}, {"fecha", "IdComprobante", "Cuenta", "Nombre", "CCOSTO"},
                      [](controls::ListItem* fila, QStringList& textos) {
                          fila->setSubItems(kColFechaCotizacion, textos.at(0));
                          fila->setSubItems(kColNroCotizacion, textos.at(1));
                          fila->setSubItems(kColProveedorCotizacion, textos.at(2) + QStringLiteral("   ") + textos.at(3));
                          fila->setSubItems(kColCCosto, textos.at(4));
                          // Loading the quote takes its account from here, not from the shown text.
                          fila->setTag(textos.at(2));
                      });
}

} // namespace purchase_requests
