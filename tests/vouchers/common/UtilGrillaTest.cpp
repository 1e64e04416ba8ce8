/*
 * Tests the grid helpers on cmn. These are painting a row or column, finding keys in column 0,
 * telling fractions in the regional number format, and the stock routine that fills weight and
 * volume cells for the current row. The fixture fills column 0 of a five-column grid with seven
 * codes and sets a header caption, so rows 1 to 7 hold data. colorDe moves the current cell before
 * reading, so it changes Row and Col as a side effect.
 */
#include "GridFixture.h"

#include "vouchers/common/ColumnasGrilla.h"
#include "vouchers/common/FlexGridCells.h"

#include "articles/Stock.h"
#include "startup/AjustesCargados.h"

#include "platform/vb/VbError.h"

using namespace vouchers;

namespace {

class UtilGrillaTest : public GridTest {
protected:
    UtilGrillaTest()
    {
        // Row 3 (" a3 ") and row 7 ("a3") hold the same key once trimmed and case folded, and row
        // 4 is empty.
        fill(grid, 5, {"0=A1", "0=A2", "0= a3 ", "0=", "0=A5", "0=A6", "0=a3"});
        grid.setTextMatrix(0, 0, QStringLiteral("Articulo"));
    }

    long colorDe(int row, int col)
    {
        grid.setRow(row);
        grid.setCol(col);
        return grid.CellBackColor();
    }

    controls::FlexGrid grid;
};

TEST_F(UtilGrillaTest, PaintingARowLeavesItCurrent)
{
    grid.setRow(2);
    grid.setCol(3);
    // Every column of row 5 gets the default 65535. The row becomes current while the current
    // column stays 3.
    cmn.PintarFila(5, grid);
    EXPECT_EQ(grid.Row(), 5);
    EXPECT_EQ(grid.Col(), 3);
    for (int col = 0; col < 5; ++col)
        EXPECT_EQ(colorDe(5, col), 65535) << col;
    EXPECT_NE(colorDe(4, 0), 65535);
    try {
        // Row 8 is past the last row, 7, so the grid's invalid-row error reaches the caller as a
        // vb::VbError.
        cmn.PintarFila(8, grid, 255);
        ADD_FAILURE() << "a row outside the grid must reach the caller";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::errnum::InvalidRowValue);
    }
}

