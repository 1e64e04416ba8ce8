// Saves whose texts the server reads otherwise than a plain statement: a
// first statement prepared for many runs, and transaction words the other
// server writes its own way.
#include "PostgresServer.h"

#include "db/DB_Dll.h"
#include "db/Transaccion.h"
#include "platform/ado/Recordset.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using pgtest::PostgresServer;

namespace {

class PostgresSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.gCnn().setCursorLocation(ado::adUseClient);
        db.gCnn().Open(server.connectionString(), QLatin1String(PostgresServer::user));
        other = server.connect();
        other->Execute(QStringLiteral("CREATE TABLE articulo (id INT PRIMARY KEY, nombre VARCHAR(40))"));
        other->Execute(QStringLiteral("INSERT INTO articulo VALUES (1, 'uno')"));
    }

    // The rows of articulo as another station reads them.
    QString stored()
    {
        return other->Execute(QStringLiteral("SELECT string_agg(id || nombre, ',' ORDER BY id) AS filas FROM articulo"))
            .value(QStringLiteral("filas")).toString();
    }

    PostgresServer server;
    db::DB_Dll db;
    std::unique_ptr<ado::Connection> other;
};

// The server ended the idle session; the save's first statement is one
// prepared for many runs, as a posting's are. Preparing it reached no server,
// so nothing of the save was lost: it is prepared again on the mended link
// and the save stands without a box.
TEST_F(PostgresSave, AFirstPreparedStatementAfterTheIdleSessionEndedStands)
{
    db.gCnn().Execute(QStringLiteral("SELECT 1"));
    server.endEverySession();
    other = server.connect();
    testkit::ScriptedPrompter prompts;   // any box fails the test
    db::Transaccion tx(db, QStringLiteral("Guardar"));
    const auto insert = db.PreparaSentencia(QStringLiteral("INSERT INTO articulo VALUES (?, ?)"));
    ASSERT_TRUE(insert);
    long changed = 0;
    db.EjecutaPreparada(*insert, {2, QStringLiteral("dos")}, changed);
    db.EjecutaPreparada(*insert, {3, QStringLiteral("tres")}, changed);
    EXPECT_EQ(db.gCnn().errors().Count(), 0);
    EXPECT_TRUE(tx.confirma());
    EXPECT_EQ(stored(), QStringLiteral("1uno,2dos,3tres"));
}

// A save that fails after a text holding a rollback to a savepoint, or the
// word ROLLBACK inside a literal the server reads whole, is rolled back: the
// next save's commit stores its own rows only.
TEST_F(PostgresSave, ANextSaveNeverCommitsTheRowsOfAFailedOne)
{
    const char* texts[] = {
        "SAVEPOINT s; INSERT INTO articulo VALUES (3, 'tres'); ROLLBACK TO SAVEPOINT s",
        "UPDATE articulo SET nombre = $$ ROLLBACK $$ WHERE id = 2",
        "UPDATE articulo SET nombre = $x$ it's; ROLLBACK $x$ WHERE id = 2",
        "UPDATE articulo SET nombre = E'it\\'s; ROLLBACK' WHERE id = 2",
    };
    testkit::ScriptedPrompter prompts;   // any box fails the test
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        {
            db::Transaccion failed(db, QStringLiteral("Guardar"));
            db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO articulo VALUES (2, 'dos')"));
            db.EjecutaConsultaSQL(QString::fromUtf8(text));
            ASSERT_EQ(db.gCnn().errors().Count(), 0);
        } // the save fails here and rolls back
        db::Transaccion next(db, QStringLiteral("Guardar"));
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO articulo VALUES (9, 'nueve')"));
        EXPECT_TRUE(next.confirma());
        EXPECT_EQ(stored(), QStringLiteral("1uno,9nueve"));
        other->Execute(QStringLiteral("DELETE FROM articulo WHERE id <> 1"));
    }
}

} // namespace
