#pragma once

#include "articles/ColArticulos.h"

// Column numbers of the voucher grids. Readers address columns by number
// only; the headers (captions and internal names) identify nothing. Row 0 of
// every grid is its header; a line whose key (column 0), trimmed, is blank is
// an empty line that every reader skips.
namespace vouchers {

// The article grid's columns live with the article routines, which read the
// grid too.
using enum articles::ColArticulos;

// Every grid's key column.
constexpr int ColClave = 0;

// The tasks grid.
enum ColTareas : int {
    ColTarea = 0,
    ColTareaDescripcion = 1,
    ColTareaCantidad = 2,       // hours, "h:mm"
    ColTareaImporte = 3,
    ColTareaTotal = 4,
    ColTareaImporteSinIva = 6,
    ColTareaObservAdic = 7,
    ColTareaFechaInicio = 8,
    ColTareaFechaFin = 9,
    ColTareaTecnico = 10,
    ColTareaCodigoOriginal = 11,
    ColTareaFechaRealInicio = 12,
    ColTareaFechaRealFin = 13,
    ColTareaPrioridad = 15,
    ColTareaUsuario = 16,
    ColTareaFhPresentacion = 17,
    ColTareaFhEmision = 18,
    ColTareaNroExp = 19,
    ColTareaFhEntrega = 20,
    ColumnasTareas = 24,
};

// The other-concepts grid.
enum ColOtrosConceptos : int {
    ColOtroDetalle = 0,
    ColOtroImporteSinIva = 1,
    ColOtroImporte = 2,
    ColOtroCuenta = 3,
    ColumnasOtrosConceptos = 7,
};

// The control-totals grid.
enum ColTotales : int {
    ColTotalDescripcion = 0,
    ColTotalItems = 1,
    ColTotalCantidad = 2,
    ColumnasTotales = 3,
};

} // namespace vouchers
