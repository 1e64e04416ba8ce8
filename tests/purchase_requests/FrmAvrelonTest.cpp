#include "purchase_requests/FrmAvrelon.h"

#include "purchase_requests/Ventana.h"

#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/Fenlow.h"
#include "platform/controls/ListView.h"
#include "platform/controls/SSTab.h"
#include "platform/controls/SplitterBar.h"
#include "platform/controls/Twips.h"
#include "support/RegionalProfile.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using purchase_requests::FrmAvrelon;
using purchase_requests::kColCantidad;
using purchase_requests::kColCodigo;
using purchase_requests::kColDescripcion;
using purchase_requests::kColNroSolicitud;
using cotizacion_test::VentanaCotizacion;
using cotizacion_test::VentanaTest;
using cotizacion_test::filas;
using cotizacion_test::titulos;
using namespace ui::answer;

TEST_F(VentanaTest, LoadsInTheStartStateWithTheNextQuoteNumber)
{
    ASSERT_TRUE(cargada);
    FrmAvrelon& w = *ventana;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Administración de Solicitudes de Compra"));
    EXPECT_EQ(w.tablaActiva(), QStringLiteral("SolicitudCpra"));
    EXPECT_EQ(startup::gParametroAdicional, QStringLiteral("0"));
    EXPECT_GT(startup::gIdControlAcceso, 0);

    EXPECT_TRUE(w.Fenlow1->Boton1());
    EXPECT_TRUE(w.Fenlow1->Boton3());
    for (int boton : {2, 5, 6, 7, 8})
        EXPECT_FALSE(w.Fenlow1->Boton(boton)) << "Boton" << boton;
    EXPECT_EQ(w.SSTab1->Tab(), 0);

    EXPECT_EQ(w.TxtFields[0]->text(), QStringLiteral("0001"));
    EXPECT_EQ(w.TxtFields[1]->text(), QStringLiteral("00000007"));
    EXPECT_EQ(w.TxtFields[2]->text(), QStringLiteral("X"));
    for (int i : {0, 1, 2})
        EXPECT_FALSE(w.TxtFields[i]->isEnabled()) << i;
    for (int i : {3, 4}) {
        EXPECT_TRUE(w.TxtFields[i]->isEnabled()) << i;
        EXPECT_TRUE(w.TxtFields[i]->text().isEmpty()) << i;
    }
    EXPECT_EQ(w.lblProv->text(), QStringLiteral("..."));
    EXPECT_EQ(w.lblCCosto->text(), QStringLiteral("..."));
    EXPECT_FALSE(w.cmdOC->isEnabled());
    EXPECT_FALSE(w.cmdAnular->isEnabled());
    EXPECT_EQ(titulos(w.LvwArt), (QStringList{"", "Artículo", "Descripción", "Marca", "Presentacion", "Cantidad", "U.M."}));
    EXPECT_EQ(w.LvwArt->ListItems().Count(), 0);
}

TEST_F(VentanaTest, ByArticlesListsPendingLinesPerArticleAndAClickFillsTheDetail)
{
    FrmAvrelon& w = *ventana;
    ASSERT_TRUE(w.optArticulos->isChecked());
    // Every line with ESTADO 1 counts, also the one of the request already ordered.
    EXPECT_EQ(filas(w.LvwCab), (QStringList{"ART1|Cable|Luminar|ROLLO|9|MT", "ART2|Lámpara d'oro|Luminar|CAJA|10|UN"}));
    EXPECT_EQ(w.LvwCab->ColumnHeaders().Width(0), 300);
    EXPECT_EQ(w.LvwDet->ColumnHeaders().Width(0), 0);
    EXPECT_EQ(w.LvwDet->ListItems().Count(), 0);

    w.LvwCab_ItemClick(fila(w.LvwCab, 1));
    EXPECT_EQ(w.lblDet->text(), QStringLiteral("Detalle de Solicitud de Compra de Cable"));
    EXPECT_EQ(filas(w.LvwDet), (QStringList{"ANA|4|Obra norte|13/12/2024|20/12/2024|000100000001X|P1|1",
                                             "BETO|4|Taller|14/12/2024|21/12/2024|000100000002X|P1|1"}));

    // The apostrophe of the description reaches the statement doubled.
    w.LvwCab_ItemClick(fila(w.LvwCab, 2));
    EXPECT_EQ(w.lblDet->text(), QStringLiteral("Detalle de Solicitud de Compra de Lámpara d'oro"));
    EXPECT_EQ(filas(w.LvwDet), (QStringList{"ANA|10|Obra norte|13/12/2024|20/12/2024|000100000001X|P1|1"}));
}

