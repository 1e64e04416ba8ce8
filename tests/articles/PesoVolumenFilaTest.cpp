// Volume, package and weight quantities of an article-grid row.
#include "numbering/fixture/NumberingFixture.h"

#include "articles/EquivalenciasLeidas.h"
#include "articles/GridCells.h"
#include "articles/Stock.h"
#include "platform/vb/VbError.h"
#include "startup/AjustesCargados.h"

#include <QHash>

#include <optional>
#include <vector>

namespace {

// An in-memory grid whose current row is always 1; a cell never written reads as an empty QString
// through QHash::value.
class MemoryGrid : public articles::GridCells {
public:
    int Row() const override { return 1; }
    QString TextMatrix(int row, int col) const override { return cells.value({row, col}); }
    void setTextMatrix(int row, int col, const QString& text) override { cells[{row, col}] = text; }

    QHash<std::pair<int, int>, QString> cells;
};

class PesoVolumenTest : public NumberingTest {
protected:
    PesoVolumenTest()
    {
        // Volume, package and weight units are globals, set here for every test. Per unit UN,
        // article A converts to 0.5 M3, 0.25 BL and 2 KG. Article B has no equivalence rows.
        startup::gUnidadM3 = QStringLiteral("M3");
        startup::gUnidadBL = QStringLiteral("BL");
        startup::gUnidadKG = QStringLiteral("KG");
        insert(QStringLiteral("V_MA_ARTICULOS"), {{"IDARTICULO", "A"}, {"IDUNIDAD", "UN"}});
        insert(QStringLiteral("V_MA_ARTICULOS"), {{"IDARTICULO", "B"}, {"IDUNIDAD", "UN"}});
        for (const auto& [ud, coef] : {std::pair{"M3", 0.5}, std::pair{"BL", 0.25}, std::pair{"KG", 2.0}})
            insert(QStringLiteral("S_TA_EQUIV"),
                   {{"IDARTICULO", "A"}, {"IDUNIDAD", "UN"}, {"IDUNIDAD_EQUIV", ud}, {"COEFICIENTE", coef}});
    }

    // Row 1 with unit, quantity, equivalence unit and quantity, and column 94;
    // columns 62 to 64 start as "old".
    MemoryGrid row(const QString& ud, const QString& cant, const QString& udEquiv, const QString& cantEquiv,
                   const QString& pide = {}, const QString& articulo = QStringLiteral("A"))
    {
        MemoryGrid g;
        // Column 0 holds the article, 5 the unit, 7 the quantity, 9 the equivalence unit, 10 its
        // quantity, and 94 the value passed as pide. Columns 62 to 64 start as "old", so a cell
        // the routine leaves untouched shows up in the results.
        const std::vector<std::pair<int, QString>> values = {{0, articulo},  {5, ud},         {7, cant},
                                                             {9, udEquiv},   {10, cantEquiv}, {94, pide},
                                                             {62, "old"},    {63, "old"},     {64, "old"}};
        for (const auto& [col, text] : values)
            g.setTextMatrix(1, col, text);
        return g;
    }

