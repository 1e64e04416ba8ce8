// Two stations on one database: the window saves through its own connection
// while the other station writes through the fixture's connection. And what
// a save that does not happen leaves behind: nothing, with the quote still on
// screen.
#include "GuardadoFixture.h"

#include "platform/report/ReporteFixture.h"
#include "startup/GlobalModule.h"

#include "platform/controls/SSTab.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace cotizacion_test {
namespace {

// Every table a save or a cancel writes, row by row.
class Estaciones : public Cargada {
protected:
    QStringList foto()
    {
        QStringList filasTablas;
        for (const char* tabla : {"C_MV_CPTE", "C_MV_CPTEINSUMOS", "SOLICITUDCPRADET", "V_MV_CPTEACCIONES", "V_TA_CPTE"})
            filasTablas << QString::fromLatin1(tabla)
                    << consulta(cnn(), QStringLiteral("SELECT * FROM ") + QString::fromLatin1(tabla)
                                           + QStringLiteral(" ORDER BY 1, 2, 3"));
        return filasTablas;
    }

    // The other station takes request lines into a quote of its own.
    void otroPuestoToma(const char* condicion)
    {
        cnn().Execute(QStringLiteral("UPDATE SOLICITUDCPRADET SET ESTADO = 0, SCOT = '000200000001X' WHERE ")
                      + QString::fromLatin1(condicion));
    }
};

TEST_F(Estaciones, LinesAnotherStationTookStopTheSaveAndLeaveTheQuoteWithoutThem)
{
    preparaPorArticulos();
    otroPuestoToma("USUARIO = 'BETO' AND IDARTICULO = 'ART1'");
    otroPuestoToma("USUARIO = 'ANA' AND IDARTICULO = 'ART2'");
    const QStringList antes = foto();
    prompts.expect(QStringLiteral("000100000007X no se grabó: otro puesto tomó líneas de solicitud de estos "
                                  "artículos:\r\nART1 Cable\r\nART2 Lámpara d'oro\r\n"),
                   vbOK);
    w().cmdGuardar_Click();

    EXPECT_EQ(foto(), antes);
    // The cable keeps what is still pending (ANA's 4 and CARLA's 1), ticked;
    // the lamp had nothing left.
    EXPECT_EQ(filas(w().LvwArt), (QStringList{"xART1|Cable|||5,00|"}));
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000007"));
    EXPECT_EQ(w().TxtFields[4]->text(), QStringLiteral("P1"));
    EXPECT_TRUE(filas(w().LvwCab).contains(QStringLiteral("xART1|Cable|Luminar|ROLLO|5|MT")));
    EXPECT_FALSE(filas(w().LvwCab).join(' ').contains(QStringLiteral("Lámpara")));

    w().cmdGuardar_Click();
    EXPECT_EQ(q("SELECT IDARTICULO, CANTIDAD FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000007X'"),
              (QStringList{"ART1|5"}));
    EXPECT_EQ(lineasDe(kId), (QStringList{"ANA|ART1|MT", "CARLA|ART1|MT"}));
    EXPECT_EQ(lineasDe(QStringLiteral("000200000001X")), (QStringList{"ANA|ART2|UN", "BETO|ART1|MT"}));
}

// A quote without its number is not stored, by Guardar nor by F8: the SCOT
// receipt book used up or without a next number, or the control row of the
// proposed number that cannot be removed. The clerk is told why and the
// quote stays on screen.
TEST_F(Estaciones, AQuoteWithoutItsNumberIsNotStored)
{
    struct Caso {
        const char* preparacion;
        const char* avisoNumeracion;
        int respuesta;
        const char* motivo;
        const char* sucursal;
    };
    const char* agotados = ": todos los talonarios del comprobante SCOT se encuentran utilizados";
    const Caso casos[] = {
        {"UPDATE V_TA_CPTE SET X_ULTIMO_NRO = X_NRO_HASTA", "Todos los talonarios del comprobante SCOT", vbOK,
         agotados, ""},
        {"UPDATE V_TA_CPTE SET X_ULTIMO_NRO = NULL", "Todos los talonarios del comprobante SCOT", vbOK, agotados, ""},
        {"CREATE TRIGGER NO_BORRA BEFORE DELETE ON V_MV_CTROL_CPTE BEGIN SELECT RAISE(ABORT, 'borrado rechazado'); END",
         "borrado rechazado", vbAbort, "", "0001"},
        {"CREATE TRIGGER NO_BORRA BEFORE DELETE ON V_MV_CTROL_CPTE BEGIN SELECT RAISE(ABORT, 'borrado rechazado'); END",
         "borrado rechazado", vbIgnore, "", "0001"},
    };
    reportes::copiaReportes(db.folder());
    reportes::enviaAPdf(db.folder());
    cnn().Execute(QStringLiteral("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) "
                                 "VALUES ('SCOT', '0001', '00000007', 'X')"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.preparacion);
        cnn().Execute(QString::fromUtf8(c.preparacion));
        prompts.expect(QString::fromUtf8(c.avisoNumeracion), c.respuesta);
        w().Inicializa();
        ASSERT_TRUE(w().TxtFields[1]->text().isEmpty());
        preparaPorArticulos();
        const QStringList antes = foto();
        const QStringList cotizacion = filas(w().LvwArt);
        const QString aviso = QStringLiteral("No se pudo obtener el número de la cotización")
            + QString::fromUtf8(c.motivo)
            + QStringLiteral("; no se grabó.\r\nSigue en pantalla sin grabar.");
        // Each save asks the numbering again before it gives up.
        for (int i = 0; i < 2; ++i)
            prompts.expect(QString::fromUtf8(c.avisoNumeracion), c.respuesta).expect(aviso, vbOK);
        w().cmdGuardar->click();
        w().Fenlow1_Comando(QStringLiteral("REPORTE"));

        EXPECT_EQ(foto(), antes);
        EXPECT_FALSE(QFile::exists(db.folder() + QStringLiteral("/SCOT-X.pdf")));
        EXPECT_EQ(filas(w().LvwArt), cotizacion);
        EXPECT_EQ(w().TxtFields[0]->text(), QString::fromUtf8(c.sucursal));
        EXPECT_EQ(w().TxtFields[4]->text(), QStringLiteral("P1"));
        cnn().Execute(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 7"));
        cnn().Execute(QStringLiteral("DROP TRIGGER IF EXISTS NO_BORRA"));
    }
}

// A quote refused for want of a number is saved from the screen once the
// books are refilled: Guardar asks the numbering again.
TEST_F(Estaciones, AQuoteRefusedForWantOfANumberIsSavedOnceTheBooksAreRefilled)
{
    cnn().Execute(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = X_NRO_HASTA"));
    prompts.expect(QStringLiteral("Todos los talonarios del comprobante SCOT"), vbOK);
    w().Inicializa();
    preparaPorArticulos();
    prompts.expect(QStringLiteral("Todos los talonarios del comprobante SCOT"), vbOK)
        .expect(QStringLiteral("no se grabó.\r\nSigue en pantalla sin grabar."), vbOK);
    w().cmdGuardar->click();
    ASSERT_EQ(q("SELECT IDCOMPROBANTE FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'"), QStringList());

    cnn().Execute(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 7"));
    w().cmdGuardar->click();
    EXPECT_EQ(q("SELECT CUENTA, CCOSTO FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'"),
              (QStringList{"P1|ADM"}));
    EXPECT_EQ(lineasDe(kId).size(), 4);
}

// The cost centre deleted at another station after its own check, the
// provider typed into its field with the focus still there: the save's
// check refuses the cost centre and moves the focus to it, and the provider
// it leaves is not checked from inside that refusal, which would clear it.
TEST_F(Estaciones, ACostCentreDeletedAtAnotherStationStopsTheSaveWhileTheProviderIsPending)
{
    w().showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    w().SSTab1->setTab(1);
    preparaPorArticulos();
    QWidget* cuenta = w().TxtFields[4];
    cuenta->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), cuenta);
    cnn().Execute(QStringLiteral("DELETE FROM TA_CCOSTO WHERE CODIGO = 'ADM'"));
    const QStringList antes = foto();
    prompts.expect(QStringLiteral("El Centro de costo Informado no Existe!!!"), vbOK);
    w().cmdGuardar_Click();
    EXPECT_EQ(foto(), antes);
    EXPECT_TRUE(w().errorValidacion());
    EXPECT_EQ(QApplication::focusWidget(), w().TxtFields[3]);
}

// One row of the quote fed by two requests (ANA's and BETO's cable): a line
// of either that another station took stops the save, as it does for a row
// fed by one request.
TEST_F(Estaciones, ARowFedBySeveralRequestsStopsTheSaveWhenAnotherStationTookOneOfTheirLines)
{
    porUsuarios();
    for (const char* usuario : {"ANA", "BETO"}) {
        SCOPED_TRACE(usuario);
        w().Inicializa();
        tilda(w().LvwCab, filaCon(kColUsuario, QStringLiteral("ANA")));
        tilda(w().LvwCab, filaCon(kColUsuario, QStringLiteral("BETO")));
        eligeProveedor(QStringLiteral("P1"));
        ASSERT_TRUE(filas(w().LvwArt).contains(QStringLiteral("xART1|Cable|Luminar|ROLLO|8,00|MT")));
        otroPuestoToma((std::string("IDARTICULO = 'ART1' AND USUARIO = '") + usuario + "'").c_str());
        const QStringList antes = foto();
        prompts.expect(QStringLiteral("000100000007X no se grabó: otro puesto tomó líneas de solicitud de estos "
                                      "artículos:\r\nART1 Cable\r\n"),
                       vbOK);
        w().cmdGuardar->click();
        EXPECT_EQ(foto(), antes);
        // The cable keeps the other request's 4, ticked.
        EXPECT_EQ(filas(w().LvwArt).filter(QStringLiteral("xART1|Cable|")).filter(QStringLiteral("|4,00|")).size(), 1);
        cnn().Execute(QStringLiteral("UPDATE SOLICITUDCPRADET SET ESTADO = 1, SCOT = NULL WHERE SCOT = '000200000001X'"));
    }
}

// F8 saves, then prints what the save stored. Another station saved the
// number first: the save is refused and nothing is printed; pressed again,
// the quote is saved under the next number and that quote is printed.
TEST_F(Estaciones, F8PrintsOnlyTheQuoteItsSaveStored)
{
    reportes::copiaReportes(db.folder());
    reportes::enviaAPdf(db.folder());
    const QString pdf = db.folder() + QStringLiteral("/SCOT-X.pdf");
    preparaPorArticulos();
    cnn().Execute(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, NOMBRE) "
                                 "VALUES ('SCOT', '000100000007X', 'P2', 'Proveedor Dos')"));
    cnn().Execute(QStringLiteral("INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, CUENTA, IDARTICULO, DESCRIPCION, "
                                 "CANTIDAD) VALUES ('SCOT', '000100000007X', 'P2', 'ART3', 'Tuerca', 7)"));
    w().showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));

    prompts.expect(QStringLiteral("000100000007X ya fue grabada en otro puesto; no se grabó."), vbOK);
    QTest::keyClick(w().windowHandle(), Qt::Key_F8);
    EXPECT_FALSE(QFile::exists(pdf));

    QTest::keyClick(w().windowHandle(), Qt::Key_F8);
    const QString texto = reportes::textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("000100000008X"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Lámpara d'oro"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Tuerca"))) << texto.toStdString();
}

