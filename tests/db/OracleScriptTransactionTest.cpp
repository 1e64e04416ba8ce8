#include "db/OracleScriptFixture.h"
#include "db/Transaccion.h"

#include "support/RecordingBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using dbtest::OracleScript;

class OracleScriptTransaction : public OracleScript {
protected:
    // Runs one script; answers what the connection's Errors then hold.
    int run(const char* text)
    {
        QString script = QString::fromLatin1(text);
        long affected = 0;
        db.EjecutaConsultaSQL(script, affected);
        return db.gCnn().errors().Count();
    }

    QString rows() { return valueOf(QStringLiteral("SELECT COUNT(*) FROM PRUEBA")); }
    QString rowsOf(int a) { return valueOf(QStringLiteral("SELECT COUNT(*) FROM PRUEBA WHERE A = %1").arg(a)); }

    // Ways a kept script transaction ends without a script's COMMIT or ROLLBACK.
    struct Ending {
        const char* name;
        std::function<void(ado::Connection&)> ends;
        bool committed;
    };
    static const std::vector<Ending>& endings()
    {
        static const std::vector<Ending> all{
            {"committed", [](ado::Connection& cnn) { cnn.CommitTrans(); }, true},
            {"rolled back", [](ado::Connection& cnn) { cnn.RollbackTrans(); }, false},
            {"closed", [](ado::Connection& cnn) { cnn.Close(); cnn.Open(dbtest::kOracle); }, false},
        };
        return all;
    }

    // An empty table, then a script that begins a transaction, writes row 1
    // and keeps the transaction, which `ending` then ends.
    void keepAndEnd(const Ending& ending)
    {
        fixture.run(db, {QStringLiteral("DELETE FROM PRUEBA")});
        EXPECT_EQ(run("BEGIN TRANSACTION INSERT INTO PRUEBA (A) VALUES (1)"), 0);
        ASSERT_TRUE(db.gCnn().InTransaction());
        ending.ends(db.gCnn());
    }
};

// A transaction a script began and kept is its own only while the
// connection still holds it: once it has ended some other way, a later
// script's COMMIT has nothing of its own to commit, sends nothing and is no
// error, and what that script wrote stands.
TEST_F(OracleScriptTransaction, AKeptTransactionTheConnectionNoLongerHoldsDoesNotCount)
{
    for (const Ending& ending : endings()) {
        SCOPED_TRACE(ending.name);
        keepAndEnd(ending);
        fixture.plan().transactions.clear();
        EXPECT_EQ(run("INSERT INTO PRUEBA (A) VALUES (2) COMMIT TRANSACTION"), 0);
        EXPECT_TRUE(fixture.plan().transactions.isEmpty());
        EXPECT_FALSE(db.gCnn().InTransaction());
        EXPECT_EQ(rows(), QString::fromLatin1(ending.committed ? "2" : "1"));
    }
}

// Once the kept transaction has ended, a script's BEGIN opens a new one that
// holds what the script writes: the old one, done with, rolls nothing back.
TEST_F(OracleScriptTransaction, ABeginAfterTheKeptTransactionEndedOpensOneThatHolds)
{
    for (const Ending& ending : endings()) {
        SCOPED_TRACE(ending.name);
        keepAndEnd(ending);
        EXPECT_EQ(run("BEGIN TRANSACTION INSERT INTO PRUEBA (A) VALUES (2)"), 0);
        EXPECT_TRUE(db.gCnn().InTransaction());
        EXPECT_EQ(run("ROLLBACK TRANSACTION"), 0);
        EXPECT_FALSE(db.gCnn().InTransaction());
        EXPECT_EQ(rowsOf(2), QStringLiteral("0"));
    }
}

