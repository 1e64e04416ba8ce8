// Each article and stock look-up with every read it sends refused once by the
// server (a lock time-out), the box answered Retry, Ignore or Abort: the clerk
// sees that one box, and the routine answers its failure instead of a value
// read from the closed recordset, or under Retry what the clean run gives.
#include "numbering/fixture/NumberingFixture.h"

#include "articles/Stock.h"

#include "support/FaultTableRunner.h"
#include "support/RecordingBackend.h"

#include <functional>
#include <vector>

namespace {


struct Consulta {
    const char* nombre;
    // Runs the look-up: true when it answered; what it handed back goes to the text.
    std::function<bool(std::vector<articles::Insumo>&, QString&)> corre;
    const char* limpio;  // what the clean run hands back
};

void PrintTo(const Consulta& c, std::ostream* os)
{
    *os << c.nombre;
}

QString lista(const std::vector<articles::Insumo>& insumos)
{
    QStringList partes;
    for (const articles::Insumo& i : insumos)
        partes << i.IdArticuloInsumo.trimmed() + QLatin1Char(':') + QString::number(i.Cantidad);
    return partes.join(QLatin1Char(' '));
}

class LecturaRechazadaTest : public NumberingTest, public ::testing::WithParamInterface<Consulta> {
protected:
    LecturaRechazadaTest()
    {
        connect(); // again, now through the recorder
        insert(QStringLiteral("V_MA_ARTICULOS"), {{"IDARTICULO", "A1"}, {"IDUNIDAD", "UN"}});
        insert(QStringLiteral("STK_SALDOS_UNIDADES"),
               {{"IDARTICULO", "A1"}, {"EQUIVALENCIA", "UN"}, {"IDDEPOSITO", "   1"}, {"STOCK", 12}});
        for (const auto& [lote, cantidad] : {std::pair{"L1", 2}, std::pair{"L2", 5}})
            insert(QStringLiteral("STK_SERIES_Y_LOTES"),
                   {{"IDARTICULO", "A1"}, {"IDDEPOSITO", "   1"}, {"NROLOTE", lote}, {"CANTIDAD", cantidad}});
        insert(QStringLiteral("V_MA_INSUMOS"),
               {{"IDARTICULO", "A1"}, {"IDARTICULOINSUMO", "I1"}, {"IDUNIDADINSUMO", "UN"}, {"CANTIDAD", 2}});
        // Found the other way round: both directions are read.
        insert(QStringLiteral("S_TA_EQUIV"),
               {{"IDARTICULO", "A1"}, {"IDUNIDAD", "CJ"}, {"IDUNIDAD_EQUIV", "UN"}, {"COEFICIENTE", 12}});
    }

    testkit::RecordingOpener grabador;
};

std::vector<Consulta> consultas()
{
    return {
        {"ControlStock",
         [](std::vector<articles::Insumo>&, QString& texto) {
             double stock = -7;
             const bool leido = articles::ControlStock(QStringLiteral("1"), QStringLiteral("A1"), QStringLiteral("UN"),
                                                       stock);
             texto = QString::number(stock);
             return leido;
         },
         "12"},
        {"ArticuloTieneLotes",
         [](std::vector<articles::Insumo>& insumos, QString& texto) {
             const std::optional<bool> tiene =
                 articles::ArticuloTieneLotes(QStringLiteral("A1"), QStringLiteral("1"), insumos, 3);
             texto = lista(insumos);
             return tiene.has_value();
         },
         "L1:2 L2:1"},
        {"IdArticuloTieneInsumos",
         [](std::vector<articles::Insumo>& insumos, QString& texto) {
             const std::optional<bool> tiene = articles::IdArticuloTieneInsumos(QStringLiteral("A1"), insumos, false);
             texto = lista(insumos);
             return tiene.has_value();
         },
         "I1:2 :0"},
        {"IdArticuloTieneEquivalencias",
         [](std::vector<articles::Insumo>&, QString& texto) {
             QString operador, base;
             double coeficiente = 0;
             bool sinBase = false;
             const bool tiene = articles::IdArticuloTieneEquivalencias(QStringLiteral("A1"), QStringLiteral("CJ"),
                                                                       operador, base, coeficiente, sinBase);
             texto = base + operador + QString::number(coeficiente);
             return tiene && !sinBase;
         },
         "UN*12"},
    };
}

TEST_P(LecturaRechazadaTest, EachRefusedReadGivesOneBoxAndTheRoutinesFailure)
{
    const Consulta& consulta = GetParam();
    std::vector<articles::Insumo> insumos;
    QString texto;
    testkit::runRefusalTable({grabador.state(), [&] { return consulta.corre(insumos, texto); },
                              [&] {
                                  insumos.clear();
                                  texto.clear();
                              },
                              {}, [&] { EXPECT_EQ(texto, QString::fromLatin1(consulta.limpio)); }});
}

INSTANTIATE_TEST_SUITE_P(Articulos, LecturaRechazadaTest, ::testing::ValuesIn(consultas()),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