// Another station stored the loaded quote anew (its provider, or the
// quantity of a line): saving it again refuses, says so and shows the quote
// as it stands now; saved once more, it keeps the other station's change.
TEST_F(Estaciones, AReSaveDoesNotUndoAnotherStationsChangeToTheLoadedQuote)
{
    struct Caso {
        const char* cambio;
        const char* cuenta;
        const char* proveedor;
        QStringList articulos;
    };
    const Caso casos[] = {
        {"UPDATE C_MV_CPTE SET CUENTA = 'P2', NOMBRE = 'Proveedor Dos' WHERE IDCOMPROBANTE = '000100000001X'", "P2",
         "Proveedor Dos", {"xART2|Lámpara|Luminar|CAJA|5,00|", "xZZ9|Sin ficha|||1,00|"}},
        {"UPDATE C_MV_CPTEINSUMOS SET CANTIDAD = 4 WHERE IDARTICULO = 'ZZ9' AND IDCOMPROBANTE = '000100000001X'", "P2",
         "Proveedor Dos", {"xART2|Lámpara|Luminar|CAJA|5,00|", "xZZ9|Sin ficha|||4,00|"}},
    };
    const QString id = QStringLiteral("000100000001X");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cambio);
        w().CargaCotizacionesPendientes();
        carga(id);
        cnn().Execute(QString::fromUtf8(c.cambio));
        const QStringList antes = foto();
        prompts.expect(id + QStringLiteral(" fue modificada en otro puesto desde que se cargó; no se grabó."), vbOK);
        w().cmdGuardar->click();
        EXPECT_EQ(foto(), antes);
        EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000001"));
        EXPECT_EQ(w().TxtFields[4]->text(), QString::fromUtf8(c.cuenta));
        EXPECT_EQ(w().lblProv->text(), QString::fromUtf8(c.proveedor));
        EXPECT_EQ(filas(w().LvwArt), c.articulos);
        EXPECT_TRUE(w().cmdAnular->isEnabled());

        w().cmdGuardar->click();
        EXPECT_EQ(q("SELECT CUENTA FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000001X'"),
                  QStringList{QString::fromUtf8(c.cuenta)});
        EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000007"));
    }
}