// A transaction the caller opened after the kept one ended is the caller's:
// a later script neither commits nor rolls it back, and what the script
// wrote in it stands or falls with the caller's own end.
TEST_F(OracleScriptTransaction, TheCallersTransactionOpenedAfterTheKeptOneEndedIsNotTheScripts)
{
    const struct {
        const char* script;
        bool reported;
        bool callerConfirms;
        const char* rows;
    } cases[] = {
        {"INSERT INTO PRUEBA (A) VALUES (2) COMMIT TRANSACTION", false, false, "0"},
        {"BEGIN TRANSACTION INSERT INTO PRUEBA (A) VALUES (2) COMMIT TRANSACTION", false, false, "0"},
        {"BEGIN TRANSACTION INSERT INTO PRUEBA (A) VALUES (2) COMMIT TRANSACTION", false, true, "1"},
        {"INSERT INTO PRUEBA (A) VALUES (2) ROLLBACK TRANSACTION", true, true, "1"},
    };
    for (const Ending& ending : endings()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(ending.name), QLatin1String(c.script)).toStdString());
            keepAndEnd(ending);
            db::Transaccion caller(db, QStringLiteral("Llamador"), db::Transaccion::Aviso::Silencio);
            EXPECT_EQ(run(c.script) > 0, c.reported);
            EXPECT_TRUE(db.gCnn().InTransaction());
            if (c.callerConfirms)
                EXPECT_TRUE(caller.confirma());
            else
                caller.deshace();
            EXPECT_FALSE(db.gCnn().InTransaction());
            EXPECT_EQ(rowsOf(2), QString::fromLatin1(c.rows));
        }
    }
}

// A second BEGIN inside the script's own transaction opens nothing new: the
// first one stays, neither replaced nor rolled back, and the script's one
// COMMIT or ROLLBACK ends all it wrote.
TEST_F(OracleScriptTransaction, ASecondBeginKeepsTheOpenTransaction)
{
    const struct {
        const char* second;
        const char* rows;
    } cases[] = {
        {"BEGIN TRANSACTION INSERT INTO PRUEBA (A) VALUES (2) COMMIT TRANSACTION", "2"},
        {"BEGIN TRANSACTION INSERT INTO PRUEBA (A) VALUES (2) ROLLBACK TRANSACTION", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        fixture.run(db, {QStringLiteral("DELETE FROM PRUEBA")});
        EXPECT_EQ(run("BEGIN TRANSACTION INSERT INTO PRUEBA (A) VALUES (1)"), 0);
        EXPECT_EQ(run(c.second), 0);
        EXPECT_FALSE(db.gCnn().InTransaction());
        EXPECT_EQ(rows(), QString::fromLatin1(c.rows));
        EXPECT_EQ(fixture.plan().transactions.count(QStringLiteral("BeginTrans")), 1);
        fixture.plan().transactions.clear();
    }
}

// A COMMIT the server refuses is the script's failure: its message reaches
// the caller, nothing the script wrote is kept, no transaction stays open,
// and what follows the COMMIT is left unrun.
TEST_F(OracleScriptTransaction, ACommitThatFailsIsReported)
{
    fixture.plan().failuresByText.insert(
        QStringLiteral("COMMIT TRANSACTION"),
        {testkit::serverError(1205, QStringLiteral("40001"), QStringLiteral("Transaction was deadlocked"))});
    QString script = QStringLiteral("BEGIN TRANSACTION INSERT INTO PRUEBA (A) VALUES (1) COMMIT "
                                    "INSERT INTO PRUEBA (A) VALUES (2)");
    long affected = 0;
    db.EjecutaConsultaSQL(script, affected);
    ASSERT_GT(db.gCnn().errors().Count(), 0);
    EXPECT_EQ(db.gCnn().errors().Item(0).NativeError, 1205);
    EXPECT_EQ(script, QStringLiteral("COMMIT INSERT INTO PRUEBA (A) VALUES (2)"));
    EXPECT_FALSE(db.gCnn().InTransaction());
    fixture.plan().failuresByText.clear();
    EXPECT_EQ(rows(), QStringLiteral("0"));
}

// A ROLLBACK with nothing open sends nothing and is no error: what the
// script wrote before it stays, and the script goes on after it.
TEST_F(OracleScriptTransaction, ARollbackWithNothingOpenDoesNothing)
{
    EXPECT_EQ(run("INSERT INTO PRUEBA (A) VALUES (1) ROLLBACK TRANSACTION INSERT INTO PRUEBA (A) VALUES (2)"), 0);
    EXPECT_EQ(run("ROLLBACK"), 0);
    EXPECT_FALSE(db.gCnn().InTransaction());
    EXPECT_TRUE(fixture.plan().transactions.isEmpty());
    EXPECT_EQ(rows(), QStringLiteral("2"));
}

} // namespace