TEST_F(VentanaTest, ByUsersListsPendingRequestsAndAClickShowsTheirArticles)
{
    FrmAvrelon& w = *ventana;
    w.LvwCab_ItemClick(fila(w.LvwCab, 1));
    w.optUsuarios->setChecked(true);

    // The ordered request and the taken line are left out.
    EXPECT_EQ(filas(w.LvwCab), (QStringList{"ANA|14|Obra norte|13/12/2024|20/12/2024|000100000001X|P1|1",
                                             "BETO|4|Taller|14/12/2024|21/12/2024|000100000002X|P1|1"}));
    EXPECT_EQ(w.LvwCab->ColumnHeaders().Width(0), 300);
    EXPECT_EQ(w.LvwCab->ColumnHeaders().Width(w.columnasDe(w.LvwCab)[kColNroSolicitud]), 0);
    EXPECT_EQ(w.LvwDet->ColumnHeaders().Width(0), 0);
    // The switch empties the lower list and keeps the last detail's title.
    EXPECT_EQ(w.LvwDet->ListItems().Count(), 0);
    EXPECT_EQ(w.lblDet->text(), QStringLiteral("Detalle de Solicitud de Compra de Cable"));

    w.LvwCab_ItemClick(fila(w.LvwCab, 1));
    EXPECT_EQ(w.lblDet->text(), QStringLiteral("Detalle de Solicitud de Compra de ANA"));
    EXPECT_EQ(filas(w.LvwDet), (QStringList{"ART1|Cable|Luminar|ROLLO|4|MT", "ART2|Lámpara d'oro|Luminar|CAJA|10|UN"}));
}

TEST_F(VentanaTest, HeaderClicksAlternateTheOrderOfEachList)
{
    FrmAvrelon& w = *ventana;
    const int cantidad = w.columnasDe(w.LvwCab)[kColCantidad];
    auto codigos = [&] {
        return QStringList{w.celda(fila(w.LvwCab, 1), kColCodigo), w.celda(fila(w.LvwCab, 2), kColCodigo)};
    };
    // First click: descending by value, so "10" comes before "9".
    w.LvwCab_ColumnClick(cantidad);
    EXPECT_EQ(codigos(), (QStringList{"ART2", "ART1"}));
    EXPECT_EQ(w.LvwCab->SortKey(), cantidad);
    // The next click on any header of the same list sorts ascending.
    w.LvwCab_ColumnClick(cantidad);
    EXPECT_EQ(codigos(), (QStringList{"ART1", "ART2"}));
    w.LvwCab_ColumnClick(1);
    EXPECT_EQ(w.LvwCab->SortOrder(), controls::SortOrder::Descending);
    EXPECT_EQ(codigos(), (QStringList{"ART2", "ART1"}));
    // The lower list keeps an order of its own.
    w.LvwDet_ColumnClick(1);
    EXPECT_EQ(w.LvwDet->SortOrder(), controls::SortOrder::Descending);
    EXPECT_EQ(w.ordenListas(), (std::array<int, 2>{1, 1}));
}

TEST_F(VentanaTest, PendingAndCancelledListsHoldTheRightQuotes)
{
    FrmAvrelon& w = *ventana;
    // Finished, cancelled and other voucher types stay out of the pending list;
    // a provider without name shows its account and three blanks.
    EXPECT_EQ(filas(w.LvwPen), (QStringList{"10/12/2024|000100000001X|P1   Proveedor Uno|1",
                                             "11/12/2024|000100000006X|P2   |2"}));
    EXPECT_EQ(titulos(w.LvwPen), (QStringList{"", "Fecha", "Nro Solicitud", "Proveedor", "U.Negocio"}));
    EXPECT_TRUE(w.LvwPen->Checkboxes());
    EXPECT_EQ(w.LvwPen->ColumnHeaders().Width(0), 300);

    // Cancelled ones show whether finished or not.
    EXPECT_EQ(filas(w.LvwAnul), (QStringList{"10/12/2024|000100000003X|P1   Proveedor Uno|1",
                                              "10/12/2024|000100000004X|P1   Proveedor Uno|1"}));
    EXPECT_EQ(titulos(w.LvwAnul), (QStringList{"", "Fecha", "Nro Solicitud", "Proveedor", "C.Costo"}));
    EXPECT_FALSE(w.LvwAnul->Checkboxes());
    EXPECT_EQ(w.LvwAnul->ColumnHeaders().Width(0), 0);
}

