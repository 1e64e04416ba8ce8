/*
 * Merges the grid's newly added last row into an earlier row with the same key columns, keeping
 * quantity-weighted averages of unit values and sums of totals. fusiona builds the key index from
 * the rows already present on its first call, then looks up the last row's key. An unseen key is
 * added to the index; a match has its values added into the kept row by suma, and the last row is
 * dropped by shrinking Rows. The index stores row numbers, so it stays right only while the rows
 * above the last are not moved or removed between calls.
 */
#include "vouchers/loading/FusionLineas.h"

#include "vouchers/loading/TextoCelda.h"

#include "vouchers/common/ColumnasGrilla.h"

#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/Strings.h"
#include "startup/GlobalModule.h"

namespace vouchers {

namespace {

// The columns whose trimmed, case-folded texts make up a row's key; changing this list changes
// which lines merge.
const int kColumnasClave[] = {ColArticulo, ColUnidad, ColEspesor, ColAncho, ColImporteUd};

vb::Currency moneda(const controls::FlexGrid& grid, int fila, int col)
{
    return startup::gUtil().ValorMoneda(grid.TextMatrix(fila, col));
}

double doble(const controls::FlexGrid& grid, int fila, int col)
{
    return startup::gUtil().ValorDoble(grid.TextMatrix(fila, col));
}

// The average of a column of the two rows weighted by their own quantities.
vb::Currency promedio(const controls::FlexGrid& grid, int col, int fila, vb::Currency qFila, int nueva,
                      vb::Currency qNueva)
{
    // Each row's value times its own quantity, summed as Currency, then divided as a double;
    // prices 10 and 13 at quantities 2 and 1 give (20 + 13) / 3 = 11. The caller has already made
    // sure the quantities do not sum to zero.
    const vb::Currency ponderado = moneda(grid, fila, col) * qFila + moneda(grid, nueva, col) * qNueva;
    return vb::Currency::fromDouble(ponderado.toDouble() / (qFila + qNueva).toDouble());
}

} // namespace

QString FusionLineas::clave(const controls::FlexGrid& grid, int fila)
{
    QString k;
    // A U+001F separator after each column keeps "AB" + "C" and "A" + "BC" apart as keys.
    for (int col : kColumnasClave)
        k += vb::CaseKey(vb::Trim(grid.TextMatrix(fila, col))) + QChar(0x1F);
    return k;
}

void FusionLineas::indexa(const controls::FlexGrid& grid)
{
    // The lowest row of a key takes the merges.
    for (int fila = grid.Rows() - 2; fila >= 1; --fila)
        m_filas.insert(clave(grid, fila), fila);
    m_indexada = true;
}

int FusionLineas::fusiona(controls::FlexGrid& grid)
{
    if (!m_indexada)
        indexa(grid);
    const int nueva = grid.Rows() - 1;
    // A row whose article is "*" is neither merged nor indexed.
    if (vb::Trim(grid.TextMatrix(nueva, ColArticulo)) == QLatin1String("*"))
        return nueva;
    const QString k = clave(grid, nueva);
    const auto hallada = m_filas.constFind(k);
    if (hallada == m_filas.constEnd()) {
        // The first row of its key, indexed so later lines merge into it.
        m_filas.insert(k, nueva);
        return nueva;
    }
    const int fila = *hallada;
    // When suma refuses, the new row stays unindexed and the key keeps pointing to the earlier
    // row.
    if (!suma(grid, fila, nueva))
        return nueva;
    // Setting Rows to the new row's index removes it; the kept row is returned so the caller works
    // on it.
    grid.setRows(nueva);
    return fila;
}

// Adds the new row into the kept one; false (nothing written) when the two
// quantities cancel out, as no average exists then.
bool FusionLineas::suma(controls::FlexGrid& grid, int fila, int nueva)
{
    dravont2::Util& util = startup::gUtil();
    const vb::Currency qFila = moneda(grid, fila, ColCantidad);
    const vb::Currency qNueva = moneda(grid, nueva, ColCantidad);
    const double dFila = doble(grid, fila, ColCantidad);
    const double dNueva = doble(grid, nueva, ColCantidad);
    // Quantities are checked both as Currency and as double, as both are divided by below; 5 and
    // -5 return false before any cell is written.
    if ((qFila + qNueva).scaled() == 0 || dFila + dNueva == 0)
        return false;

    // The coefficient is weighted by the double quantities: 2.5 at 4 and 3 at 2 give (10 + 6) / 6,
    // about 2.6667.
    const double largos = doble(grid, fila, ColCoeficiente) * dFila + doble(grid, nueva, ColCoeficiente) * dNueva;
    const QString largo = vb::CStr(util.ValorDoble(vb::CStr(largos)) / (dFila + dNueva));
    const vb::Currency precio = promedio(grid, ColImporte, fila, qFila, nueva, qNueva);
    const vb::Currency sinIva = promedio(grid, ColPrecioSinIVA, fila, qFila, nueva, qNueva);
    const vb::Currency costo = promedio(grid, ColCosto, fila, qFila, nueva, qNueva);
    const vb::Currency impuestos = promedio(grid, ColImpuestos, fila, qFila, nueva, qNueva);
    const vb::Currency itc = promedio(grid, ColITC, fila, qFila, nueva, qNueva);
    // Totals and equivalent quantities add up rather than average.
    const vb::Currency total = moneda(grid, nueva, ColTotal) + moneda(grid, fila, ColTotal);
    const vb::Currency totalMostrado = moneda(grid, nueva, ColTotalMostrado) + moneda(grid, fila, ColTotalMostrado);
    const vb::Currency equiv = moneda(grid, nueva, ColCantidadEquiv) + moneda(grid, fila, ColCantidadEquiv);

    // Every value is computed before the first write, since the averages read the kept row's old
    // cells.
    grid.setTextMatrix(fila, ColCoeficiente, largo);
    grid.setTextMatrix(fila, ColLargoAnterior, textoMoneda(util.ValorMoneda(largo)));
    grid.setTextMatrix(fila, ColCantidadEquiv, textoMoneda(equiv));
    grid.setTextMatrix(fila, ColCantidad, textoMoneda(qFila + qNueva));
    grid.setTextMatrix(fila, ColImporte, textoMoneda(precio));
    grid.setTextMatrix(fila, ColTotal, textoMoneda(total));
    grid.setTextMatrix(fila, ColPrecioSinIVA, textoMoneda(sinIva));
    grid.setTextMatrix(fila, ColCosto, textoMoneda(costo));
    grid.setTextMatrix(fila, ColImpuestos, textoMoneda(impuestos));
    grid.setTextMatrix(fila, ColITC, textoMoneda(itc));
    grid.setTextMatrix(fila, ColTotalMostrado, textoMoneda(totalMostrado));
    return true;
}

} // namespace vouchers
