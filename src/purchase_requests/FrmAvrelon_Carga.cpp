// Loading a saved quote request from the pending list as the active one.
#include "purchase_requests/FrmAvrelon.h"

#include "purchase_requests/ColumnasListas.h"

#include "numbering/NumberingText.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/Fenlow.h"
#include "platform/controls/ListView.h"
#include "platform/controls/SSTab.h"
#include "platform/ui/BusyGuard.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/win/Regional.h"

#include <QHash>
#include <QListWidget>
#include <QPushButton>

namespace purchase_requests {

namespace {

using controls::ListItem;

// The stored lines grouped by code and description, with what the article
// master says of each; codes the master does not hold by their own code are
// resolved one by one afterwards.
const QString kLineasCotizacion = QStringLiteral(
    "SELECT I.IDARTICULO, I.DESCRIPCION, SUM(I.CANTIDAD) AS CANTIDAD, A.IDARTICULO AS HALLADO, "
    "A.PRESENTACION, T.DESCRIPCION AS MARCA "
    "FROM C_MV_CPTEINSUMOS I LEFT JOIN V_MA_ARTICULOS A ON A.IDARTICULO = I.IDARTICULO "
    "LEFT JOIN V_TA_TIPOARTICULO T ON T.IDTIPO = A.IDTIPO "
    "WHERE I.TC = 'SCOT' AND I.IDCOMPROBANTE = ? "
    "GROUP BY I.IDARTICULO, I.DESCRIPCION, A.IDARTICULO, A.PRESENTACION, T.DESCRIPCION");

} // namespace

void FrmAvrelon::LvwPen_ItemCheck(ListItem* Item)
{
    if (ui::BusyGuard::busy(this)) {
        Item->setChecked(!Item->Checked());
        return;
    }
    // Unchecking leaves the active quote as it is.
    if (!Item->Checked())
        return;
    const int filas = LvwPen->ListItems().Count();
    for (int i = 1; i <= filas; ++i)
        LvwPen->ListItems().Item(i)->setChecked(false);
    Item->setChecked(true);
    const QString id = celda(Item, kColNroCotizacion);
    if (ui::prompter().MsgBox(QStringLiteral("Al realizar esta acción se abortará la carga actual y se presentará la "
                                             "solicitud número: ")
                                  + id + QStringLiteral(" como la solicitud activa.\r\n¿Confirma?"),
                              ui::style::vbYesNo + ui::style::vbQuestion, QStringLiteral("ATENCIÓN"))
        != ui::answer::vbYes) {
        Item->setChecked(false);
        return;
    }
    activaCotizacion(Item);
}

// A load that fails part-way (its box answered other than Retry) is not
// gone on with: no half-read quote is left active.
void FrmAvrelon::activaCotizacion(ListItem* Item)
{
    const bool cargada = vb::StepRunner(vb::OnError::Report, [this](const vb::VbError& e) {
                             return reintentaOSale(e, QStringLiteral("LvwPen_ItemCheck"));
                         }).run({
            [&] { cargaCotizacion(Item); },
            [&] {
                cmdAnular->setEnabled(true);
                cmdOC->setEnabled(true);
                Fenlow1->setBoton6(true);
            },
        });
    if (!cargada)
        dejaSinCotizacionActiva();
}

// The list of pending quotes was drawn again; a quote no longer among them
// leaves the window without an active one.
void FrmAvrelon::vuelveACargar(const QString& id)
{
    for (int i = 1; i <= LvwPen->ListItems().Count(); ++i) {
        ListItem* fila = LvwPen->ListItems().Item(i);
        if (celda(fila, kColNroCotizacion) == id) {
            fila->setChecked(true);
            activaCotizacion(fila);
            return;
        }
    }
    dejaSinCotizacionActiva();
}

void FrmAvrelon::cargaCotizacion(ListItem* Item)
{
    const QString id = celda(Item, kColNroCotizacion);
    LstPro->clear();
    ColumnasArticulosCotizacion();
    mCotizacionCargada = id;
    mLecturaFallida = false;
    // Read before the lines are shown: a change stored after it is seen at the next save.
    mFotoCargada = FotoCotizacion::lee(startup::gDB().gCnn(), id);
    campo("sucursal")->setText(id.mid(0, 4));
    campo("numero")->setText(id.mid(4, 8));
    campo("letra")->setText(id.mid(12, 1));
    CampoTexto* ccosto = campo("ccosto");
    ccosto->setText(vb::Trim(celda(Item, kColCCosto)));
    ccosto->setEnabled(false);
    aceptaCampo(ccosto);
    if (mLecturaFallida)
        throw numbering::LecturaFallida();
    // The account comes from the row's data, whatever blanks it holds.
    CampoTexto* cuenta = campo("cuenta");
    cuenta->setText(Item->Tag());
    aceptaCampo(cuenta);
    if (mLecturaFallida)
        throw numbering::LecturaFallida();
    SSTab1->setTabEnabled(0, false);

    // Each stored line joins the article list with its texts and tick in
    // place; a code the master does not hold by itself is resolved once in.
    // Quantities repeat along a quote: each one is formatted once.
    QHash<QString, QString> cantidades;
    QString sql = kLineasCotizacion;
    ado::Recordset rs;
    if (startup::gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                                      ado::adCmdUnspecified, true, QVariantList{id})
        == db::Lectura::Fallida)
        throw numbering::LecturaFallida();
    const ado::Field campoCodigo = rs[QStringLiteral("IdArticulo")];
    const ado::Field campoDescripcion = rs[QStringLiteral("Descripcion")];
    const ado::Field campoHallado = rs[QStringLiteral("HALLADO")];
    const ado::Field campoCantidad = rs[QStringLiteral("Cantidad")];
    const ado::Field campoMarca = rs[QStringLiteral("Marca")];
    const ado::Field campoPresentacion = rs[QStringLiteral("Presentacion")];
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString codigo = campoCodigo.Text();
        const QString descripcion = campoDescripcion.Text();
        const bool hallado = !campoHallado.IsNull();
        const QString cantidad = vb::Currency::fromDouble(campoCantidad.Value().toDouble())
                                     .toString(win::regional().decimalSeparator);
        auto formateada = cantidades.constFind(cantidad);
        if (formateada == cantidades.constEnd())
            formateada = cantidades.insert(cantidad, startup::FmtMoneda(cantidad, -1, false));
        ListItem* fila = LvwArt->ListItems().AddFilled(
            mColArticulosCotizacion.fila({{kColCodigo, codigo},
                                          {kColDescripcion, descripcion},
                                          {kColMarca, hallado ? vb::Trim(campoMarca.Text()) : QString()},
                                          {kColPresentacion, hallado ? campoPresentacion.Text() : QString()},
                                          {kColCantidad, *formateada}}),
            true);
        if (!hallado)
            completaArticulo(fila, codigo);
        mProcedencia.ponFila(ProcedenciaCotizacion::claveArticulo(codigo, descripcion), fila);
    }
}

} // namespace purchase_requests
