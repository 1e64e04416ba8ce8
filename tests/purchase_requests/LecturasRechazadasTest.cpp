// The quote window's reads refused by the server: the clerk sees the one
// error box of the read, the routine stops and says so, and nothing is
// stored half or wrong.
#include "GuardadoFixture.h"

#include "support/FaultTableRunner.h"
#include "support/LinkFaults.h"

#include "platform/controls/ListView.h"
#include "platform/report/ReporteFixture.h"
#include "platform/ui/Prompter.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <functional>

namespace cotizacion_test {
namespace {

// Says Yes to the window's own question and hands every other box to the
// prompter it replaced, which the refusal table scripts and counts.
class Confirma : public ui::Prompter {
public:
    explicit Confirma(QString pregunta) : m_pregunta(std::move(pregunta)), m_previa(ui::setPrompter(this)) {}
    ~Confirma() override { ui::setPrompter(m_previa); }
    Confirma(const Confirma&) = delete;
    Confirma& operator=(const Confirma&) = delete;

    int MsgBox(const QString& prompt, int buttons, const QString& title) override
    {
        return prompt.contains(m_pregunta) ? int(vbYes) : m_previa->MsgBox(prompt, buttons, title);
    }
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                    bool masked) override
    {
        return m_previa->InputBox(prompt, title, defaultText, masked);
    }

private:
    QString m_pregunta;
    ui::Prompter* m_previa;
};

class LecturasRechazadas : public Cargada {
protected:
    int filaPendiente(const QString& id)
    {
        for (int i = 1; i <= w().LvwPen->ListItems().Count(); ++i)
            if (w().celda(fila(w().LvwPen, i), kColNroCotizacion) == id)
                return i;
        ADD_FAILURE() << "no pending quote " << id.toStdString();
        return 1;
    }

    // The rows of C_MV_CPTE holding `id`, read outside the recorded
    // connections, which a lasting refusal refuses too.
    QStringList cabeceraDe(const char* id)
    {
        return testkit::TableSnapshot(db.connectionString(), {QStringLiteral("C_MV_CPTE")})
            .rows(QStringLiteral("C_MV_CPTE"))
            .filter(QLatin1Char('|') + QString::fromLatin1(id) + QLatin1Char('|'));
    }

