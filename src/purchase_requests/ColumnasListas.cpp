/*
 * Declares the columns of each list and maps column keys to sub-item positions. Every lookup goes
 * through operator[], which searches linearly by key and throws when the key is absent. arma
 * builds the headers with widths from AnchoColumna. texto, ponTexto and fila read and write row
 * texts by key rather than by position.
 */
#include "purchase_requests/ColumnasListas.h"

#include "platform/controls/ListItem.h"
#include "platform/controls/Twips.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <algorithm>
#include <cmath>

namespace purchase_requests {

int AnchoColumna::twips(int anchoLista, bool vistaPorArticulos) const
{
    const double propio = vistaPorArticulos ? porArticulos : porUsuarios;
    // For example, a 14000-twip list with partes 7 and porArticulos -1000 gives 2000 - 1000 = 1000
    // in the article view. With partes 0 only the column's own part counts, so 300 gives 300.
    const double total = partes > 0 ? static_cast<double>(anchoLista) / partes + propio : propio;
    return static_cast<int>(std::nearbyint(total));
}

int ColumnasLista::operator[](ClaveColumna clave) const
{
    // With duplicate keys, the first column with that key wins.
    const auto c = std::find_if(m_columnas.begin(), m_columnas.end(),
                                [clave](const ColumnaLista& columna) { return columna.clave == clave; });
    if (c == m_columnas.end())
        throw vb::VbError(vb::errnum::InvalidPropertyValue);
    return static_cast<int>(c - m_columnas.begin());
}

void ColumnasLista::inserta(ClaveColumna anterior, ColumnaLista nueva)
{
    // operator[] throws for a missing anterior before anything is inserted, so the list stays
    // unchanged.
    m_columnas.insert(m_columnas.begin() + (*this)[anterior] + 1, std::move(nueva));
}

void ColumnasLista::arma(controls::ListView* lista, bool vistaPorArticulos) const
{
    // Rows are cleared before headers, so no row is left pointing at columns that no longer exist.
    lista->ListItems().Clear();
    lista->ColumnHeaders().Clear();
    const int anchoLista = controls::Width(lista);
    for (const ColumnaLista& c : m_columnas)
        lista->ColumnHeaders().Add(c.titulo, c.ancho.twips(anchoLista, vistaPorArticulos), c.alineacion);
}

QString ColumnasLista::texto(const controls::ListItem* fila, ClaveColumna clave) const
{
    return fila->SubItems((*this)[clave]);
}

void ColumnasLista::ponTexto(controls::ListItem* fila, ClaveColumna clave, const QString& texto) const
{
    fila->setSubItems((*this)[clave], texto);
}

QStringList ColumnasLista::fila(std::initializer_list<std::pair<ClaveColumna, QString>> textos) const
{
    // Starts with one empty text per column. A key given twice ends with its last text, and an
    // unknown key throws.
    QStringList nueva(static_cast<qsizetype>(m_columnas.size()));
    for (const auto& [clave, texto] : textos)
        nueva[(*this)[clave]] = texto;
    return nueva;
}

ColumnasLista ColumnasDeArticulos()
{
    // The checkbox column has no fields, so CargaFilas leaves it empty. The code is trimmed
    // through vb::Trim. Description widths by view are, for example, 14000/7+3900 and
    // 14000/7+4200.
    return {
        {kColCasilla, QString(), {0, 300, 0}},
        {kColCodigo, QStringLiteral("Código"), {7, -1000, -1000}, {}, {QStringLiteral("IdArticulo")}, &vb::Trim},
        {kColDescripcion, QStringLiteral("Descripción"), {7, 3900, 4200}, {}, {QStringLiteral("Descripcion")}},
        {kColMarca, QStringLiteral("Marca"), {7, -1000, -1000}, {}, {QStringLiteral("Marca")}},
        {kColPresentacion, QStringLiteral("Presentacion"), {7, -1000, -1000}, {}, {QStringLiteral("Presentacion")}},
        {kColCantidad, QStringLiteral("Cantidad"), {7, -1000, -1000}, {}, {QStringLiteral("Cantidad")}},
        {kColUniMed, QStringLiteral("U.M."), {7, -400, -400}, {}, {QStringLiteral("unimed")}},
    };
}

ColumnasLista ColumnasDeSolicitudes()
{
    // nroSolicitud has width {0, 0, 0}, which is zero twips in both views, so it carries the key
    // without showing.
    return {
        {kColCasilla, QString(), {0, 0, 300}},
        {kColUsuario, QStringLiteral("Usuario"), {0, 2300, 2000}, {}, {QStringLiteral("Usuario")}},
        {kColCantidadSolicitada, QStringLiteral("Cantidad"), {6, -1000, -1000}, {}, {QStringLiteral("Cantidad")}},
        {kColComentario, QStringLiteral("Comentario"), {6, 2850, 2900}, {}, {QStringLiteral("Comentario")}},
        {kColFechaCarga, QStringLiteral("Fecha"), {6, -1000, -1000}, {}, {QStringLiteral("FechaCarga")}},
        {kColFechaEntrega, QStringLiteral("Fecha Entrega"), {0, 1150, 1100}, {}, {QStringLiteral("FechaComprometido")}},
        {kColNroSolicitud, QStringLiteral("NroSolicitud"), {0, 0, 0}, {}, {QStringLiteral("nrosolicitud")}},
        {kColProveedorSugerido, QStringLiteral("Proveedor"), {0, 2300, 2000}, {}, {QStringLiteral("ProveedorSug")}},
        {kColUNegocio, QStringLiteral("U.Negocio"), {0, 800, 1000}, {}, {QStringLiteral("UNegocio")}},
    };
}

// Filled by the quote builder and by the load of a saved quote.
ColumnasLista ColumnasDeArticulosCotizacion()
{
    // No column declares fields, so CargaFilas writes nothing into this list.
    return {
        {kColCasilla, QString(), {0, 300, 300}},
        {kColCodigo, QStringLiteral("Artículo"), {0, 1500, 1500}},
        {kColDescripcion, QStringLiteral("Descripción"), {0, kAnchoDescripcion, kAnchoDescripcion}},
        {kColMarca, QStringLiteral("Marca"), {0, 2500, 2500}},
        {kColPresentacion, QStringLiteral("Presentacion"), {0, 2500, 2500}},
        {kColCantidad, QStringLiteral("Cantidad"), {0, 1100, 1100}},
        {kColUniMed, QStringLiteral("U.M."), {0, 600, 600}},
    };
}

// The provider shows the account and the name; the account alone is the
// row's tag.
ColumnasLista ColumnasDeCotizaciones(int anchoCasilla, const QString& tituloCCosto)
{
    // The provider column names two fields, so its text is the account and the name joined by
    // three blanks.
    return {
        {kColCasilla, QString(), {0, double(anchoCasilla), double(anchoCasilla)}},
        {kColFechaCotizacion, QStringLiteral("Fecha"), {0, 1500, 1500}, {}, {QStringLiteral("fecha")}},
        {kColNroCotizacion, QStringLiteral("Nro Solicitud"), {0, 1500, 1500}, {}, {QStringLiteral("IdComprobante")}},
        {kColProveedorCotizacion, QStringLiteral("Proveedor"), {0, 7000, 7000}, {},
         {QStringLiteral("Cuenta"), QStringLiteral("Nombre")}},
        {kColCCosto, tituloCCosto, {0, 1500, 1500}, {}, {QStringLiteral("CCOSTO")}},
    };
}

} // namespace purchase_requests