// ---- toolbar commands ----------------------------------------------------------

struct Caso {
    const char* palabra;
    const char* cuenta;           // provider typed in the header before the command
    std::vector<int> respuestas;  // answers to the boxes, in order
    std::vector<const char*> textos; // the boxes expected, in order
    bool reinicia;
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << '"' << c.palabra << '"';
}

class ComandoTest : public VentanaTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(ComandoTest, RunsTheWordsActionOnly)
{
    const Caso& caso = GetParam();
    FrmAvrelon& w = *ventana;
    w.LstPro->addItem(QStringLiteral("marca de la prueba"));
    w.TxtFields[4]->setText(QString::fromUtf8(caso.cuenta));
    for (std::size_t i = 0; i < caso.respuestas.size(); ++i)
        prompts.expect(QString::fromUtf8(caso.textos[i]), caso.respuestas[i]);

    w.Fenlow1_Comando(QString::fromUtf8(caso.palabra));

    EXPECT_EQ(w.LstPro->count() == 0, caso.reinicia);
    EXPECT_EQ(w.TxtFields[4]->text().isEmpty(), caso.reinicia || !*caso.cuenta);
    EXPECT_FALSE(w.validandoTodo());
    EXPECT_EQ(finales, 0);
}

const char* const kCancelar = "¿Realmente desea abandonar la carga de datos?";
const char* const kBorrar = "Confirma la baja de este registro?";
const char* const kSinProveedor = "Debe informar el proveedor";

INSTANTIATE_TEST_SUITE_P(
    Palabras, ComandoTest,
    ::testing::Values(Caso{"NUEVO", "", {}, {}, true}, Caso{"nuevo", "P1", {}, {}, true},
                      Caso{"Cancelar", "P1", {vbYes}, {kCancelar}, true},
                      Caso{"CANCELAR", "P1", {vbNo}, {kCancelar}, false},
                      Caso{"borrar", "P1", {vbYes}, {kBorrar}, true},
                      Caso{"BORRAR", "P1", {vbNo}, {kBorrar}, false},
                      Caso{"BORRAR", "", {vbYes, vbOK}, {kBorrar, kSinProveedor}, false},
                      Caso{"GRABAR", "", {vbOK}, {kSinProveedor}, false},
                      Caso{"Grabar", "NOEXISTE", {vbOK}, {"El Proveedor Informado no Existe!!!"}, false},
                      Caso{"grabar", "P1", {}, {}, true},
                      Caso{"BORRA", "P1", {}, {}, false}, Caso{"", "P1", {}, {}, false}));

TEST_F(VentanaTest, ConfirmationsDefaultToNoUnderTheirTitles)
{
    FrmAvrelon& w = *ventana;
    prompts.answer(vbNo).answer(vbNo);
    w.Fenlow1_Comando(QStringLiteral("BORRAR"));
    w.Fenlow1_Comando(QStringLiteral("CANCELAR"));
    ASSERT_EQ(prompts.boxes().size(), 2u);
    using namespace ui::style;
    EXPECT_EQ(prompts.boxes()[0].style, vbYesNo + vbExclamation + vbDefaultButton2);
    EXPECT_EQ(prompts.boxes()[0].title, QStringLiteral("Atención!"));
    EXPECT_EQ(prompts.boxes()[1].style, vbYesNo + vbQuestion + vbDefaultButton2);
    EXPECT_EQ(prompts.boxes()[1].title, QStringLiteral("Aviso al Operador"));
}

