// The saved quote requests: pending ones (with check boxes, to load one) and
// cancelled ones (to read only).
#include "purchase_requests/FrmAvrelon.h"

#include "purchase_requests/ColumnasListas.h"

#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/controls/ListView.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/ValueText.h"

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
    db::DB_Dll& db = startup::gDB();
    dravont2::Util& util = startup::gUtil();
    auto texto = [&](const ado::Recordset& rs, const char* campo) {
        return vb::ValueText(util.ValorCampo(rs[QString::fromLatin1(campo)]), vb::TextForm::List);
    };
    QString sql = sentencia;
    ado::Recordset rs;
    if (db.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified, true)
        == db::Lectura::Fallida)
        return false;
    for (; !rs.Eof(); rs.MoveNext()) {
        controls::ListItem* fila = lista->ListItems().Add();
        fila->setSubItems(kColFechaCotizacion, texto(rs, "fecha"));
        fila->setSubItems(kColNroCotizacion, texto(rs, "IdComprobante"));
        fila->setSubItems(kColProveedorCotizacion, texto(rs, "Cuenta") + QStringLiteral("   ") + texto(rs, "Nombre"));
        fila->setSubItems(kColCCosto, texto(rs, "CCOSTO"));
        // Loading the quote takes its account from here, not from the shown text.
        fila->setTag(util.ValorCampo(rs[QStringLiteral("Cuenta")]).toString());
    }
    db.CierraRecordset(rs);
    return true;
}

} // namespace purchase_requests
