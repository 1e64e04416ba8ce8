// A commit whose link dies, on the real server through a pass-through
// socket: once the commit's outcome is unknown, the save asks the mended link
// whether what only it wrote is stored, and the clerk hears what is.
#include "PassThroughProxy.h"
#include "PostgresServer.h"

#include "db/DB_Dll.h"
#include "db/Transaccion.h"
#include "platform/ado/Recordset.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

using pgtest::PassThroughProxy;
using pgtest::PostgresServer;
using Estado = db::Transaccion::Estado;

const QString kProxy = QStringLiteral("PGPROXY");

// The program reaches the server through the proxy; the test's own
// connection (another station) reaches it directly.
class CommitSinRespuesta : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.mapServer(kProxy, proxy.folder());
        server.openProgram(db, kProxy);
        ASSERT_TRUE(db.gOpenFlag);
        other = server.connect();
        other->Execute(QStringLiteral("CREATE TABLE cabecera (numero VARCHAR(13) PRIMARY KEY, cuenta VARCHAR(15))"));
        other->Execute(QStringLiteral("CREATE TABLE accion (id SERIAL PRIMARY KEY, numero VARCHAR(13))"));
    }

    // A save shaped as the quote's: the header under its number and an action
    // row whose id no other save has, which the question looks for.
    bool guarda(const QString& numero)
    {
        db::Transaccion tx(db, QStringLiteral("Guardar"));
        ado::Connection& cnn = db.gCnn();
        cnn.Execute(QStringLiteral("INSERT INTO cabecera VALUES (?, 'P1')"), QVariantList{numero});
        cnn.Execute(QStringLiteral("INSERT INTO accion (numero) VALUES (?)"), QVariantList{numero});
        const QVariant accion = cnn.Execute(QStringLiteral("SELECT MAX(id) AS id FROM accion WHERE numero = ?"),
                                            QVariantList{numero})
                                    .value(QStringLiteral("id"));
        const bool queda = tx.confirma([&](ado::Connection& enlace) {
            return enlace
                       .Execute(QStringLiteral("SELECT COUNT(*) AS n FROM cabecera WHERE numero = ? AND EXISTS "
                                               "(SELECT 1 FROM accion WHERE numero = ? AND id = ?)"),
                                QVariantList{numero, numero, accion})
                       .value(QStringLiteral("n"))
                       .toInt()
                > 0;
        });
        estado = tx.estado();
        return queda;
    }

    QString cuentaGuardada(const QString& numero)
    {
        return other->Execute(QStringLiteral("SELECT COALESCE(MAX(cuenta), '') AS cuenta FROM cabecera WHERE numero = ?"), QVariantList{numero})
            .value(QStringLiteral("cuenta")).toString();
    }

    PostgresServer server;
    PassThroughProxy proxy{PostgresServer::socketFolder()};
    db::DB_Dll db;
    std::unique_ptr<ado::Connection> other;
    Estado estado = Estado::Abierta;
};

TEST_F(CommitSinRespuesta, TheSaveIsToldWhatTheServerHolds)
{
    struct Caso {
        const char* corte;
        PassThroughProxy::Corte modo;
        bool servidorInaccesible;
        bool queda;
        Estado estado;
        const char* caja; // none when empty
        const char* cuenta;
    };
    const Caso casos[] = {
        {"the server committed and its answer was lost", PassThroughProxy::Corte::AnswerLost, false, true,
         Estado::Confirmada, "", "P1"},
        {"the link died before the commit reached the server", PassThroughProxy::Corte::LostBeforeServer, false, false,
         Estado::Deshecha, "Communication link failure", ""},
        {"the answer was lost and the server cannot be reached again", PassThroughProxy::Corte::AnswerLost, true, false,
         Estado::Incierta, "no se pudo comprobar si quedó grabada", "P1"},
    };
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.corte);
        const QString id = QString::number(++numero);
        testkit::ScriptedPrompter prompts;
        if (*c.caja)
            prompts.expect(QString::fromUtf8(c.caja), ui::answer::vbOK);
        proxy.cutAtNextCommit(c.modo);
        proxy.refuseNewLinks(c.servidorInaccesible);
        EXPECT_EQ(guarda(id), c.queda);
        proxy.refuseNewLinks(false);
        EXPECT_EQ(proxy.cuts(), numero);
        EXPECT_EQ(estado, c.estado);
        EXPECT_EQ(prompts.boxes().size(), *c.caja ? 1u : 0u);
        EXPECT_EQ(cuentaGuardada(id), QString::fromUtf8(c.cuenta));
    }
    // The link is mended for the next save.
    testkit::ScriptedPrompter prompts;
    EXPECT_TRUE(guarda(QStringLiteral("9")));
    EXPECT_EQ(cuentaGuardada(QStringLiteral("9")), QStringLiteral("P1"));
}

