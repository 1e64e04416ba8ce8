// Unit equivalences of an article and the conversions both ways.
#include "numbering/fixture/NumberingFixture.h"
#include "support/RecordingBackend.h"

#include "articles/EquivalenciasLeidas.h"
#include "articles/Stock.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"

#include <optional>
#include <vector>

namespace {

class EquivalenciasTest : public NumberingTest {
protected:
    EquivalenciasTest()
    {
        for (const char* a : {"A", "B", "C", "E", "F"})
            article(a, "P");
        article("D", "");
        equivalencias();
    }

    // Five rows, of articles A, B, C, E and F.
    void equivalencias()
    {
        run(QStringLiteral("DELETE FROM S_TA_EQUIV"));
        equiv("A", "P", "Q", 12);
        equiv("B", "Q", "P", 12);
        equiv("C", "Q", "P", 3);
        equiv("E", "P", "Q", QVariant());
        equiv("F", "Q", "P", 0);
    }

    void article(const QString& id, const QString& unidad)
    {
        insert(QStringLiteral("V_MA_ARTICULOS"), {{"IDARTICULO", id}, {"IDUNIDAD", unidad}});
    }
    void equiv(const QString& id, const QString& de, const QString& a, const QVariant& coeficiente)
    {
        insert(QStringLiteral("S_TA_EQUIV"),
               {{"IDARTICULO", id}, {"IDUNIDAD", de}, {"IDUNIDAD_EQUIV", a}, {"COEFICIENTE", coeficiente}});
    }
};

struct ConversionCase {
    QString articulo, base;
    double cantidad;
    QString equiv;
    double aEquivalencia, aBase; // ConvierteAEquivalencia, ConvierteUnidades
};

// Row by row, and from the rows a voucher load reads ahead, by lists or
// with the whole table (the table emptied after that read, so the answers
// can only come from it).
TEST_F(EquivalenciasTest, ConversionsBothWays)
{
    const std::vector<ConversionCase> cases = {
        {"A", "P", 2, "Q", 24, 2.0 / 12},      // row from the base unit: "/"
        {"A", "P", 24, "Q", 288, 2},
        {"a  ", "p", 24, "q ", 288, 2},        // case and trailing blanks as the database compares them
        {"B", "P", 24, "Q", 2, 288},           // row from the other unit: "*"
        {"C", "P", 1, "Q", 0.3333, 3},         // rounded to four decimals one way only
        {"A", "P", 5, "R", 0, 5},              // no equivalence
        {"Z", "kg", 5, "KG", 5, 5},            // same unit: no look-up (Z has no row)
        {"A", "", 5, "p", 5, 5},               // into its own base unit, looked up first
        {"Z", "P", 0, "Q", 0, 0},
    };
    const QStringList porListas{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("Z")};
    const QStringList entera = porListas + QStringList{QStringLiteral("G")}; // as many as the table's rows
    for (const QStringList* previa : {static_cast<const QStringList*>(nullptr), &porListas, &entera}) {
        equivalencias();
        std::optional<articles::EquivalenciasLeidas> leidas;
        if (previa) {
            leidas.emplace(*previa);
            run(QStringLiteral("DELETE FROM S_TA_EQUIV"));
        }
        for (const ConversionCase& c : cases) {
            SCOPED_TRACE((c.articulo + " " + QString::number(c.cantidad) + " " + c.base + "->" + c.equiv
                          + (previa ? " read ahead for " + previa->join(QLatin1Char(',')) : QString()))
                             .toStdString());
            QString base = c.base;
            const articles::EquivalenciasLeidas* dadas = leidas ? &*leidas : nullptr;
            EXPECT_DOUBLE_EQ(articles::ConvierteAEquivalencia(c.articulo, base, c.cantidad, c.equiv, dadas),
                             c.aEquivalencia);
            EXPECT_DOUBLE_EQ(articles::ConvierteUnidades(c.articulo, base, c.cantidad, c.equiv, dadas), c.aBase);
        }
    }
}

TEST_F(EquivalenciasTest, EmptyBaseUnitIsLookedUpAndHandedBack)
{
    QString base;
    EXPECT_DOUBLE_EQ(articles::ConvierteAEquivalencia(QStringLiteral("A"), base, 2, QStringLiteral("Q")), 24);
    EXPECT_EQ(base, QStringLiteral("P"));
    QString propia;
    EXPECT_DOUBLE_EQ(articles::ConvierteAEquivalencia(QStringLiteral("A"), propia, 2, QStringLiteral("P")), 2);
    EXPECT_EQ(propia, QStringLiteral("P"));

    QString operador = QStringLiteral("x"), sinBase;
    double coeficiente = 9;
    bool sinUnidad = false;
    EXPECT_FALSE(articles::IdArticuloTieneEquivalencias(QStringLiteral("D"), QStringLiteral("Q"), operador, sinBase,
                                                         coeficiente, sinUnidad));
    EXPECT_TRUE(sinUnidad);
    EXPECT_TRUE(sinBase.isEmpty());
    EXPECT_EQ(coeficiente, 0);
    EXPECT_EQ(operador, QStringLiteral("x"));
}

TEST_F(EquivalenciasTest, DivisionByAZeroCoefficientReachesTheCaller)
{
    QString base = QStringLiteral("P");
    try {
        articles::ConvierteAEquivalencia(QStringLiteral("F"), base, 2, QStringLiteral("Q"));
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 11);
    }
    EXPECT_DOUBLE_EQ(articles::ConvierteUnidades(QStringLiteral("F"), base, 2, QStringLiteral("Q")), 0);
}