    static QStringList measures(const MemoryGrid& g)
    {
        return {g.TextMatrix(1, 62), g.TextMatrix(1, 63), g.TextMatrix(1, 64)};
    }
};

TEST_F(PesoVolumenTest, MeasuresConvertedOrTakenFromTheLine)
{
    struct Case {
        const char* name;
        MemoryGrid grid;
        QStringList want; // volume, packages, weight
    };
    // Worked case: 5 UN of A gives volume 5 × 0.5 = 2,5, packages 5 × 0.25 = 1,25 and weight 5 × 2
    // = 10, written with a decimal comma. When the equivalence unit is one of the measure units,
    // that measure takes the equivalence quantity: BL 3 gives packages 3. Also with KG 7, packages
    // are still 4 × 0.25 = 1. A line in M3 keeps 4 as its volume and gives 0 for the others.
    std::vector<Case> cases = {
        {"converted in the regional format", row("UN", "5", "", ""), {"2,5", "1,25", "10"}},
        {"returned quantity keeps its sign", row("UN", "-5", "", ""), {"-2,5", "-1,25", "-10"}},
        {"line asks for an equivalence: packages kept", row("UN", "4", "", "", "-1"), {"2", "old", "8"}},
        {"unit case ignored", row("un", "4", "bl", "3"), {"2", "3", "8"}},
        {"line kept in the volume unit", row("M3", "4", "m3", "9"), {"4", "0", "0"}},
        {"equivalence in the weight unit", row("UN", "4", "KG", "7"), {"2", "1", "7"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The grid is changed in place; each case owns its own grid, so the cases do not share
        // cells.
        articles::CalculaPesoVolumenFila(c.grid);
        EXPECT_EQ(measures(c.grid), c.want);
    }
}

// A voucher load reads its articles' equivalences ahead (the table emptied
// after that read, so the answers can only come from it): the measures are
// the same. B has no equivalence: its quantity goes only into its own unit.
TEST_F(PesoVolumenTest, SameMeasuresWithTheArticlesReadAhead)
{
    struct Case {
        const char* name;
        MemoryGrid grid;
        QStringList want; // volume, packages, weight
    };
    // The weight unit has blanks around it and is in lower case, yet a line in "KG" still puts its
    // quantity into the weight, as in the own-unit case below.
    startup::gUnidadKG = QStringLiteral(" kg ");
    for (const bool previa : {false, true}) {
        std::optional<articles::EquivalenciasLeidas> leidas;
        if (previa) {
            // The equivalences of A and B are read here. The table is then emptied, so on this
            // pass conversions can only come from this object.
            leidas.emplace(QStringList{QStringLiteral("A"), QStringLiteral("B")});
            run(QStringLiteral("DELETE FROM S_TA_EQUIV"));
        }
        std::vector<Case> cases = {
            {"converted", row("UN", "5", "", ""), {"2,5", "1,25", "10"}},
            {"no equivalence", row("UN", "5", "", "", {}, "B"), {"0", "0", "0"}},
            {"no equivalence, own unit with blanks around", row("KG", "5", "", "", {}, "B"), {"0", "0", "5"}},
            {"no equivalence, quantity 0", row("KG", "0", "", "", {}, "B"), {"0", "0", "0"}},
            {"no equivalence, packages kept", row("UN", "5", "", "", "-1", "B"), {"0", "old", "0"}},
        };
        for (Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (previa ? " read ahead" : ""));
            // With nullptr the routine reads S_TA_EQUIV itself; with the object it uses what was
            // read ahead. Both passes expect the same measures.
            articles::CalculaPesoVolumenFila(c.grid, leidas ? &*leidas : nullptr);
            EXPECT_EQ(measures(c.grid), c.want);
        }
    }
}

// A quantity too large for an amount is an overflow even where no
// conversion needs it (B has no equivalence), and nothing is written; the
// longest quantity that fits is taken.
TEST_F(PesoVolumenTest, QuantityTooLargeForAnAmountOverflows)
{
    struct Case {
        const char* cantidad;
        QStringList want; // volume, packages, weight; empty for the overflow
    };
    // The cases bracket the limit: 922337203685477 and 99999999999999,5 are accepted, while one
    // unit more, its negative, and 1000000000000000,5 overflow. B has no conversion to do, so the
    // check applies to the quantity alone.
    const std::vector<Case> cases = {
        {"922337203685478", {}},
        {"-922337203685478", {}},
        {"1000000000000000,5", {}},
        {"99999999999999,5", {"0", "0", "0"}},
        {"922337203685477", {"0", "0", "0"}},
    };
    // Only B is read ahead, and only B is used below.
    articles::EquivalenciasLeidas leidas(QStringList{QStringLiteral("B")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cantidad);
        MemoryGrid g = row("UN", c.cantidad, "", "", {}, QStringLiteral("B"));
        try {
            articles::CalculaPesoVolumenFila(g, &leidas);
            EXPECT_EQ(measures(g), c.want);
        } catch (const vb::VbError& e) {
            // On overflow the error number is Overflow, and all three measure cells still hold
            // "old": nothing was written before the error.
            EXPECT_EQ(e.number(), vb::errnum::Overflow);
            EXPECT_TRUE(c.want.isEmpty());
            EXPECT_EQ(measures(g), (QStringList{"old", "old", "old"}));
        }
    }
}

TEST_F(PesoVolumenTest, EmptyMeasureUnitTakesTheEquivalenceQuantity)
{
    // With the weight unit empty, the weight takes the equivalence quantity 6 even though the
    // equivalence unit is blank. Volume and packages still convert 4 units: 2 and 1.
    startup::gUnidadKG.clear();
    MemoryGrid g = row("UN", "4", "", "6");
    articles::CalculaPesoVolumenFila(g);
    EXPECT_EQ(measures(g), (QStringList{"2", "1", "6"}));
}

} // namespace