TEST_F(VentanaTest, CerrarWritesTheExitTimeOfThisRunsLoginAndEndsTheProgram)
{
    const long id = startup::gIdControlAcceso;
    db.gestion().Execute(QStringLiteral("INSERT INTO CONTROL_ACCESO (USUARIO, INGRESO) VALUES ('OTRO', '01/01/24 10:00')"));
    ventana->Fenlow1_Comando(QStringLiteral("cerrar"));
    EXPECT_EQ(finales, 1);
    EXPECT_FALSE(ventana->isVisible());

    ado::Recordset rs = db.gestion().Execute(QStringLiteral("SELECT ID, EGRESO FROM CONTROL_ACCESO ORDER BY ID"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.value(QStringLiteral("ID")).toLongLong(), id);
    EXPECT_FALSE(rs.value(QStringLiteral("EGRESO")).isNull());
    rs.MoveNext();
    ASSERT_FALSE(rs.Eof());
    EXPECT_TRUE(rs.value(QStringLiteral("EGRESO")).isNull());

    // Closing the hidden window afterwards does not unload it twice.
    ventana->close();
    EXPECT_EQ(finales, 1);
}

// ---- the toolbar as a clerk uses it ---------------------------------------------
// Each command through its key (Cerrar, which has none, through its button),
// with the window on the screen: a disabled command does nothing, an
// enabled one runs its action.

class BarraTest;

struct Mando {
    const char* palabra;
    Qt::Key tecla; // Qt::Key_unknown: the button
    bool alInicio; // enabled right after the start
    std::function<void(BarraTest&)> habilita; // what the clerk does first to enable it
    std::vector<std::pair<const char*, int>> cajas; // the boxes it shows, answered
    std::function<bool(BarraTest&)> hecho;      // its action took place
};

void PrintTo(const Mando& m, std::ostream* os)
{
    *os << '"' << m.palabra << '"';
}

class BarraTest : public cotizacion_test::VentanaCotizacion, public ::testing::WithParamInterface<Mando> {
public:
    using VentanaTest::finales;
    using VentanaTest::prompts;
    using VentanaTest::tilda;
    using VentanaTest::w;
    ~BarraTest() override { FrmAvrelon::setConsultaTabla(previa); }

    // The look-up lists asked for, answered with nothing.
    int consultas = 0;
    FrmAvrelon::ConsultaTabla previa =
        FrmAvrelon::setConsultaTabla([this](const QString&, const QString&, const QString&) {
            ++consultas;
            return QString();
        });

    // The quote was set back to its start: no provider.
    bool empezoDeNuevo() { return w().TxtFields[4]->text().isEmpty(); }

    // A box whose text holds `texto` was shown.
    bool mostro(const char* texto) const
    {
        for (const auto& c : prompts.boxes())
            if (c.prompt.contains(QString::fromUtf8(texto)))
                return true;
        return false;
    }

    int boton(const char* palabra) const
    {
        for (const controls::Fenlow::Button& b : controls::Fenlow::Buttons())
            if (QLatin1String(b.word) == QLatin1String(palabra))
                return b.number;
        return 0;
    }

    void usa(const Mando& m)
    {
        if (m.tecla == Qt::Key_unknown)
            w().Fenlow1->button(boton(m.palabra))->click();
        else
            QTest::keyClick(w().windowHandle(), m.tecla);
    }

    QWidget* planilla() const
    {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (v->windowTitle() == QStringLiteral("Reporte Administración de Solicitudes de Compra"))
                return v;
        return nullptr;
    }
};

TEST_P(BarraTest, EachCommandRunsFromItsKeyOrButtonOnlyWhileEnabled)
{
    const Mando& m = GetParam();
    w().showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    w().LvwCab->setFocus();
    EXPECT_EQ(w().Fenlow1->button(boton(m.palabra))->isEnabled(), m.alInicio);
    if (!m.alInicio) {
        w().TxtFields[4]->setText(QStringLiteral("P1"));
        usa(m); // refused: no box, no action
        EXPECT_FALSE(m.hecho(*this));
        m.habilita(*this);
        ASSERT_TRUE(w().Fenlow1->button(boton(m.palabra))->isEnabled());
    }
    w().TxtFields[4]->setText(QStringLiteral("P1"));
    const std::size_t antes = prompts.boxes().size();
    for (const auto& [texto, respuesta] : m.cajas)
        prompts.expect(QString::fromUtf8(texto), respuesta);
    usa(m);
    EXPECT_TRUE(m.hecho(*this));
    EXPECT_EQ(prompts.boxes().size() - antes, m.cajas.size());
    delete planilla();
}

std::function<bool(BarraTest&)> caja(const char* texto)
{
    return [texto](BarraTest& t) { return t.mostro(texto); };
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, BarraTest,
    ::testing::Values(
        Mando{"NUEVO", Qt::Key_F2, true, {}, {}, &BarraTest::empezoDeNuevo},
        Mando{"CANCELAR", Qt::Key_Escape, true, {}, {{"abandonar la carga", vbNo}}, caja("abandonar la carga")},
        Mando{"PLANILLA", Qt::Key_F7, true, {},
              {},
              [](BarraTest& t) { return t.planilla() != nullptr; }},
        // Saves first and prints only what it stored (nothing ticked: the
        // save's message, and no print).
        Mando{"REPORTE", Qt::Key_F8, true, {},
              {{"No se encontraron artículos seleccionados", vbOK}},
              caja("No se encontraron artículos seleccionados")},
        Mando{"CERRAR", Qt::Key_unknown, true, {}, {}, [](BarraTest& t) { return t.finales == 1; }},
        // The look-up needs a field that has one.
        Mando{"CONSULTAR", Qt::Key_F5, false,
              [](BarraTest& t) {
                  t.w().SSTab1->setTab(1);
                  t.w().TxtFields[3]->setFocus();
              },
              {},
              [](BarraTest& t) { return t.consultas > 0; }}));

// Grabar and Borrar store and delete nothing here (saving is Guardar,
// cancelling Anular): they stay greyed whatever the clerk has on screen, and
// neither their keys nor their buttons touch the quote.
TEST_F(VentanaCotizacion, GrabarAndBorrarStayGreyedAndLeaveTheQuoteAsItIs)
{
    using controls::Fenlow;
    w().showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    auto pruebaEn = [this](const char* estado) {
        SCOPED_TRACE(estado);
        const QStringList articulos = filas(w().LvwArt);
        const QString proveedor = w().TxtFields[4]->text();
        const int proveedores = w().LstPro->count();
        const std::size_t cajas = prompts.boxes().size();
        for (const auto& [boton, tecla] : {std::pair{2, Qt::Key_F9}, std::pair{6, Qt::Key_F6}}) {
            EXPECT_FALSE(w().Fenlow1->button(boton)->isEnabled()) << Fenlow::Buttons()[boton - 1].word;
            w().LvwCab->setFocus();
            QTest::keyClick(w().windowHandle(), tecla);
            QTest::mouseClick(w().Fenlow1->button(boton), Qt::LeftButton);
        }
        EXPECT_EQ(filas(w().LvwArt), articulos);
        EXPECT_EQ(w().TxtFields[4]->text(), proveedor);
        EXPECT_EQ(w().LstPro->count(), proveedores);
        EXPECT_EQ(prompts.boxes().size(), cajas);
    };
    pruebaEn("at the start");

    tilda(w().LvwCab, filaCon(purchase_requests::kColCodigo, QStringLiteral("ART2")));
    eligeProveedor(QStringLiteral("P1"));
    ASSERT_FALSE(filas(w().LvwArt).isEmpty());
    pruebaEn("with a quote being built");

    prompts.expect(QStringLiteral("como la solicitud activa."), vbYes);
    tilda(w().LvwPen, 1);
    ASSERT_TRUE(w().Fenlow1->Boton6());
    pruebaEn("with a saved quote loaded");
}

// Counts the events of one kind that reach an object.
class CuentaEventos : public QObject {
public:
    explicit CuentaEventos(QEvent::Type tipo) : m_tipo(tipo) {}
    int cuenta = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        cuenta += event->type() == m_tipo;
        return false;
    }

private:
    QEvent::Type m_tipo;
};

