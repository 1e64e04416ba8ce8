// The purchase-order hand-off: its payload, and the window starting the
// purchase-voucher program and waiting for it.
#include "purchase_requests/ParametroOC.h"

#include "purchase_requests/Ventana.h"

#include "platform/controls/Fenlow.h"
#include "platform/ui/BusyGuard.h"
#include "support/ChildProcesses.h"
#include "support/FaultTableRunner.h"

#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using purchase_requests::LineaOC;
using purchase_requests::ParametroOC;

TEST(ParametroOC, TickedLinesBetweenBarsWithoutSeparatorsOrOuterBlanks)
{
    struct Caso {
        const char* nombre;
        const char* cuenta;
        std::vector<LineaOC> lineas;
        QString esperado;
    };
    const QString larga(120, QLatin1Char('d'));
    const Caso casos[] = {
        {"one line", "PR0001", {{"ART1", "TORNILLO", "10,00"}}, "SCOT000100000123X|PR0001|ART1|TORNILLO|10,00|"},
        {"separators and blanks leave the values", " PR;00|01@ ",
         {{" ART@1 ", "TORNILLO; @Caja=9|x ", "1.234,50"}, {"B", "", ""}},
         "SCOT000100000123X|PR0001|ART1|TORNILLO Caja=9x|1.234,50|B|||"},
        {"the code as listed, the description whole", "P", {{"12345", larga, "1"}},
         "SCOT000100000123X|P|12345|" + larga + "|1|"},
        {"no line", "PR0001", {}, "SCOT000100000123X|PR0001|"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(ParametroOC(QStringLiteral("0001"), QStringLiteral("00000123"), QStringLiteral("X"),
                              QString::fromUtf8(c.cuenta), c.lineas),
                  c.esperado);
    }
}

} // namespace

// ---- the hand-off from the window ---------------------------------------------
// A recording stand-in for the purchase-voucher program in the program
// folder writes its argument to a file, sleeping first when asked.

namespace {

using cotizacion_test::VentanaCotizacion;
using purchase_requests::kColNroCotizacion;
using namespace ui::answer;

class HandOff : public VentanaCotizacion {
protected:
    void SetUp() override
    {
        registro = db.folder() + QStringLiteral("/launch.log");
        qputenv("AVRELON_LAUNCH_LOG", registro.toLocal8Bit());
        startup::gDB().gUserPassWord = QStringLiteral("s3creto");
        ASSERT_TRUE(QFile::copy(QStringLiteral(AVRELON_RECORDING_LAUNCHER), db.folder() + QStringLiteral("/Dorvanel")));
    }

    void TearDown() override
    {
        // A stand-in still held ends with the test.
        suelta();
        EXPECT_TRUE(testkit::waitForChildren());
        qunsetenv("AVRELON_LAUNCH_LOG");
        qunsetenv("AVRELON_LAUNCH_WAIT_FOR");
    }

    // The stand-in started next keeps running until the test lets it go;
    // `durante` runs once the window waits for it (busy, the program
    // started), then the program is let go unless `soltar` is false.
    void mientrasEspera(std::function<void()> durante, bool soltar = true)
    {
        liberacion = db.folder() + QStringLiteral("/liberacion");
        qputenv("AVRELON_LAUNCH_WAIT_FOR", liberacion.toLocal8Bit());
        auto* sonda = new QTimer(&w());
        QObject::connect(sonda, &QTimer::timeout, sonda, [this, sonda, durante, soltar] {
            if (!ui::BusyGuard::busy(&w()) || lanzamientos().isEmpty())
                return;
            sonda->stop();
            durante();
            if (soltar)
                suelta();
        });
        sonda->start(10);
    }

