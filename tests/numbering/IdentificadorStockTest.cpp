// The identifier of a new stock voucher.
#include "numbering/fixture/NumberingFixture.h"

#include "numbering/ast.h"
#include "platform/ui/Prompter.h"

#include <vector>

namespace {

// A box the numbering shows: a piece of its text, the routine its title
// names and the answer given.
struct Caja {
    QString texto, rutina;
    int respuesta;
};

struct IdentificadorCase {
    const char* name;
    QString tc, letra;                 // TR, IR and LA have a book proposing 7; SL has none; AG's is used up
    std::vector<QString> stock;        // identifiers of the type in the stock movements
    std::vector<Caja> cajas;
    QString identificador;             // expected; empty = nothing usable
    QString sucursal;                  // the caller's branch afterwards
};

void PrintTo(const IdentificadorCase& c, std::ostream* os)
{
    *os << c.name;
}

const Caja kDesborde{QStringLiteral("(6) Los números del comprobante TR de la sucursal 0001, letra X, están agotados"),
                     QStringLiteral("AsignarNumeroComprobante"), ui::answer::vbAbort};

std::vector<IdentificadorCase> identificadorCases()
{
    return {
        {"FreeCandidateStands", "TR", "", {"000100000003X", "000100000008X"}, {}, "000100000007X", "0001"},
        {"UsedCandidateTakesOneAboveTheHighestOfTypeBranchAndLetter",
         "TR", "", {"000100000007X", "000100000041X", "000200000090X", "000100000080A"}, {}, "000100000042X", "0001"},
        {"LastNumberIsUsable", "TR", "", {"000100000007X", "000199999998X"}, {}, "000199999999X", "0001"},
        // A ninth digit would not fit the identifier: the branch's numbers are used up.
        {"PastTheLastNumberIsUsedUp", "TR", "", {"000100000007X", "000199999999X"}, {kDesborde}, "", "0001"},
        {"StockTypeLastNumberThroughTheNumbering", "IR", "", {"000100000007X", "000199999998X"}, {},
         "000199999999X", "0001"},
        {"StockTypePastTheLastNumberThroughTheNumbering", "IR", "", {"000100000007X", "000199999999X"},
         {{QStringLiteral("(6) Overflow"), QStringLiteral("Obtener_Nro_Comprobante"), ui::answer::vbAbort}},
         "", "0001"},
        // The book selection's "1" and "1" for a type without books.
        {"TypeWithoutBookGetsTheWidths", "SL", "", {}, {}, "000100000001X", "0001"},
        {"TypeWithoutBookPastTheStockMovements", "SL", "", {"000100000001X", "000100000005X"}, {},
         "000100000006X", "0001"},
        {"FailedBookSelectionGivesNothing", "LA", "*AB",
         {}, {{QStringLiteral("no es una letra de comprobante"), QStringLiteral("Obtener_Nro_Comprobante_Contable"),
               ui::answer::vbAbort}},
         "", ""},
        {"UsedUpBooksGiveNothing", "AG", "", {},
         {{QStringLiteral("Todos los talonarios del comprobante AG"), QString(), ui::answer::vbOK}}, "", ""},
    };
}

class IdentificadorStockTest : public NumberingTest, public ::testing::WithParamInterface<IdentificadorCase> {};

TEST_P(IdentificadorStockTest, GivesAThirteenCharacterIdentifierOrNothing)
{
    const IdentificadorCase& c = GetParam();
    book(QStringLiteral("TR"), 1, QStringLiteral("X"), 1, 1, 99999999, 7);
    book(QStringLiteral("IR"), 1, QStringLiteral("X"), 1, 1, 99999999, 7);
    book(QStringLiteral("AG"), 1, QStringLiteral("X"), 1, 1, 100, 100);
    book(QStringLiteral("LA"), 1, QStringLiteral("A"), 1, 1, 99999999, 7, {{"LETRAS", "AB"}});
    for (const QString& id : c.stock)
        insert(QStringLiteral("V_MV_STOCK"), {{"TC", c.tc}, {"IDCOMPROBANTE", id}});
    testkit::ScriptedPrompter prompts;
    for (const Caja& caja : c.cajas)
        prompts.expect(caja.texto, caja.respuesta);

    QString sucursal, letra = c.letra;
    EXPECT_EQ(numbering::AsignarNumeroComprobante(c.tc, sucursal, letra), c.identificador);
    EXPECT_EQ(sucursal, c.sucursal);
    ASSERT_EQ(prompts.boxes().size(), c.cajas.size());
    for (std::size_t i = 0; i < c.cajas.size(); ++i)
        EXPECT_TRUE(prompts.boxes()[i].title.contains(c.cajas[i].rutina)) << prompts.boxes()[i].title.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stock, IdentificadorStockTest, ::testing::ValuesIn(identificadorCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
