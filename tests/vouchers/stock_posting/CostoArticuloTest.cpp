/*
 * Checks that a stored article cost of 2.5 keeps its decimals under the fixture's decimal comma.
 * It reads the cost for grid rows with no cost column, in accumulated and in immediate posting,
 * and through CostoArticulo called on its own.
 */
#include "StockFixture.h"

#include "vouchers/stock_posting/PosteoStock.h"

using vouchers::ParametrosStock;

namespace {

// An article cost with decimals, stored as a number, under the decimal comma
// of the fixture's regional profile: every reading of it must give 2.5.
class CostoArticuloTest : public StockTest {
protected:
    // A5 carries its own stock account 1.1.05; kit KX costs 0 and holds one IX costing 2.5, so the
    // kit row checks the cost read for an input.
    CostoArticuloTest()
    {
        run({QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO, CUENTACONTABLEC) "
                            "VALUES ('A5', 'Arandela', 'UN', 2.5, '1.1.05'), ('KX', 'Kit X', 'UN', 0, NULL), "
                            "('IX', 'Insumo X', 'UN', 2.5, NULL)"),
             QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) "
                            "VALUES ('KX', 'IX', 'UN', 1)")});
    }

    // Casting to real makes "2.5" print the same whatever type the cost was stored as.
    QStringList costos(const char* articulo)
    {
        return rows(QStringLiteral("SELECT CAST(COSTO AS REAL) FROM V_MV_STOCK WHERE IDARTICULO = '%1'")
                        .arg(QLatin1String(articulo)));
    }
};

// The rows have no column 38, so the stored cost applies: A5's 2 × 2.5 = 5 must appear on credit
// of 1.1.05 in each mode.
TEST_F(CostoArticuloTest, RowWithoutCostTakesTheStoredCostInBothModes)
{
    for (const bool acumula : {true, false}) {
        run({QStringLiteral("DELETE FROM V_MV_STOCK"), QStringLiteral("DELETE FROM MV_ASIENTOS")});
        filas({QStringLiteral("0=A5;7=2;5=UN;19=0;20=0;61=0"), QStringLiteral("0=KX;7=2;5=UN;19=0;20=0;61=0")});
        ParametrosStock p;
        p.GeneraSentenciaSQL = acumula;
        p = postea(QStringLiteral("RM"), p);
        const char* modo = acumula ? "accumulated" : "immediate";
        ASSERT_FALSE(p.HayError) << modo;
        if (acumula)
            ejecuta(p.SqlTemp);
        EXPECT_EQ(costos("A5"), QStringList{QStringLiteral("2.5")}) << modo;
        EXPECT_EQ(costos("IX"), QStringList{QStringLiteral("2.5")}) << modo;
        EXPECT_EQ(rows(QStringLiteral("SELECT CUENTA, [DEBE-HABER], CAST(IMPORTE AS REAL) FROM MV_ASIENTOS "
                                      "WHERE CUENTA = '1.1.05'")),
                  QStringList{QStringLiteral("1.1.05|H|5")})
            << modo;
        balancea(modo);
    }
}

TEST_F(CostoArticuloTest, ArticleLookedUpOnItsOwnReadsTheSameCost)
{
    ParametrosStock p;
    vouchers::stock::PosteoStock s{.cmn = *cmn, .grid = grid, .p = p};
    // vb::Currency holds the value times 10000, so 25000 is 2.5.
    EXPECT_EQ(vouchers::stock::CostoArticulo(s, QStringLiteral("A5")), vb::Currency::fromScaled(25000));
}

} // namespace
