/*
 * Checks the program's ado::Connection against a real PostgreSQL server: multi-statement batches,
 * error and notice reporting, command time-outs, transactions, isolation levels, text round trips
 * and Null parameters. Each test's fixture opens a connection and creates the articulo table;
 * count and failureOf are the shared probes.
 */
#include "PostgresServer.h"

#include "platform/ado/Recordset.h"
#include "platform/vb/VbError.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using pgtest::PostgresServer;

namespace {

class PostgresConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        cnn = server.connect();
        cnn->Execute(QStringLiteral("CREATE TABLE articulo (id INT PRIMARY KEY, nombre VARCHAR(40))"));
    }

    long count(ado::Connection& connection)
    {
        // COUNT(*) comes back under the alias n, read as a 64-bit integer.
        return connection.Execute(QStringLiteral("SELECT COUNT(*) AS n FROM articulo")).value(QStringLiteral("n")).toLongLong();
    }

    // The error the statement raised; a failure of the test when none.
    vb::VbError failureOf(ado::Connection& connection, const QString& sql)
    {
        try {
            connection.Execute(sql);
        } catch (const vb::VbError& e) {
            return e;
        }
        ADD_FAILURE() << "no error for " << sql.toStdString();
        // The returned error has number 0, so a caller's check of the number fails as well.
        return vb::VbError(0, {});
    }

    PostgresServer server;
    std::unique_ptr<ado::Connection> cnn;
};

TEST_F(PostgresConnection, BatchWithTwoResultSetsReadsBothInOrder)
{
    // Two statements in one Execute yield two result sets, read in order through NextRecordset.
    ado::Recordset rs = cnn->Execute(QStringLiteral("SELECT 1 AS uno; SELECT 'dos' AS texto, 2 AS n"));
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.value(QStringLiteral("uno")).toInt(), 1);

    rs = rs.NextRecordset();
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.value(QStringLiteral("texto")).toString(), QStringLiteral("dos"));
    EXPECT_EQ(rs.value(QStringLiteral("n")).toInt(), 2);

    // Past the last result set, NextRecordset gives a closed recordset rather than an error.
    EXPECT_EQ(rs.NextRecordset().State(), ado::adStateClosed);
}

// The server runs a batch as one implicit transaction unless the batch ends it
// itself; this one does, so its first statement stands as on SQL Server.
TEST_F(PostgresConnection, BatchWhoseSecondStatementFailsKeepsTheFirstEffectAndReportsTheError)
{
    // The duplicate key on the second insert raises, but the COMMIT between the inserts already
    // ended the implicit transaction holding row 1.
    const vb::VbError error = failureOf(*cnn, QStringLiteral("INSERT INTO articulo VALUES (1, 'uno'); COMMIT; "
                                                             "INSERT INTO articulo VALUES (1, 'otra vez uno')"));
    EXPECT_EQ(error.number(), vb::errnum::DB_E_INTEGRITYVIOLATION);
    ASSERT_GE(cnn->errors().Count(), 1);
    const ado::Error first = cnn->errors().Item(0);
    // 23505 is the standard SQLSTATE for a unique violation.
    EXPECT_EQ(first.SQLState, QStringLiteral("23505"));
    EXPECT_NE(first.NativeError, 0);
    EXPECT_TRUE(first.Description.contains(QStringLiteral("duplicate key"))) << first.Description.toStdString();

    // The first statement's row stands and nothing is left pending on the link.
    EXPECT_EQ(count(*cnn), 1);
    // The successful count above left the collection empty, so errors from one statement do not
    // linger into the next.
    EXPECT_EQ(cnn->errors().Count(), 0);
}

TEST_F(PostgresConnection, ServerNoticesNeverEnterErrors)
{
    // The notice comes before the SELECT in the same batch, and the SELECT's rows are still
    // returned.
    ado::Recordset rs = cnn->Execute(QStringLiteral("DO $$ BEGIN RAISE NOTICE 'aviso del servidor'; END $$; "
                                                    "SELECT 7 AS siete"));
    EXPECT_EQ(cnn->errors().Count(), 0);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.value(QStringLiteral("siete")).toInt(), 7);

    cnn->Execute(QStringLiteral("DO $$ BEGIN RAISE WARNING 'advertencia'; END $$"));
    EXPECT_EQ(cnn->errors().Count(), 0);
}

TEST_F(PostgresConnection, CommandTimeoutEndsTheStatementAndKeepsTheConnection)
{
    // One second against a ten-second sleep.
    cnn->setCommandTimeout(1);
    QElapsedTimer clock;
    clock.start();
    const vb::VbError error = failureOf(*cnn, QStringLiteral("SELECT pg_sleep(10)"));
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(error.number(), vb::errnum::DB_E_TIMEOUT) << error.description().toStdString();
    // A window of 0.9 to 2 seconds shows the statement ended at the time-out, not after the sleep.
    EXPECT_GE(elapsed, 900);
    EXPECT_LT(elapsed, 2000);

    // Restored before reuse; the count of 0 shows the same connection still answers.
    cnn->setCommandTimeout(30);
    EXPECT_EQ(count(*cnn), 0);
}

