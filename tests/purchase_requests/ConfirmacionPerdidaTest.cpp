// A save whose link dies at the commit: the clerk is told what the database
// holds, asked again on the mended link, and never "no se grabó" for a quote
// that is stored.
#include "GuardadoFixture.h"

#include "platform/controls/ListView.h"

namespace cotizacion_test {
namespace {

const QString kCommit = QStringLiteral("COMMIT TRANSACTION");

class ConfirmacionPerdida : public Guardado {
protected:
    QStringList guardada() { return q("SELECT CUENTA FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'"); }
    QStringList ultimoNumero() { return q("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'SCOT'"); }
};

// The server committed; its answer never came back. Asked on the mended
// link, the quote is there: the save stands as any other, without a box.
TEST_F(ConfirmacionPerdida, ACommitWhoseAnswerIsLostIsToldSavedAndMovesOn)
{
    preparaPorArticulos();
    grabacion.state().cutAfterText = kCommit;
    w().cmdGuardar_Click();

    EXPECT_TRUE(prompts.boxes().empty());
    EXPECT_EQ(guardada(), QStringList{"P1"});
    EXPECT_EQ(lineasDe(kId).size(), 4);
    EXPECT_EQ(ultimoNumero(), QStringList{"8"});
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000008"));
    EXPECT_TRUE(filas(w().LvwArt).isEmpty());
    EXPECT_EQ(filas(w().LvwPen).filter(QStringLiteral("000100000007X")).size(), 1);
}

// The link died before the commit reached the server: nothing is stored,
// the clerk hears so, and the next Guardar stores the quote under its number.
TEST_F(ConfirmacionPerdida, ALinkLostBeforeTheCommitIsToldNotSavedAndTheNextSaveStores)
{
    preparaPorArticulos();
    grabacion.state().cutAtText = kCommit;
    prompts.expect(QStringLiteral("Communication link failure"), vbOK)
        .expect(QStringLiteral("000100000007X no se grabó.\r\nSigue en pantalla sin grabar."), vbOK);
    w().cmdGuardar_Click();

    EXPECT_EQ(prompts.boxes().size(), 2u);
    EXPECT_TRUE(guardada().isEmpty());
    EXPECT_EQ(ultimoNumero(), QStringList{"7"});
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000007"));
    EXPECT_EQ(filas(w().LvwArt).size(), 2);

    w().cmdGuardar_Click();
    EXPECT_EQ(prompts.boxes().size(), 2u);
    EXPECT_EQ(guardada(), QStringList{"P1"});
    EXPECT_EQ(lineasDe(kId).size(), 4);
}

// While the link is down another station stores its own quote under the
// same number: the question asks for what only this save wrote, so that
// quote is not taken for the clerk's.
TEST_F(ConfirmacionPerdida, AnotherStationsQuoteUnderTheSameNumberIsNotTakenForOurs)
{
    preparaPorArticulos();
    grabacion.state().cutAtText = kCommit;
    grabacion.state().onCut = [&] {
        // A server never hands out an id twice, even one whose transaction
        // rolled back; SQLite's counter rolls back with it, so it is moved on
        // past the save's action row as the server's would be.
        cnn().Execute(QStringLiteral("UPDATE sqlite_sequence SET seq = seq + 1 WHERE name = 'V_MV_CPTEACCIONES'"));
        cnn().Execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT 'V_MV_CPTEACCIONES', "
                                     "COALESCE(MAX(ID), 0) + 1 FROM V_MV_CPTEACCIONES WHERE NOT EXISTS "
                                     "(SELECT 1 FROM sqlite_sequence WHERE name = 'V_MV_CPTEACCIONES')"));
        cnn().Execute(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, NOMBRE) "
                                     "VALUES ('SCOT', '000100000007X', 'P9', 'Otro puesto')"));
        cnn().Execute(QStringLiteral("INSERT INTO V_MV_CPTEACCIONES (TC, IDCOMPROBANTE, TIPO_ACCION) "
                                     "VALUES ('SCOT', '000100000007X', 'A')"));
    };
    prompts.expect(QStringLiteral("Communication link failure"), vbOK)
        .expect(QStringLiteral("000100000007X no se grabó.\r\nSigue en pantalla sin grabar."), vbOK);
    w().cmdGuardar_Click();

    EXPECT_EQ(prompts.boxes().size(), 2u);
    EXPECT_EQ(guardada(), QStringList{"P9"});
    EXPECT_TRUE(lineasDe(kId).isEmpty());
    EXPECT_EQ(filas(w().LvwArt).size(), 2);
}

