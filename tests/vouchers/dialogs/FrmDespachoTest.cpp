/*
 * Tests the dialog that asks for a dispatch number, an origin and a customs office. Two origins
 * are seeded in v_ta_origen. abre loads the three values, shows the dialog with Mostrar, lets the
 * played clerk act inside it and returns the values and Aceptado() as they stand afterwards. A
 * customs office of "perecedero", in any case, switches to expiry mode. In that mode the caption
 * reads Vencimiento, the origin box and Consultar are hidden, and the number box takes 10
 * characters. The origin lookup is either replaced through setConsultaPorTabla or played through
 * the real Lib_FrmCons3 list.
 */
#include "startup/DatabaseFixture.h"

#include "vouchers/dialogs/FrmDespacho.h"

#include "lookups/Lib_FrmCons3.h"
#include "platform/controls/RowListView.h"
#include "support/PlayedDialogs.h"
#include "support/RecordingBackend.h"
#include "support/ScriptedPrompter.h"
#include "platform/ui/Prompter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using vouchers::dialogs::FrmDespacho;

namespace {

class FrmDespachoTest : public DatabaseTest {
protected:
    FrmDespachoTest()
    {
        run({QStringLiteral("INSERT INTO v_ta_origen (IdOrigen, Descripcion) VALUES ('CN', 'China'), ('BR', 'Brasil')")});
    }

