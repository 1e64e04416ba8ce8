// A transaction the link loses stays lost until its owner rolls back, nothing
// reconnects under it, and db::Transaccion owns or joins, commits or tells.
#include "db/DbFixture.h"

#include "db/DB_Dll.h"
#include "db/Transaccion.h"
#include "platform/vb/VbError.h"
#include "support/Lecturas.h"
#include "support/LinkFaults.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <functional>

using db::Transaccion;
using testkit::ScriptedPrompter;

namespace {

class LostTransaction : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture.open(db);
        fixture.run(db, {QStringLiteral("CREATE TABLE T (ID INT PRIMARY KEY)"), QStringLiteral("INSERT INTO T VALUES (1)")});
    }

    testkit::RecordingState& plan() { return fixture.plan(); }

    // The IDs in T, as a fresh link reads them.
    QStringList ids()
    {
        return testkit::TableSnapshot(db.gCnn().ConnectionString(), {QStringLiteral("T")}).rows(QStringLiteral("T"));
    }

    // A transaction with one row written, then the link dies at the next statement.
    void loseTransaction()
    {
        db.gCnn().BeginTrans();
        db.gCnn().Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
        plan().cutBeforeCall = plan().calls + 1;
        EXPECT_THROW(db.gCnn().Execute(QStringLiteral("INSERT INTO T VALUES (3)")), vb::VbError);
        ASSERT_TRUE(db.gCnn().TransactionLost());
    }

    dbtest::DbFixture fixture;
    db::DB_Dll db;
};

bool lostLinkNamed(const ado::Errors& errors)
{
    return errors.Count() == 1 && errors[0].Number == vb::errnum::E_FAIL && errors[0].SQLState == QStringLiteral("08S01");
}