    void suelta()
    {
        if (liberacion.isEmpty())
            return;
        QFile f(liberacion);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // Loads the pending quote 000100000001X: all its rows ticked.
    void cargaPendiente()
    {
        for (int i = 1; i <= w().LvwPen->ListItems().Count(); ++i)
            if (w().celda(fila(w().LvwPen, i), kColNroCotizacion) == QLatin1String("000100000001X")) {
                prompts.expect(QStringLiteral("como la solicitud activa."), vbYes);
                tilda(w().LvwPen, i);
                return;
            }
        FAIL() << "no pending quote";
    }

    // The hand-off of the loaded quote, laid out again before each case; it
    // succeeded when the program was started.
    testkit::RefusedPath entrega()
    {
        return {
            .state = grabacion.state(),
            .run =
                [this] {
                    w().cmdOC_Click();
                    return !lanzamientos().isEmpty();
                },
            .reset =
                [this] {
                    QFile::remove(registro);
                    w().Inicializa();
                    cargaPendiente();
                },
        };
    }

    QStringList lanzamientos() const
    {
        QFile f(registro);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString registro;
    QString liberacion;
};

TEST_F(HandOff, StandInReceivesTheLaunchTextWithTheTickedRowsThenTheWindowStartsAfresh)
{
    cargaPendiente();
    fila(w().LvwArt, 2)->setChecked(false); // an unticked row stays out
    w().cmdOC_Click();
    EXPECT_EQ(lanzamientos(),
              (QStringList{QStringLiteral(" ; @server=TEST; @dbname=GESTION; @usuario=compras; @Password=s3creto; "
                                          "@ParametroAdicional=SCOT000100000001X|P1|ART2|Lámpara|5,00|; TQLZ@ ; "
                                          "@UsuarioLogeado = ") +
                           startup::gUsuarioLogeado + QStringLiteral("; @Caja=") + startup::gCaja + QStringLiteral(";")}));
    // After the program ended: a new number, the handed rows gone.
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000007"));
    EXPECT_EQ(w().LvwArt->ListItems().Count(), 1);
    EXPECT_FALSE(w().cmdOC->isEnabled());
    // The password went to the program only.
    for (const auto& caja : prompts.boxes())
        EXPECT_FALSE(caja.prompt.contains(QStringLiteral("s3creto")));
}

TEST_F(HandOff, NothingTickedInvalidHeaderOrMissingProgramStartNothing)
{
    prompts.expect(QStringLiteral("No se encontraron Artículos seleccionados"), vbOK);
    w().cmdOC_Click();
    ASSERT_FALSE(prompts.boxes().empty());
    EXPECT_EQ(prompts.boxes().back().prompt,
              QStringLiteral("No se encontraron Artículos seleccionados para la Orden de Compra"));
    EXPECT_EQ(prompts.boxes().back().title, QStringLiteral("Aviso al Usuario"));

    cargaPendiente();
    const QString cuenta = w().TxtFields[4]->text();
    w().TxtFields[4]->setText(QString());
    prompts.expect(QStringLiteral("Debe informar el proveedor"), vbOK);
    w().cmdOC_Click();
    w().TxtFields[4]->setText(cuenta);

    ASSERT_TRUE(QFile::remove(db.folder() + QStringLiteral("/Dorvanel")));
    prompts.expect(QStringLiteral("Dorvanel"), vbAbort);
    w().cmdOC_Click();
    EXPECT_TRUE(lanzamientos().isEmpty());
    // No wait and no refresh: the loaded quote is still there.
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000001"));
    EXPECT_EQ(w().LvwArt->ListItems().Count(), 2);
}

TEST_F(HandOff, DuringTheWaitTheWindowAnswersButRefusesCommandsUnderTheWaitCursor)
{
    cargaPendiente();
    bool atendido = false;
    QString numeroDurante;
    int filasDurante = -1;
    int cursorDurante = -1;
    mientrasEspera([&] {
        atendido = true;
        w().Fenlow1_Comando(QStringLiteral("NUEVO"));
        w().cmdOC_Click();
        w().cmdGuardar_Click();
        numeroDurante = w().TxtFields[1]->text();
        filasDurante = w().LvwArt->ListItems().Count();
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            cursorDurante = cursor->shape();
    });
    w().cmdOC_Click();
    EXPECT_TRUE(atendido);
    EXPECT_EQ(numeroDurante, QStringLiteral("00000001"));
    EXPECT_EQ(filasDurante, 2);
    EXPECT_EQ(cursorDurante, Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(lanzamientos().size(), 1);
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000007"));
}

// The commands refused during the wait look refused: greyed, Cerrar apart;
// the frame's buttons come back as the refresh leaves them.
TEST_F(HandOff, DuringTheWaitTheRefusedButtonsAreGreyed)
{
    cargaPendiente();
    QStringList habilitados;
    mientrasEspera([&] {
        for (const controls::Fenlow::Button& b : controls::Fenlow::Buttons())
            if (w().Fenlow1->button(b.number)->isEnabled())
                habilitados << QString::fromLatin1(b.word);
        for (QPushButton* boton : {w().cmdGuardar, w().cmdOC, w().cmdAnular})
            if (boton->isEnabled())
                habilitados << boton->text();
    });
    w().cmdOC->click();
    EXPECT_EQ(lanzamientos().size(), 1);
    EXPECT_EQ(habilitados, (QStringList{"CERRAR"}));
    EXPECT_TRUE(w().Fenlow1->button(1)->isEnabled());
    EXPECT_TRUE(w().cmdGuardar->isEnabled());
    EXPECT_FALSE(w().cmdOC->isEnabled());
}

// Another station stored the loaded quote anew: the hand-off says so, shows
// the quote as it stands and hands nothing on.
TEST_F(HandOff, AQuoteAnotherStationStoredAnewIsReloadedAndNotHandedOn)
{
    cargaPendiente();
    db.gestion().Execute(QStringLiteral("UPDATE C_MV_CPTE SET CUENTA = 'P2' WHERE IDCOMPROBANTE = '000100000001X'"));
    prompts.expect(QStringLiteral("000100000001X fue modificada en otro puesto desde que se cargó; no se genera la "
                                  "orden de compra."),
                   vbOK);
    w().cmdOC_Click();
    EXPECT_TRUE(lanzamientos().isEmpty());
    EXPECT_EQ(w().TxtFields[4]->text(), QStringLiteral("P2"));
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000001"));
}

// Each read before the start refused once: one box and nothing handed on;
// Retry hands the quote on as a clean run does. The refresh once the program
// ended is a routine of its own.
TEST_F(HandOff, ARefusedReadBeforeTheStartHandsNothingOn)
{
    testkit::RefusedPath camino = entrega();
    camino.checkClean = [&] {
        ASSERT_EQ(lanzamientos().size(), 1);
        EXPECT_TRUE(lanzamientos()[0].contains(QStringLiteral("@ParametroAdicional=SCOT000100000001X|P1|ART2|")));
    };
    camino.refuseUpTo = QStringLiteral("FROM C_MV_CPTEINSUMOS");
    testkit::runRefusalTable(camino);
}

// A refusal that lasts (a lock another station holds) from each statement
// on: before the start nothing is handed on, and Ignore ends the check as
// Abort does; once the program ran, a refresh that cannot read says so once.
TEST_F(HandOff, ARefusalThatLastsShowsNoCascadeOfBoxes)
{
    testkit::RefusedPath camino = entrega();
    camino.closingNotices = {QStringLiteral("No se pudieron actualizar las listas.")};
    camino.refuseUpTo = QStringLiteral("ORDER BY IDARTICULO, DESCRIPCION, CANTIDAD, CUENTA");
    testkit::runLastingRefusalTable(camino);
}

TEST_F(HandOff, ClosingTheWindowEndsTheWaitWithoutTheRefresh)
{
    cargaPendiente();
    // The program keeps running: the close alone ends the wait. Should it
    // not, a watchdog lets the program go after a while, and says so.
    mientrasEspera([&] { w().close(); }, false);
    bool vigilado = false;
    QTimer guardia;
    guardia.setSingleShot(true);
    QObject::connect(&guardia, &QTimer::timeout, [&] {
        vigilado = true;
        suelta();
    });
    guardia.start(10000);
    w().cmdOC_Click();
    EXPECT_FALSE(vigilado) << "the wait outlasted the window";
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000001"));
    EXPECT_EQ(lanzamientos().size(), 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
