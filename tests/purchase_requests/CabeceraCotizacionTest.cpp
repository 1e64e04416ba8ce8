// The quote header: field checks, the check of every field, the field
// events and the look-ups.
#include "Ventana.h"

#include "lookups/CreaMascarasDefault.h"
#include "lookups/Lib_ClsCons3.h"
#include "lookups/Lib_FrmCons3.h"
#include "lookups/MascaraConsulta.h"
#include "numbering/ast.h"
#include "vouchers/common/DialogosComprobante.h"
#include "purchase_requests/CampoTexto.h"

#include "platform/controls/Fenlow.h"
#include "platform/dravont2/Controles.h"
#include "platform/controls/RowListView.h"
#include "support/PlayedDialogs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QLabel>
#include <QTest>

namespace cotizacion_test {
namespace {

using namespace ui::answer;

constexpr int kSucursal = 0, kNumero = 1, kCCosto = 3, kCuenta = 4;

class Cabecera : public VentanaCotizacion {
protected:
    void acepta(int campo, const QString& texto)
    {
        w().TxtFields[campo]->setText(texto);
        int tecla = 13;
        w().TxtFields_KeyDown(campo, tecla, 0);
    }
    int chequeosCCosto() const { return grabacion.statements().filter(QStringLiteral("TA_CCOSTO")).size(); }

