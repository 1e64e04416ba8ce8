// The voucher load with each statement it sends refused once by the server:
// one box, then under Retry the load ends as a clean one, and under Ignore
// or Abort it answers false with the grids as they were before it.
#include "LoadingFixture.h"

#include "support/LinkFaults.h"
#include "support/ScriptedPrompter.h"

#include "platform/ui/Prompter.h"

#include "vouchers/common/ColumnasGrilla.h"

using namespace vouchers;

namespace {

class FallasCargaTest : public LoadingTest {
protected:
    // Every text of the three grids, a row a line.
    QStringList grillas() const
    {
        QStringList filas;
        for (const controls::FlexGrid* grid : {&tareas, &articulos, &otros})
            for (int r = 0; r < grid->Rows(); ++r) {
                QStringList celdas;
                for (int c = 0; c < grid->Cols(); ++c)
                    celdas << grid->TextMatrix(r, c);
                filas << celdas.join(QLatin1Char('|'));
            }
        return filas;
    }

    // Grids holding a line the clerk typed before the load.
    void grillasConUnaFila()
    {
        for (controls::FlexGrid* g : {&tareas, &articulos, &otros})
            g->setRows(1);
        cmn.InicializaGrids(&tareas, &articulos, &otros, &txt1, &txt2, &txt3, &medidor, QStringLiteral("FC"));
        articulos.setTextMatrix(1, ColArticulo, QStringLiteral("A4"));
        articulos.setRows(3);
    }

    // The load of the voucher with each statement it sends refused once.
    // The read-ahead of many codes at once is silent: refused, the lines are
    // read one by one and the load ends as a clean one, without a box.
    void tablaDeFallas(const QString& TC)
    {
        QStringList antes;
        auto reset = [&] {
            grillasConUnaFila();
            antes = grillas();
        };
        reset();
        plan().statements.clear();
        const int n = testkit::countCalls(plan(), [&] { ASSERT_TRUE(carga(TC, kId)); });
        const QStringList sentencias = plan().statements;
        ASSERT_EQ(sentencias.size(), n);
        const QStringList limpia = grillas();
        ASSERT_GT(limpia.size(), antes.size()) << "the clean load writes rows";

        for (const testkit::LinkFault& falla : testkit::refusalTable(n)) {
            const QString sentencia = sentencias[falla.k - 1];
            SCOPED_TRACE((falla.name() + QLatin1Char(' ') + sentencia).toStdString());
            reset();
            testkit::ScriptedPrompter operador;
            operador.answerEvery(falla.answer);
            testkit::arm(plan(), falla);
            const bool cargada = carga(TC, kId);
            testkit::disarm(plan());
            if (esLecturaAnticipada(sentencia)) {
                EXPECT_TRUE(cargada);
                EXPECT_TRUE(operador.boxes().empty());
                EXPECT_EQ(grillas(), limpia);
                continue;
            }
            EXPECT_EQ(operador.boxes().size(), 1u);
            EXPECT_EQ(cargada, falla.answer == ui::answer::vbRetry);
            EXPECT_EQ(grillas(), cargada ? limpia : antes) << "no half-filled grid";
        }
    }

    static bool esLecturaAnticipada(const QString& sentencia)
    {
        return sentencia.contains(QStringLiteral(" IN (?")) || sentencia.contains(QStringLiteral("S_TA_EQUIV"));
    }

    void concepto()
    {
        m_db.insert(QStringLiteral("V_MV_CPTE_OBSERV"),
                    {{QStringLiteral("TC"), QStringLiteral("RM")}, {QStringLiteral("IDCOMPROBANTE"), kId},
                     {QStringLiteral("TIPO_OBS"), QStringLiteral("OC")},
                     {QStringLiteral("OBSERVACION"), QStringLiteral("1105 Fletes")}, {QStringLiteral("IMPORTE"), 5}});
    }
    // Two lines, one of an article with a type and one priced from a list.
    void lineas(const QString& TC)
    {
        linea(TC, kId, QStringLiteral("A1"), 10, 10);
        linea(TC, kId, QStringLiteral("A2"), 3, 10, {{QStringLiteral("IDLISTA"), QStringLiteral("1")}});
    }

