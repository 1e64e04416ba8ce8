#pragma once

// Column numbers (sub-items) of the main window's lists. Column 0 of every
// list is the row's own text, always empty: the check box column.
namespace purchase_requests {

// Article rows: the article set of the request lists, and the quote's
// article list LvwArt, which keeps the same meanings.
enum ColArticulo : int {
    kColCodigo = 1,
    kColDescripcion = 2,
    kColMarca = 3,        // the article type's description
    kColPresentacion = 4,
    kColCantidad = 5,
    kColUniMed = 6,
};

// The designed width of the quote list's description, in twips.
constexpr int kAnchoDescripcion = 6000;

// Request rows: the request set of the request lists.
enum ColSolicitud : int {
    kColUsuario = 1,
    kColCantidadSolicitada = 2,
    kColComentario = 3,
    kColFechaCarga = 4,
    kColFechaEntrega = 5,
    kColNroSolicitud = 6, // hidden: the request's key
    kColProveedorSugerido = 7,
    kColUNegocio = 8,
};

// The pending and the cancelled quote lists (LvwPen, LvwAnul).
enum ColCotizacion : int {
    kColFechaCotizacion = 1,
    kColNroCotizacion = 2,
    kColProveedorCotizacion = 3,
    kColCCosto = 4,
};

} // namespace purchase_requests