    struct Vuelta {
        QString despacho, origen, aduana;
        bool aceptado;
    };
    // The values are read after Mostrar returns, so they show what accepting, cancelling or
    // closing left in them.
    Vuelta abre(const QString& despacho, const QString& origen, const QString& aduana,
                const std::function<void(FrmDespacho&)>& jugar)
    {
        FrmDespacho d;
        d.Despacho = despacho;
        d.Origen = origen;
        d.Aduana = aduana;
        testkit::PlayedDialogs jugadas([&](QDialog& dialogo) {
            // Only FrmDespacho is shown through this hook, so the static_cast holds.
            jugar(static_cast<FrmDespacho&>(dialogo));
            return dialogo.result();
        });
        d.Mostrar();
        return {d.Despacho, d.Origen, d.Aduana, d.Aceptado()};
    }
    // As the tests use them, box 0 is the origin, box 1 the dispatch number or expiry, and box 2
    // the customs office.
    static QLineEdit* caja(FrmDespacho& d, int i) { return static_cast<QLineEdit*>(d.TxtFields[i]); }
};

TEST_F(FrmDespachoTest, AcceptsCompleteDataWithAKnownOrigin)
{
    // The dispatch comes back trimmed. The typed "br " also comes back trimmed and keeps its case,
    // yet still finds Brasil.
    const Vuelta v = abre(QStringLiteral(" 24001IC04 "), QStringLiteral("CN"), QStringLiteral("Buenos Aires"),
                          [](FrmDespacho& d) {
                              EXPECT_EQ(d.LblDesc->text(), QStringLiteral("China"));
                              EXPECT_EQ(d.Label5[4]->text(), QStringLiteral("Despacho Nro."));
                              EXPECT_FALSE(d.CmdConsultar->isHidden());
                              // Codes compare as the column does: case ignored.
                              caja(d, 0)->setText(QStringLiteral("br "));
                              d.CmdAceptar_Click();
                              EXPECT_EQ(d.LblDesc->text(), QStringLiteral("Brasil"));
                          });
    EXPECT_TRUE(v.aceptado);
    EXPECT_EQ(v.despacho, QStringLiteral("24001IC04"));
    EXPECT_EQ(v.origen, QStringLiteral("br"));
    EXPECT_EQ(v.aduana, QStringLiteral("Buenos Aires"));
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(FrmDespachoTest, RefusedAcceptsKeepTheDialogOpenAndTheCloseBoxHandsBackNothing)
{
    // Scripted in the order the two refusals happen: first the missing customs office, then the
    // unknown origin.
    m_prompts.expect(QStringLiteral("Debe completar todos los campos"), ui::answer::vbOK)
        .expect(QStringLiteral("no existe"), ui::answer::vbOK);
    const Vuelta v = abre(QStringLiteral("D1"), QStringLiteral("CN"), {}, [](FrmDespacho& d) {
        d.CmdAceptar_Click(); // no customs office
        caja(d, 2)->setText(QStringLiteral("Rosario"));
        caja(d, 0)->setText(QStringLiteral("ZZ"));
        d.CmdAceptar_Click(); // an origin v_ta_origen lacks
        EXPECT_EQ(d.LblDesc->text(), QString());
        EXPECT_FALSE(d.Aceptado());
        d.close();
    });
    EXPECT_FALSE(v.aceptado);
    // The close box empties all three values, even those passed in.
    EXPECT_EQ(v.despacho, QString());
    EXPECT_EQ(v.origen, QString());
    EXPECT_EQ(v.aduana, QString());
}

// An origin that cannot be read is not called missing, its description
// stays, and the dialog stays open: the read's box is the only one.
TEST_F(FrmDespachoTest, AnOriginReadThatFailsIsNotTakenForAMissingOrigin)
{
    const Vuelta v = abre(QStringLiteral("D1"), QStringLiteral("CN"), QStringLiteral("Rosario"), [&](FrmDespacho& d) {
        EXPECT_EQ(d.LblDesc->text(), QStringLiteral("China"));
        // Armed only after the dialog is open, so the opening read succeeded and only the accept's
        // read fails.
        plan().failuresByText.insert(QStringLiteral("v_ta_origen"),
                                     {testkit::serverError(1222, QStringLiteral("HYT00"), QStringLiteral("Lock time out"))});
        testkit::ScriptedPrompter operador;
        operador.answerEvery(ui::answer::vbIgnore);
        d.CmdAceptar_Click();
        plan().failuresByText.clear();
        EXPECT_EQ(operador.boxes().size(), 1u);
        EXPECT_EQ(d.LblDesc->text(), QStringLiteral("China"));
        EXPECT_FALSE(d.Aceptado());
        d.close();
    });
    EXPECT_FALSE(v.aceptado);
}

// Any text of up to ten characters is an expiry: the box is not checked as
// a date.
TEST_F(FrmDespachoTest, PerishableModeAsksForAnExpiry)
{
    m_prompts.expect(QStringLiteral("Debe completar la fecha de vencimiento"), ui::answer::vbOK);
    // An empty expiry is refused once; then "31/02/2025", which is no real date, is accepted and
    // comes back in Despacho, while origin and customs office come back empty.
    const Vuelta v = abre({}, QStringLiteral("CN"), QStringLiteral("perecedero"), [](FrmDespacho& d) {
        EXPECT_EQ(d.Label5[4]->text(), QStringLiteral("Vencimiento"));
        EXPECT_TRUE(d.CmdConsultar->isHidden());
        EXPECT_TRUE(caja(d, 0)->isHidden());
        EXPECT_EQ(caja(d, 1)->maxLength(), 10);
        d.CmdAceptar_Click();
        caja(d, 1)->setText(QStringLiteral("31/02/2025"));
        d.CmdAceptar_Click();
    });
    EXPECT_TRUE(v.aceptado);
    EXPECT_EQ(v.despacho, QStringLiteral("31/02/2025"));
    EXPECT_EQ(v.origen, QString());
    EXPECT_EQ(v.aduana, QString());
}

// The boxes' limits bound what the clerk types; values passed in come back
// whole after a plain Aceptar.
TEST_F(FrmDespachoTest, GivenValuesComeBackWholeAndTypingIsBounded)
{
    // Both values are longer than the boxes accept when typed, as the last case shows, yet come
    // back whole.
    const QString despacho = QStringLiteral("24001IC04000123X-ANEXO-0007"); // 27
    const QString aduana = QStringLiteral("Administracion de Aduanas de la Ciudad de Buenos Aires Puerto"); // 61
    ASSERT_EQ(despacho.size(), 27);
    ASSERT_EQ(aduana.size(), 61);
    Vuelta v = abre(despacho, QStringLiteral("CN"), aduana, [](FrmDespacho& d) { d.CmdAceptar_Click(); });
    EXPECT_TRUE(v.aceptado);
    EXPECT_EQ(v.despacho, despacho);
    EXPECT_EQ(v.aduana, aduana);

    // Thirteen characters, beyond the expiry box's limit of 10.
    const QString vence = QStringLiteral("31/12/2025 L7"); // 13, in the expiry mode
    v = abre(vence, {}, QStringLiteral("PERECEDERO"), [](FrmDespacho& d) { d.CmdAceptar_Click(); });
    EXPECT_TRUE(v.aceptado);
    EXPECT_EQ(v.despacho, vence);

    v = abre({}, QStringLiteral("CN"), QStringLiteral("Rosario"), [](FrmDespacho& d) {
        // Thirty typed characters leave 25 in the number box, its typing limit.
        QTest::keyClicks(caja(d, 1), QString(30, QLatin1Char('7')));
        d.CmdAceptar_Click();
    });
    EXPECT_EQ(v.despacho, QString(25, QLatin1Char('7')));
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(FrmDespachoTest, CancelEmptiesAndTheLookUpFillsTheOrigin)
{
    // Replaces the lookup with one that checks the table and returns a padded code; the earlier
    // one is restored after the dialog.
    const auto previa = FrmDespacho::setConsultaPorTabla([](const QString& tabla) {
        EXPECT_EQ(tabla, QStringLiteral("v_ta_origen"));
        return QStringLiteral(" BR ");
    });
    const Vuelta v = abre(QStringLiteral("D1"), QStringLiteral("CN"), QStringLiteral("Rosario"), [](FrmDespacho& d) {
        d.CmdConsultar_Click();
        // The looked-up code is trimmed before filling the box, and its description follows.
        EXPECT_EQ(caja(d, 0)->text(), QStringLiteral("BR"));
        EXPECT_EQ(d.LblDesc->text(), QStringLiteral("Brasil"));
        // Cancel empties the values even after a successful lookup.
        d.CmdCancelar_Click();
    });
    FrmDespacho::setConsultaPorTabla(previa);
    EXPECT_FALSE(v.aceptado);
    EXPECT_EQ(v.despacho, QString());
    EXPECT_EQ(v.origen, QString());
}

// Consultar opens the lookup service's list over the origins, played here:
// the chosen row's code fills the origin box; a list closed without a choice
// empties it.
TEST_F(FrmDespachoTest, ConsultarOpensTheLookupListOfTheOrigins)
{
    QString sentencia;
    QStringList vistas;
    std::optional<QString> elige;
    // Records the list's SQL and each row as description|code. It selects the row whose code
    // matches elige, converting the 1-based row to the 0-based selection. It then accepts, or
    // rejects when nothing is to be chosen.
    auto jugarLista = [&](lookups::Lib_FrmCons3& lista) {
        sentencia = lista.sql;
        for (int r = 1; r <= lista.ListView1->rows().rows(); ++r) {
            vistas << lista.TextoCelda(r, 1) + QLatin1Char('|') + lista.TextoCelda(r, 2);
            if (elige && lista.TextoCelda(r, 2) == *elige)
                lista.ListView1->setSelectedRow(r - 1);
        }
        if (!elige)
            return static_cast<int>(QDialog::Rejected);
        lista.CmdAceptar_Click();
        return static_cast<int>(QDialog::Accepted);
    };
    const auto consultaYMira = [&](FrmDespacho& d) {
        vistas.clear();
        d.CmdConsultar_Click();
        return caja(d, 0)->text() + QLatin1Char('|') + d.LblDesc->text();
    };
    QStringList vueltas;
    FrmDespacho d;
    d.Despacho = QStringLiteral("D1");
    d.Origen = QStringLiteral("CN");
    d.Aduana = QStringLiteral("Rosario");
    // One hook plays both dialogs: the lookup list, opened while the outer dialog is still being
    // played, and FrmDespacho itself.
    testkit::PlayedDialogs jugadas([&](QDialog& dialogo) {
        if (auto* lista = qobject_cast<lookups::Lib_FrmCons3*>(&dialogo))
            return jugarLista(*lista);
        auto& despacho = static_cast<FrmDespacho&>(dialogo);
        elige = QStringLiteral("BR");
        vueltas << consultaYMira(despacho);
        // Both seeded origins are listed, Brasil before China.
        EXPECT_EQ(vistas, (QStringList{"Brasil|BR", "China|CN"}));
        elige.reset();
        vueltas << consultaYMira(despacho);
        despacho.CmdCancelar_Click();
        return despacho.result();
    });
    d.Mostrar();
    // The list's SQL selects the description and then the code from v_ta_origen.
    EXPECT_TRUE(sentencia.contains(QStringLiteral("DESCRIPCION,IDorigen from v_ta_origen"), Qt::CaseInsensitive))
        << sentencia.toStdString();
    // The description follows the chosen code, and stays when the box is emptied.
    EXPECT_EQ(vueltas, (QStringList{"BR|Brasil", "|Brasil"}));
}

TEST_F(FrmDespachoTest, CaptionsShowWholeBesideTheirBoxes)
{
    // Checked in both the normal and the expiry layout.
    for (const char* aduana : {"Rosario", "PERECEDERO"}) {
        abre(QStringLiteral("D1"), QStringLiteral("CN"), QString::fromLatin1(aduana), [&](FrmDespacho& d) {
            for (QLabel* etiqueta : d.Label5)
                if (!etiqueta->isHidden()) {
                    // Each visible caption's preferred width must end before the boxes' left edge.
                    EXPECT_LE(etiqueta->x() + etiqueta->sizeHint().width(), d.TxtFields[0]->x())
                        << etiqueta->text().toStdString() << " / " << aduana;
                }
            const QWidget* marco = d.TxtFields[0]->parentWidget();
            // The boxes and the description label must fit inside their frame, and the frame
            // inside the dialog.
            for (QWidget* w : d.TxtFields + QList<QWidget*>{d.LblDesc})
                EXPECT_LE(w->geometry().right(), marco->width()) << aduana;
            EXPECT_LE(marco->width(), d.width());
            d.CmdCancelar_Click();
            return d.result();
        });
    }
}

} // namespace