// Nothing of the window runs once its destruction has begun: the focused
// header field losing the focus as it goes neither checks its value nor
// repaints itself through the window.
TEST_F(VentanaCotizacion, DestroyingTheWindowWithAHeaderFieldFocusedRunsNothingOfIt)
{
    w().showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    w().SSTab1->setTab(1);
    QWidget* cuenta = w().TxtFields[4];
    cuenta->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(cuenta, QStringLiteral("NOEXISTE"));
    CuentaEventos repintados(QEvent::PaletteChange);
    cuenta->installEventFilter(&repintados);
    const qsizetype sentencias = grabacion.statements().size();

    ventana.reset();
    EXPECT_EQ(repintados.cuenta, 0);
    EXPECT_TRUE(prompts.boxes().empty());
    EXPECT_EQ(grabacion.statements().size(), sentencias);
}

// A focused button of the quote frame takes Enter, as it takes Space.
TEST_F(VentanaTest, EnterOnAFocusedButtonPressesIt)
{
    FrmAvrelon& w = *ventana;
    w.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.SSTab1->setTab(1);
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter}) {
        w.cmdGuardar->setFocus(Qt::TabFocusReason);
        prompts.expect(QStringLiteral("No se encontraron artículos seleccionados"), vbOK);
        QTest::keyClick(w.windowHandle(), tecla);
    }
    EXPECT_EQ(prompts.boxes().size(), 2u);
}