// The answer is lost and the server cannot be reached again: the outcome is
// unknown, and the clerk is told just that (here the quote was stored).
TEST_F(ConfirmacionPerdida, AnOutcomeThatCannotBeCheckedIsToldUnknown)
{
    preparaPorArticulos();
    grabacion.state().cutAfterText = kCommit;
    grabacion.failNextOpens(100);
    prompts.expect(QStringLiteral("no se pudo comprobar si quedó grabada"), vbOK)
        .expect(QStringLiteral("000100000007X pudo haberse grabado: se perdió la conexión al confirmarla y no se "
                               "pudo comprobar."),
                vbOK);
    w().cmdGuardar_Click();
    grabacion.failNextOpens(0);

    EXPECT_EQ(prompts.boxes().size(), 2u);
    for (const auto& caja : prompts.boxes())
        EXPECT_FALSE(caja.prompt.contains(QStringLiteral("no se grabó"))) << caja.prompt.toStdString();
    EXPECT_EQ(guardada(), QStringList{"P1"});
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000007"));
    EXPECT_EQ(filas(w().LvwArt).size(), 2);
}

// After an unknown outcome the next Guardar asks again first: the quote this
// station stored is told stored, never refused as another station's, and the
// window goes on as after a save.
TEST_F(ConfirmacionPerdida, TheNextSaveAfterAnUnknownOutcomeFindsItsOwnQuote)
{
    preparaPorArticulos();
    grabacion.state().cutAfterText = kCommit;
    grabacion.failNextOpens(100);
    prompts.expect(QStringLiteral("no se pudo comprobar si quedó grabada"), vbOK)
        .expect(QStringLiteral("000100000007X pudo haberse grabado"), vbOK);
    w().cmdGuardar_Click();
    grabacion.failNextOpens(0);

    prompts.expect(QStringLiteral("000100000007X quedó grabada."), vbOK);
    w().cmdGuardar_Click();
    EXPECT_EQ(prompts.boxes().size(), 3u);
    EXPECT_EQ(guardada(), QStringList{"P1"});
    EXPECT_EQ(lineasDe(kId).size(), 4);
    EXPECT_EQ(ultimoNumero(), QStringList{"8"});
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000008"));
    EXPECT_TRUE(filas(w().LvwArt).isEmpty());
}

class AnulacionPerdida : public Cargada {
protected:
    QStringList anulada() { return q("SELECT CAST(ANULADA AS INTEGER) FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000001X'"); }
};

// The cancel's commit loses its link: the clerk hears what the database
// holds, never "no se anuló" for a quote that is cancelled.
TEST_F(AnulacionPerdida, ALostCommitIsToldAsTheDatabaseHoldsIt)
{
    struct Caso {
        const char* corte;
        bool tras; // the commit ran before the link died
        int aperturasFallidas;
        QStringList cajas;
        const char* anulada;
    };
    const Caso casos[] = {
        {"the server committed and its answer was lost", true, 0, {}, "1"},
        {"the link died before the commit reached the server", false, 0,
         {"Communication link failure", "000100000001X no se anuló."}, "0"},
        {"the answer was lost and the server cannot be reached again", true, 100,
         {"no se pudo comprobar si quedó grabada", "000100000001X pudo haberse anulado"}, "1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.corte);
        otroPuestoCambia(QStringLiteral("000100000001X"), nullptr);
        w().Inicializa();
        carga(QStringLiteral("000100000001X"));
        const std::size_t antes = prompts.boxes().size();
        prompts.expect(QStringLiteral("¿Confirma la anulación"), vbYes);
        for (const QString& caja : c.cajas)
            prompts.expect(caja, vbOK);
        (c.tras ? grabacion.state().cutAfterText : grabacion.state().cutAtText) = QStringLiteral("COMMIT TRANSACTION");
        grabacion.failNextOpens(c.aperturasFallidas);
        w().cmdAnular_Click();
        grabacion.failNextOpens(0);
        EXPECT_EQ(prompts.boxes().size(), antes + 1 + c.cajas.size());
        EXPECT_EQ(anulada(), QStringList{QString::fromLatin1(c.anulada)});
    }
}

} // namespace
} // namespace cotizacion_test
