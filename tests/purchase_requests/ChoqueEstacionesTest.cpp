// Stations colliding on one quote number or on the same request lines, and
// what the clerk is told when the work after a save's commit fails.
#include "GuardadoFixture.h"

#include "support/FaultTableRunner.h"
#include "support/LinkFaults.h"
#include "support/RecordingBackend.h"

#include "platform/ui/Prompter.h"

namespace cotizacion_test {
namespace {

const QString kOtroPuesto = QStringLiteral("ya fue grabada en otro puesto; no se grabó.");

// Hands every box to the prompter it replaced, but the notice of a number
// another station saved first that proposes the next one: that notice is
// the path's success, counted apart.
class AvisoDePropuesta : public ui::Prompter {
public:
    AvisoDePropuesta() : m_previa(ui::setPrompter(this)) {}
    ~AvisoDePropuesta() override { ui::setPrompter(m_previa); }
    AvisoDePropuesta(const AvisoDePropuesta&) = delete;
    AvisoDePropuesta& operator=(const AvisoDePropuesta&) = delete;

    int MsgBox(const QString& prompt, int buttons, const QString& title) override
    {
        if (prompt.contains(kOtroPuesto) && prompt.contains(QStringLiteral("Se propone el número: 000100000008X")))
            return m_propuestas++, int(vbOK);
        return m_previa->MsgBox(prompt, buttons, title);
    }
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                    bool masked) override
    {
        return m_previa->InputBox(prompt, title, defaultText, masked);
    }
    int propuestas() const { return m_propuestas; }

private:
    ui::Prompter* m_previa;
    int m_propuestas = 0;
};

class ChoqueEstaciones : public Guardado {
protected:
    void otroPuestoGraba(const char* id)
    {
        cnn().Execute(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, NOMBRE) "
                                     "VALUES ('SCOT', ?, 'P9', 'Otro puesto')"),
                      QVariantList{QString::fromLatin1(id)});
    }

    testkit::TableSnapshot cotizaciones()
    {
        return testkit::TableSnapshot(db.connectionString(), {QStringLiteral("C_MV_CPTE"),
                                                              QStringLiteral("C_MV_CPTEINSUMOS"),
                                                              QStringLiteral("SOLICITUDCPRADET")});
    }
};

// Two stations that read the number as free at once: the header of the
// second one is refused its key by the server (the first one's header is
// committed after this save read the number as free). That station is told
// the number is taken, with the next one proposed, never the server's error.
TEST_F(ChoqueEstaciones, AKeyRefusedToTheHeaderIsANumberAnotherStationSavedFirst)
{
    preparaPorArticulos();
    grabacion.state().failuresByText.insert(
        QStringLiteral("INSERT INTO C_MV_CPTE (TC,IDCOMPROBANTE"),
        {testkit::serverError(2627, QStringLiteral("23000"),
                              QStringLiteral("Violation of PRIMARY KEY constraint. Cannot insert duplicate key."))});
    prompts.expect(QStringLiteral("000100000007X ") + kOtroPuesto
                       + QStringLiteral("\r\nSe propone el número: 000100000008X. Vuelva a grabar."),
                   vbOK);
    w().cmdGuardar_Click();
    EXPECT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(q("SELECT COUNT(*) FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000007X'"), (QStringList{"0"}));
    EXPECT_TRUE(lineasDe(kId).isEmpty());
    EXPECT_EQ(filas(w().LvwArt).size(), 2);
}

// With no number left to propose the notice says so and why; the header
// keeps no part of a number, and the next Guardar asks the numbering again.
TEST_F(ChoqueEstaciones, ANumberTakenWithTheBooksUsedUpProposesNone)
{
    preparaPorArticulos();
    cnn().Execute(QStringLiteral("UPDATE V_TA_CPTE SET X_NRO_HASTA = 7"));
    otroPuestoGraba("000100000007X");
    prompts.answerEvery(vbOK);
    w().cmdGuardar_Click();
    ASSERT_FALSE(prompts.boxes().empty());
    const QString aviso = prompts.boxes().back().prompt;
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("La solicitud de cotización número: 000100000007X ") + kOtroPuesto))
        << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("No se pudo proponer otro número: todos los talonarios del comprobante "
                                              "SCOT se encuentran utilizados.")))
        << aviso.toStdString();
    EXPECT_FALSE(aviso.contains(QStringLiteral("Se propone"))) << aviso.toStdString();
    EXPECT_TRUE(w().TxtFields[1]->text().isEmpty());
    EXPECT_EQ(filas(w().LvwArt).size(), 2);
}

// The number recorded after the commit meets another station's lock: the
// number's own box, then the clerk is told the quote is stored.
TEST_F(ChoqueEstaciones, ANumberLeftUnrecordedAfterTheCommitStillSaysTheQuoteIsStored)
{
    preparaPorArticulos();
    grabacion.state().failuresByText.insert(
        QStringLiteral("FROM V_TA_CPTE"),
        {testkit::serverError(1222, QStringLiteral("HYT00"), QStringLiteral("Lock request time out period exceeded."))});
    prompts.expect(QStringLiteral("Lock request time out period exceeded."), vbAbort)
        .expect(QStringLiteral("La solicitud de cotización número: 000100000007X se grabó.\r\nNo se pudo registrar su "
                               "número como usado en el talonario.\r\nNo se pudieron actualizar las listas."),
                vbOK);
    w().cmdGuardar_Click();
    EXPECT_EQ(prompts.boxes().size(), 2u);
    EXPECT_EQ(q("SELECT CUENTA FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'"), (QStringList{"P1"}));
    EXPECT_EQ(lineasDe(kId).size(), 4);
    EXPECT_FALSE(w().HayArticulosMarcados());
    EXPECT_TRUE(w().TxtFields[1]->text().isEmpty());
}

// The number another station saved first, under a refusal that lasts from
// each statement after the save's read of the number on: once the clerk
// has answered, at most one box follows.
TEST_F(ChoqueEstaciones, ANumberTakenWhileARefusalLasts)
{
    const auto reinicia = [&] {
        cnn().Execute(QStringLiteral("DELETE FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'"));
        cnn().Execute(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 7"));
        w().Inicializa();
        preparaPorArticulos();
        otroPuestoGraba("000100000007X");
    };
    const auto intenta = [&] {
        AvisoDePropuesta propuesta;
        w().cmdGuardar_Click();
        return propuesta.propuestas() == 1;
    };
    // The common voucher services read their settings once, at the first save.
    reinicia();
    ASSERT_TRUE(intenta());
    testkit::runLastingRefusalTable({
        .state = grabacion.state(),
        .run = intenta,
        .reset = reinicia,
        .tables = [&] { return cotizaciones(); },
        .closingNotices = {kOtroPuesto, QStringLiteral("no se grabó.")},
        .refuseFrom = QStringLiteral("AS CUANTAS FROM C_MV_CPTE"),
    });
}

} // namespace
} // namespace cotizacion_test