    const QString kId = QStringLiteral("000100000001X");
};

TEST_F(FallasCargaTest, APlainLoad)
{
    cabecera(QStringLiteral("FC"), kId);
    lineas(QStringLiteral("FC"));
    tablaDeFallas(QStringLiteral("FC"));
}

TEST_F(FallasCargaTest, ADeliveryNoteWithAppliedQuantitiesAndOtherConcepts)
{
    cabecera(QStringLiteral("RM"), kId);
    lineas(QStringLiteral("RM"));
    m_db.insert(QStringLiteral("V_MV_INSUMOS_APLICACION"),
                {{QStringLiteral("TCO_ORIGEN"), QStringLiteral("RM")}, {QStringLiteral("IDCOMPROBANTEORIGEN"), kId},
                 {QStringLiteral("IDARTICULO"), QStringLiteral("A1")}, {QStringLiteral("CANTIDADAPLICADA"), 4}});
    concepto();
    tablaDeFallas(QStringLiteral("RM"));
}

TEST_F(FallasCargaTest, ADistributionVoucher)
{
    cabecera(QStringLiteral("RM"), kId, {{QStringLiteral("IDREPARTO"), -1}});
    lineas(QStringLiteral("RM"));
    m_db.insert(QStringLiteral("V_MV_REPARTO"), {{QStringLiteral("TC"), QStringLiteral("RM")},
                                                 {QStringLiteral("IDCOMPROBANTE"), kId},
                                                 {QStringLiteral("IDARTICULO"), QStringLiteral("A1")},
                                                 {QStringLiteral("CANTIDAD"), 7}});
    tablaDeFallas(QStringLiteral("RM"));
}


// The refresh of a proforma order reads before it writes: a read it cannot
// make ends the load after its box, with nothing refreshed and nothing loaded.
TEST_F(FallasCargaTest, AProformaRefreshThatCannotReadStoresNothingAndLoadsNothing)
{
    ajuste(QStringLiteral("PreciosFinales"), QStringLiteral("SI"));
    ajuste(QStringLiteral("CONDIVA"), QStringLiteral("1"));
    run({QStringLiteral("UPDATE V_MA_ARTICULOS SET IMPUESTOS = 5 WHERE IDARTICULO = 'A2'")});
    const QString id = QStringLiteral("999900000001A");
    cabecera(QStringLiteral("NP"), id, {{QStringLiteral("CONDICIONIVA"), QStringLiteral("1")}});
    linea(QStringLiteral("NP"), id, QStringLiteral("A2"), 1, 50, {{QStringLiteral("IMPUESTOS"), 0}});
    const QString lectura[] = {QStringLiteral("V_MV_CPTE "), QStringLiteral("V_MV_CPTEINSUMOS"),
                               QStringLiteral("V_MA_ARTICULOS")};
    for (const QString& texto : lectura)
        for (const int respuesta : {ui::answer::vbIgnore, ui::answer::vbAbort}) {
            SCOPED_TRACE(texto.toStdString() + " answered " + std::to_string(respuesta));
            grillasConUnaFila();
            const QStringList antes = grillas();
            plan().failuresByText.insert(texto, {testkit::serverError(1222, QStringLiteral("HY000"),
                                                                      QStringLiteral("Lock request time out"))});
            testkit::ScriptedPrompter operador;
            operador.answerEvery(respuesta);
            EXPECT_FALSE(carga(QStringLiteral("NP"), id));
            plan().failuresByText.remove(texto);
            EXPECT_EQ(operador.boxes().size(), 1u);
            EXPECT_EQ(grillas(), antes);
            EXPECT_EQ(rows(QStringLiteral("SELECT IMPUESTOS FROM V_MV_CPTEINSUMOS")), QStringList{QStringLiteral("0")});
        }
}

// When the read-ahead of the lines' articles fails, each line reads its own;
// the first of those reads that fails ends the load after its one box.
TEST_F(FallasCargaTest, ALineByLineArticleReadThatFailsEndsTheLoad)
{
    struct Caso {
        const char* tc;
        const char* lectura;
    };
    // The article search, and the master's cost a purchase-system type takes.
    for (const Caso& c : {Caso{"FC", "V_MA_ARTICULOS"}, Caso{"FCC", "LTRIM(RTRIM(IDARTICULO))"}}) {
        SCOPED_TRACE(c.tc);
        const QString tc = QLatin1String(c.tc);
        cabecera(tc, kId);
        lineas(tc);
        grillasConUnaFila();
        const QStringList antes = grillas();
        plan().failuresByText.insert(QLatin1String(c.lectura),
                                     {testkit::serverError(1222, QStringLiteral("HY000"), QStringLiteral("Lock request time out"))});
        testkit::ScriptedPrompter operador;
        operador.answerEvery(ui::answer::vbIgnore);
        EXPECT_FALSE(carga(tc, kId));
        plan().failuresByText.clear();
        EXPECT_EQ(operador.boxes().size(), 1u);
        EXPECT_EQ(grillas(), antes);
    }
}

// An order too long for one invoice is kept for the next sheet only when
// its load ends.
TEST_F(FallasCargaTest, AnOrderInSheetsWhoseLoadFailsIsNotKeptForTheNextSheet)
{
    limite(QStringLiteral("FC"), QStringLiteral("A"), 1);
    cabecera(QStringLiteral("NP"), kId);
    lineas(QStringLiteral("NP"));
    op.CpteDestino = QStringLiteral("FC");
    op.LetraDestino = QStringLiteral("A");
    plan().failuresByText.insert(QStringLiteral("V_TA_TipoArticulo"),
                                 {testkit::serverError(1222, QStringLiteral("HY000"), QStringLiteral("Lock request time out"))});
    testkit::ScriptedPrompter operador;
    operador.expect(QStringLiteral("Recuerde que para facturar este pedido completo necesita 2 Hojas"), ui::answer::vbOK)
        .expect(QStringLiteral("Lock request time out"), ui::answer::vbIgnore);
    EXPECT_FALSE(carga(QStringLiteral("NP"), kId));
    EXPECT_EQ(cmn.NPP_Cliente, QString());
    EXPECT_EQ(cmn.NPP_IDCpte, QString());
}

} // namespace
