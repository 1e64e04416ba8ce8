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
        server.openProgram(db);
        ASSERT_TRUE(db.gOpenFlag);
        other = server.connect();
        other->Execute(QStringLiteral("CREATE TABLE articulo (id INT PRIMARY KEY, nombre VARCHAR(40))"));
        other->Execute(QStringLiteral("INSERT INTO articulo VALUES (1, 'uno')"));
    }

    long pid() { return PostgresServer::backendPid(db.gCnn()); }

    // What a restart of the server does to the program's link; the test's
    // own connection is opened again.
    void serverRestarts()
    {
        server.endEverySession();
        other = server.connect();
    }

    // The rows of articulo as another station reads them.
    QString stored()
    {
        return other->Execute(QStringLiteral("SELECT string_agg(id || nombre, ',' ORDER BY id) AS filas FROM articulo"))
            .value(QStringLiteral("filas")).toString();
    }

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
    ASSERT_NE(db.AbrirRecordset(sql, rs), db::Lectura::Fallida);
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
    EXPECT_THROW(static_cast<void>(db.AbrirRecordset(sql, rs)), vb::VbError);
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
    EXPECT_EQ(stored(), QStringLiteral("1uno"));

    db::Transaccion siguiente(db, QStringLiteral("GrabaArticulos"));
    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO articulo VALUES (2, 'dos')"));
    EXPECT_TRUE(siguiente.confirma());
    EXPECT_EQ(recorder.state().attempts, openings + 1);
    EXPECT_EQ(stored(), QStringLiteral("1uno,2dos"));
}

// The server ended the program's idle session (a restart, or its idle
// time-out). The save's begin only switches autocommit off and never reaches
// the server, so its first statement finds the link dead: nothing of the save
// was lost, and it stands on a mended link without a box. The driver words
// the loss differently for a session that had run nothing since its opening.
TEST_F(PostgresDbClass, SaveRightAfterTheServerEndedTheIdleSessionStandsWithoutABox)
{
    struct Case {
        const char* session;
        bool readBefore;
        QString row;
        QString after;
    };
    const Case cases[] = {
        {"a session that had run nothing since its opening", false, QStringLiteral("(2, 'dos')"), QStringLiteral("1uno,2dos")},
        {"a session that had read", true, QStringLiteral("(3, 'tres')"), QStringLiteral("1uno,2dos,3tres")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.session);
        if (c.readBefore)
            pid();
        serverRestarts();
        testkit::ScriptedPrompter prompts;   // any box fails the test
        db::Transaccion tx(db, QStringLiteral("Guardar"));
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO articulo VALUES ") + c.row);
        EXPECT_EQ(db.gCnn().errors().Count(), 0);
        EXPECT_TRUE(tx.confirma());
        EXPECT_EQ(stored(), c.after);
    }
}

// A restart ends the program's session before it ran anything after an
// isolation level was set. The driver words that loss as an error in the
// command; the link is lost all the same, and the first read mends it
// without a word, at the level chosen.
TEST_F(PostgresDbClass, FirstReadAfterARestartMendsSilentlyAtTheChosenIsolationLevel)
{
    testkit::ScriptedPrompter prompts;   // any box fails the test
    db.gCnn().setIsolationLevel(ado::adXactSerializable);
    serverRestarts();
    QString sql = QStringLiteral("SELECT nombre FROM articulo WHERE id = 1");
    ado::Recordset rs;
    ASSERT_NE(db.AbrirRecordset(sql, rs), db::Lectura::Fallida);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.value(QStringLiteral("nombre")).toString(), QStringLiteral("uno"));
    EXPECT_EQ(serverSetting(QStringLiteral("transaction_isolation")), QStringLiteral("serializable"));
}

// One lost link, one text, whatever the driver said: the commit of a save
// whose link the server ended, and an edit written back after the end, show
// the same box. The edit's Retry writes it on the mended link.
TEST_F(PostgresDbClass, ALostLinkReadsTheSameInEveryBox)
{
    const QString box = QStringLiteral("Ha ocurrido el Siguiente Error (-2147467259) Communication link failure");
    const auto shownOnce = [&](const testkit::ScriptedPrompter& prompts) {
        ASSERT_EQ(prompts.boxes().size(), 1u);
        EXPECT_EQ(prompts.boxes()[0].prompt.toStdString(), box.toStdString());
        EXPECT_EQ(db.gCnn().errors().Item(0).Description.toStdString(), "Communication link failure");
    };
    {
        testkit::ScriptedPrompter prompts;
        prompts.answer(ui::answer::vbOK);
        db::Transaccion tx(db, QStringLiteral("Guardar"));
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO articulo VALUES (2, 'dos')"));
        ASSERT_EQ(db.gCnn().errors().Count(), 0);
        serverRestarts();
        // Asked on the mended link, the row is not there: a plain failure.
        EXPECT_FALSE(tx.confirma([](ado::Connection& cnn) {
            return cnn.Execute(QStringLiteral("SELECT COUNT(*) AS n FROM articulo WHERE id = 2"))
                       .value(QStringLiteral("n"))
                       .toInt()
                > 0;
        }));
        SCOPED_TRACE("the commit");
        shownOnce(prompts);
    }
    QString sql = QStringLiteral("SELECT * FROM articulo WHERE id = 1");
    ado::Recordset rs;
    ASSERT_NE(db.AbrirRecordset(sql, rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic), db::Lectura::Fallida);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    serverRestarts();
    rs[QStringLiteral("nombre")].setValue(QStringLiteral("uno bis"));
    testkit::ScriptedPrompter prompts;
    prompts.answer(ui::answer::vbRetry);
    const auto writeBack = [&] {
        try {
            rs.Update();
            return true;
        } catch (const vb::VbError& error) {
            db.TratamientoErrores(error, std::nullopt, QStringLiteral("Guardar"));
            return false;
        }
    };
    EXPECT_FALSE(writeBack());
    {
        SCOPED_TRACE("the edit");
        shownOnce(prompts);
    }
    EXPECT_TRUE(writeBack());
    EXPECT_EQ(stored(), QStringLiteral("1uno bis"));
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
    EXPECT_EQ(db.AbrirRecordset(sql, rs), db::Lectura::Fallida);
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