    // The look-up list played: records what was asked, answers `elegido`.
    QStringList pedidas;
    QString elegido;
    FrmAvrelon::ConsultaTabla previa = FrmAvrelon::setConsultaTabla(
        [this](const QString& tabla, const QString& campo, const QString& condicion) {
            pedidas << tabla + QLatin1Char('|') + campo + QLatin1Char('|') + condicion;
            return elegido;
        });
    ~Cabecera() override { FrmAvrelon::setConsultaTabla(previa); }
};

TEST_F(Cabecera, BranchAndNumberAreWrittenBackWithTheirZeros)
{
    const struct {
        int campo;
        const char* escrito;
        const char* queda;
    } casos[] = {{kSucursal, "12", "0012"}, {kSucursal, "0003", "0003"}, {kSucursal, "A1", "A1"},
                 {kNumero, "345", "00000345"}, {kNumero, "1234567", "01234567"}};
    for (const auto& c : casos) {
        acepta(c.campo, QString::fromLatin1(c.escrito));
        EXPECT_EQ(w().TxtFields[c.campo]->text(), QString::fromLatin1(c.queda)) << c.escrito;
    }
}

TEST_F(Cabecera, AProviderTypedByItsOptionalCodeBecomesItsAccountAndTicksItsArticles)
{
    for (const char* unidad : {"MT", "UN"})
        tilda(w().LvwCab, filaCon(kColUniMed, QString::fromLatin1(unidad)));
    tilda(w().LvwCab, filaCon(kColDescripcion, QStringLiteral("Tuerca")));
    acepta(kCuenta, QStringLiteral("opc2"));
    EXPECT_EQ(w().TxtFields[kCuenta]->text(), QStringLiteral("P2"));
    EXPECT_EQ(w().lblProv->text(), QStringLiteral("Proveedor Dos"));
    EXPECT_EQ(filas(w().LvwArt).filter(QStringLiteral("x")), (QStringList{"xART3|Tuerca|Luminar|BOLSA|7,00|"}));

    // Checking every field leaves the ticks alone.
    w().TxtFields[kCuenta]->setText(QStringLiteral("P1"));
    EXPECT_TRUE(w().Datosvalidos());
    EXPECT_EQ(filas(w().LvwArt).filter(QStringLiteral("x")), (QStringList{"xART3|Tuerca|Luminar|BOLSA|7,00|"}));
}

TEST_F(Cabecera, AnAccountThatIsNoProviderIsReplacedByItsCodeAndRefused)
{
    prompts.expect(QStringLiteral("El Proveedor Informado no Existe!!!"), vbOK);
    acepta(kCuenta, QStringLiteral("X9"));
    EXPECT_EQ(w().TxtFields[kCuenta]->text(), QStringLiteral("C9"));
    EXPECT_EQ(w().lblProv->text(), QStringLiteral("..."));
    EXPECT_TRUE(w().errorValidacion());
    using namespace ui::style;
    EXPECT_EQ(prompts.boxes().back().style, vbCritical + vbOKOnly);
    EXPECT_EQ(prompts.boxes().back().title, QStringLiteral("Aviso al operador..."));
    prompts.expect(QStringLiteral("El Proveedor Informado no Existe!!!"), vbOK);
    EXPECT_FALSE(w().Datosvalidos());
}

TEST_F(Cabecera, CostCentreEmptyIsAcceptedUnknownIsRefusedAndStopsTheWholeCheck)
{
    w().lblCCosto->setText(QStringLiteral("antes"));
    acepta(kCCosto, QString());
    EXPECT_FALSE(w().errorValidacion());
    EXPECT_EQ(w().lblCCosto->text(), QStringLiteral("antes"));

    grabacion.state().statements.clear();
    acepta(kCCosto, QStringLiteral("ADM"));
    EXPECT_EQ(w().lblCCosto->text(), QStringLiteral("Administración"));
    // Only the provider's field is looked up among the accounts.
    EXPECT_TRUE(grabacion.statements().filter(QStringLiteral("MA_CUENTAS"), Qt::CaseInsensitive).isEmpty());

    // Unknown cost centre, valid provider: the provider's check must not clear the failure.
    w().TxtFields[kCCosto]->setText(QStringLiteral("ZZZ"));
    w().TxtFields[kCuenta]->setText(QStringLiteral("P1"));
    prompts.expect(QStringLiteral("El Centro de costo Informado no Existe!!!"), vbOK);
    EXPECT_FALSE(w().Datosvalidos());
    EXPECT_EQ(w().lblCCosto->text(), QStringLiteral("..."));
    EXPECT_EQ(w().lblProv->text(), QStringLiteral("..."));
    EXPECT_EQ(prompts.boxes().size(), 1u);
}

TEST_F(Cabecera, AFieldAcceptedByEnterIsNotCheckedAgainWhenLeftOnlyAfterItIsFocusedAgain)
{
    auto sale = [&](Qt::FocusReason motivo) {
        QFocusEvent salida(QEvent::FocusOut, motivo);
        QApplication::sendEvent(w().TxtFields[kCCosto], &salida);
    };
    auto entra = [&] {
        QFocusEvent entrada(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w().TxtFields[kCCosto], &entrada);
    };
    entra();
    acepta(kCCosto, QStringLiteral("ADM"));
    const int despuesDeEnter = chequeosCCosto();
    EXPECT_GT(despuesDeEnter, 0);
    sale(Qt::TabFocusReason);
    EXPECT_EQ(chequeosCCosto(), despuesDeEnter);

    entra();
    // The window losing the activation (a message box, another program) checks nothing.
    sale(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(chequeosCCosto(), despuesDeEnter);
    sale(Qt::MouseFocusReason);
    EXPECT_GT(chequeosCCosto(), despuesDeEnter);
}

TEST_F(Cabecera, LookUpsFillTheFieldAndAcceptItAnEmptyAnswerWritesNothing)
{
    // Before any field had the focus the command does nothing.
    w().Fenlow1_Comando(QStringLiteral("CONSULTAR"));
    EXPECT_TRUE(pedidas.isEmpty());

    elegido = QStringLiteral(" ADM ");
    w().TxtFields_MouseDown(kCCosto, 2, 0, 0, 0);
    EXPECT_EQ(pedidas, (QStringList{"TA_CCOSTO|CODIGO|"}));
    EXPECT_EQ(w().TxtFields[kCCosto]->text(), QStringLiteral("ADM"));
    EXPECT_EQ(w().lblCCosto->text(), QStringLiteral("Administración"));

    // A list closed without a choice (or one that failed) answers nothing:
    // the field keeps its value and is not checked again.
    elegido.clear();
    const int chequeos = chequeosCCosto();
    w().Fenlow1_Comando(QStringLiteral("CONSULTAR"));
    EXPECT_EQ(w().TxtFields[kCCosto]->text(), QStringLiteral("ADM"));
    EXPECT_EQ(chequeosCCosto(), chequeos);

    // The provider's field likewise: no text, no check, no message.
    acepta(kCuenta, QStringLiteral("P2"));
    w().TxtFields_GotFocus(kCuenta);
    EXPECT_TRUE(w().Fenlow1->Boton5());
    w().Fenlow1_Comando(QStringLiteral("CONSULTAR"));
    EXPECT_EQ(pedidas.last(), QStringLiteral("MA_CUENTAS|CODIGO| TIPOVISTA= 'PR'"));
    EXPECT_EQ(w().TxtFields[kCuenta]->text(), QStringLiteral("P2"));
    EXPECT_TRUE(prompts.boxes().empty());

    // A field without look-up code: the right button only makes it the active field.
    w().TxtFields_GotFocus(kSucursal);
    EXPECT_FALSE(w().Fenlow1->Boton5());
    w().TxtFields_MouseDown(kNumero, 2, 0, 0, 0);
    EXPECT_EQ(w().campoActivo(), w().TxtFields[kNumero]);
    EXPECT_EQ(pedidas.size(), 3);
}

// Passing through the provider field without changing it (Enter in the cost
// centre, then Guardar) keeps the rows ticked by hand; a provider changed
// since its articles were ticked ticks its own again.
TEST_F(Cabecera, TheProviderTicksItsArticlesAgainOnlyWhenItChanged)
{
    tilda(w().LvwCab, filaCon(kColUniMed, QStringLiteral("MT")));
    tilda(w().LvwCab, filaCon(kColDescripcion, QStringLiteral("Tuerca")));
    eligeProveedor(QStringLiteral("P1"));
    EXPECT_EQ(filas(w().LvwArt), (QStringList{"xART1|Cable|Luminar|ROLLO|9,00|", "ART3|Tuerca|Luminar|BOLSA|7,00|"}));
    fila(w().LvwArt, 2)->setChecked(true);

    acepta(kCCosto, QStringLiteral("ADM"));
    w().TxtFields_GotFocus(kCuenta);
    bool cancelar = false;
    w().TxtFields_Validate(kCuenta, cancelar);
    w().TxtFields_LostFocus(kCuenta);
    EXPECT_EQ(filas(w().LvwArt), (QStringList{"xART1|Cable|Luminar|ROLLO|9,00|", "xART3|Tuerca|Luminar|BOLSA|7,00|"}));
    acepta(kCuenta, QStringLiteral("p1"));
    EXPECT_EQ(filas(w().LvwArt).filter(QStringLiteral("x")).size(), 2);

    acepta(kCuenta, QStringLiteral("P2"));
    EXPECT_EQ(filas(w().LvwArt), (QStringList{"ART1|Cable|Luminar|ROLLO|9,00|", "xART3|Tuerca|Luminar|BOLSA|7,00|"}));
    // Choosing the provider's line always ticks its articles.
    fila(w().LvwArt, 1)->setChecked(true);
    eligeProveedor(QStringLiteral("P2"));
    EXPECT_EQ(filas(w().LvwArt).filter(QStringLiteral("x")), (QStringList{"xART3|Tuerca|Luminar|BOLSA|7,00|"}));
    // A new quote forgets the provider.
    w().LimpiaCotizacion();
    fila(w().LvwArt, 1)->setChecked(true);
    acepta(kCuenta, QStringLiteral("P2"));
    EXPECT_EQ(filas(w().LvwArt).filter(QStringLiteral("x")), (QStringList{"xART3|Tuerca|Luminar|BOLSA|7,00|"}));
}

// The focus colours never make a disabled field look enabled.
TEST_F(Cabecera, ADisabledFieldLooksDisabledAfterItHadTheFocus)
{
    purchase_requests::CampoTexto* ccosto = w().TxtFields[kCCosto];
    const QPalette estilo = QApplication::palette(ccosto);
    w().TxtFields_GotFocus(kCCosto);
    w().TxtFields_LostFocus(kCCosto);
    EXPECT_EQ(ccosto->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    ccosto->setEnabled(false);
    EXPECT_EQ(ccosto->palette().color(QPalette::Disabled, QPalette::Base),
              estilo.color(QPalette::Disabled, QPalette::Base));
    EXPECT_EQ(ccosto->palette().color(QPalette::Disabled, QPalette::Text),
              estilo.color(QPalette::Disabled, QPalette::Text));
}

TEST_F(Cabecera, F5InAFieldOpensItsLookUpAndNeverSaves)
{
    w().show();
    QApplication::setActiveWindow(&w());
    w().TxtFields[kCCosto]->setFocus(Qt::TabFocusReason);
    w().TxtFields_GotFocus(kCCosto);
    elegido = QStringLiteral("ADM");
    QTest::keyClick(w().windowHandle(), Qt::Key_F5);
    EXPECT_EQ(pedidas, (QStringList{"TA_CCOSTO|CODIGO|"}));
    EXPECT_EQ(w().TxtFields[kCCosto]->text(), QStringLiteral("ADM"));
    EXPECT_TRUE(escrituras().isEmpty());
}

// The real lookup list, played: the cost centre's list offers ADM and the
// chosen code lands in the field.
TEST_F(VentanaCotizacion, TheCostCentreLookUpOpensTheLookupList)
{
    QStringList vistas;
    testkit::PlayedDialogs jugada([&](QDialog& dialogo) {
        auto* lista = qobject_cast<lookups::Lib_FrmCons3*>(&dialogo);
        if (!lista)
            return static_cast<int>(QDialog::Rejected);
        for (int r = 1; r <= lista->ListView1->rows().rows(); ++r) {
            vistas << lista->TextoCelda(r, 1);
            if (lista->TextoCelda(r, 1) == QLatin1String("ADM") || lista->TextoCelda(r, 2) == QLatin1String("ADM"))
                lista->ListView1->setSelectedRow(r - 1);
        }
        lista->CmdAceptar_Click();
        return static_cast<int>(QDialog::Accepted);
    });
    w().TxtFields_MouseDown(kCCosto, 2, 0, 0, 0);
    EXPECT_EQ(vistas.size(), 2);
    EXPECT_EQ(w().TxtFields[kCCosto]->text(), QStringLiteral("ADM"));
    EXPECT_EQ(w().lblCCosto->text(), QStringLiteral("Administración"));
}

// A cost-centre look-up the service cannot show (its mask not configured)
// chooses nothing: the provider chosen by the look-up before it does not
// land in the cost centre, nor reach the save.
TEST_F(VentanaCotizacion, AnUnconfiguredLookUpWritesNothingIntoItsField)
{
    lookups::Lib_ClsCons3& servicio = lookups::gConsulta();
    servicio.gRutaMascaraConsultas = db.folder() + QStringLiteral("/consultas.tqf");
    servicio.gUsarMascarasConsultas = true;
    lookups::MascaraConsulta mascara;
    mascara.MascaraTitulo = mascara.MascaraTabla = QStringLiteral("TA_CCOSTO");
    mascara.MascaraCampos = QStringLiteral("|CODIGO|");
    lookups::AgregaMascara(servicio.gRutaMascaraConsultas, mascara);
    servicio.ValorDevuelto = QStringLiteral("1");
    prompts.expect(QStringLiteral("Debe configurar la consulta para esta tabla"), vbOK);
    w().TxtFields_MouseDown(kCCosto, 2, 0, 0, 0);
    EXPECT_EQ(w().TxtFields[kCCosto]->text(), QString());
    EXPECT_EQ(w().lblCCosto->text(), QStringLiteral("..."));
}

// A field whose code has no look-up of its own goes through the lookup by
// table code: the chosen code lands in the field and is checked; a list
// closed without a choice leaves the field as it was.
TEST_F(VentanaCotizacion, AnyOtherTableCodeGoesThroughTheLookupByTableCode)
{
    w().TxtFields[kCCosto]->setProperty(dravont2::Controles::kTag, QStringLiteral("ta_ccosto"));
    QString sentencia;
    bool elige = true;
    testkit::PlayedDialogs jugada([&](QDialog& dialogo) {
        auto* lista = qobject_cast<lookups::Lib_FrmCons3*>(&dialogo);
        if (!lista)
            return static_cast<int>(QDialog::Rejected);
        sentencia = lista->sql;
        if (!elige) {
            lista->CmdCancelar_Click();
            return static_cast<int>(QDialog::Rejected);
        }
        for (int r = 1; r <= lista->ListView1->rows().rows(); ++r)
            if (lista->TextoCelda(r, 2) == QLatin1String("ADM"))
                lista->ListView1->setSelectedRow(r - 1);
        lista->CmdAceptar_Click();
        return static_cast<int>(QDialog::Accepted);
    });
    w().TxtFields_MouseDown(kCCosto, 2, 0, 0, 0);
    EXPECT_TRUE(sentencia.contains(QStringLiteral("DESCRIPCION,CODIGO"), Qt::CaseInsensitive)) << sentencia.toStdString();
    EXPECT_EQ(w().TxtFields[kCCosto]->text(), QStringLiteral("ADM"));
    EXPECT_EQ(w().lblCCosto->text(), QStringLiteral("Administración"));

    elige = false;
    sentencia.clear();
    w().TxtFields_MouseDown(kCCosto, 2, 0, 0, 0);
    EXPECT_FALSE(sentencia.isEmpty());
    EXPECT_EQ(w().TxtFields[kCCosto]->text(), QStringLiteral("ADM"));
}

// The voucher query played: records the type and filter it was given and
// hands back `eleccion`.
struct ConsultaCotizacionJugada : vouchers::ConsultaComprobantes {
    QStringList* pedidas = nullptr;
    QString eleccion;
    void Mostrar() override
    {
        *pedidas << TC + QLatin1Char('|') + Filtro;
        NroComprobante = eleccion;
    }
};

// The codes with look-ups of their own that the suite's headers carry: a
// saved quote from the voucher query, a date from the calendar and an
// article found by part of its text.
TEST_F(VentanaCotizacion, CodesWithLookUpsOfTheirOwn)
{
    // A field of another header: no check of its own, room for a date.
    auto* campo = w().TxtFields[kCCosto];
    campo->setProperty(dravont2::Controles::kDataField, QStringLiteral("OTRO"));
    campo->setMaxLength(25);
    auto consulta = [&](const char* tag) {
        campo->setProperty(dravont2::Controles::kTag, QString::fromLatin1(tag));
        w().TxtFields_MouseDown(kCCosto, 2, 0, 0, 0);
    };
    const QString numeroAntes = w().TxtFields[kSucursal]->text() + w().TxtFields[kNumero]->text();

    QStringList pedidas;
    QString eleccion;
    const auto previa = vouchers::RegistraConsultaComprobantes([&] {
        auto d = std::make_unique<ConsultaCotizacionJugada>();
        d->pedidas = &pedidas;
        d->eleccion = eleccion;
        return d;
    });
    // A query closed without a choice keeps the quote number.
    consulta("pr_comprobantes");
    EXPECT_EQ(pedidas, QStringList{"SCOT|"});
    EXPECT_EQ(w().TxtFields[kSucursal]->text() + w().TxtFields[kNumero]->text(), numeroAntes);
    eleccion = QStringLiteral("000200000015X");
    consulta("PR_COMPROBANTES");
    vouchers::RegistraConsultaComprobantes(previa);
    EXPECT_EQ(w().TxtFields[kSucursal]->text(), QStringLiteral("0002"));
    EXPECT_EQ(w().TxtFields[kNumero]->text(), QStringLiteral("00000015"));
    EXPECT_EQ(w().TxtFields[2]->text(), QStringLiteral("X"));

    // The calendar's date lands in the field and is kept for the next one.
    {
        testkit::PlayedDialogs jugada([&](QDialog& dialogo) {
            dialogo.findChild<QCalendarWidget*>()->setSelectedDate(QDate(2026, 12, 24));
            return static_cast<int>(QDialog::Accepted);
        });
        consulta("Fecha");
    }
    EXPECT_EQ(numbering::gFechaCalendario, QStringLiteral("24/12/2026"));
    EXPECT_EQ(campo->text(), QStringLiteral("24/12/2026"));

    // An article searched by part of its description; the field is emptied
    // before the choice comes back.
    QString sentencia;
    {
        testkit::PlayedDialogs jugada([&](QDialog& dialogo) {
            auto* lista = qobject_cast<lookups::Lib_FrmCons3*>(&dialogo);
            if (!lista)
                return static_cast<int>(QDialog::Rejected);
            sentencia = lista->sql;
            lista->ListView1->setSelectedRow(0);
            lista->CmdAceptar_Click();
            return static_cast<int>(QDialog::Accepted);
        });
        lookups::gConsulta().gRutaMascaraConsultas = db.folder() + QStringLiteral("/consultas.tqf");
        lookups::CreaMascarasDefault();
        campo->setText(QStringLiteral("lamp"));
        consulta("V_MA_ARTICULOS");
    }
    EXPECT_TRUE(sentencia.contains(QStringLiteral("lamp"), Qt::CaseInsensitive)) << sentencia.toStdString();
    EXPECT_EQ(campo->text(), QStringLiteral("ART2"));
}

} // namespace
} // namespace cotizacion_test