// The quote's article list keeps its columns within the list: on a screen
// narrower than the designed columns the description gives way (down to
// its floor), also after Nuevo lays the columns out again.
TEST_F(VentanaTest, TheQuoteArticleColumnsGiveWayToTheListsWidth)
{
    FrmAvrelon& w = *ventana;
    w.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto descripcion = [&w] { return w.LvwArt->ColumnHeaders().Width(w.columnasDe(w.LvwArt)[kColDescripcion]); };
    auto otras = [&w] {
        int suma = 0;
        for (int c : {0, 1, 3, 4, 5, 6})
            suma += w.LvwArt->ColumnHeaders().Width(c);
        return suma;
    };
    w.SSTab1->setTab(1);
    QApplication::processEvents();
    auto caben = [&] {
        const int visible = controls::pixelsToTwips(w.LvwArt->viewport()->width());
        return otras() + descripcion() <= visible || descripcion() == 1500;
    };
    EXPECT_LT(descripcion(), 6000);
    EXPECT_TRUE(caben());
    QTest::keyClick(w.windowHandle(), Qt::Key_F2);
    w.SSTab1->setTab(1);
    QApplication::processEvents();
    EXPECT_LT(descripcion(), 6000);
    EXPECT_TRUE(caben());
}

TEST_F(VentanaTest, KeysReachTheToolbarBeforeTheFocusedControl)
{
    FrmAvrelon& w = *ventana;
    w.showMaximized();
    w.LvwCab->setFocus();
    prompts.expect(QString::fromUtf8(kCancelar), vbNo);
    QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(prompts.boxes().size(), 1u);
}

TEST_F(VentanaTest, SplittersDragAndARestoredWindowGoesBackToMaximised)
{
    using namespace controls;
    FrmAvrelon& w = *ventana;
    w.showMaximized();
    ASSERT_TRUE(w.isMaximized());
    w.Form_Resize();
    EXPECT_EQ(w.LvwCab->ListItems().Count(), 2);

    // A drag above the list's own height is refused; the lower list is still placed.
    const int alto = Height(w.LvwCab);
    w.picNivel_MouseDown(1, 0, 0, 0);
    w.picNivel_MouseUp(1, 0, 0, -(alto + 1500));
    EXPECT_EQ(Height(w.LvwCab), alto);
    EXPECT_FALSE(w.arrastrando());
    // A drag downwards grows the upper list and moves the lower one.
    w.picNivel_MouseDown(1, 0, 0, 0);
    w.picNivel_MouseUp(1, 0, 0, 600);
    EXPECT_EQ(Height(w.LvwCab), alto + 600);
    EXPECT_NEAR(Top(w.LvwDet), alto + 600 + Top(w.LvwCab) + 300, TwipsPerPixel);
    // A release without a press does nothing.
    w.picNivel2_MouseUp(1, 0, 0, 600);
    EXPECT_NEAR(Height(w.FrmSol), Height(w.SSTab1) / 2 - 300, TwipsPerPixel);

    // A restored window goes back to maximised.
    w.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(w.isMaximized());
}

} // namespace