    // The exact text of the statement the check of `tabla` sends.
    QString sentenciaDe(const char* tabla)
    {
        grabacion.state().statements.clear();
        EXPECT_TRUE(w().Datosvalidos());
        const QStringList de = grabacion.statements().filter(QString::fromLatin1(tabla));
        EXPECT_FALSE(de.isEmpty()) << tabla;
        return de.isEmpty() ? QString() : de.first();
    }
};

// The save's checks of the cost centre and of the provider: a refused read
// is not "no existe". Its box is the only one, and the save stops.
TEST_F(LecturasRechazadas, ARefusedExistenceCheckStopsTheSaveWithItsOneBox)
{
    preparaPorArticulos();
    const QStringList guardadas = q("SELECT IDCOMPROBANTE FROM C_MV_CPTE ORDER BY 1");
    for (const char* tabla : {"TA_CCOSTO", "MA_CUENTAS"}) {
        for (const int respuesta : {vbIgnore, vbAbort}) {
            SCOPED_TRACE(std::string(tabla) + " answered " + std::to_string(respuesta));
            const QString sentencia = sentenciaDe(tabla);
            testkit::ScriptedPrompter cajas;
            cajas.answerEvery(respuesta);
            grabacion.state().refusedOnce = {sentencia};
            w().cmdGuardar_Click();
            ASSERT_EQ(cajas.boxes().size(), 1u);
            EXPECT_FALSE(cajas.boxes()[0].prompt.contains(QStringLiteral("no Existe"))) << cajas.boxes()[0].prompt.toStdString();
            EXPECT_TRUE(w().errorValidacion());
            EXPECT_EQ(q("SELECT IDCOMPROBANTE FROM C_MV_CPTE ORDER BY 1"), guardadas);
            EXPECT_EQ(w().lblCCosto->text(), QStringLiteral("Administración"));
        }
    }
}

// A pending quote loaded into the header and the grid: a refused read shows
// its one box and leaves no half-read quote active.
TEST_F(LecturasRechazadas, LoadingAPendingQuote)
{
    const QString id = QStringLiteral("000100000001X");
    testkit::runRefusalTable({
        .state = grabacion.state(),
        .run =
            [&] {
                Confirma si(QStringLiteral("como la solicitud activa."));
                tilda(w().LvwPen, filaPendiente(id));
                return w().cmdAnular->isEnabled();
            },
        .reset = [&] { w().Inicializa(); },
        .tables = [&] { return testkit::TableSnapshot(db.connectionString(), {QStringLiteral("C_MV_CPTE")}); },
        .checkClean =
            [&] {
                EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000001"));
                EXPECT_EQ(w().TxtFields[4]->text(), QStringLiteral("P1"));
                EXPECT_EQ(w().lblCCosto->text(), QStringLiteral("General"));
                EXPECT_EQ(filas(w().LvwArt).size(), 2);
            },
    });
    // After a failed load the window has no active quote: a new number, nothing loaded.
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000007"));
    EXPECT_FALSE(w().cmdAnular->isEnabled());
}

// A refusal that lasts from each statement of the load on: the load's box
// and, once answered, at most the box of the clean-up's first read.
TEST_F(LecturasRechazadas, LoadingAPendingQuoteWhileARefusalLasts)
{
    testkit::runLastingRefusalTable({
        .state = grabacion.state(),
        .run =
            [&] {
                Confirma si(QStringLiteral("como la solicitud activa."));
                tilda(w().LvwPen, filaPendiente(QStringLiteral("000100000001X")));
                return w().cmdAnular->isEnabled();
            },
        .reset = [&] { w().Inicializa(); },
        .tables = [&] { return testkit::TableSnapshot(db.connectionString(), {QStringLiteral("C_MV_CPTE")}); },
    });
    // No half-loaded quote stays active, and the next save asks for its number.
    EXPECT_TRUE(filas(w().LvwArt).filter(QStringLiteral("Sin ficha")).isEmpty());
    EXPECT_FALSE(w().cmdAnular->isEnabled());
    EXPECT_TRUE(w().TxtFields[1]->text().isEmpty());
}

// The loaded quote's lines read as every other read: Retry sends that read
// again, not the whole load, and the box answered otherwise is the only one.
TEST_F(LecturasRechazadas, ARefusedReadOfTheLoadedLinesIsRetriedAlone)
{
    const QString lineas = QStringLiteral("FROM C_MV_CPTEINSUMOS I LEFT JOIN");
    grabacion.state().failuresByText.insert(
        lineas, {testkit::serverError(1222, QStringLiteral("HYT00"), QStringLiteral("Lock request time out period exceeded"))});
    grabacion.state().statements.clear();
    prompts.expect(QStringLiteral("como la solicitud activa."), vbYes).answer(vbRetry).answer(vbAbort);
    tilda(w().LvwPen, filaPendiente(QStringLiteral("000100000001X")));
    ASSERT_EQ(prompts.boxes().size(), 3u);
    EXPECT_TRUE(prompts.boxes()[1].prompt.contains(QStringLiteral("Lock request time out")));
    const QStringList enviadas = grabacion.statements();
    const auto primera = std::find_if(enviadas.begin(), enviadas.end(),
                                      [&](const QString& s) { return s.contains(lineas); }) - enviadas.begin();
    ASSERT_LT(primera + 1, enviadas.size());
    EXPECT_TRUE(enviadas[primera + 1].contains(lineas));
    EXPECT_FALSE(w().cmdAnular->isEnabled());
}

// The loaded quote cancelled: what runs after its commit (the lists, a new
// proposal) are routines of their own.
class EscriturasRechazadas : public LecturasRechazadas {
protected:
    const QString id = QStringLiteral("000100000001X");

    void cargaPendiente()
    {
        w().Inicializa();
        Confirma si(QStringLiteral("como la solicitud activa."));
        tilda(w().LvwPen, filaPendiente(id));
    }

