/*
 * Loads a stored delivery note into a credit note's grid through the LoadingTest fixture and posts
 * it with ActualizaStock in accumulated mode. The script is then run through the startup script
 * runner, and the stock rows are read back in sequence order.
 */
#include "vouchers/loading/LoadingFixture.h"

#include "vouchers/stock_posting/ActualizaStock.h"

#include "startup/TransactionScript.h"

namespace {

// A stored delivery note loaded into a credit note's grid and posted: the
// credit note's grid carries the note's quantities negated, and its stock
// rows follow them lot by lot.
class CargaYPosteoTest : public LoadingTest {
protected:
    // Default deposit, stock motive and business unit are set for every test before any loading.
    CargaYPosteoTest()
    {
        ajuste(QStringLiteral("DepositoDefault"), QStringLiteral("0001"));
        ajuste(QStringLiteral("MotivoStockDefault"), QStringLiteral("9"));
        startup::gUNegocio = QStringLiteral("   1");
    }
};

TEST_F(CargaYPosteoTest, DeliveryNoteLoadedIntoACreditNoteIsPostedLineByLineAndLotByLot)
{
    const QString remito = QStringLiteral("000100000005R");
    cabecera(QStringLiteral("RM"), remito);
    linea(QStringLiteral("RM"), remito, QStringLiteral("A3"), 2, 10);
    linea(QStringLiteral("RM"), remito, QStringLiteral("A4"), 5, 10,
          {{QStringLiteral("NRO_LOTE"), QStringLiteral("|L1|L2|")}, {QStringLiteral("NRO_SERIE"), QStringLiteral("|3|2|")}});
    op.CpteDestino = QStringLiteral("NC");
    ASSERT_TRUE(carga(QStringLiteral("RM"), remito));

    vouchers::ParametrosStock p;
    p.GeneraSentenciaSQL = true;
    vouchers::ActualizaStock(cmn, articulos, QStringLiteral("NC"), QStringLiteral("000100000009A"), QStringLiteral("0"),
                             QStringLiteral("09/03/2024"), p);
    ASSERT_FALSE(p.HayError);
    bool error = false;
    long nativo = 0;
    QString script, mensaje;
    // The script is split on CR with the empty pieces dropped, and run as one batch; mensaje
    // explains any failure.
    startup::GActualizarDatoScript(p.SqlTemp.split(QLatin1Char('\r'), Qt::SkipEmptyParts), error, nativo, false, false,
                                   script, mensaje, true);
    ASSERT_FALSE(error) << mensaje.toStdString();
    // A4's 5 units follow the per-lot quantities 3 and 2 given in NRO_SERIE, negated as -3 under
    // L1 and -2 under L2; A3 has no lot.
    EXPECT_EQ(rows(QStringLiteral("SELECT TC, IDARTICULO, COALESCE(NROLOTE, 'NULL'), CAST(CANTIDAD AS REAL) "
                                  "FROM V_MV_STOCK ORDER BY SECUENCIA")),
              (QStringList{QStringLiteral("NC|A3|NULL|-2"), QStringLiteral("NC|A4|L1|-3"), QStringLiteral("NC|A4|L2|-2")}));
}

} // namespace