// Every way a statement reaches the database, each run inside a lost
// transaction: none may reach the server or reconnect.
TEST_F(LostTransaction, EveryPathFailsAtOnceWithoutReconnectingUntilTheRollback)
{
    ado::Recordset rs;
    const auto sql = [](const char* text) { return QString::fromLatin1(text); };
    struct Path {
        const char* name;
        std::function<void()> run;
    };
    const Path paths[] = {
        {"AbrirRecordset", [&] { QString s = sql("SELECT * FROM T"); EXPECT_EQ(db.AbrirRecordset(s, rs), db::Lectura::Fallida); }},
        {"AbrirRecordset with values", [&] { QString s = sql("SELECT * FROM T WHERE ID = ?"); EXPECT_EQ(db.AbrirRecordset(s, rs, nullptr, 0, 1, -1, true, {1}), db::Lectura::Fallida); }},
        {"EjecutaConsultaSQL", [&] { db.EjecutaConsultaSQL(sql("INSERT INTO T VALUES (4)")); }},
        {"EjecutaConsultaRSQL", [&] { QString s = sql("INSERT INTO T VALUES (4)"); long n = 0; db.EjecutaConsultaRSQL(s, n); }},
        {"PreparaSentencia", [&] { db.PreparaSentencia(sql("INSERT INTO T VALUES (?)")); }},
        {"ExisteEnTabla", [&] { EXPECT_EQ(db.ExisteEnTabla(sql("T"), sql("1"), sql("ID"), nullptr, 3), db::Lectura::Fallida); }},
        {"ExisteEnTablaST", [&] { EXPECT_EQ(db.ExisteEnTablaST(sql("T"), sql("1"), sql("ID"), nullptr, 3), db::Lectura::Fallida); }},
        {"DatosTabla", [&] { EXPECT_TRUE(db.DatosTabla(sql("T"), sql("1"), sql("ID"), sql("ID"), 3).fallido()); }},
        {"BuscaMaximo", [&] { db.BuscaMaximo(sql("T"), sql("ID")); }},
        {"BuscaMinimo", [&] { db.BuscaMinimo(sql("T"), sql("ID")); }},
        {"ExisteTablaDB", [&] { db.ExisteTablaDB(sql("T")); }},
        {"ReintentaConectar", [&] { db.ReintentaConectar(); }},
        {"BeginTrans", [&] { db.gCnn().BeginTrans(); }},
        {"CommitTrans", [&] { db.gCnn().CommitTrans(); }},
        {"a recordset's own Open", [&] { rs.Open(sql("SELECT * FROM T"), db.gCnn()); }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        loseTransaction();
        ScriptedPrompter prompts;
        prompts.answerEvery(ui::answer::vbRetry, 3); // Retry cannot mend it: the loop must still end
        const int attempts = plan().attempts;
        const qsizetype statements = plan().statements.size();
        const qsizetype transactions = plan().transactions.size();
        try {
            path.run();
        } catch (const vb::VbError& error) {
            EXPECT_EQ(error.number(), vb::errnum::E_FAIL) << path.name;
        }
        EXPECT_EQ(plan().attempts, attempts) << path.name << " reconnected";
        EXPECT_EQ(plan().statements.size(), statements) << path.name << " reached the server";
        EXPECT_EQ(plan().transactions.size(), transactions) << path.name << " reached the server";
        EXPECT_TRUE(db.gCnn().TransactionLost()) << path.name;
        EXPECT_TRUE(db.gCnn().InTransaction()) << path.name;

        db.gCnn().RollbackTrans(); // the owner's: quiet, the server dropped it already
        EXPECT_FALSE(db.gCnn().InTransaction());
        QString s = sql("SELECT * FROM T");
        ASSERT_NE(db.AbrirRecordset(s, rs), db::Lectura::Fallida) << path.name; // mended as any statement is
        ASSERT_EQ(rs.State(), ado::adStateOpen) << path.name;
        EXPECT_EQ(plan().attempts, attempts + 1) << path.name;
        rs.Close();
        EXPECT_EQ(ids(), QStringList{QStringLiteral("1")}) << path.name;
    }
}

TEST_F(LostTransaction, TheLostErrorIsALostLinkToTheDatabaseClass)
{
    loseTransaction();
    try {
        db.gCnn().Execute(QStringLiteral("SELECT 1"));
        FAIL();
    } catch (const vb::VbError& error) {
        EXPECT_TRUE(lostLinkNamed(db.gCnn().errors()));
        EXPECT_TRUE(db.EsConexionPerdida(error));
    }
    db.gCnn().RollbackTrans();
    EXPECT_EQ(db.gCnn().errors().Count(), 0);
}

// A caller's transaction (the accumulation mode, or any routine that joins):
// the callee's statements fail, it never reconnects nor commits, the caller's
// rollback leaves nothing, and the next transaction works.
TEST_F(LostTransaction, ACalleeJoiningALostTransactionLeavesItToTheOwner)
{
    ScriptedPrompter prompts;
    Transaccion duenio(db, QStringLiteral("Duenio"));
    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO T VALUES (2)"));
    const int attempts = plan().attempts;
    {
        Transaccion llamado(db, QStringLiteral("Llamado"));
        EXPECT_FALSE(llamado.propia());
        EXPECT_EQ(llamado.estado(), Transaccion::Estado::Unida);
        plan().cutBeforeCall = plan().calls + 1;
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO T VALUES (3)"));
        EXPECT_TRUE(lostLinkNamed(db.gCnn().errors()) || db.gCnn().errors().Count() > 0);
        EXPECT_EQ(llamado.estado(), Transaccion::Estado::Perdida);
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO T VALUES (4)"));
        EXPECT_FALSE(llamado.confirma());
        ASSERT_TRUE(llamado.fallo().has_value());
        EXPECT_EQ(llamado.fallo()->number(), vb::errnum::E_FAIL);
    }
    EXPECT_TRUE(prompts.boxes().empty()) << "the owner reports it";
    EXPECT_EQ(plan().attempts, attempts);
    EXPECT_EQ(duenio.estado(), Transaccion::Estado::Perdida);
    EXPECT_TRUE(plan().transactions.filter(QStringLiteral("Commit")).isEmpty());
    duenio.deshace();
    EXPECT_EQ(duenio.estado(), Transaccion::Estado::Deshecha);
    EXPECT_EQ(ids(), QStringList{QStringLiteral("1")});

    Transaccion siguiente(db, QStringLiteral("Siguiente")); // the dead link is mended at the begin
    EXPECT_EQ(plan().attempts, attempts + 1);
    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO T VALUES (5)"));
    EXPECT_TRUE(siguiente.confirma());
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("1"), QStringLiteral("5")}));
}

