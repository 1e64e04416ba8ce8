#include "VoucherFixture.h"

#include "vouchers/common/ClsCmnCptes.h"

#include "support/RecordingBackend.h"

using vouchers::ClsCmnCptes;

namespace {

class ObtieneStockTest : public VoucherTest {
protected:
    ObtieneStockTest()
    {
        run({QStringLiteral("INSERT INTO STK_SERIES_Y_LOTES (IDARTICULO, IDDEPOSITO, NROLOTE, NROSERIE, IDPOSICION, CANTIDAD) VALUES "
                            "('ART1', '   1', 'L1', NULL, '   1A', 5),"
                            "('ART1', '   1', 'L1', 'S1', '   1B', 2.5),"
                            "('ART1', '   1', NULL, 'S2', '   1A', 3),"
                            "('ART1', '   1', '', NULL, '   1A', 4),"
                            "('ART1', '   1', 'L2', NULL, '   1B', 7),"
                            "('ART1', '   2', 'L1', NULL, '   2A', 100),"
                            "('ART2', '   1', 'L1', NULL, '   1A', 1000)")});
    }

    ClsCmnCptes cmn;
};

TEST_F(ObtieneStockTest, LotBalanceInOneDeposit)
{
    struct Caso {
        QString articulo, deposito, lote;
        double saldo;
    };
    const Caso casos[] = {
        {QStringLiteral("ART1"), QStringLiteral("1"), QStringLiteral("L1"), 7.5},
        {QStringLiteral(" art1 "), QStringLiteral("   1"), QStringLiteral(" l1 "), 7.5},
        {QStringLiteral("ART1"), QStringLiteral("1"), QString(), 7},  // the stock without a lot
        {QStringLiteral("ART1"), QStringLiteral("2"), QStringLiteral("L1"), 100},
        {QStringLiteral("ART1"), QStringLiteral("1"), QStringLiteral("L9"), 0},
        {QStringLiteral("ART1"), QStringLiteral("1"), QStringLiteral("L1' OR '1'='1"), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.articulo + QLatin1Char('/') + c.deposito + QLatin1Char('/') + c.lote).toStdString());
        EXPECT_DOUBLE_EQ(cmn.ObtieneStockLOTE(c.articulo, c.deposito, c.lote), c.saldo);
    }
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(ObtieneStockTest, LotBalanceErrorsAreReported)
{
    const ado::Error rechazo = testkit::serverError(208, QStringLiteral("42S02"), QStringLiteral("sin tabla"));
    // Retry at the open's own box: the balance is read after all.
    plan().nextFailure = {rechazo};
    m_prompts.answer(ui::answer::vbRetry);
    EXPECT_DOUBLE_EQ(cmn.ObtieneStockLOTE(QStringLiteral("ART1"), QStringLiteral("1"), QStringLiteral("L1")), 7.5);
    ASSERT_EQ(m_prompts.boxes().size(), 1u);

    // Abort there: reading the closed result fails into this routine's box.
    plan().nextFailure = {rechazo};
    m_prompts.answer(ui::answer::vbAbort).answer(ui::answer::vbAbort);
    EXPECT_DOUBLE_EQ(cmn.ObtieneStockLOTE(QStringLiteral("ART1"), QStringLiteral("1"), QStringLiteral("L1")), 0);
    ASSERT_EQ(m_prompts.boxes().size(), 3u);
    EXPECT_TRUE(m_prompts.boxes()[2].title.contains(QLatin1String(" - ObtieneStock ")));
}

} // namespace