// A slow commit (a deferred check that waits, then stands or refuses) whose
// link is cut while the server is still at it: the question waits for the
// old session to end, so the save is told what the server holds once that
// session is gone; past the command time-out the outcome is unknown, never
// "not stored".
TEST_F(CommitSinRespuesta, ASlowCommitCutInFlightIsToldWhatTheServerHolds)
{
    other->Execute(QStringLiteral("CREATE TABLE demora (segundos FLOAT, falla BOOLEAN)"));
    other->Execute(QStringLiteral("INSERT INTO demora VALUES (0, FALSE)"));
    other->Execute(QStringLiteral(
        "CREATE FUNCTION lenta() RETURNS trigger LANGUAGE plpgsql AS $$ DECLARE d RECORD; BEGIN "
        "SELECT * INTO d FROM demora; PERFORM pg_sleep(d.segundos); IF d.falla THEN RAISE EXCEPTION 'rechazada'; "
        "END IF; RETURN NULL; END $$"));
    other->Execute(QStringLiteral("CREATE CONSTRAINT TRIGGER lenta AFTER INSERT ON cabecera DEFERRABLE INITIALLY "
                                  "DEFERRED FOR EACH ROW EXECUTE FUNCTION lenta()"));
    struct Caso {
        const char* commit;
        double segundos;
        bool falla;
        int tiempoEspera; // the program's command time-out
        bool queda;
        Estado estado;
        const char* caja; // none when empty
        const char* cuenta;
    };
    const Caso casos[] = {
        {"a commit of 0.3 s that stands", 0.3, false, 30, true, Estado::Confirmada, "", "P1"},
        {"a commit of 0.15 s that stands", 0.15, false, 30, true, Estado::Confirmada, "", "P1"},
        {"a commit of 0.3 s the server refuses", 0.3, true, 30, false, Estado::Deshecha, "Communication link failure",
         ""},
        {"a commit longer than the command time-out", 2.0, false, 1, false, Estado::Incierta,
         "no se pudo comprobar si quedó grabada", "P1"},
    };
    const int tiempoEspera = db.gCnn().CommandTimeout();
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.commit);
        const QString id = QString::number(++numero);
        other->Execute(QStringLiteral("UPDATE demora SET segundos = ?, falla = ?"), QVariantList{c.segundos, c.falla});
        const long sesion = PostgresServer::backendPid(db.gCnn());
        testkit::ScriptedPrompter prompts;
        if (*c.caja)
            prompts.expect(QString::fromUtf8(c.caja), ui::answer::vbOK);
        db.gCnn().setCommandTimeout(c.tiempoEspera);
        proxy.cutAtNextCommit(PassThroughProxy::Corte::InFlight);
        EXPECT_EQ(guarda(id), c.queda);
        db.gCnn().setCommandTimeout(tiempoEspera);
        EXPECT_EQ(proxy.cuts(), numero);
        EXPECT_EQ(estado, c.estado);
        EXPECT_EQ(prompts.boxes().size(), *c.caja ? 1u : 0u);
        EXPECT_TRUE(server.awaitSessionGone(sesion));
        EXPECT_EQ(cuentaGuardada(id), QString::fromUtf8(c.cuenta));
    }
}

// A commit without a question whose answer is lost: the server committed,
// and the caller is told the outcome is unknown, never that it failed.
TEST_F(CommitSinRespuesta, WithoutAQuestionALostAnswerIsToldUnknown)
{
    testkit::ScriptedPrompter prompts;
    prompts.expect(QStringLiteral("no se pudo comprobar si quedó grabada"), ui::answer::vbOK);
    proxy.cutAtNextCommit(PassThroughProxy::Corte::AnswerLost);
    {
        db::Transaccion tx(db, QStringLiteral("Guardar"));
        db.gCnn().Execute(QStringLiteral("INSERT INTO cabecera VALUES ('5', 'P1')"));
        EXPECT_FALSE(tx.confirma());
        EXPECT_EQ(tx.estado(), Estado::Incierta);
    }
    EXPECT_EQ(proxy.cuts(), 1);
    EXPECT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(cuentaGuardada(QStringLiteral("5")), QStringLiteral("P1"));
}

// While the link is down another station stores a header under the same
// number: the question looks for what only this save wrote, so that header
// is not taken for ours.
TEST_F(CommitSinRespuesta, AnotherStationsRowUnderTheSameNumberIsNotTakenForOurs)
{
    testkit::ScriptedPrompter prompts;
    prompts.expect(QStringLiteral("Communication link failure"), ui::answer::vbOK);
    proxy.onCut([&] {
        other->Execute(QStringLiteral("INSERT INTO cabecera VALUES ('7', 'P9')"));
        other->Execute(QStringLiteral("INSERT INTO accion (numero) VALUES ('7')"));
    });
    proxy.cutAtNextCommit(PassThroughProxy::Corte::LostBeforeServer);
    EXPECT_FALSE(guarda(QStringLiteral("7")));
    EXPECT_EQ(estado, Estado::Deshecha);
    EXPECT_EQ(cuentaGuardada(QStringLiteral("7")), QStringLiteral("P9"));
}

} // namespace
