// Lots taken for a quantity, in lot-number order.
#include "numbering/fixture/NumberingFixture.h"

#include "articles/Stock.h"

#include <utility>
#include <vector>

namespace {

using Tomado = std::pair<QString, double>;

// Every test starts from these STK_SERIES_Y_LOTES rows, written through NumberingTest's insert;
// depot codes are stored right-aligned in four characters.
class LotesTest : public NumberingTest {
protected:
    LotesTest()
    {
        lot("A1", "   1", "L2", 10);
        // L1 is inserted after L2 but is taken first in the cases below, so lots are used in
        // lot-number order, not in insertion order.
        lot("A1", "   1", "L1", 5);
        // The zero, negative and null-numbered rows are never taken: for 20 units of A1 the cases
        // expect L1 5 and L2 10, then the remaining 5 as a blank lot, not from the row of 8.
        lot("A1", "   1", "L0", 0);
        lot("A1", "   1", "L9", -3);
        lot("A1", "   1", QVariant(), 8);
        lot("A1", "   2", "L5", 100);
        lot("B1", "   1", "L7", 100);
        lot("D1", "   1", "M1", 0.7);
        lot("D1", "   1", "M2", 0.1);
    }

    void lot(const QString& articulo, const QString& deposito, const QVariant& nro, double cantidad)
    {
        insert(QStringLiteral("STK_SERIES_Y_LOTES"), {{"IDARTICULO", articulo}, {"IDDEPOSITO", deposito},
                                                      {"NROLOTE", nro}, {"CANTIDAD", cantidad}});
    }

    // The lots taken, trimmed, with their quantities; every unit must be blank.
    static std::vector<Tomado> tomados(const std::vector<articles::Insumo>& lotes)
    {
        std::vector<Tomado> out;
        for (const articles::Insumo& l : lotes) {
            // Each lot number comes back padded to the 25-character article width; the trim below
            // removes that padding before comparing.
            EXPECT_EQ(l.IdArticuloInsumo.size(), 25);
            EXPECT_EQ(l.IdUnidadInsumo, QStringLiteral("    "));
            out.emplace_back(l.IdArticuloInsumo.trimmed(), l.Cantidad);
        }
        return out;
    }
};

TEST_F(LotesTest, QuantitySpreadOverLotsInOrder)
{
    struct Case {
        QString articulo, deposito;
        double cantidad;
        bool tiene;
        std::vector<Tomado> want;
    };
    // Worked case: 12 of A1 in depot "1" takes all 5 of L1, then the 7 still missing from L2.
    // Depot "1" and " 1 " both match the stored "   1". Without lots the answer is false and the
    // whole quantity comes back as one blank element.
    const std::vector<Case> cases = {
        {"A1", "1", 12, true, {{"L1", 5}, {"L2", 7}}},
        {"A1", " 1 ", 5, true, {{"L1", 5}}},
        {"A1", "1", 20, true, {{"L1", 5}, {"L2", 10}, {"", 5}}},
        {"A1", "2", 30, true, {{"L5", 30}}},
        {"A1", "3", 12, false, {{"", 12}}},
        {"C1", "1", 4, false, {{"", 4}}},
        {"A'1", "1", 4, false, {{"", 4}}},
        // Covered exactly: nothing is left over for a lot-less element.
        {"D1", "1", 0.8, true, {{"M1", 0.7}, {"M2", 0.1}}},
        {"D1", "1", 0.75, true, {{"M1", 0.7}, {"M2", 0.05}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.articulo + "/" + c.deposito + "/" + QString::number(c.cantidad)).toStdString());
        // Three "VIEJO" entries are placed first; the expected lists never contain them, so the
        // routine replaces the array's contents rather than appending.
        std::vector<articles::Insumo> lotes(3, articles::Insumo(QStringLiteral("VIEJO"), QStringLiteral("UN"), 1));
        EXPECT_EQ(articles::ArticuloTieneLotes(c.articulo, c.deposito, lotes, c.cantidad), c.tiene);
        EXPECT_EQ(tomados(lotes), c.want);
    }
}

TEST_F(LotesTest, DepositOfEachRowLeavesTheArrayAlone)
{
    std::vector<articles::Insumo> lotes(2, articles::Insumo(QStringLiteral("VIEJO"), QString(), 1));
    // A depot that matches no stored code gives false here, yet the array keeps its two old
    // entries.
    EXPECT_EQ(articles::ArticuloTieneLotes(QStringLiteral("A1"), QStringLiteral("eldelgrid"), lotes, 12), false);
    ASSERT_EQ(lotes.size(), 2u);
    EXPECT_EQ(lotes[1].IdArticuloInsumo.trimmed(), QStringLiteral("VIEJO"));
}

// A lot query that fails has its one box: the routine answers nothing (not
// "no lots") and leaves the array as it was.
TEST_F(LotesTest, FailedLotQueryAnswersNothingAfterItsOneBox)
{
    // Dropping the table makes the lot query fail.
    run(QStringLiteral("DROP TABLE STK_SERIES_Y_LOTES"));
    testkit::ScriptedPrompter prompts;
    // The scripted answer closes the one error box the routine shows.
    prompts.answer(ui::answer::vbAbort);
    std::vector<articles::Insumo> lotes(2, articles::Insumo(QStringLiteral("VIEJO"), QString(), 1));
    // std::nullopt, and not false, marks the failed query.
    EXPECT_EQ(articles::ArticuloTieneLotes(QStringLiteral("A1"), QStringLiteral("1"), lotes, 12), std::nullopt);
    EXPECT_EQ(lotes.size(), 2u);
    EXPECT_EQ(prompts.boxes().size(), 1u);
}

} // namespace