TEST_F(UtilGrillaTest, PaintingAColumnRestoresTheRow)
{
    grid.setRow(6);
    // With no range, the whole column is painted, header row included. The current row is put back
    // and the painted column becomes current.
    cmn.PintarColuma(2, grid);
    EXPECT_EQ(grid.Row(), 6);
    EXPECT_EQ(grid.Col(), 2);
    for (int row = 0; row < grid.Rows(); ++row)
        EXPECT_EQ(colorDe(row, 2), 65535) << row;

    grid.setRow(1);
    // The range is inclusive, so rows 2, 3 and 4 get 255 and the rest keep their color.
    cmn.PintarColuma(4, grid, 2, 4, 255);
    EXPECT_EQ(grid.Row(), 1);
    std::vector<long> pintadas;
    for (int row = 0; row < grid.Rows(); ++row)
        pintadas.push_back(colorDe(row, 4) == 255);
    EXPECT_EQ(pintadas, (std::vector<long>{0, 0, 1, 1, 1, 0, 0, 0}));

    cmn.PintarColuma(9, grid); // swallowed
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(UtilGrillaTest, KeysAreFoundIgnoringCaseAndBlanks)
{
    // Keys are compared trimmed and ignoring case against column 0, and the header row is
    // included.
    EXPECT_TRUE(cmn.ExisteEnGrid(grid, QStringLiteral(" a1")));
    EXPECT_TRUE(cmn.ExisteEnGrid(grid, QStringLiteral("A3")));
    EXPECT_FALSE(cmn.ExisteEnGrid(grid, QStringLiteral("A4")));
    EXPECT_TRUE(cmn.ExisteEnGrid(grid, QStringLiteral("ARTICULO"))); // the header row too

    int encontrada = -1;
    // ArticuloRepetido skips the header, so the caption is no repeat. A miss leaves the
    // out-parameter untouched, which is why -1 here and 42 below survive.
    EXPECT_FALSE(cmn.ArticuloRepetido(grid, QStringLiteral("ARTICULO"), -1, &encontrada));
    EXPECT_EQ(encontrada, -1);
    // Row 3 is the row being edited, so its own "a3" is skipped and the other match, row 7, is
    // reported.
    EXPECT_TRUE(cmn.ArticuloRepetido(grid, QStringLiteral("A3"), 3, &encontrada));
    EXPECT_EQ(encontrada, 7);
    encontrada = 42;
    EXPECT_FALSE(cmn.ArticuloRepetido(grid, QStringLiteral("A5"), 5, &encontrada));
    EXPECT_EQ(encontrada, 42);
    // Passing -1 skips no row, and "a6" matches A6 on row 6.
    EXPECT_TRUE(cmn.OtrosConceptosRepetidos(grid, QStringLiteral("a6"), -1, &encontrada));
    EXPECT_EQ(encontrada, 6);

    controls::FlexGrid soloCabecera;
    soloCabecera.setRows(1);
    soloCabecera.setTextMatrix(0, 0, QStringLiteral("T1"));
    // A header-only grid has no data rows, so even the header's T1 is not a repeat.
    EXPECT_FALSE(cmn.TareaRepetida(soloCabecera, QStringLiteral("T1")));
}

TEST_F(UtilGrillaTest, FractionsInTheRegionalFormat)
{
    // A fraction has a nonzero decimal part, given either as a double or as text with a decimal
    // comma. "4,0" and an empty value are not fractions.
    const std::pair<QVariant, bool> casos[] = {
        {2.5, true}, {3, false}, {QStringLiteral("4,0"), false}, {-0.25, true},
        {QStringLiteral("1,75"), true}, {QString(), false},
    };
    for (const auto& [numero, fraccion] : casos)
        EXPECT_EQ(cmn.NumeroEsFraccion(numero), fraccion) << numero.toString().toStdString();
}

TEST_F(UtilGrillaTest, TheStockRoutinesWorkOnTheCurrentRowOfAVoucherGrid)
{
    startup::gUnidadM3 = QStringLiteral("M3");
    startup::gUnidadBL = QStringLiteral("BL");
    startup::gUnidadKG = QStringLiteral("KG");
    // A2's coefficients from UN turn 5 units into 5 × 0,5 = 2,5 in M3, 5 × 0,25 = 1,25 in BL and 5
    // × 2 = 10 in KG. These are matched through the unit globals set just above.
    run({QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, IDUNIDAD) VALUES ('A2', 'UN')"),
         QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) VALUES "
                        "('A2', 'UN', 'M3', 0.5), ('A2', 'UN', 'BL', 0.25), ('A2', 'UN', 'KG', 2)")});
    controls::FlexGrid articulos;
    fill(articulos, ColumnasArticulos, {"0=A1;5=UN;7=1", "0=A2;5=UN;7=5"});
    // Only the current row is computed, so row 1 (A1) stays empty.
    articulos.setRow(2);
    FlexGridCells celdas(articulos);
    articles::CalculaPesoVolumenFila(celdas);
    EXPECT_EQ(articulos.TextMatrix(2, ColCantidadVolumen), QStringLiteral("2,5"));
    EXPECT_EQ(articulos.TextMatrix(2, ColBultos), QStringLiteral("1,25"));
    EXPECT_EQ(articulos.TextMatrix(2, ColCantidadPeso), QStringLiteral("10"));
    EXPECT_EQ(articulos.TextMatrix(1, ColCantidadVolumen), QString());
}

} // namespace
