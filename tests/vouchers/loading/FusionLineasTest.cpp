/*
 * Checks how FusionLineas merges the last row of an article grid into an earlier matching row.
 * Each test builds the grid with agrega, one row per pipe-separated string in the kCols layout. It
 * then calls fusiona, which returns the row that holds the line afterwards. The rows are read back
 * through filas in the same layout.
 */
#include "startup/StartupFixture.h"

#include "vouchers/common/ColumnasGrilla.h"
#include "vouchers/loading/FusionLineas.h"

#include "platform/controls/FlexGrid.h"

#include <QStringList>

using namespace vouchers;

namespace {

// Timber rows as "code|unit|thickness|width|measure price|quantity|coefficient|price|total|price without VAT|
// cost|taxes|iTC|total with taxes|equivalent quantity".
class FusionLineasTest : public StartupTest {
protected:
    // The grid column that each pipe-separated field goes to, in the order of the layout above. A
    // row string may stop early but must not have more than these 15 fields.
    static constexpr int kCols[] = {ColArticulo, ColUnidad, ColEspesor, ColAncho, ColImporteUd, ColCantidad,
                                    ColCoeficiente, ColImporte, ColTotal, ColPrecioSinIVA, ColCosto, ColImpuestos,
                                    ColITC, ColTotalMostrado, ColCantidadEquiv};

    FusionLineasTest()
    {
        // Only the header row at first, so the first added line lands in row 1 and fusiona returns
        // row numbers counted from there.
        grid.setCols(ColumnasArticulos);
        grid.setRows(1);
    }
    void agrega(const QString& fila)
    {
        // Each call appends one row at the bottom; fields left out of the string stay empty.
        grid.setRows(grid.Rows() + 1);
        const QStringList celdas = fila.split(QLatin1Char('|'));
        for (int i = 0; i < celdas.size(); ++i)
            grid.setTextMatrix(grid.Rows() - 1, kCols[i], celdas[i]);
    }
    // Adds the row, then merges it; the row that holds the line afterwards.
    int carga(const QString& fila)
    {
        agrega(fila);
        return fusion.fusiona(grid);
    }
    QStringList filas() const
    {
        QStringList out;
        for (int r = 1; r < grid.Rows(); ++r) {
            QStringList celdas;
            for (int c : kCols)
                celdas << grid.TextMatrix(r, c);
            out << celdas.join(QLatin1Char('|'));
        }
        return out;
    }

    controls::FlexGrid grid;
    FusionLineas fusion;
};

TEST_F(FusionLineasTest, TheKeptRowTakesSumsAndQuantityWeightedAverages)
{
    agrega(QStringLiteral("A1|UN|2|4|5|3|1,5|10|30|8|5|1|0|33|3"));
    // With quantities 3 and 1, quantity (4), total (30+14=44), total with taxes (33+16=49) and
    // equivalent quantity (4) are summed. Price ((3·10+1·14)/4=11), coefficient
    // ((3·1,5+1·2,5)/4=1,75), price without VAT (9), cost (6), taxes (2) and iTC (1) are weighted
    // by quantity. Code and unit match despite the case and the spaces.
    EXPECT_EQ(carga(QStringLiteral("a1 | un|2|4|5|1|2,5|14|14|12|9|5|4|16|1")), 1);
    EXPECT_EQ(filas(), QStringList{QStringLiteral("A1|UN|2|4|5|4|1,75|11|44|9|6|2|1|49|4")});
    EXPECT_EQ(grid.TextMatrix(1, ColLargoAnterior), QStringLiteral("1,75"));
}

TEST_F(FusionLineasTest, CoefficientsAveragedByQuantity)
{
    agrega(QStringLiteral("M1|UN|||||1,5"));
    grid.setTextMatrix(1, ColCantidad, QStringLiteral("2"));
    agrega(QStringLiteral("M1|UN|||||2,5"));
    grid.setTextMatrix(2, ColCantidad, QStringLiteral("2"));
    EXPECT_EQ(fusion.fusiona(grid), 1);
    // (2·1,5+2·2,5)/4 gives 2, and the merged coefficient is also written to ColLargoAnterior.
    EXPECT_EQ(grid.TextMatrix(1, ColCoeficiente), QStringLiteral("2"));
    EXPECT_EQ(grid.TextMatrix(1, ColLargoAnterior), QStringLiteral("2"));
}

TEST_F(FusionLineasTest, WhichRowsMerge)
{
    agrega(QStringLiteral("*|UN|||||1|10|10"));
    agrega(QStringLiteral("A1|UN|2|4|5|1|1|10|10"));
    agrega(QStringLiteral("A1|UN|2|4|5|1|1|10|10")); // two equal rows already in the grid
    struct Caso {
        const char* nombre;
        QString fila;
        int fila_que_la_toma;
    };
    const Caso casos[] = {
        {"a comment line is never merged", QStringLiteral("*|UN|||||1|10|10"), 4},
        {"the lower of two matches", QStringLiteral(" a1|un |2|4|5|1|1|10|10"), 2},
        {"another thickness", QStringLiteral("A1|UN|3|4|5|1|1|10|10"), 5},
        {"another width", QStringLiteral("A1|UN|2|5|5|1|1|10|10"), 6},
        {"another measure price", QStringLiteral("A1|UN|2|4|6|1|1|10|10"), 7},
        {"another unit", QStringLiteral("A1|KG|2|4|5|1|1|10|10"), 8},
        {"a row added by the load takes later merges", QStringLiteral("A1|KG|2|4|5|1|1|10|10"), 8},
        {"quantities that cancel out stay apart", QStringLiteral("A1|UN|3|4|5|-1|1|10|-10"), 9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(carga(c.fila), c.fila_que_la_toma);
    }
    // The header plus rows 1 to 9: only rows 2 and 8 took a merge. The last case stays in row 9
    // because merging it into row 5 would leave quantity 0.
    EXPECT_EQ(grid.Rows(), 10);
    EXPECT_EQ(grid.TextMatrix(2, ColCantidad), QStringLiteral("2"));
    EXPECT_EQ(grid.TextMatrix(5, ColCantidad), QStringLiteral("1"));
    EXPECT_EQ(grid.TextMatrix(9, ColCantidad), QStringLiteral("-1"));
}

} // namespace
