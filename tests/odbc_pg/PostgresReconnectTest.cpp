#include "PostgresServer.h"

#include "db/DB_Dll.h"
#include "db/Transaccion.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/VbError.h"
#include "support/RecordingBackend.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using pgtest::PostgresServer;

namespace {

// The suite's database class on the server, as the program opens it, with a
// second connection of the test's own (another station, or the administrator).
class PostgresDbClass : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.gServidor = QLatin1String(PostgresServer::serverName);
        db.gDBName = server.database();
        db.gUsuario = QLatin1String(PostgresServer::user);
        db.gUserPassWord = QStringLiteral("sin uso");
        db.OpenServerADODB(false, ado::adUseClient, QString(), false, false);
        ASSERT_TRUE(db.gOpenFlag);
        other = server.connect();
        other->Execute(QStringLiteral("CREATE TABLE articulo (id INT PRIMARY KEY, nombre VARCHAR(40))"));
        other->Execute(QStringLiteral("INSERT INTO articulo VALUES (1, 'uno')"));
    }

    long pid() { return PostgresServer::backendPid(db.gCnn()); }

    QString serverSetting(const QString& name)
    {
        return db.gCnn().Execute(QStringLiteral("SELECT current_setting('%1') AS v").arg(name))
            .value(QStringLiteral("v")).toString();
    }

    PostgresServer server;
    testkit::RecordingOpener recorder;   // passes through; counts the openings
    db::DB_Dll db;
    std::unique_ptr<ado::Connection> other;
};

TEST_F(PostgresDbClass, LostSessionOutsideATransactionReconnectsOnceAndRestoresTheSettings)
{
    testkit::ScriptedPrompter prompts;   // any box fails the test
    db.gCnn().setCommandTimeout(77);
    db.gCnn().setIsolationLevel(ado::adXactSerializable);
    const long before = pid();
    ASSERT_EQ(serverSetting(QStringLiteral("transaction_isolation")), QStringLiteral("serializable"));
    const int openings = recorder.state().attempts;

    server.endSession(before);
    QString sql = QStringLiteral("SELECT nombre FROM articulo WHERE id = 1");
    ado::Recordset rs;
    db.AbrirRecordset(sql, rs);

    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.value(QStringLiteral("nombre")).toString(), QStringLiteral("uno"));
    EXPECT_EQ(recorder.state().attempts, openings + 1);
    EXPECT_NE(pid(), before);
    EXPECT_EQ(db.gCnn().CommandTimeout(), 77);
    EXPECT_EQ(db.gCnn().IsolationLevel(), ado::adXactSerializable);
    EXPECT_EQ(serverSetting(QStringLiteral("transaction_isolation")), QStringLiteral("serializable"));
}

TEST_F(PostgresDbClass, LostSessionInsideATransactionReachesTheCallerAndLeavesNothingHalfWritten)
{
    testkit::ScriptedPrompter prompts;
    const int openings = recorder.state().attempts;
    db.gCnn().BeginTrans();
    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO articulo VALUES (2, 'dos')"));
    ASSERT_EQ(db.gCnn().errors().Count(), 0);

    server.endSession(pid());
    QString sql = QStringLiteral("SELECT COUNT(*) AS n FROM articulo");
    ado::Recordset rs;
    EXPECT_THROW(db.AbrirRecordset(sql, rs), vb::VbError);
    EXPECT_EQ(recorder.state().attempts, openings);   // no silent reconnection
    EXPECT_EQ(other->Execute(QStringLiteral("SELECT COUNT(*) AS n FROM articulo")).value(QStringLiteral("n")).toInt(), 1);
}

// A session ended in the middle of a transaction of several writes: every
// later statement of it fails without reaching the server, the commit fails
// and is shown, nothing of it is stored, and the next transaction mends the
// link and stores.
TEST_F(PostgresDbClass, SessionEndedInTheMiddleOfATransactionLeavesNothingAndTheNextOneWorks)
{
    testkit::ScriptedPrompter prompts;
    prompts.expect(QStringLiteral("Communication link failure"), ui::answer::vbOK);
    const int openings = recorder.state().attempts;
    {
        db::Transaccion tx(db, QStringLiteral("GrabaArticulos"));
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO articulo VALUES (2, 'dos')"));
        db.EjecutaConsultaSQL(QStringLiteral("UPDATE articulo SET nombre = 'uno bis' WHERE id = 1"));
        ASSERT_EQ(db.gCnn().errors().Count(), 0);
        server.endSession(pid());
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO articulo VALUES (3, 'tres')"));
        EXPECT_GT(db.gCnn().errors().Count(), 0);
        EXPECT_EQ(tx.estado(), db::Transaccion::Estado::Perdida);
        const qsizetype sent = recorder.state().statements.size();
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO articulo VALUES (4, 'cuatro')"));
        EXPECT_EQ(recorder.state().statements.size(), sent) << "a statement of the lost transaction reached the server";
        EXPECT_FALSE(tx.confirma());
    }
    EXPECT_EQ(recorder.state().attempts, openings);
    const auto stored = [&] {
        return other->Execute(QStringLiteral("SELECT string_agg(id || nombre, ',' ORDER BY id) AS filas FROM articulo"))
            .value(QStringLiteral("filas")).toString();
    };
    EXPECT_EQ(stored(), QStringLiteral("1uno"));

    db::Transaccion siguiente(db, QStringLiteral("GrabaArticulos"));
    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO articulo VALUES (2, 'dos')"));
    EXPECT_TRUE(siguiente.confirma());
    EXPECT_EQ(recorder.state().attempts, openings + 1);
    EXPECT_EQ(stored(), QStringLiteral("1uno,2dos"));
}

TEST_F(PostgresDbClass, RowLockedByAnotherStationTimesOutWithoutReconnecting)
{
    other->BeginTrans();
    other->Execute(QStringLiteral("UPDATE articulo SET nombre = 'bloqueado' WHERE id = 1"));
    db.gCnn().setCommandTimeout(1);
    const long before = pid();
    const int openings = recorder.state().attempts;

    testkit::ScriptedPrompter prompts;
    prompts.answer(ui::answer::vbAbort);
    QString sql = QStringLiteral("SELECT nombre FROM articulo WHERE id = 1 FOR UPDATE");
    ado::Recordset rs;
    db.AbrirRecordset(sql, rs);

    EXPECT_EQ(rs.State(), ado::adStateClosed);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_TRUE(prompts.boxes()[0].prompt.contains(QStringLiteral("(-2147217871)"))) << prompts.boxes()[0].prompt.toStdString();
    EXPECT_EQ(recorder.state().attempts, openings);
    EXPECT_TRUE(db.gOpenFlag);
    db.gCnn().setCommandTimeout(30);
    EXPECT_EQ(pid(), before);
    other->RollbackTrans();
}

} // namespace
