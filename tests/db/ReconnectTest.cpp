/*
 * Tests how DB_Dll mends a lost link to the database. The fixture's recording plan makes a set
 * number of statements (`failingExecutes`) or openings (`failingOpens`) fail and counts opening
 * attempts. A ScriptedPrompter answers and records every message box. Each test arms the plan
 * before the one call it checks, then reads the counters, the recordset and the boxes shown.
 * Together they cover the silent first reconnection, the operator's question and its answers, the
 * exit hook, the refusal to reconnect inside a transaction, and which credentials the new link
 * uses.
 */
#include "db/DbFixture.h"

#include "db/DB_Dll.h"
#include "db/ExitHook.h"
#include "db/Transaccion.h"
#include "platform/vb/VbError.h"
#include "support/Lecturas.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using db::DB_Dll;
using testkit::ScriptedPrompter;

namespace {

// Counts the calls of the exit hook while it lives.
class ExitRecorder {
public:
    // The lambda captures `this`, so the destructor must put back the hook that setExitHook
    // returned; otherwise the hook would outlive the recorder it writes to.
    ExitRecorder() { m_previous = db::setExitHook([this] { ++calls; }); }
    ~ExitRecorder() { db::setExitHook(m_previous); }
    int calls = 0;

private:
    db::ExitHook m_previous;
};

class DbLostConnection : public ::testing::Test {
protected:
    // Every test starts with a table T holding one row, ID 1, so a read that works always answers
    // ConFilas.
    void SetUp() override
    {
        fixture.open(db);
        fixture.run(db, {QStringLiteral("CREATE TABLE T (ID INT)"), QStringLiteral("INSERT INTO T VALUES (1)")});
        // 77 and read-uncommitted differ from what a fresh connection would get, so a reconnection
        // that drops either setting shows in the checks.
        db.gCnn().setCommandTimeout(77);
        db.gCnn().setIsolationLevel(ado::adXactReadUncommitted);
    }

    // What the read answers; the tests that expect it to raise check that.
    db::Lectura openT(ado::Recordset& rs)
    {
        QString sql = QStringLiteral("SELECT * FROM T");
        return db.AbrirRecordset(sql, rs);
    }

    dbtest::DbFixture fixture;
    DB_Dll db;
    ado::Recordset rs;
};

TEST_F(DbLostConnection, FirstLossReconnectsSilentlyAndKeepsTheConnectionSettings)
{
    ScriptedPrompter prompts;
    // Opening attempts are counted before the read: one failing statement must cost exactly one
    // new opening, with no box shown.
    const int opens = fixture.plan().attempts;
    fixture.plan().failingExecutes = 1;
    ASSERT_EQ(openT(rs), db::Lectura::ConFilas);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.value(QStringLiteral("ID")).toInt(), 1);
    EXPECT_EQ(fixture.plan().attempts, opens + 1);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn().CommandTimeout(), 77);
    EXPECT_EQ(db.gCnn().IsolationLevel(), ado::adXactReadUncommitted);
}

// The short time-out of a reconnection attempt never stays: the first silent
// attempt failing, or the operator's Yes, must give back the time-out in force.
TEST_F(DbLostConnection, EveryReconnectionPathRestoresTheCommandTimeout)
{
    struct Case {
        int failingOpens;
        bool operatorAsked;
    };
    // 0 failing openings: the first silent reopening works. 1: the first fails and the second
    // works. 2: both silent attempts fail, the operator is asked, and the opening after Yes works.
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
        ScriptedPrompter prompts;
        if (c.operatorAsked)
            prompts.answer(ui::answer::vbYes);
        // Reset on each pass, so every case starts from the time-out in force rather than from
        // what the previous case left.
        db.gCnn().setCommandTimeout(77);
        fixture.plan().failingExecutes = 1;
        fixture.plan().failingOpens = c.failingOpens;
        ASSERT_EQ(openT(rs), db::Lectura::ConFilas);
        ASSERT_EQ(rs.State(), ado::adStateOpen);
        EXPECT_EQ(db.gCnn().CommandTimeout(), 77) << c.failingOpens << " failed openings";
        EXPECT_EQ(db.gCnn().IsolationLevel(), ado::adXactReadUncommitted);
    }
}

