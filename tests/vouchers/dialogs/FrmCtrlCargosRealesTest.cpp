/*
 * Tests the dialog that lists an account's pending real charges. The dialog is opened through
 * ClsCmnCptes::ControlDeCargosReales against seeded rows for account CLI and one other account.
 * Each test plays the user from inside the shown dialog through abre, which runs under a
 * PlayedDialogs hook, and then reads what was handed back from vouchers::gCargosReales(). The
 * popup menu is played by MenuJugado, which swaps the global popup handler for its lifetime. Text
 * is measured by MedidaFija, so widths do not depend on fonts, and message boxes and input prompts
 * are scripted with ScriptedPrompter.
 */
#include "startup/DatabaseFixture.h"

#include "vouchers/common/ClsCmnCptes.h"
#include "vouchers/dialogs/FrmCtrlCargosReales.h"

#include "startup/GlobalModule.h"
#include "ui_shared/FrmMenus.h"
#include "ui_shared/PopupMenu.h"

#include "platform/controls/ListView.h"
#include "platform/controls/Twips.h"
#include "platform/ui/TextMeasure.h"
#include "support/PlayedDialogs.h"
#include "support/RecordingBackend.h"
#include "support/ScriptedPrompter.h"
#include "platform/ui/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>

#include <functional>

using vouchers::dialogs::FrmCtrlCargosReales;

namespace {

// Font-independent measure: every character counts 120, whatever the text.
class MedidaFija : public ui::TextMeasure {
public:
    // A 15-character padded amount such as "         150,00" measures 15 × 120 = 1800, the width
    // the first test expects of column 3.
    int TextWidth(const QString& text) const override { return 120 * static_cast<int>(text.size()); }
};

// Plays the popup menu: the item with this caption, or dismisses it.
class MenuJugado {
public:
    // The handler captures this, so the object must outlive every popup shown in its scope. Each
    // showing bumps mostrado and returns the first action whose text, with '&' accelerators
    // removed, equals the caption. A nullopt caption or no match returns nullptr, which plays a
    // dismissed menu.
    explicit MenuJugado(std::optional<QString> caption)
        : m_previous(ui_shared::setPopupHandler([caption, this](QMenu& menu) -> QAction* {
              ++mostrado;
              for (QAction* a : menu.actions())
                  if (caption && a->text().remove(QLatin1Char('&')) == *caption)
                      return a;
              return nullptr;
          }))
    {
    }
    // Puts the earlier handler back, so later cases do not inherit this caption.
    ~MenuJugado() { ui_shared::setPopupHandler(m_previous); }
    int mostrado = 0;

private:
    // The handler that setPopupHandler replaced, restored on destruction.
    ui_shared::PopupHandler m_previous;
};

class FrmCtrlCargosRealesTest : public DatabaseTest {
protected:
    // Two decimals make amounts show as "150,00". Of the seeded rows, id 3 has balance 0 and id 5
    // belongs to another account, so only ids 1, 2 and 70000 should be listed. Id 2 has a null
    // date and balance, and id 70000 carries a time of day.
    FrmCtrlCargosRealesTest()
    {
        startup::gCantidadDecimales = QStringLiteral("2");
        run({QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('CLI', 'Cliente Uno')"),
             QStringLiteral("INSERT INTO V_MV_CargosAplicados (ID, CUENTA, FECHA, MATRICULA, CONCEPTO, IMPORTE, SALDO, "
                            "OBSERVACIONES) VALUES "
                            "(1, 'CLI', '2024-03-01', 'AB1', 'Flete', 200, 150, 'obs'), "
                            "(2, 'CLI', NULL, 'AB2', 'Seguro', 80, NULL, ''), "
                            "(3, 'CLI', '2024-03-02', 'AB3', 'Pagado', 50, 0, ''), "
                            "(70000, 'CLI', '2024-03-03 14:05:00', 'AB4', 'Nota', 30, -10, ''), "
                            "(5, 'OTRO', '2024-03-03', 'AB5', 'Ajeno', 30, 30, '')")});
    }

    // Opens the dialog through the common class; `jugar` plays the user.
    void abre(const std::function<int(FrmCtrlCargosReales&)>& jugar)
    {
        // The dialog is built here but shown by the common class; PlayedDialogs intercepts that
        // showing, calls jugar with it and uses jugar's return as the dialog result.
        FrmCtrlCargosReales dialogo(nullptr, std::make_unique<MedidaFija>());
        testkit::PlayedDialogs jugadas([&](QDialog& d) { return jugar(dynamic_cast<FrmCtrlCargosReales&>(d)); });
        vouchers::ClsCmnCptes().ControlDeCargosReales(dialogo, QStringLiteral("CLI"), QStringLiteral("ZZ"));
    }

