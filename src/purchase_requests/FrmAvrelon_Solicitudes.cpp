// The request browser: pending request lines by article or by request, the
// detail of the clicked row and the column sorting.
#include "purchase_requests/FrmAvrelon.h"

#include "purchase_requests/CargaFilas.h"
#include "purchase_requests/ColumnasListas.h"

#include "numbering/NumberingText.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/controls/ListItem.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Twips.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>

#include <utility>

namespace purchase_requests {

namespace {

using controls::ListItem;
using controls::ListView;

// Prefix of the lower list's title; the clicked row's description or user is appended to it.
const QString kTituloDetalle = QStringLiteral("Detalle de Solicitud de Compra de ");

// A line without description is listed with an empty one: both match it.
QString condicionDescripcion(const QString& descripcion, QVariantList& valores)
{
    // No value is bound here, so the bound values hold only the article code and match the single
    // placeholder left.
    if (descripcion.isEmpty())
        return QStringLiteral("(Descripcion IS NULL OR Descripcion = '') ");
    // Appended after the article code, in the order of the placeholders "IDARTICULO = ? and
    // Descripcion = ?".
    valores << descripcion;
    return QStringLiteral("Descripcion = ? ");
}

// A shown column is never narrower than its header: "Fecha Entrega" and
// "U.Negocio" read whole whatever the font. Hidden columns stay hidden.
void armaColumnas(ListView* lista, bool porArticulos, const ColumnasLista& columnas)
{
    columnas.arma(lista, porArticulos);
    for (int c = 0; c < lista->ColumnHeaders().Count(); ++c) {
        const int ancho = lista->ColumnHeaders().Width(c);
        // The header's size hint comes in pixels and is turned into twips to compare it with the
        // column widths.
        const int titulo = controls::pixelsToTwips(lista->header()->sectionSizeHint(c));
        // A width of 0 is a hidden column and an empty header has nothing to fit; both keep their
        // width.
        if (ancho > 0 && !lista->ColumnHeaders().Text(c).isEmpty() && titulo > ancho)
            lista->ColumnHeaders().setWidth(c, titulo);
    }
}

} // namespace

// Both view options are enabled and both lists get their columns, but only the upper list is
// loaded; the lower one fills on a row click. A failed load returns false before the marks are
// restored.
bool FrmAvrelon::ArmaVistas()
{
    optArticulos->setEnabled(true);
    optUsuarios->setEnabled(true);
    columnasDeVista(LvwCab, true);
    columnasDeVista(LvwDet, false);
    if (!cargaDeVista(LvwCab, true, nullptr))
        return false;
    RestauraMarcas();
    return true;
}

// The view by articles puts the article set on the upper list and the
// request set on the lower one; the view by users swaps them.
bool FrmAvrelon::llevaArticulos(bool superior) const
{
    // Worked through: with the view by articles, the upper list (true == true) gets articles and
    // the lower (true == false) requests; with the view by users, the upper gets requests and the
    // lower articles.
    return optArticulos->isChecked() == superior;
}

void FrmAvrelon::columnasDeVista(ListView* lista, bool superior)
{
    if (llevaArticulos(superior))
        ColumnasArticulos(lista);
    else
        ColumnasSolicitudes(lista);
}

// A null row loads the whole set; a row restricts the load to what that row names.
bool FrmAvrelon::cargaDeVista(ListView* lista, bool superior, ListItem* fila)
{
    return llevaArticulos(superior) ? CargaArticulos(lista, fila) : CargaSolicitudes(lista, fila);
}

void FrmAvrelon::ColumnasArticulos(ListView* lista)
{
    // The view option passed sets the layout, while the set passed decides which columns; the same
    // holds for ColumnasSolicitudes.
    armaColumnas(lista, optArticulos->isChecked(), mColArticulos);
}

void FrmAvrelon::ColumnasSolicitudes(ListView* lista)
{
    armaColumnas(lista, optArticulos->isChecked(), mColSolicitudes);
}

// The request lists show the set the view puts on them; the other lists
// always show their own.
const ColumnasLista& FrmAvrelon::columnasDe(const ListView* lista) const
{
    // A list other than these five raises InvalidPropertyValue.
    if (lista == LvwCab || lista == LvwDet)
        return llevaArticulos(lista == LvwCab) ? mColArticulos : mColSolicitudes;
    if (lista == LvwArt)
        return mColArticulosCotizacion;
    if (lista == LvwPen)
        return mColPendientes;
    if (lista == LvwAnul)
        return mColAnuladas;
    throw vb::VbError(vb::errnum::InvalidPropertyValue);
}

ColumnasLista& FrmAvrelon::columnasDe(const ListView* lista)
{
    // Reuses the const lookup; every set it can return is a member of this window, so the mutable
    // reference is to a member.
    return const_cast<ColumnasLista&>(std::as_const(*this).columnasDe(lista));
}

QString FrmAvrelon::celda(const ListItem* fila, ClaveColumna clave) const
{
    // The row's tree widget is the list that holds it, so the request lists read their cells
    // through the set the current view gives them.
    return columnasDe(static_cast<const ListView*>(fila->treeWidget())).texto(fila, clave);
}

// Without a row, one row per pending request (no purchase order date, detail state 1) with its
// lines' quantities summed; with an article row, the pending requests holding that article and
// description.
QString FrmAvrelon::SentenciaSolicitudes(ListItem* fila, QVariantList& valores) const
{
    QString restriccion;
    QString agrupa;
    if (!fila) {
        agrupa = QStringLiteral(
            "GROUP BY SOLICITUDCPRA.USUARIO, SOLICITUDCPRA.NROSOLICITUD, SOLICITUDCPRA.FECHACARGA, "
            "SOLICITUDCPRA.FECHACOMPROMETIDO, SOLICITUDCPRA.COMENTARIO, SOLICITUDCPRA.FECHAORDENCPRA, "
            "SOLICITUDCPRA.ProveedorSug, SOLICITUDCPRA.Unegocio  ");
    } else {
        // The article goes in bound: every tick of an article runs one and
        // the same statement.
        valores = {startup::gUtil().FormateaCodigo(celda(fila, kColCodigo), 25)};
        restriccion = QStringLiteral(" AND IDARTICULO = ? and ")
            + condicionDescripcion(celda(fila, kColDescripcion), valores);
        agrupa = QStringLiteral("GROUP BY SOLICITUDCPRADET.NROSOLICITUD, SOLICITUDCPRA.NROSOLICITUD, ")
            + QStringLiteral("SOLICITUDCPRA.FECHACARGA, SOLICITUDCPRA.FECHACOMPROMETIDO, ")
            + QStringLiteral("SOLICITUDCPRA.USUARIO, SOLICITUDCPRA.COMENTARIO, "
                             "SOLICITUDCPRA.FECHAORDENCPRA,SOLICITUDCPRA.ProveedorSug, SOLICITUDCPRA.Unegocio ");
    }
    return QStringLiteral("SELECT ") + mCamposSolicitud
        + QStringLiteral(", SUM(SOLICITUDCPRADET.CANTIDAD) AS CANTIDAD ")
        + QStringLiteral("FROM SOLICITUDCPRA INNER JOIN SOLICITUDCPRADET ")
        + QStringLiteral("ON SOLICITUDCPRA.NROSOLICITUD = SOLICITUDCPRADET.NROSOLICITUD ")
        + QStringLiteral("WHERE FECHAORDENCPRA IS NULL AND SOLICITUDCPRADET.ESTADO = 1 ") + restriccion + agrupa;
}

bool FrmAvrelon::CargaSolicitudes(ListView* lista, ListItem* fila)
{
    QVariantList valores;
    const QString sentencia = SentenciaSolicitudes(fila, valores);
    // The statement is built first; with the connection closed nothing is read and the load counts
    // as done, leaving the list as it was.
    if (!startup::gDB().gOpenFlag)
        return true;
    return CargaFilas(lista, mColSolicitudes, sentencia, valores);
}

QString FrmAvrelon::SentenciaArticulos(ListItem* fila, QVariantList& valores) const
{
    // A row here is a request row, so its number restricts the articles to that request's lines.
    if (fila)
        valores = {celda(fila, kColNroSolicitud)};
    const QString restriccion = fila ? QStringLiteral(" AND NROSOLICITUD = ?") : QString();
    // The right outer joins keep request lines whose article is missing from V_MA_ARTICULOS or has
    // no type; their barcode, type, presentation and brand come back null.
    return QStringLiteral("SELECT SolicitudCpraDet.IdArticulo, SolicitudCpraDet.Descripcion,")
        + QStringLiteral("SUM(SolicitudCpraDet.Cantidad) AS CANTIDAD,UniMed,")
        + QStringLiteral("V_MA_ARTICULOS.CODIGOBARRA, V_MA_ARTICULOS.IDTIPO,")
        + QStringLiteral("V_MA_ARTICULOS.Presentacion,") + QStringLiteral("V_TA_TipoArticulo.Descripcion AS Marca")
        + QStringLiteral(" FROM V_TA_TipoArticulo RIGHT OUTER JOIN")
        + QStringLiteral(" V_MA_ARTICULOS ON  V_TA_TipoArticulo.IdTipo = V_MA_ARTICULOS.IDTIPO RIGHT OUTER")
        + QStringLiteral(" Join    SolicitudCpraDet ON")
        + QStringLiteral(" V_MA_ARTICULOS.IdArticulo = SolicitudCpraDet.IdArticulo")
        + QStringLiteral(" Where (SolicitudCpraDet.Estado = 1) ") + restriccion
        + QStringLiteral(" GROUP BY SolicitudCpraDet.IdArticulo,")
        + QStringLiteral("SolicitudCpraDet.Descripcion,SolicitudCpraDet.UniMed,")
        + QStringLiteral("V_MA_ARTICULOS.CODIGOBARRA, V_MA_ARTICULOS.IDTIPO,")
        + QStringLiteral("V_MA_ARTICULOS.Presentacion , V_TA_TipoArticulo.Descripcion");
}

bool FrmAvrelon::CargaArticulos(ListView* lista, ListItem* fila)
{
    QVariantList valores;
    const QString sentencia = SentenciaArticulos(fila, valores);
    if (!startup::gDB().gOpenFlag)
        return true;
    return CargaFilas(lista, mColArticulos, sentencia, valores);
}

void FrmAvrelon::LvwCab_ItemClick(ListItem* Item)
{
    // The view is read once here, so the title names the row by the same view its columns were
    // laid out with.
    const bool porArticulos = optArticulos->isChecked();
    vb::StepRunner(vb::OnError::Report,
                   [this](const vb::VbError& e) { return MuestraError(e, QStringLiteral("LvwCab_ItemClick")); })
        .run({
            [&] { columnasDeVista(LvwDet, false); },
            [&] {
                // A load that reports failure is raised as an error, so it is shown through the
                // same MuestraError box as any raised error.
                if (!cargaDeVista(LvwDet, false, Item))
                    throw numbering::LecturaFallida();
            },
            [&] {
                // In the view by articles the clicked upper row is an article, named by its
                // description; in the view by users it is a request, named by its user.
                const QString nombre = celda(Item, porArticulos ? kColDescripcion : kColUsuario);
                lblDet->setText(kTituloDetalle + nombre);
            },
        });
}

void FrmAvrelon::LvwCab_ColumnClick(int columna)
{
    // mOrdenLista[0] keeps the upper list's last order and mOrdenLista[1] the lower's, so each
    // list flips independently.
    ordenaLista(LvwCab, mOrdenLista[0], columna);
}

void FrmAvrelon::LvwDet_ColumnClick(int columna)
{
    ordenaLista(LvwDet, mOrdenLista[1], columna);
}

// Each click on a list flips its order, whichever column was clicked; the
// list sorts the shown texts.
void FrmAvrelon::ordenaLista(ListView* lista, int& orden, int columna)
{
    vb::StepRunner(vb::OnError::Skip).run({
        [&] {
            // Worked through: from 0 a click sorts descending and stores 1; the next click sorts
            // ascending and stores 0 again.
            if (orden == 1) {
                lista->setSortOrder(controls::SortOrder::Ascending);
                orden = 0;
            } else {
                lista->setSortOrder(controls::SortOrder::Descending);
                orden = 1;
            }
        },
        [&] {
            // The steps run in Skip mode: a step that fails is skipped and the next ones still
            // run.
            lista->setSorted(true);
            lista->setSortKey(columna);
        },
        [&] {
            // Sorting moves rows, so the selected one is scrolled back into view.
            if (ListItem* elegida = lista->SelectedItem())
                elegida->EnsureVisible();
        },
    });
}

void FrmAvrelon::optArticulos_Click()
{
    // Both options go through Inicializa, so a switch of view rebuilds the window the same way
    // either way.
    Inicializa();
}

void FrmAvrelon::optUsuarios_Click()
{
    Inicializa();
}

} // namespace purchase_requests