// The link lost inside a transaction reaches the caller; the transaction
// stays lost until the caller rolls back, and only then is the link mended.
TEST_F(DbLostConnection, AfterTheLostTransactionsRollbackTheNextReadReconnects)
{
    ScriptedPrompter prompts;
    db.gCnn().BeginTrans();
    // Without this write the transaction would hold nothing, and losing it would cost nothing.
    db.gCnn().Execute(QStringLiteral("UPDATE T SET ID = 1")); // answered: the transaction holds work
    fixture.plan().failingExecutes = 1;
    // The read raises, so its Lectura is never produced; the cast only discards the return value.
    EXPECT_THROW(static_cast<void>(openT(rs)), vb::VbError);
    EXPECT_TRUE(db.gCnn().TransactionLost());
    // Rolling back a transaction the server has already dropped must not raise. Only after it does
    // the next read reconnect.
    EXPECT_NO_THROW(db.gCnn().RollbackTrans()); // the server dropped it with the link
    EXPECT_FALSE(db.gCnn().InTransaction());
    ASSERT_EQ(openT(rs), db::Lectura::ConFilas);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.value(QStringLiteral("ID")).toInt(), 1);
    EXPECT_TRUE(prompts.boxes().empty());
}

TEST_F(DbLostConnection, SecondLossInTheSameCallShowsTheErrorBox)
{
    ScriptedPrompter prompts;
    // Two failing statements outlast the one silent reconnection, so the error box appears.
    // Answering Abort makes the read fail and leaves the recordset closed.
    prompts.expect(QStringLiteral("Ha ocurrido el Siguiente Error (-2147467259) Communication link failure"),
                   ui::answer::vbAbort);
    fixture.plan().failingExecutes = 2;
    EXPECT_EQ(openT(rs), db::Lectura::Fallida);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_TRUE(prompts.boxes()[0].title.endsWith(QStringLiteral("- AbrirRecordset Aviso al operador!!! - 5 ")));
}

TEST_F(DbLostConnection, ServerAwayAsksAndYesTriesAgain)
{
    ScriptedPrompter prompts;
    // The operator's question names this database, as the expected prompt text shows.
    db.gDBName = QStringLiteral("GESTION");
    prompts.answer(ui::answer::vbYes);
    fixture.plan().failingExecutes = 1;
    fixture.plan().failingOpens = 2;   // both silent attempts fail, the one after "Yes" works
    EXPECT_EQ(openT(rs), db::Lectura::ConFilas);
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].prompt,
              QStringLiteral("\r\n\r\n\r\nSe perdio la conexion con la base de datos GESTION\r\n Servidor TEST\r\n\r\n"
                             "Elija SI para reintentar conectarse\r\nElija NO para cerrar la aplicacion\r\n\r\n\r\n"));
    EXPECT_EQ(prompts.boxes()[0].style, 20);
    EXPECT_EQ(prompts.boxes()[0].title, QStringLiteral("AVISO AL OPERADOR"));
}

TEST_F(DbLostConnection, NoEndsTheProgramThroughTheExitHook)
{
    ScriptedPrompter prompts;
    ExitRecorder exits;
    prompts.answer(ui::answer::vbNo);
    fixture.plan().failingExecutes = 1;
    // With 100 failing openings no attempt can work. After No, the exit hook runs once and
    // ProgramaTerminado is raised instead of a Lectura being returned.
    fixture.plan().failingOpens = 100;
    EXPECT_THROW(static_cast<void>(openT(rs)), db::ProgramaTerminado);
    EXPECT_EQ(exits.calls, 1);
}