    testkit::TableSnapshot tablas()
    {
        return testkit::TableSnapshot(db.connectionString(),
                                      {QStringLiteral("C_MV_CPTE"), QStringLiteral("C_MV_CPTEINSUMOS"),
                                       QStringLiteral("SOLICITUDCPRADET"), QStringLiteral("V_MV_CPTEACCIONES")});
    }

    // The window creates the common voucher services (reading their
    // settings) on its first write and keeps them: one write before the
    // table, so every case sends what the clean run sends.
    void creaServiciosComunes(const std::function<void()>& escribe, const std::function<void()>& deshace)
    {
        escribe();
        deshace();
    }

    void desanula()
    {
        cnn().Execute(QStringLiteral("UPDATE C_MV_CPTE SET ANULADA = 0 WHERE IDCOMPROBANTE = '000100000001X'"));
    }

    // Takes back a save of the new quote, the number recorded after it
    // included, and lays the quote out again when the save took it off.
    void deshaceGuardado()
    {
        for (const char* sql : {"DELETE FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'",
                                "DELETE FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000007X'",
                                "DELETE FROM V_MV_CPTEACCIONES WHERE IDCOMPROBANTE = '000100000007X'",
                                "UPDATE SOLICITUDCPRADET SET ESTADO = 1, SCOT = NULL WHERE SCOT = '000100000007X'",
                                "UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 7"})
            cnn().Execute(QString::fromUtf8(sql));
        if (!w().HayArticulosMarcados()) {
            w().Inicializa();
            preparaPorArticulos();
        }
    }

    bool guardada() { return q("SELECT COUNT(*) FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'") == QStringList{"1"}; }

    // The new quote stored whole, as a save that met no refusal stores it.
    void guardadaEntera()
    {
        EXPECT_EQ(q("SELECT CUENTA, NOMBRE, CCOSTO FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'"),
                  (QStringList{"P1|O'Hara SA|ADM"}));
        EXPECT_EQ(q("SELECT IDARTICULO, CANTIDAD FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000007X' ORDER BY ID"),
                  (QStringList{"ART1|9", "ART2|10"}));
        EXPECT_EQ(lineasDe(kId), (QStringList{"ANA|ART1|MT", "ANA|ART2|UN", "BETO|ART1|MT", "CARLA|ART1|MT"}));
        EXPECT_EQ(q("SELECT TIPO_ACCION FROM V_MV_CPTEACCIONES WHERE IDCOMPROBANTE = '000100000007X'"),
                  (QStringList{"A"}));
    }

    QStringList anulada() { return q("SELECT ANULADA FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000001X'"); }