// Station A loaded the quote; station B stored it anew for another provider.
// A's cancel compares the stored quote with A's copy inside its own
// transaction: B's quote stays stored and pending, A is told and shown it as
// it stands, and A's next cancel cancels what A now sees.
TEST_F(Estaciones, ACancelLeavesAQuoteAnotherStationStoredAnew)
{
    const QString id = QStringLiteral("000100000001X");
    w().CargaCotizacionesPendientes();
    carga(id);
    for (const char* sql :
         {"DELETE FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000001X'",
          "DELETE FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000001X'",
          "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, NOMBRE, FECHA, CCOSTO) "
          "VALUES ('SCOT', '000100000001X', 'P2', 'Proveedor Dos', '2024-12-16', '1   ')",
          "INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, CUENTA, IDARTICULO, DESCRIPCION, CANTIDAD) "
          "VALUES ('SCOT', '000100000001X', 'P2', 'ART3', 'Tuerca', 7)"})
        cnn().Execute(QString::fromUtf8(sql));
    const QStringList deB = foto();
    grabacion.state().callTexts.clear();
    prompts.expect(QStringLiteral("Confirma la anulación"), vbYes)
        .expect(id + QStringLiteral(" fue modificada en otro puesto desde que se cargó; no se anuló."), vbOK);
    w().cmdAnular->click();

    EXPECT_EQ(foto(), deB);
    // The comparison reads inside the cancel's transaction, after the cancel took the row.
    const QStringList& llamadas = grabacion.state().callTexts;
    const QStringList anulacion = llamadas.mid(llamadas.indexOf(QStringLiteral("BEGIN TRANSACTION")), 5);
    ASSERT_EQ(anulacion.size(), 5);
    EXPECT_TRUE(anulacion[1].contains(QStringLiteral("SET ANULADA = 1")));
    EXPECT_TRUE(anulacion[3].contains(QStringLiteral("FROM C_MV_CPTEINSUMOS")));
    EXPECT_EQ(anulacion[4], QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000001"));
    EXPECT_EQ(w().TxtFields[4]->text(), QStringLiteral("P2"));
    EXPECT_EQ(w().lblProv->text(), QStringLiteral("Proveedor Dos"));
    EXPECT_EQ(filas(w().LvwArt), (QStringList{"xART3|Tuerca|Luminar|BOLSA|7,00|"}));
    ASSERT_TRUE(w().cmdAnular->isEnabled());

    prompts.expect(QStringLiteral("Confirma la anulación"), vbYes);
    w().cmdAnular->click();
    EXPECT_EQ(q("SELECT CUENTA, ANULADA FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000001X'"),
              (QStringList{"P2|true"}));
}

// A header or a commit that fails stops the save whatever the answer: the
// database stays as it was, the clerk is told, and the quote stays on screen
// to be saved again.
TEST_F(Estaciones, ASaveThatFailsAtItsHeaderOrItsCommitLeavesNothingAndKeepsTheQuote)
{
    const std::pair<const char*, int> casos[] = {
        {"INSERT INTO C_MV_CPTE (TC", vbIgnore},
        {"INSERT INTO C_MV_CPTE (TC", vbAbort},
        {"COMMIT TRANSACTION", vbIgnore},
        {"COMMIT TRANSACTION", vbAbort},
    };
    preparaPorArticulos();
    const QStringList antes = foto();
    const QStringList cotizacion = filas(w().LvwArt);
    for (const auto& [texto, respuesta] : casos) {
        SCOPED_TRACE(std::string(texto) + " " + std::to_string(respuesta));
        grabacion.state().failuresByText.insert(
            QString::fromLatin1(texto), {testkit::serverError(547, QStringLiteral("23000"), QStringLiteral("rechazada"))});
        prompts.expect(QStringLiteral("rechazada"), respuesta);
        prompts.expect(QStringLiteral("000100000007X no se grabó.\r\nSigue en pantalla sin grabar."), vbOK);
        w().cmdGuardar_Click();
        grabacion.state().failuresByText.clear();

        EXPECT_EQ(foto(), antes);
        EXPECT_EQ(filas(w().LvwArt), cotizacion);
        EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000007"));
        EXPECT_EQ(w().TxtFields[4]->text(), QStringLiteral("P1"));
    }
    w().cmdGuardar_Click();
    EXPECT_EQ(lineasDe(kId).size(), 4);
}

// The link dies at the settings the action log's service reads when it is
// first made: the save either happens whole, action row included, or leaves
// nothing; never an action row of a quote that was not stored.
TEST_F(Estaciones, ALinkLostAtTheActionLogsReadsLeavesNoActionRowWithoutItsQuote)
{
    preparaPorArticulos();
    grabacion.cutAt(QStringLiteral("TA_CONFIGURACION"));
    w().cmdGuardar_Click();
    EXPECT_EQ(grabacion.state().cuts, 1);
    EXPECT_EQ(q("SELECT A.IDCOMPROBANTE, C.IDCOMPROBANTE FROM V_MV_CPTEACCIONES A LEFT JOIN C_MV_CPTE C "
                "ON C.TC = A.TC AND C.IDCOMPROBANTE = A.IDCOMPROBANTE"),
              (QStringList{"000100000007X|000100000007X"}));
    EXPECT_EQ(lineasDe(kId).size(), 4);
}

// The save's rollback ends the lost transaction; pressing Guardar again
// reconnects as any statement does and saves.
TEST_F(Estaciones, AfterALinkLostInTheSaveTheNextSaveReconnectsAndSaves)
{
    preparaPorArticulos();
    grabacion.cutAt(QStringLiteral("INSERT INTO C_MV_CPTEINSUMOS"));
    prompts.expect(QStringLiteral("Communication link failure"), vbAbort);
    prompts.expect(QStringLiteral("000100000007X no se grabó."), vbOK);
    w().cmdGuardar_Click();
    ASSERT_EQ(grabacion.state().cuts, 1);
    w().cmdGuardar_Click();
    EXPECT_EQ(lineasDe(kId).size(), 4);
    EXPECT_EQ(q("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE IDCOMPROBANTE = '000100000007X'"), (QStringList{"1"}));
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000008"));
}

class EntregaOC : public Estaciones {
protected:
    void SetUp() override
    {
        registro = db.folder() + QStringLiteral("/launch.log");
        qputenv("AVRELON_LAUNCH_LOG", registro.toLocal8Bit());
        ASSERT_TRUE(QFile::copy(QStringLiteral(AVRELON_RECORDING_LAUNCHER), db.folder() + QStringLiteral("/Dorvanel")));
    }
    void TearDown() override { qunsetenv("AVRELON_LAUNCH_LOG"); }

    QString registro;
};

// The state is read right before the start: a quote the other station
// cancelled, or one the purchase-voucher program finished, is not handed on
// again and stops being the active one.
TEST_F(EntregaOC, AQuoteCancelledOrFinishedAtAnotherStationIsNotHandedOn)
{
    const QString id = QStringLiteral("000100000001X");
    for (const auto& [cambio, motivo] : kCambiosDeOtroPuesto) {
        SCOPED_TRACE(cambio);
        w().CargaCotizacionesPendientes();
        carga(id);
        otroPuestoCambia(id, cambio);
        prompts.expect(id + QLatin1Char(' ') + QString::fromUtf8(motivo)
                           + QStringLiteral("; no se genera la orden de compra."),
                       vbOK);
        w().cmdOC_Click();
        EXPECT_FALSE(QFile::exists(registro));
        EXPECT_TRUE(filas(w().LvwArt).isEmpty());
        EXPECT_FALSE(w().cmdOC->isEnabled());
        EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000007"));
        otroPuestoCambia(id, nullptr);
    }
}

// REPORTE saves, and the print shows the quote under the id it was saved
// with, not the next number the header moves to.
TEST_F(Estaciones, TheQuotePrintsUnderTheIdItWasSavedWith)
{
    reportes::copiaReportes(db.folder());
    reportes::enviaAPdf(db.folder());
    preparaPorArticulos();
    w().Fenlow1_Comando(QStringLiteral("REPORTE"));
    ASSERT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000008"));
    const QString texto = reportes::textoPdf(db.folder() + QStringLiteral("/SCOT-X.pdf"));
    EXPECT_TRUE(texto.contains(QStringLiteral("000100000007X"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Lámpara d'oro"))) << texto.toStdString();
}

} // namespace
} // namespace cotizacion_test