TEST_F(DbLostConnection, OpenTransactionIsNotReconnectedTheErrorReachesTheCaller)
{
    ScriptedPrompter prompts;
    db.gCnn().BeginTrans();
    db.gCnn().Execute(QStringLiteral("UPDATE T SET ID = 1")); // answered: the transaction holds work
    // Inside an open transaction the lost statement raises E_FAIL to the caller. The opening count
    // stays the same, and no box is shown.
    const int opens = fixture.plan().attempts;
    fixture.plan().failingExecutes = 1;
    try {
        static_cast<void>(openT(rs));
        FAIL() << "the lost connection must reach the caller";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.number(), vb::errnum::E_FAIL);
    }
    EXPECT_EQ(fixture.plan().attempts, opens);
    EXPECT_TRUE(prompts.boxes().empty());
}

// The link dies at a look-up outside any transaction (a header's check of a
// save), whatever the clerk answers: the next statement mends it, on every
// path, without a word.
TEST_F(DbLostConnection, LinkLostAtALookUpIsMendedByTheNextStatementOnEveryPath)
{
    // Each lambda runs one way a statement reaches the database after the loss, and answers
    // whether it worked.
    const std::pair<const char*, std::function<bool()>> caminos[] = {
        {"ExisteEnTabla", [&] {
             return db.ExisteEnTabla(QStringLiteral("T"), QStringLiteral("1"), QStringLiteral("ID"), nullptr, 3)
                 == db::Lectura::ConFilas;
         }},
        {"DatosTabla", [&] {
             return db.DatosTabla(QStringLiteral("T"), QStringLiteral("1"), QStringLiteral("ID"), QStringLiteral("ID"), 3).valor
                 == QVariant(QStringLiteral("1"));
         }},
        {"EjecutaConsultaSQL", [&] {
             db.EjecutaConsultaSQL(QStringLiteral("UPDATE T SET ID = 1"));
             return db.gCnn().errors().Count() == 0;
         }},
        {"a transaction", [&] {
             db::Transaccion tx(db, QStringLiteral("Guardar"));
             db.gCnn().Execute(QStringLiteral("UPDATE T SET ID = 1"));
             return tx.confirma();
         }},
        {"the connection itself", [&] { return !db.gCnn().Execute(QStringLiteral("SELECT ID FROM T")).Eof(); }},
    };
    // Abort and Ignore make the look-up itself fail, while Retry mends the link within the
    // look-up, which then answers ConFilas.
    for (const int respuesta : {ui::answer::vbAbort, ui::answer::vbIgnore, ui::answer::vbRetry}) {
        for (const auto& [camino, corre] : caminos) {
            const std::string caso = camino + std::string(" after the answer ") + std::to_string(respuesta);
            {
                ScriptedPrompter prompts;
                prompts.answerEvery(respuesta);
                fixture.plan().failingExecutes = 1;
                const db::Lectura hallada =
                    db.ExisteEnTabla(QStringLiteral("T"), QStringLiteral("1"), QStringLiteral("ID"), nullptr, 3);
                EXPECT_EQ(hallada, respuesta == ui::answer::vbRetry ? db::Lectura::ConFilas : db::Lectura::Fallida)
                    << caso;
            }
            ScriptedPrompter ninguna;
            EXPECT_TRUE(corre()) << caso;
            EXPECT_TRUE(ninguna.boxes().empty()) << caso;
        }
    }
}

TEST_F(DbLostConnection, ReconnectionUsesTheObjectsOwnCredentials)
{
    // A main object with other credentials is attached. The reconnection must still use `db`'s own
    // user and password, not main's.
    DB_Dll main;
    main.gUsuario = QStringLiteral("otro");
    main.gUserPassWord = QStringLiteral("ajena");
    db.setMain(&main);
    QStringList users;
    // Setting an empty opener returns the one in force. The wrapper installed next records each
    // request's user and password, then forwards to that opener, which is restored after the call.
    auto previous = ado::setBackendOpener({});
    ado::setBackendOpener([&](const ado::ConnectionRequest& request) {
        users << request.user + QLatin1Char('/') + request.password;
        return previous(request);
    });
    db.ReintentaConectar();
    ado::setBackendOpener(previous);
    EXPECT_TRUE(db.gOpenFlag);
    // Exactly one opening, made with `db`'s credentials and not with main's.
    EXPECT_EQ(users, QStringList{QStringLiteral("JUAN/clave")});
}

} // namespace