    // Rows are addressed from 1, as every test here does.
    static controls::ListItem* fila(FrmCtrlCargosReales& d, int i) { return d.ListView1->ListItems().Item(i); }
    // The row is selected first because the popup acts on the selected row; 2 is the right button
    // and 1 the left.
    static void clicDerecho(FrmCtrlCargosReales& d, int i)
    {
        d.ListView1->setSelectedItem(fila(d, i));
        d.Listview1_MouseDown(2);
    }
};

// Rows 1 and 3 are ticked and accepted; the handed-back list holds each ticked charge's id and
// pending amount in list order, then a closing entry with Id 0.
TEST_F(FrmCtrlCargosRealesTest, ListsThePendingChargesAndHandsBackTheTickedOnes)
{
    abre([](FrmCtrlCargosReales& d) {
        EXPECT_EQ(d.Label1->text(), QStringLiteral("CLI Cliente Uno"));
        EXPECT_EQ(d.ListView1->ColumnHeaders().Text(3), QStringLiteral("Importe Pendiente"));
        EXPECT_EQ(d.ListView1->ColumnHeaders().Width(3), 1800);
        EXPECT_EQ(d.ListView1->ListItems().Count(), 3); // SALDO 0 and the other account left out
        EXPECT_EQ(fila(d, 1)->SubItems(3), QStringLiteral("         150,00"));
        // Dates as the regional short date, with the time when there is one.
        EXPECT_EQ(fila(d, 1)->Text(), QStringLiteral("01/03/2024"));
        EXPECT_EQ(fila(d, 2)->Text(), QString()); // a charge without date shows none
        EXPECT_EQ(fila(d, 3)->Text(), QStringLiteral("03/03/2024 14:05:00"));
        EXPECT_EQ(fila(d, 2)->SubItems(3).trimmed(), QStringLiteral("80,00")); // Null balance: its amount
        EXPECT_EQ(fila(d, 3)->SubItems(3).trimmed(), QStringLiteral("-10,00"));
        fila(d, 1)->setChecked(true);
        fila(d, 3)->setChecked(true);
        d.CmdAceptar_Click();
        return d.result();
    });
    const auto& cargos = vouchers::gCargosReales();
    ASSERT_EQ(cargos.size(), 3u);
    EXPECT_EQ(cargos[0].Id, 1);
    EXPECT_EQ(cargos[0].Importe, vb::Currency::fromDouble(150));
    EXPECT_EQ(cargos[1].Id, 70000); // beyond 16 bits
    EXPECT_EQ(cargos[1].Importe, vb::Currency::fromDouble(-10));
    // The closing entry follows the ticked charges.
    EXPECT_EQ(cargos[2].Id, 0);
    // An accepted list raises no message box.
    EXPECT_TRUE(m_prompts.boxes().empty());
}

// A read of the dialog refused and left: its box is the only one, the
// dialog is not shown and no charge is handed back.
TEST_F(FrmCtrlCargosRealesTest, AReadThatFailsShowsNoDialog)
{
    // Each read is failed in turn by matching its text, with a lock timeout that the operator
    // answers with Ignore.
    for (const char* lectura : {"ma_cuentas", "V_MV_CARGOSAPLICADOS"}) {
        SCOPED_TRACE(lectura);
        plan().failuresByText.insert(QLatin1String(lectura),
                                     {testkit::serverError(1222, QStringLiteral("HYT00"), QStringLiteral("Lock time out"))});
        testkit::ScriptedPrompter operador;
        operador.answerEvery(ui::answer::vbIgnore);
        bool mostrado = false;
        abre([&](FrmCtrlCargosReales& d) {
            mostrado = true;
            return d.result();
        });
        // Cleared before the checks so the next iteration fails only its own read.
        plan().failuresByText.clear();
        EXPECT_FALSE(mostrado);
        EXPECT_EQ(operador.boxes().size(), 1u);
        ASSERT_EQ(vouchers::gCargosReales().size(), 1u); // the empty list's one entry
        EXPECT_EQ(vouchers::gCargosReales()[0].Id, 0);
    }
}

TEST_F(FrmCtrlCargosRealesTest, PopupLowersTheAmountOfATickedRow)
{
    struct Caso {
        const char* eleccion; // menu item, or nullptr to dismiss it
        std::optional<QString> respuesta;
        bool mensaje;
        const char* queda;
    };
    // 100 lowers the amount; 200 exceeds the original 150, so a message is shown and the amount
    // stays. 0, -5 and a cancelled input (nullopt) leave it silently. Cancelar and a dismissed
    // menu leave it too.
    const Caso casos[] = {
        {"Aplicar", QStringLiteral("100"), false, "100,00"},
        {"Aplicar", QStringLiteral("200"), true, "150,00"},
        {"Aplicar", QStringLiteral("0"), false, "150,00"},
        {"Aplicar", QStringLiteral("-5"), false, "150,00"},
        {"Aplicar", std::nullopt, false, "150,00"},
        {"Cancelar", {}, false, "150,00"},
        {nullptr, {}, false, "150,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.eleccion ? c.eleccion : "<dismissed>") + " " + c.respuesta.value_or("-").toStdString());
        // An earlier "Aplicar" must not be repeated by a dismissed menu.
        ui_shared::FrmMenus::instancia().PRespuesta = QStringLiteral("CambiarImporte");
        testkit::ScriptedPrompter prompts;
        // Only "Aplicar" asks for a new amount, so only then is an input scripted.
        const bool pregunta = c.eleccion && QString::fromUtf8(c.eleccion) == QLatin1String("Aplicar");
        if (pregunta)
            prompts.input(c.respuesta);
        if (c.mensaje)
            prompts.expect(QStringLiteral("El Importe debe ser menor o igual al Importe original"), ui::answer::vbOK);
        MenuJugado menu(c.eleccion ? std::optional<QString>(QString::fromUtf8(c.eleccion)) : std::nullopt);
        abre([&](FrmCtrlCargosReales& d) {
            // Row 1 starts unticked, so a right click must show no menu.
            clicDerecho(d, 1); // unticked: no menu
            EXPECT_EQ(menu.mostrado, 0);
            fila(d, 1)->setChecked(true);
            d.Listview1_MouseDown(1); // left button: nothing
            clicDerecho(d, 1);
            EXPECT_EQ(menu.mostrado, 1);
            EXPECT_EQ(fila(d, 1)->SubItems(3).trimmed(), QString::fromUtf8(c.queda));
            return 0;
        });
        if (pregunta) {
            ASSERT_EQ(prompts.inputs().size(), 1u);
            // The prompt quotes the row's original padded amount.
            EXPECT_EQ(prompts.inputs()[0].prompt,
                      QStringLiteral("Ingrese el Nuevo Importe debe ser Menor o Igual a          150,00"));
        }
    }
}

TEST_F(FrmCtrlCargosRealesTest, TheCloseBoxHandsBackNothingEvenAfterAnEarlierAcceptance)
{
    // Seeds a list as an earlier acceptance would leave it: one charge plus the closing entry.
    vouchers::gCargosReales() = {{9, vb::Currency::fromDouble(5)}, {}};
    abre([](FrmCtrlCargosReales& d) {
        fila(d, 1)->setChecked(true);
        d.close();
        return d.result();
    });
    // Closing the window replaces it with only the closing entry.
    ASSERT_EQ(vouchers::gCargosReales().size(), 1u);
    EXPECT_EQ(vouchers::gCargosReales()[0].Id, 0);
}

TEST_F(FrmCtrlCargosRealesTest, TheHintShowsWholeAtTheDesignSize)
{
    FrmCtrlCargosReales d(nullptr, std::make_unique<MedidaFija>());
    // Showing and processing events lets the layout settle before geometry is read.
    d.show();
    QApplication::processEvents();
    const QLabel& hint = *d.LblMensaje;
    // The height the hint's wrapped text needs at the label's own width, compared below with the
    // label's size.
    const QRect necesita = QFontMetrics(hint.font()).boundingRect(QRect(0, 0, hint.width(), 10000), Qt::TextWordWrap,
                                                                   hint.text());
    EXPECT_LE(necesita.height(), hint.height());
    EXPECT_LE(necesita.width(), hint.width());
    EXPECT_LE(hint.geometry().bottom(), d.height());
    EXPECT_LE(hint.geometry().right(), d.width());
    // Top is read in twips.
    EXPECT_EQ(controls::Top(&hint), 4320); // it keeps its place
}

} // namespace