TEST_F(LostTransaction, OwnedAndJoined)
{
    {
        Transaccion propia(db, QStringLiteral("Propia"));
        EXPECT_TRUE(propia.propia());
        EXPECT_EQ(propia.estado(), Transaccion::Estado::Abierta);
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO T VALUES (2)"));
        {
            Transaccion unida(db, QStringLiteral("Unida"));
            db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO T VALUES (3)"));
            EXPECT_TRUE(unida.confirma());
            EXPECT_EQ(unida.estado(), Transaccion::Estado::Unida);
        }
        {
            Transaccion unida(db, QStringLiteral("Unida"));
            unida.deshace(); // the caller's: left to it
        }
        EXPECT_TRUE(db.gCnn().InTransaction()) << "a joined object ended the caller's transaction";
        EXPECT_EQ(plan().transactions, QStringList{QStringLiteral("BeginTrans")});
        EXPECT_EQ(ids(), QStringList{QStringLiteral("1")}) << "committed before the owner";
    } // not committed: rolled back on the way out
    EXPECT_FALSE(db.gCnn().InTransaction());
    EXPECT_EQ(ids(), QStringList{QStringLiteral("1")});

    Transaccion propia(db, QStringLiteral("Propia"));
    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO T VALUES (2)"));
    EXPECT_TRUE(propia.confirma());
    EXPECT_EQ(propia.estado(), Transaccion::Estado::Confirmada);
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// A commit that fails, whatever the operator answers its box: rolled back,
// told once through the error routine, the messages kept, no exception.
TEST_F(LostTransaction, ACommitThatFailsRollsBackAndSaysSo)
{
    struct Case {
        testkit::LinkFault::Kind kind;
        int answer;
        const char* shown;
        Transaccion::Estado estado;
    };
    // Without a question, a link lost at the commit leaves the outcome unknown.
    const Case cases[] = {
        {testkit::LinkFault::Kind::CommitRefused, ui::answer::vbOK, "The transaction ended in the trigger",
         Transaccion::Estado::Deshecha},
        {testkit::LinkFault::Kind::LostAtCommit, ui::answer::vbOK, "no se pudo comprobar si quedó grabada",
         Transaccion::Estado::Incierta},
        {testkit::LinkFault::Kind::CommitRefused, ui::answer::vbRetry, "The transaction ended in the trigger",
         Transaccion::Estado::Deshecha},
        {testkit::LinkFault::Kind::LostAtCommit, ui::answer::vbIgnore, "no se pudo comprobar si quedó grabada",
         Transaccion::Estado::Incierta},
    };
    for (const Case& c : cases) {
        ScriptedPrompter prompts;
        prompts.expect(QString::fromUtf8(c.shown), c.answer);
        Transaccion tx(db, QStringLiteral("GrabaPrueba"));
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO T VALUES (2)"));
        testkit::arm(plan(), {c.kind, 0, c.answer});
        bool confirmada = true;
        EXPECT_NO_THROW(confirmada = tx.confirma());
        testkit::disarm(plan());
        EXPECT_FALSE(confirmada) << c.shown;
        EXPECT_EQ(tx.estado(), c.estado);
        EXPECT_FALSE(db.gCnn().InTransaction());
        ASSERT_TRUE(tx.fallo().has_value());
        EXPECT_TRUE(tx.fallo()->description().contains(QString::fromUtf8(c.shown)));
        ASSERT_GT(db.gCnn().errors().Count(), 0) << "the caller still reads the commit's messages";
        ASSERT_EQ(prompts.boxes().size(), 1u);
        EXPECT_EQ(prompts.boxes()[0].style, ui::style::vbOKOnly + ui::style::vbCritical);
        EXPECT_TRUE(prompts.boxes()[0].title.contains(QStringLiteral("GrabaPrueba")));
        EXPECT_EQ(ids(), QStringList{QStringLiteral("1")}) << c.shown;
    }
    // The link lost at the commit is mended by the next begin.
    Transaccion tx(db, QStringLiteral("GrabaPrueba"));
    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO T VALUES (2)"));
    EXPECT_TRUE(tx.confirma());
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// The link dies at the commit: the server may have committed, so the save's
// question is asked on the mended link, and only then. What it answers is
// what the caller hears; when it cannot be asked the outcome is unknown.
TEST_F(LostTransaction, ACommitWhoseLinkDiesAsksTheMendedLinkWhatIsStored)
{
    struct Case {
        const char* fault;
        std::function<void()> arm;
        int failingOpens;
        bool stands;
        Transaccion::Estado estado;
        int questions;
        const char* shown; // no box when empty
        QStringList stored;
    };
    const QString commit = QStringLiteral("COMMIT TRANSACTION");
    const Case cases[] = {
        {"the answer lost after the commit", [&] { plan().cutAfterText = commit; }, 0, true,
         Transaccion::Estado::Confirmada, 1, "", {"1", "2"}},
        {"the link dead before the commit", [&] { plan().cutAtText = commit; }, 0, false,
         Transaccion::Estado::Deshecha, 1, "Communication link failure", {"1"}},
        {"the answer lost and no link to ask on", [&] { plan().cutAfterText = commit; }, 100, false,
         Transaccion::Estado::Incierta, 0, "no se pudo comprobar si quedó grabada", {"1", "2"}},
        {"a commit the server refused", [&] { testkit::arm(plan(), {testkit::LinkFault::Kind::CommitRefused, 0, 0}); },
         0, false, Transaccion::Estado::Deshecha, 0, "The transaction ended in the trigger", {"1"}},
        {"a transaction lost before its commit",
         [&] {
             plan().cutAtText = QStringLiteral("(3)");
             EXPECT_THROW(db.gCnn().Execute(QStringLiteral("INSERT INTO T VALUES (3)")), vb::VbError);
         },
         0, false, Transaccion::Estado::Deshecha, 0, "Communication link failure", {"1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ScriptedPrompter prompts;
        if (*c.shown)
            prompts.expect(QString::fromUtf8(c.shown), ui::answer::vbOK);
        int questions = 0;
        db.gCnn().setIsolationLevel(ado::adXactReadUncommitted);
        const auto stored = [&](ado::Connection& cnn) {
            ++questions;
            // Read committed, so that the read waits for what a transaction
            // still ending holds rather than reading its rows uncommitted.
            EXPECT_EQ(cnn.IsolationLevel(), ado::adXactReadCommitted);
            return cnn.Execute(QStringLiteral("SELECT COUNT(*) AS N FROM T WHERE ID = 2")).value(QStringLiteral("N")).toInt() > 0;
        };
        Transaccion tx(db, QStringLiteral("GrabaPrueba"));
        db.gCnn().Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
        c.arm();
        plan().failingOpens = c.failingOpens;
        EXPECT_EQ(tx.confirma(stored), c.stands);
        plan().failingOpens = 0;
        testkit::disarm(plan());
        EXPECT_EQ(tx.estado(), c.estado);
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(tx.fallo().has_value(), !c.stands);
        EXPECT_EQ(tx.mensajes().isEmpty(), c.stands) << "a commit that stood keeps no failure's messages";
        EXPECT_EQ(prompts.boxes().size(), *c.shown ? 1u : 0u);
        EXPECT_FALSE(db.gCnn().InTransaction());
        EXPECT_EQ(db.gCnn().IsolationLevel(), ado::adXactReadUncommitted);
        EXPECT_EQ(ids(), c.stored);
        fixture.run(db, {QStringLiteral("DELETE FROM T WHERE ID = 2")});
    }
}

TEST_F(LostTransaction, ASilentCommitShowsNothing)
{
    ScriptedPrompter prompts;
    Transaccion tx(db, QStringLiteral("Script"), Transaccion::Aviso::Silencio);
    testkit::arm(plan(), {testkit::LinkFault::Kind::CommitRefused, 0, 0});
    EXPECT_FALSE(tx.confirma());
    testkit::disarm(plan());
    EXPECT_TRUE(prompts.boxes().empty());
}

// The kit itself: before and after a statement, counted across reads,
// writes, begin and commit.
TEST_F(LostTransaction, TheKitCutsBeforeOrAfterTheStatementItCounts)
{
    const auto save = [&] {
        try {
            Transaccion tx(db, QStringLiteral("Graba"), Transaccion::Aviso::Silencio);
            db.gCnn().Execute(QStringLiteral("SELECT COUNT(*) FROM T"));
            db.gCnn().Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
            return tx.confirma();
        } catch (const vb::VbError&) {
            return false;
        }
    };
    const auto rollBack = [&] {
        fixture.run(db, {QStringLiteral("DELETE FROM T WHERE ID = 2")});
    };
    EXPECT_EQ(testkit::countCalls(plan(), save), 4); // begin, read, write, commit
    rollBack();
    const QString path = db.gCnn().ConnectionString();
    const std::vector<testkit::LinkFault> table = testkit::faultTable(4, {ui::answer::vbAbort});
    ASSERT_EQ(table.size(), 4u + 3u + 2u);
    for (const testkit::LinkFault& f : table) {
        const testkit::TableSnapshot before(path, {QStringLiteral("T")});
        testkit::arm(plan(), f);
        if (testkit::standsWhole(f)) {
            // Nothing answered was open yet: the link is mended and the save goes on.
            EXPECT_TRUE(save()) << f.name().toStdString();
            EXPECT_EQ(ids(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
            rollBack();
            continue;
        }
        EXPECT_FALSE(save()) << f.name().toStdString();
        EXPECT_EQ(testkit::TableSnapshot(path, {QStringLiteral("T")}).differenceFrom(before), QString())
            << f.name().toStdString();
        EXPECT_FALSE(db.gCnn().InTransaction());
        testkit::disarm(plan());
        ScriptedPrompter prompts; // the next save mends the link without a word
        EXPECT_TRUE(save()) << "after " << f.name().toStdString();
        rollBack();
    }
    // After the last statement the save is stored though its answer is lost.
    testkit::arm(plan(), {testkit::LinkFault::Kind::DiesAfter, 4, 0});
    EXPECT_FALSE(save());
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

} // namespace
