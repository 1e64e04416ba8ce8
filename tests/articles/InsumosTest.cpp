// Production inputs of an article.
#include "numbering/fixture/NumberingFixture.h"

#include "articles/Stock.h"

#include <vector>

namespace {

// Trimmed copy of an Insumo for comparison; the defaulted == compares all three fields.
struct Cargado {
    QString articulo, unidad;
    double cantidad;
    bool operator==(const Cargado&) const = default;
};

TEST_F(NumberingTest, InputsEndWithOneUnsetElement)
{
    // The article code is stored right-justified to 25 characters, yet the case " 7 " still finds
    // its rows.
    const QString siete = QStringLiteral("7").rightJustified(25);
    insert(QStringLiteral("V_MA_INSUMOS"), {{"IDARTICULO", siete}, {"IDARTICULOINSUMO", "I1"}, {"IDUNIDADINSUMO", "UN"}, {"CANTIDAD", 2}});
    insert(QStringLiteral("V_MA_INSUMOS"), {{"IDARTICULO", siete}, {"IDARTICULOINSUMO", "I2"}, {"IDUNIDADINSUMO", "KG"}, {"CANTIDAD", 0.5}});
    insert(QStringLiteral("V_MA_INSUMOS"), {{"IDARTICULO", siete}, {"IDARTICULOINSUMO", "I3"}, {"IDUNIDADINSUMO", "M3"}, {"CANTIDAD", 3}});
    // A row of another article, which must never appear among 7's inputs.
    insert(QStringLiteral("V_MA_INSUMOS"), {{"IDARTICULO", "OTRO"}, {"IDARTICULOINSUMO", "I9"}, {"IDUNIDADINSUMO", "UN"}, {"CANTIDAD", 1}});

    struct Case {
        QString articulo;
        bool soloVerifica, tiene;
        std::vector<Cargado> want;
    };
    // Every expected list ends with one empty element; with soloVerifica only that element is
    // left, even when inputs exist.
    const std::vector<Case> cases = {
        {" 7 ", false, true, {{"I1", "UN", 2}, {"I2", "KG", 0.5}, {"I3", "M3", 3}, {"", "", 0}}},
        {"7", true, true, {{"", "", 0}}},
        {"8", false, false, {{"", "", 0}}},
        {"8", true, false, {{"", "", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.articulo + (c.soloVerifica ? " verifica" : "")).toStdString());
        // Each case starts from two "VIEJO" elements, so the expectations show the vector is
        // replaced rather than appended to.
        std::vector<articles::Insumo> insumos(2, articles::Insumo(QStringLiteral("VIEJO"), QStringLiteral("UN"), 9));
        EXPECT_EQ(articles::IdArticuloTieneInsumos(c.articulo, insumos, c.soloVerifica), c.tiene);
        std::vector<Cargado> got;
        for (const articles::Insumo& i : insumos) {
            // Both codes keep fixed widths of 25 and 4 characters, even in the final empty
            // element.
            EXPECT_EQ(i.IdArticuloInsumo.size(), 25);
            EXPECT_EQ(i.IdUnidadInsumo.size(), 4);
            got.push_back({i.IdArticuloInsumo.trimmed(), i.IdUnidadInsumo.trimmed(), i.Cantidad});
        }
        EXPECT_EQ(got, c.want);
    }
}

} // namespace
