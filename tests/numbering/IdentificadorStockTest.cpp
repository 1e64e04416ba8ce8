// The identifier of a new stock voucher.
#include "NumberingFixture.h"

#include "numbering/Stock.h"
#include "platform/ui/Prompter.h"

namespace {

class IdentificadorStockTest : public NumberingTest {
protected:
    IdentificadorStockTest() { book(QStringLiteral("TR"), 1, QStringLiteral("X"), 1, 1, 99999999, 7); }

    void stock(const QString& tc, const QString& id)
    {
        insert(QStringLiteral("V_MV_STOCK"), {{"TC", tc}, {"IDCOMPROBANTE", id}});
    }

    QString asignar(QString sucursal = {}, QString letra = {})
    {
        return numbering::AsignarNumeroComprobante(QStringLiteral("TR"), sucursal, letra);
    }
};

TEST_F(IdentificadorStockTest, FreeCandidateStandsAndTheBookSettlesBranchAndLetter)
{
    stock("TR", "000100000003X");
    stock("TR", "000100000008X");
    QString sucursal, letra;
    EXPECT_EQ(numbering::AsignarNumeroComprobante(QStringLiteral("TR"), sucursal, letra),
              QStringLiteral("000100000007X"));
    EXPECT_EQ(sucursal, QStringLiteral("0001"));
    EXPECT_EQ(letra, QStringLiteral("X"));
}

TEST_F(IdentificadorStockTest, UsedCandidateTakesOneAboveTheHighestOfTypeBranchAndLetter)
{
    stock("TR", "000100000007X");
    stock("TR", "000100000041X");
    stock("TR", "000200000090X");
    stock("TR", "000100000080A");
    stock("IR", "000100000099X");
    EXPECT_EQ(asignar(), QStringLiteral("000100000042X"));
}

// A ninth digit would not fit the identifier: the numbering reports an
// overflow and hands back nothing.
TEST_F(IdentificadorStockTest, HighestNumberUsedIsAnOverflow)
{
    stock("TR", "000100000007X");
    stock("TR", "000199999999X");
    testkit::ScriptedPrompter prompts;
    prompts.expect(QStringLiteral("(6) Overflow"), ui::answer::vbAbort);
    EXPECT_EQ(asignar(), QString());
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_TRUE(prompts.boxes()[0].title.contains(QStringLiteral("AsignarNumeroComprobante")));
}

} // namespace
