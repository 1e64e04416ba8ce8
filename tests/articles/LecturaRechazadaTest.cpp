// A read the server refuses once (a lock time-out) in each routine that reads
// through the numbering's readers, answered Ignore or Abort: the clerk sees
// that one box, and the routine answers its failure instead of a value read
// from the closed recordset.
#include "numbering/fixture/NumberingFixture.h"

#include "numbering/NumberingText.h"
#include "articles/Stock.h"

#include "support/RecordingBackend.h"

#include "platform/vb/VbError.h"

#include <functional>
#include <vector>

namespace {

struct Caso {
    const char* rutina;
    // A piece of the read's statement the server refuses.
    const char* lectura;
    // Runs the routine: true when it answered its failure.
    std::function<bool()> fallo;
};

// The routine raised the failure its read's box has told about.
bool lecturaFallida(const std::function<void()>& rutina)
{
    try {
        rutina();
    } catch (const vb::VbError& error) {
        return numbering::EsLecturaFallida(error);
    }
    return false;
}

class LecturaRechazadaTest : public NumberingTest {
protected:
    LecturaRechazadaTest()
    {
        connect();
        book(QStringLiteral("FC"), 1, QStringLiteral("A"), 1, 1, 1000, 5);
        book(QStringLiteral("PE"), 1, QStringLiteral("X"), 1, 1, 1000, 5);
        insert(QStringLiteral("MA_SUBDIARIOSCOMPROBANTES"), {{"TC", "FC"}, {"SUBDIARIO", "VT"}});
        insert(QStringLiteral("MA_SUBDIARIOS"), {{"CODIGO", "VT"}});
        insert(QStringLiteral("V_MA_ARTICULOS"), {{"IDARTICULO", "A1"}, {"IDUNIDAD", "UN"}});
    }

    testkit::RecordingOpener grabador;
};

TEST_F(LecturaRechazadaTest, EachRoutineAnswersItsFailureAfterOneBox)
{
    QString asiento;
    std::vector<articles::Insumo> lista;
    const std::vector<Caso> casos = {
        {"ObtieneTipoRegCont, the type's row", "MA_SUBDIARIOSCOMPROBANTES",
         [] { return !numbering::ObtieneTipoRegCont(QStringLiteral("FC")); }},
        {"ObtieneTipoRegCont, the subledger", "FROM MA_SUBDIARIOS ",
         [] { return !numbering::ObtieneTipoRegCont(QStringLiteral("FC")); }},
        {"ExisteAsientoComprobante", "MV_ASIENTOS",
         [&] {
             return !numbering::ExisteAsientoComprobante(QStringLiteral("FC"), QStringLiteral("0001"),
                                                         QStringLiteral("00000009"), QStringLiteral("A"), asiento,
                                                         QString(), true);
         }},
        {"Obtener_Nro_Comprobante, the books", "V_TA_CPTE",
         [&] { return propose(QStringLiteral("FC")).resultado == numbering::ResultadoPropuesta::NoObtenido; }},
        {"Obtener_Nro_Comprobante, the numbering alias", "TA_CONFIGURACION",
         [&] { return propose(QStringLiteral("FC")).resultado == numbering::ResultadoPropuesta::NoObtenido; }},
        {"Obtener_Nro_Comprobante, the stored entries", "MV_ASIENTOS",
         [&] { return propose(QStringLiteral("FC")).resultado == numbering::ResultadoPropuesta::NoObtenido; }},
        {"ValidaTalonario", "v_ta_cpte",
         [] {
             return lecturaFallida([] {
                 QString letra = QStringLiteral("A");
                 QString mensaje;
                 numbering::ValidaTalonario(QStringLiteral("FC"), QStringLiteral("1"), QStringLiteral("9"), letra,
                                            mensaje, QString());
             });
         }},
        {"ValidaTCRegistraciones", "MAX([NUMERO ASIENTO])",
         [] { return numbering::ValidaTCRegistraciones(5, 2024, QStringLiteral("VT")) == 0; }},
        {"IdArticuloTieneInsumos", "V_MA_INSUMOS",
         [&] { return !articles::IdArticuloTieneInsumos(QStringLiteral("A1"), lista, false); }},
        {"ArticuloTieneLotes", "STK_SERIES_Y_LOTES",
         [&] { return !articles::ArticuloTieneLotes(QStringLiteral("A1"), QStringLiteral("1"), lista, 3); }},
        {"ControlStock", "STK_SALDOS_UNIDADES",
         [] {
             double stock = -7;
             return !articles::ControlStock(QStringLiteral("1"), QStringLiteral("A1"), QStringLiteral("UN"), stock)
                 && stock == -7;
         }},
        {"IdArticuloTieneEquivalencias, the base unit", "V_MA_ARTICULOS",
         [] {
             QString operador, base;
             double coeficiente = 0;
             bool sinBase = false;
             return !articles::IdArticuloTieneEquivalencias(QStringLiteral("A1"), QStringLiteral("CJ"), operador,
                                                             base, coeficiente, sinBase)
                 && !sinBase;
         }},
        {"AsignarNumeroComprobante", "V_MV_STOCK",
         [] {
             QString sucursal = QStringLiteral("0001");
             QString letra = QStringLiteral("X");
             return numbering::AsignarNumeroComprobante(QStringLiteral("PE"), sucursal, letra).isEmpty();
         }},
        {"ActualizaNumeracion", "FROM V_TA_CPTE",
         [] {
             QString letra = QStringLiteral("A");
             QString sentencias;
             return !numbering::ActualizaNumeracion(QStringLiteral("FC"), QStringLiteral("COMPRAS"),
                                                    QStringLiteral("1"), QStringLiteral("9"), letra, true, sentencias,
                                                    false, false);
         }},
    };
    for (const int respuesta : {ui::answer::vbIgnore, ui::answer::vbAbort}) {
        for (const Caso& caso : casos) {
            SCOPED_TRACE(std::string(caso.rutina) + ", answered " + std::to_string(respuesta));
            grabador.state().failuresByText.insert(
                QString::fromLatin1(caso.lectura),
                {testkit::serverError(1222, QStringLiteral("HYT00"), QStringLiteral("Lock request time out period exceeded."))});
            testkit::ScriptedPrompter operador;
            operador.answerEvery(respuesta);
            EXPECT_TRUE(caso.fallo());
            EXPECT_EQ(operador.boxes().size(), 1u);
            grabador.state().failuresByText.clear();
        }
    }
}

} // namespace
