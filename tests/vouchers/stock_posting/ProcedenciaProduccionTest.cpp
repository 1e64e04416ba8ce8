#include "StockFixture.h"

namespace {

// An article made in-house had its inputs discharged when it was produced:
// its sale discharges none, whatever blanks or case its origin is stored
// with. Any other origin discharges them.
TEST_F(StockTest, AProducedArticleDischargesNoInputsHowEverItsOriginIsWritten)
{
    ajuste(QStringLiteral("AsientosXStock"), QStringLiteral("NO"));
    nuevaClase();
    const std::pair<const char*, bool> casos[] = {
        {"PRODUCCION", false}, {"PRODUCCION     ", false}, {"  Produccion ", false},
        {"PRODUCCIONES", true}, {"COMPRA", true},
    };
    int voucher = 0;
    for (const auto& [procedencia, descarga] : casos) {
        SCOPED_TRACE(procedencia);
        run({QStringLiteral("DELETE FROM V_MV_STOCK"),
             QStringLiteral("UPDATE V_MA_ARTICULOS SET PROCEDENCIA = '%1' WHERE IDARTICULO = 'KP'")
                 .arg(QString::fromLatin1(procedencia))});
        filas({QStringLiteral("0=KP;7=3;5=UN;19=0;20=0;61=0")});
        vouchers::ParametrosStock p;
        p = postea(QStringLiteral("RM"), p, QStringLiteral("0001%1X").arg(++voucher, 8, 10, QLatin1Char('0')));
        EXPECT_FALSE(p.HayError);
        EXPECT_EQ(rows(QStringLiteral("SELECT IDARTICULO, CAST(CANTIDAD AS REAL) FROM V_MV_STOCK WHERE TC = 'PE'")),
                  descarga ? QStringList{QStringLiteral("I4|-3")} : QStringList{});
        EXPECT_EQ(rows(QStringLiteral("SELECT IDARTICULO FROM V_MV_STOCK WHERE TC = 'RM'")), QStringList{"KP"});
    }
}

} // namespace
