#pragma once

#include "platform/controls/ListView.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace controls {
class ListItem;
} // namespace controls

namespace purchase_requests {

// The columns of the main window's lists. Each list's columns are declared
// once, in ColumnasListas.cpp; code and tests reach a column by its key and
// ask the list's columns for its place.
using ClaveColumna = std::string_view;

// Column 0 of every list: the row's own text, always empty (the check box).
inline constexpr ClaveColumna kColCasilla = "casilla";

// Article rows: the article set of the request lists, and the quote's
// article list LvwArt, which keeps the same meanings.
inline constexpr ClaveColumna kColCodigo = "codigo";
inline constexpr ClaveColumna kColDescripcion = "descripcion";
inline constexpr ClaveColumna kColMarca = "marca"; // the article type's description
inline constexpr ClaveColumna kColPresentacion = "presentacion";
inline constexpr ClaveColumna kColCantidad = "cantidad";
inline constexpr ClaveColumna kColUniMed = "unimed";

// Request rows: the request set of the request lists.
inline constexpr ClaveColumna kColUsuario = "usuario";
inline constexpr ClaveColumna kColCantidadSolicitada = "cantidadSolicitada";
inline constexpr ClaveColumna kColComentario = "comentario";
inline constexpr ClaveColumna kColFechaCarga = "fechaCarga";
inline constexpr ClaveColumna kColFechaEntrega = "fechaEntrega";
inline constexpr ClaveColumna kColNroSolicitud = "nroSolicitud"; // hidden: the request's key
inline constexpr ClaveColumna kColProveedorSugerido = "proveedorSugerido";
inline constexpr ClaveColumna kColUNegocio = "uNegocio";

// The pending and the cancelled quote lists (LvwPen, LvwAnul).
inline constexpr ClaveColumna kColFechaCotizacion = "fechaCotizacion";
inline constexpr ClaveColumna kColNroCotizacion = "nroCotizacion";
inline constexpr ClaveColumna kColProveedorCotizacion = "proveedorCotizacion";
inline constexpr ClaveColumna kColCCosto = "ccosto";

// The designed width of the quote list's description, in twips.
constexpr int kAnchoDescripcion = 6000;

// A column's width in twips: the list's width divided by `partes` (none when
// 0) plus a part of its own, which in the request lists depends on the view.
struct AnchoColumna {
    int partes = 0;
    double porArticulos = 0;
    double porUsuarios = 0;

    int twips(int anchoLista, bool vistaPorArticulos) const;
};

// One column: its key, header, width and alignment, the fields of the list's
// statement it shows (several joined by three blanks; none for a column the
// program writes itself) and how their text is shown.
struct ColumnaLista {
    ClaveColumna clave;
    QString titulo;
    AnchoColumna ancho;
    controls::ColumnAlignment alineacion = controls::ColumnAlignment::Left;
    QStringList campos;
    QString (*forma)(const QString&) = nullptr;
};

// The columns of one list, in the order shown. A list sorts by the texts
// of the clicked column (controls::ListSort chooses how to compare them).
class ColumnasLista {
public:
    ColumnasLista(std::initializer_list<ColumnaLista> columnas) : m_columnas(columnas) {}

    const std::vector<ColumnaLista>& columnas() const { return m_columnas; }
    // The column's place (its sub-item number); a key the list lacks
    // raises error 380, as a sub-item out of range does.
    int operator[](ClaveColumna clave) const;
    // Puts `nueva` right after the column `anterior`.
    void inserta(ClaveColumna anterior, ColumnaLista nueva);

    // Empties the list and gives it these columns, as wide as the list's
    // width and the view make them.
    void arma(controls::ListView* lista, bool vistaPorArticulos) const;
    QString texto(const controls::ListItem* fila, ClaveColumna clave) const;
    void ponTexto(controls::ListItem* fila, ClaveColumna clave, const QString& texto) const;
    // The texts of a new row (the row text first, as AddFilled takes them),
    // each given one in its column's place and the others empty.
    QStringList fila(std::initializer_list<std::pair<ClaveColumna, QString>> textos) const;

private:
    std::vector<ColumnaLista> m_columnas;
};

// The declarations of the lists: the article and the request sets of the
// request lists, the quote's article list, and the quote lists, whose
// check box width and cost centre header differ between pending and
// cancelled ones.
ColumnasLista ColumnasDeArticulos();
ColumnasLista ColumnasDeSolicitudes();
ColumnasLista ColumnasDeArticulosCotizacion();
ColumnasLista ColumnasDeCotizaciones(int anchoCasilla, const QString& tituloCCosto);

} // namespace purchase_requests