// A Null coefficient and an article without a row are errors of the
// equivalence look-up; leaving it means no equivalence.
TEST_F(EquivalenciasTest, LookupErrorsAreReportedAndMeanNoEquivalence)
{
    for (const bool previa : {false, true}) {
        std::optional<articles::EquivalenciasLeidas> leidas;
        if (previa)
            leidas.emplace(QStringList{QStringLiteral("E"), QStringLiteral("Z")});
        for (const QString& articulo : {QStringLiteral("E"), QStringLiteral("Z")}) {
            SCOPED_TRACE((articulo + (previa ? " read ahead" : "")).toStdString());
            testkit::ScriptedPrompter prompts;
            prompts.answer(ui::answer::vbAbort);
            QString base = articulo == QLatin1String("E") ? QStringLiteral("P") : QString();
            EXPECT_DOUBLE_EQ(
                articles::ConvierteAEquivalencia(articulo, base, 2, QStringLiteral("Q"), leidas ? &*leidas : nullptr), 0);
            ASSERT_EQ(prompts.boxes().size(), 1u);
            EXPECT_TRUE(prompts.boxes()[0].title.contains(QStringLiteral("IdArticuloTieneEquivalencias")));
        }
    }
}

// A table of no more rows than the articles asked for is read whole in one
// statement, without the lists, and keeps only the rows of those articles;
// a larger one is read by the lists. Read either way, an article asked for
// without rows has none and one not asked for is not read ahead.
TEST_F(EquivalenciasTest, ATableNoLargerThanTheArticlesIsReadWhole)
{
    testkit::RecordingOpener grabador;
    connect();
    struct Caso {
        QStringList articulos;
        bool vaciada, porListas;
    };
    const QStringList cinco{QStringLiteral("A"), QStringLiteral("b "), QStringLiteral("C"), QStringLiteral("Z"),
                            QStringLiteral("G")};
    const QStringList dos{QStringLiteral("A"), QStringLiteral("b ")};
    for (const auto& [articulos, vaciada, porListas] :
         std::vector<Caso>{{cinco, false, false}, {dos, false, true}, {dos, true, false}}) {
        SCOPED_TRACE((articulos.join(QLatin1Char(',')) + (vaciada ? " empty table" : "")).toStdString());
        equivalencias();
        if (vaciada)
            run(QStringLiteral("DELETE FROM S_TA_EQUIV"));
        grabador.state().statements.clear();
        const articles::EquivalenciasLeidas leidas(articulos);
        EXPECT_EQ(grabador.state().statements.filter(QStringLiteral("IDARTICULO IN (")).isEmpty(), !porListas);
        for (const QString& articulo : {QStringLiteral("a"), QStringLiteral("B")}) {
            const articles::EquivalenciasLeidas::Filas* filas = leidas.articulo(articulo);
            ASSERT_NE(filas, nullptr) << articulo.toStdString();
            EXPECT_EQ(filas->size(), vaciada ? 0 : 1) << articulo.toStdString();
        }
        EXPECT_EQ(leidas.articulo(QStringLiteral("E")), nullptr);
        const articles::EquivalenciasLeidas::Filas* sinFilas = leidas.articulo(QStringLiteral("Z"));
        ASSERT_EQ(sinFilas == nullptr, articulos.size() < 5);
    }
}

// Either read refused: nothing is read ahead, and the routine reads row by
// row as it does without it.
TEST_F(EquivalenciasTest, ARefusedReadLeavesNothingReadAhead)
{
    testkit::RecordingOpener grabador;
    connect();
    for (const QString& negada : {QStringLiteral("SELECT TOP "), QStringLiteral("IDARTICULO IN (")}) {
        SCOPED_TRACE(negada.toStdString());
        grabador.state().failuresByText.clear();
        grabador.state().failuresByText.insert(
            negada, {testkit::serverError(208, QStringLiteral("42S02"), QStringLiteral("Invalid object name"))});
        const articles::EquivalenciasLeidas fallida(QStringList{QStringLiteral("A")});
        EXPECT_EQ(fallida.articulo(QStringLiteral("A")), nullptr);
    }
}

} // namespace