    // Cancelling the loaded quote, laid out again before each case; it
    // succeeded when the quote is stored cancelled (read outside the
    // recorded connections).
    testkit::RefusedPath anulacion()
    {
        cargaPendiente();
        creaServiciosComunes(
            [&] {
                Confirma si(QStringLiteral("Confirma la anulación"));
                w().cmdAnular_Click();
            },
            [&] { desanula(); });
        return {
            .state = grabacion.state(),
            .run =
                [this] {
                    Confirma si(QStringLiteral("Confirma la anulación"));
                    w().cmdAnular_Click();
                    const QStringList fila = cabeceraDe("000100000001X");
                    return fila.size() == 1 && fila[0].split(QLatin1Char('|')).value(9) == QLatin1String("true");
                },
            .reset =
                [this] {
                    desanula();
                    cargaPendiente();
                },
            .tables = [this] { return tablas(); },
        };
    }
};

TEST_F(EscriturasRechazadas, CancellingTheLoadedQuote)
{
    testkit::RefusedPath camino = anulacion();
    camino.checkClean = [&] { EXPECT_EQ(anulada(), QStringList{QStringLiteral("true")}); };
    camino.closingNotices = {QStringLiteral("no se anuló")};
    // Up to the comparison's last read; a refused commit is a failed write
    // (FallasGuardado covers it).
    camino.refuseUpTo = QStringLiteral("ORDER BY IDARTICULO, DESCRIPCION, CANTIDAD, CUENTA");
    testkit::runRefusalTable(camino);
}

// A new quote saved: its checks, its transaction's statements and its action
// row. A refused action row stops the save like any other statement.
TEST_F(EscriturasRechazadas, SavingANewQuote)
{
    preparaPorArticulos();
    creaServiciosComunes([&] { w().cmdGuardar_Click(); }, [&] { deshaceGuardado(); });
    testkit::runRefusalTable({
        .state = grabacion.state(),
        .run =
            [&] {
                w().cmdGuardar_Click();
                return guardada();
            },
        .reset = [&] { deshaceGuardado(); },
        .tables = [&] { return tablas(); },
        .checkClean = [&] { guardadaEntera(); },
        .closingNotices = {QStringLiteral("no se grabó")},
        // A refused commit is a failed save (FallasGuardado covers it); the
        // number is recorded after the commit by a routine of its own.
        .refuseUpTo = QStringLiteral("SELECT MAX(ID) AS ID FROM V_MV_CPTEACCIONES"),
    });
}

// A refusal that lasts from each statement of the cancel on. Before the
// commit nothing is cancelled and the clerk is told after the box; after it
// the quote stays cancelled and one notice says the lists were not read.
TEST_F(EscriturasRechazadas, CancellingTheLoadedQuoteWhileARefusalLasts)
{
    testkit::RefusedPath camino = anulacion();
    camino.closingNotices = {QStringLiteral("no se anuló."), QStringLiteral("No se pudieron actualizar las listas.")};
    camino.failureNotice = QStringLiteral("no se anuló");
    camino.refuseUpTo = QStringLiteral("ORDER BY IDARTICULO, DESCRIPCION, CANTIDAD, CUENTA");
    testkit::runLastingRefusalTable(camino);
}

// A refusal that lasts from each statement of a new quote's save on. Before
// the commit nothing is stored; after it the quote is stored, no box says it
// was not, and one notice says the lists were not read.
TEST_F(EscriturasRechazadas, SavingANewQuoteWhileARefusalLasts)
{
    preparaPorArticulos();
    creaServiciosComunes([&] { w().cmdGuardar_Click(); }, [&] { deshaceGuardado(); });
    testkit::runLastingRefusalTable({
        .state = grabacion.state(),
        .run =
            [&] {
                w().cmdGuardar_Click();
                return cabeceraDe("000100000007X").size() == 1;
            },
        .reset =
            [&] {
                deshaceGuardado();
                w().Inicializa();
                preparaPorArticulos();
            },
        .tables = [&] { return tablas(); },
        .closingNotices = {QStringLiteral("no se grabó."), QStringLiteral("No se pudieron actualizar las listas.")},
        .failureNotice = QStringLiteral("no se grabó"),
        .refuseUpTo = QStringLiteral("SELECT MAX(ID) AS ID FROM V_MV_CPTEACCIONES"),
    });
    // The last case stood: the stored quote left the screen, and the header
    // keeps no number of it for the next save.
    EXPECT_FALSE(w().HayArticulosMarcados());
    EXPECT_TRUE(w().TxtFields[1]->text().isEmpty());
}

// REPORTE saves first (the save has its table above); its own read, the
// company name, refused once prints nothing after its one box.
TEST_F(EscriturasRechazadas, PrintingTheSavedQuote)
{
    reportes::copiaReportes(db.folder());
    reportes::enviaAPdf(db.folder());
    cnn().Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('NOMBRE', 'Compras Unidas')"));
    const QString pdf = db.folder() + QStringLiteral("/SCOT-X.pdf");
    const auto deshace = [&] {
        deshaceGuardado();
        QFile::remove(pdf);
    };
    const auto imprime = [&] { w().Fenlow1_Comando(QStringLiteral("REPORTE")); };
    preparaPorArticulos();
    creaServiciosComunes(imprime, deshace);
    testkit::runRefusalTable({
        .state = grabacion.state(),
        .run =
            [&] {
                imprime();
                return QFile::exists(pdf);
            },
        .reset = deshace,
        .checkClean =
            [&] {
                guardadaEntera();
                const QString texto = reportes::textoPdf(pdf);
                EXPECT_TRUE(texto.contains(QStringLiteral("Compras Unidas"))) << texto.toStdString();
            },
        .refuseFrom = QStringLiteral("WHERE CLAVE = 'NOMBRE'"),
    });
}

} // namespace
} // namespace cotizacion_test
