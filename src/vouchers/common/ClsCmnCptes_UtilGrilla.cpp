/*
 * Small grid helpers: painting a row or a column, finding keys in the tasks, articles and
 * other-concepts grids, and testing whether a number has a fractional part. Lookups go through
 * FilaConClave, which compares the trimmed keys of column 0 with vb::SameText.
 */
#include "vouchers/common/ClsCmnCptes.h"

#include "vouchers/common/FilasGrilla.h"

#include "startup/GlobalModule.h"

#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/StepRunner.h"

#include <cmath>

namespace vouchers {

namespace {

// A data row other than `FilaIgnorar` keyed `buscada`; its number goes to
// `FilaEncontrada` when found.
bool repetida(controls::FlexGrid& grid, const QString& buscada, int FilaIgnorar, int* FilaEncontrada)
{
    // The search starts at row 1, past the header, and the first match other than FilaIgnorar
    // wins. That way a row checked against the rest is not matched with itself.
    const int fila = FilaConClave(grid, buscada, 1, FilaIgnorar);
    if (fila < 0)
        return false;
    if (FilaEncontrada)
        *FilaEncontrada = fila;
    return true;
}

} // namespace

void ClsCmnCptes::PintarFila(int Fila, controls::FlexGrid& MsFlexGrid, long Color)
{
    // Painting moves the grid's current cell, so the current column is saved and restored; the
    // current row is left at Fila.
    const int columna = MsFlexGrid.Col();
    for (int col = 0; col < MsFlexGrid.Cols(); ++col) {
        MsFlexGrid.setCol(col);
        MsFlexGrid.setRow(Fila);
        MsFlexGrid.setCellBackColor(Color);
    }
    MsFlexGrid.setCol(columna);
}

void ClsCmnCptes::PintarColuma(int Columna, controls::FlexGrid& MsFlexGrid, int FilaDesde, int FilaHasta, long Color)
{
    int fila = 0;
    vb::StepRunner(vb::OnError::Skip).run({
        [&] { fila = MsFlexGrid.Row(); },
        [&] {
            // -1 stands for the first or the last row. With 5 rows, FilaDesde -1 and FilaHasta -1
            // paint rows 0 to 4.
            const int desde = FilaDesde == -1 ? 0 : FilaDesde;
            const int hasta = FilaHasta == -1 ? MsFlexGrid.Rows() - 1 : FilaHasta;
            for (int r = desde; r <= hasta; ++r) {
                MsFlexGrid.setCol(Columna);
                MsFlexGrid.setRow(r);
                MsFlexGrid.setCellBackColor(Color);
            }
        },
        [&] { MsFlexGrid.setRow(fila); },
    });
}

bool ClsCmnCptes::ExisteEnGrid(controls::FlexGrid& MsFlexGrid, const QString& idArt)
{
    // The search starts at row 0, so the header row is searched too.
    return FilaConClave(MsFlexGrid, idArt, 0) >= 0;
}

bool ClsCmnCptes::TareaRepetida(controls::FlexGrid& MSFlexGrid1, const QString& Tarea, int FilaIgnorar,
                                int* FilaEncontrada)
{
    return repetida(MSFlexGrid1, Tarea, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::ArticuloRepetido(controls::FlexGrid& MSFlexGrid2, const QString& Articulo, int FilaIgnorar,
                                   int* FilaEncontrada)
{
    return repetida(MSFlexGrid2, Articulo, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::OtrosConceptosRepetidos(controls::FlexGrid& MSFlexGrid3, const QString& OtroConcepto,
                                          int FilaIgnorar, int* FilaEncontrada)
{
    return repetida(MSFlexGrid3, OtroConcepto, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::NumeroEsFraccion(const QVariant& Numero)
{
    const double valor = startup::gUtil().ValorDoble(Numero);
    // nearbyint rounds under the current rounding mode, and any difference left means a fraction:
    // 2.5 gives true, while 3 and -3 give false.
    return valor - std::nearbyint(valor) != 0;
}

} // namespace vouchers