TEST_F(PostgresConnection, TransactionsSpanStatementsAndCloseRollsBack)
{
    // A second session sees only what has been committed.
    const auto other = server.connect();

    cnn->BeginTrans();
    cnn->Execute(QStringLiteral("INSERT INTO articulo VALUES (1, 'uno')"));
    cnn->Execute(QStringLiteral("INSERT INTO articulo VALUES (2, 'dos')"));
    EXPECT_EQ(count(*other), 0);
    cnn->CommitTrans();
    EXPECT_EQ(count(*other), 2);

    cnn->BeginTrans();
    cnn->Execute(QStringLiteral("DELETE FROM articulo"));
    cnn->Execute(QStringLiteral("INSERT INTO articulo VALUES (3, 'tres')"));
    cnn->RollbackTrans();
    // The rollback undid both the delete and the insert, leaving rows 1 and 2.
    EXPECT_EQ(count(*other), 2);

    cnn->BeginTrans();
    cnn->Execute(QStringLiteral("INSERT INTO articulo VALUES (4, 'cuatro')"));
    // Closing with a transaction open discards row 4, so the count stays 2.
    cnn->Close();
    EXPECT_EQ(count(*other), 2);
}

// Each level the program asks for is the one the server's session runs at;
// an unspecified level leaves the server's as it was.
TEST_F(PostgresConnection, IsolationLevelsTakeEffectOnTheServer)
{
    const auto inForce = [&] {
        return cnn->Execute(QStringLiteral("SELECT current_setting('transaction_isolation') AS v"))
            .value(QStringLiteral("v")).toString();
    };
    // adXactUnspecified expects serializable because the previous entry left the session at that
    // level.
    const std::pair<long, const char*> levels[] = {
        {ado::adXactReadUncommitted, "read uncommitted"}, {ado::adXactReadCommitted, "read committed"},
        {ado::adXactRepeatableRead, "repeatable read"},   {ado::adXactSerializable, "serializable"},
        {ado::adXactUnspecified, "serializable"},
    };
    for (const auto& [level, text] : levels) {
        cnn->setIsolationLevel(level);
        EXPECT_EQ(inForce().toStdString(), text) << level;
    }
}

TEST_F(PostgresConnection, SpanishTextRoundTripsThroughParametersAndLiterals)
{
    const QString text = QStringLiteral("Ñandú O'Hara €");
    cnn->Execute(QStringLiteral("INSERT INTO articulo VALUES (?, ?)"), {1, text});
    // The literal doubles the apostrophe; the parameter carries it as is.
    cnn->Execute(QStringLiteral("INSERT INTO articulo VALUES (2, 'Ñandú O''Hara €')"));

    ado::Recordset rs = cnn->Execute(QStringLiteral("SELECT id, nombre, char_length(nombre) AS largo FROM articulo "
                                                    "WHERE nombre = ? ORDER BY id"),
                                     {text});
    // Both rows match the bound text, so the parameter and the literal stored the same characters.
    ASSERT_EQ(rs.RecordCount(), 2);
    for (; !rs.Eof(); rs.MoveNext()) {
        EXPECT_EQ(rs.value(QStringLiteral("nombre")).toString(), text);
        // Ñandú is 5 characters, O'Hara 6 and the euro sign 1, and with two spaces that makes 14.
        EXPECT_EQ(rs.value(QStringLiteral("largo")).toInt(), 14); // the server holds the characters, not bytes
    }
}

// A read-ahead's list of codes: values bound to an IN list, the unused
// places Null, which match no row.
TEST_F(PostgresConnection, InListOfBoundValuesPaddedWithNull)
{
    // Row 3 holds NULL and row 4 an empty string, and none of the bound values match either.
    cnn->Execute(QStringLiteral("INSERT INTO articulo VALUES (1, 'O''Hara'), (2, 'b'), (3, NULL), (4, '')"));
    const QString sql = QStringLiteral("SELECT id FROM articulo WHERE nombre IN (?, ?, ?, ?) ORDER BY id");
    const QVariant null;
    // nombre IN (NULL) is never true, so the Null places add no rows and do not match row 3's
    // NULL.
    ado::Recordset rs = cnn->Execute(sql, {QStringLiteral("O'Hara"), QStringLiteral("b"), null, null});
    QList<int> ids;
    for (; !rs.Eof(); rs.MoveNext())
        ids << rs.value(QStringLiteral("id")).toInt();
    EXPECT_EQ(ids, QList<int>({1, 2}));
    // With every place Null, no row matches.
    EXPECT_EQ(cnn->Execute(sql, {null, null, null, null}).RecordCount(), 0);
}

} // namespace
