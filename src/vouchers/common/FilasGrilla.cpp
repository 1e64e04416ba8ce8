/*
 * Walks a grid's data rows by their key in column 0. Rows from 1 on whose trimmed key is non-blank
 * count as filled, and key lookups compare trimmed text with vb::SameText.
 */
#include "vouchers/common/FilasGrilla.h"

#include "vouchers/common/ColumnasGrilla.h"

#include "platform/controls/FlexGrid.h"
#include "platform/vb/Strings.h"

namespace vouchers {

namespace {

// The key cell as stored; the column is checked once per grid by the caller.
const QString& clave(const controls::FlexGrid& grid, int fila)
{
    return grid.cells().text(fila, ColClave);
}

void compruebaClave(const controls::FlexGrid& grid)
{
    // With no rows there is nothing to check. Otherwise, TextMatrix on row 0 checks the key column
    // once per call.
    if (grid.Rows() > 0)
        grid.TextMatrix(0, ColClave);
}

} // namespace

int FilasLlenas(const controls::FlexGrid& grid)
{
    int filas = 0;
    RecorreFilasLlenas(grid, [&](int) { ++filas; });
    return filas;
}

void RecorreFilasLlenas(const controls::FlexGrid& grid, const std::function<void(int)>& hacer)
{
    compruebaClave(grid);
    for (int fila = 1; fila < grid.Rows(); ++fila)
        if (!vb::TrimView(clave(grid, fila)).isEmpty())
            hacer(fila);
}

int FilaConClave(const controls::FlexGrid& grid, QStringView buscada, int desde, int ignorar)
{
    compruebaClave(grid);
    const QStringView bare = vb::TrimView(buscada);
    // desde lets callers include the header (0) or skip it (1). The result is -1 when no row
    // matches.
    for (int fila = desde; fila < grid.Rows(); ++fila)
        if (fila != ignorar && vb::SameText(vb::TrimView(clave(grid, fila)), bare))
            return fila;
    return -1;
}

} // namespace vouchers
