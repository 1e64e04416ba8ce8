// The request browser: pending request lines by article or by request, the
// detail of the clicked row and the column sorting.
#include "purchase_requests/FrmAvrelon.h"

#include "purchase_requests/CargaFilas.h"
#include "purchase_requests/ColumnasListas.h"

#include "numbering/NumberingText.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Twips.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>

#include <cmath>
#include <vector>

namespace purchase_requests {

namespace {

using controls::ListItem;
using controls::ListView;

const QString kTituloDetalle = QStringLiteral("Detalle de Solicitud de Compra de ");

// A line without description is listed with an empty one: both match it.
QString condicionDescripcion(const QString& descripcion, QVariantList& valores)
{
    if (descripcion.isEmpty())
        return QStringLiteral("(Descripcion IS NULL OR Descripcion = '') ");
    valores << descripcion;
    return QStringLiteral("Descripcion = ? ");
}

int anchoReal(double twips)
{
    return static_cast<int>(std::nearbyint(twips));
}

// A column of a column set: header and its width in each view, as a
// function of the list's width W.
struct Columna {
    const char* titulo;
    double porArticulos;
    double porUsuarios;
};

// A shown column is never narrower than its header: "Fecha Entrega" and
// "U.Negocio" read whole whatever the font. Hidden columns stay hidden.
void agregaColumnas(ListView* lista, bool porArticulos, const std::vector<Columna>& columnas)
{
    lista->ListItems().Clear();
    lista->ColumnHeaders().Clear();
    for (const Columna& c : columnas) {
        const int ancho = anchoReal(porArticulos ? c.porArticulos : c.porUsuarios);
        const int columna = lista->ColumnHeaders().Add(QString::fromUtf8(c.titulo), ancho);
        const int titulo = controls::pixelsToTwips(lista->header()->sectionSizeHint(columna));
        if (ancho > 0 && *c.titulo && titulo > ancho)
            lista->ColumnHeaders().setWidth(columna, titulo);
    }
}

} // namespace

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
    return optArticulos->isChecked() == superior;
}

void FrmAvrelon::columnasDeVista(ListView* lista, bool superior)
{
    if (llevaArticulos(superior))
        ColumnasArticulos(lista);
    else
        ColumnasSolicitudes(lista);
}

bool FrmAvrelon::cargaDeVista(ListView* lista, bool superior, ListItem* fila)
{
    return llevaArticulos(superior) ? CargaArticulos(lista, fila) : CargaSolicitudes(lista, fila);
}

void FrmAvrelon::ColumnasArticulos(ListView* lista)
{
    const double w = controls::Width(lista);
    agregaColumnas(lista, optArticulos->isChecked(),
                   {
                       {"", 300, 0},
                       {"Código", w / 7 - 1000, w / 7 - 1000},
                       {"Descripción", w / 7 + 3900, w / 7 + 4200},
                       {"Marca", w / 7 - 1000, w / 7 - 1000},
                       {"Presentacion", w / 7 - 1000, w / 7 - 1000},
                       {"Cantidad", w / 7 - 1000, w / 7 - 1000},
                       {"U.M.", w / 7 - 400, w / 7 - 400},
                   });
}

void FrmAvrelon::ColumnasSolicitudes(ListView* lista)
{
    const double w = controls::Width(lista);
    agregaColumnas(lista, optArticulos->isChecked(),
                   {
                       {"", 0, 300},
                       {"Usuario", 2300, 2000},
                       {"Cantidad", w / 6 - 1000, w / 6 - 1000},
                       {"Comentario", w / 6 + 2850, w / 6 + 2900},
                       {"Fecha", w / 6 - 1000, w / 6 - 1000},
                       {"Fecha Entrega", 1150, 1100},
                       {"NroSolicitud", 0, 0},
                       {"Proveedor", 2300, 2000},
                       {"U.Negocio", 800, 1000},
                   });
}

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
        valores = {startup::gUtil().FormateaCodigo(fila->SubItems(kColCodigo), 25)};
        restriccion = QStringLiteral(" AND IDARTICULO = ? and ")
            + condicionDescripcion(fila->SubItems(kColDescripcion), valores);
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
    if (!startup::gDB().gOpenFlag)
        return true;
    return CargaFilas(lista, sentencia, valores,
                      {"Usuario", "Cantidad", "Comentario", "FechaCarga", "FechaComprometido", "nrosolicitud",
                       "ProveedorSug", "UNegocio"});
}

QString FrmAvrelon::SentenciaArticulos(ListItem* fila, QVariantList& valores) const
{
    if (fila)
        valores = {fila->SubItems(kColNroSolicitud)};
    const QString restriccion = fila ? QStringLiteral(" AND NROSOLICITUD = ?") : QString();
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
    // Only the article code is trimmed.
    return CargaFilas(lista, sentencia, valores,
                      {"IdArticulo", "Descripcion", "Marca", "Presentacion", "Cantidad", "unimed"},
                      [](ListItem* fila, QStringList& textos) {
                          textos[kColCodigo - 1] = vb::Trim(textos.at(kColCodigo - 1));
                          SubItemsEnOrden(fila, textos);
                      });
}

void FrmAvrelon::LvwCab_ItemClick(ListItem* Item)
{
    const bool porArticulos = optArticulos->isChecked();
    vb::StepRunner(vb::OnError::Report,
                   [this](const vb::VbError& e) { return MuestraError(e, QStringLiteral("LvwCab_ItemClick")); })
        .run({
            [&] { columnasDeVista(LvwDet, false); },
            [&] {
                if (!cargaDeVista(LvwDet, false, Item))
                    throw numbering::LecturaFallida();
            },
            [&] {
                const QString nombre = porArticulos ? Item->SubItems(kColDescripcion) : Item->SubItems(kColUsuario);
                lblDet->setText(kTituloDetalle + nombre);
            },
        });
}

void FrmAvrelon::LvwCab_ColumnClick(int columna)
{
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
            if (orden == 1) {
                lista->setSortOrder(controls::SortOrder::Ascending);
                orden = 0;
            } else {
                lista->setSortOrder(controls::SortOrder::Descending);
                orden = 1;
            }
        },
        [&] {
            lista->setSorted(true);
            lista->setSortKey(columna);
        },
        [&] {
            if (ListItem* elegida = lista->SelectedItem())
                elegida->EnsureVisible();
        },
    });
}

void FrmAvrelon::optArticulos_Click()
{
    Inicializa();
}

void FrmAvrelon::optUsuarios_Click()
{
    Inicializa();
}

} // namespace purchase_requests
