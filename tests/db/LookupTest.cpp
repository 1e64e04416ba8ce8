/*
 * Tests DB_Dll's look-up, read and statement helpers against a fixture whose plan records each
 * statement sent and its bound parameters, and can be made to refuse or fail statements. Each test
 * opens the connection and fills ARTICULOS and V_MA_ARTICULOS with a few rows in SetUp. It then
 * clears the recorded statements, so checks on the last statement see only the calls under test. A
 * ScriptedPrompter stands in for message boxes: answers are queued before a call, and the boxes
 * shown are counted and read afterwards. Results are compared as Lectura values (ConFilas,
 * SinFilas, Fallida), and reads of a value as DatoLeido.
 */
#include "db/DbFixture.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/vb/VbError.h"
#include "support/Lecturas.h"
#include "support/RegionalProfile.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using db::DB_Dll;

namespace {

// Fixture shared by every test here; each test gets a fresh connection and the same starting rows.
class DbLookups : public ::testing::Test {
protected:
    // The rows are chosen for the edge cases below: 'A1   ' carries trailing blanks and a NULL
    // Nota, 'O''HARA' holds a quote, and the V_MA_ARTICULOS codes include one beginning with '0'
    // and two with a leading blank.
    void SetUp() override
    {
        fixture.open(db);
        fixture.run(db, {
            QStringLiteral("CREATE TABLE ARTICULOS (Codigo VARCHAR(25) COLLATE SQLSERVER, Descripcion VARCHAR(40) "
                           "COLLATE SQLSERVER, Precio FLOAT, Alta VARCHAR(10), Nota VARCHAR(10))"),
            QStringLiteral("INSERT INTO ARTICULOS VALUES ('A1   ', 'Uno', 1, '2024-01-05', NULL)"),
            QStringLiteral("INSERT INTO ARTICULOS VALUES ('O''HARA', 'Irlandes', 2, '2024-02-01', 'n')"),
            QStringLiteral("CREATE TABLE V_MA_ARTICULOS (IDARTICULO VARCHAR(25) COLLATE SQLSERVER, "
                           "CODIGOBARRA VARCHAR(25))"),
            QStringLiteral("INSERT INTO V_MA_ARTICULOS VALUES ('0999', '0777')"),
            QStringLiteral("INSERT INTO V_MA_ARTICULOS VALUES (' 500', '0123')"),
            QStringLiteral("INSERT INTO V_MA_ARTICULOS VALUES (' 12X', '0555')"),
        });
        // Without this, the statements of SetUp itself would be counted by the tests that check
        // how many statements a call sent.
        fixture.plan().statements.clear();
    }

    // Calls last() on the list, so it may only be used after the call under test has recorded at
    // least one statement.
    QString lastStatement() { return fixture.plan().statements.last(); }

    // Declared first, so it is constructed before fixture and db and destroyed after them.
    testkit::SpanishRegional spanish;
    dbtest::DbFixture fixture;
    DB_Dll db;
};

// The trimmed form trims the value and wraps the column in LTRIM(RTRIM()), so " A1" binds as "A1"
// and matches the stored 'A1   '; the ST form binds " A1" as given, and the leading blank makes it
// miss.
TEST_F(DbLookups, ExisteEnTablaTrimsTextAndBindsIt)
{
    EXPECT_EQ(db.ExisteEnTabla("ARTICULOS", " A1"), db::Lectura::ConFilas);
    EXPECT_EQ(lastStatement(), QStringLiteral("SELECT TOP 1  * FROM ARTICULOS with(nolock)  WHERE LTRIM(RTRIM(Codigo)) = ?"));
    EXPECT_EQ(fixture.plan().parameters.last(), QVariantList{QStringLiteral("A1")});
    // The quote needs no doubling because the value is bound, not written into the statement.
    EXPECT_EQ(db.ExisteEnTabla("ARTICULOS", "O'HARA"), db::Lectura::ConFilas);
    EXPECT_EQ(db.ExisteEnTabla("ARTICULOS", "B2"), db::Lectura::SinFilas);

    EXPECT_EQ(db.ExisteEnTablaST("ARTICULOS", " A1"), db::Lectura::SinFilas);    // not trimmed
    EXPECT_EQ(lastStatement(), QStringLiteral("SELECT * FROM ARTICULOS with(nolock)   WHERE Codigo = ?"));
    EXPECT_EQ(fixture.plan().parameters.last(), QVariantList{QStringLiteral(" A1")});
    EXPECT_EQ(db.ExisteEnTablaST("ARTICULOS", "O'HARA"), db::Lectura::ConFilas);
}

// Whatever the kind, a value never becomes part of the statement: one holding
// a quote or a condition finds only the row that really holds it.
TEST_F(DbLookups, EveryKindOfValueIsBound)
{
    // No answers are queued, so any box shows up in boxes() and fails the check at the end.
    testkit::ScriptedPrompter prompts; // a statement broken by its value would show a box
    // The kinds pair with the columns as elsewhere in these tests: 7 with the text date Alta, 8
    // with the text Codigo, 0 with the float Precio; each injected variant must find no row.
    const struct {
        const char* valor;
        const char* campo;
        int tipo;
        bool existe;
    } casos[] = {
        {"2024-01-05", "Alta", 7, true},
        {"2024-01-05' OR '1'='1", "Alta", 7, false},
        {"x' OR '1'='1", "Codigo", 8, false},
        {"2", "Precio", 0, true},
        {"0 OR 1=1", "Precio", 0, false},
        {"Precio - 0", "Precio", 0, false},
    };
    for (const auto& c : casos) {
        const QString valor = QString::fromLatin1(c.valor);
        const QString campo = QString::fromLatin1(c.campo);
        // hallada maps the expected bool to the Lectura the look-up should give.
        EXPECT_EQ(db.ExisteEnTabla("ARTICULOS", valor, campo, nullptr, c.tipo), testkit::hallada(c.existe)) << c.valor;
        // The value's text must not appear in the statement, which shows it went in as a
        // parameter.
        EXPECT_FALSE(lastStatement().contains(valor)) << c.valor;
        EXPECT_EQ(db.ExisteEnTablaST("ARTICULOS", valor, campo, nullptr, c.tipo), testkit::hallada(c.existe)) << c.valor;
        EXPECT_FALSE(lastStatement().contains(valor)) << c.valor;
    }
    EXPECT_TRUE(prompts.boxes().empty());
}

// The trimmed comparison keeps the column's collation: case and trailing
// blanks are ignored as on the server, and so are the leading blanks of a
// right-aligned code.
TEST_F(DbLookups, TrimmedTextComparisonIgnoresCaseAsTheColumnDoes)
{
    // Each value differs from the stored one in case, blanks or both; "b2" is the only one with no
    // matching row.
    const struct {
        const char* valor;
        const char* campo;
        bool existe;
    } casos[] = {{"a1", "Codigo", true}, {" o'hara ", "Codigo", true}, {"500", "IDARTICULO", true},
                 {"12x", "IDARTICULO", true}, {"b2", "Codigo", false}};
    for (const auto& c : casos) {
        // Codigo lives in ARTICULOS and IDARTICULO in V_MA_ARTICULOS, so the table is picked from
        // the column.
        const QString tabla = QString::fromLatin1(c.campo) == QLatin1String("Codigo") ? QStringLiteral("ARTICULOS")
                                                                                      : QStringLiteral("V_MA_ARTICULOS");
        // The same value is looked up twice: once for existence, and once by reading the column
        // itself, where an empty text means no row. For example, "500" reaches ' 500' only through
        // the LTRIM on the column.
        EXPECT_EQ(db.ExisteEnTabla(tabla, QString::fromLatin1(c.valor), QString::fromLatin1(c.campo)), testkit::hallada(c.existe))
            << c.valor;
        EXPECT_EQ(db.DatosTabla(tabla, QString::fromLatin1(c.valor), QString::fromLatin1(c.campo), QString::fromLatin1(c.campo))
                      .valor.toString()
                      .isEmpty(),
                  !c.existe)
            << c.valor;
    }
}

// These kinds do not bind: the value is read as its leading number and written into the statement.
// So "1,5" stops at the comma and gives 1, "abc" gives 0, and " 2.0" gives 2. The exact texts,
// double blanks included, are compared, so any change of spacing in the builders breaks these
// checks.
TEST_F(DbLookups, NumberKindsReadTheLeadingNumber)
{
    EXPECT_EQ(db.ExisteEnTabla("ARTICULOS", "1,5", "Precio", nullptr, 5), db::Lectura::ConFilas);
    EXPECT_EQ(lastStatement(), QStringLiteral("SELECT TOP 1 * FROM ARTICULOS with(nolock)  WHERE Precio = 1"));
    EXPECT_EQ(db.ExisteEnTabla("ARTICULOS", "abc", "Precio", nullptr, 3), db::Lectura::SinFilas);
    EXPECT_EQ(lastStatement(), QStringLiteral("SELECT TOP 1 * FROM ARTICULOS with(nolock)  WHERE Precio = 0"));
    EXPECT_EQ(db.ExisteEnTablaST("ARTICULOS", " 2.0", "Precio", nullptr, 4), db::Lectura::ConFilas);
    EXPECT_EQ(lastStatement(), QStringLiteral("SELECT * FROM ARTICULOS with(nolock)   WHERE Precio = 2"));
    // plain decimals, never an exponent
    EXPECT_EQ(db.ExisteEnTabla("ARTICULOS", "0.00001", "Precio", nullptr, 5), db::Lectura::SinFilas);
    EXPECT_EQ(lastStatement(), QStringLiteral("SELECT TOP 1 * FROM ARTICULOS with(nolock)  WHERE Precio = 0.00001"));
    // 1e21 is written out as all its digits, because the literal never uses an exponent.
    EXPECT_EQ(db.ExisteEnTabla("ARTICULOS", "1e21", "Precio", nullptr, 5), db::Lectura::SinFilas);
    EXPECT_EQ(lastStatement(), QStringLiteral("SELECT TOP 1 * FROM ARTICULOS with(nolock)  WHERE Precio = 1000000000000000000000"));
}

// A condition replaces the value: it alone picks the row, whether or not the
// caller wrote its own WHERE in front of it.
TEST_F(DbLookups, ConditionWithAndWithoutWhere)
{
    // No answers are queued, so a statement broken by its condition would show up as a box.
    testkit::ScriptedPrompter prompts; // a statement the condition broke would show a box
    const struct {
        const char* condicion;
        bool sinTrim; // the untrimmed form
        const char* encontrada; // nullptr: no row
    } casos[] = {
        {"Precio = 2", false, "Irlandes"},
        {" WHERE Precio = 2", false, "Irlandes"},
        {" where Precio = 1", false, "Uno"},
        {"Precio = 9", false, nullptr},
        {"Precio = 1", true, "Uno"},
        {" WHERE Precio = 2", true, "Irlandes"},
        {"Precio = 9", true, nullptr},
    };
    for (const auto& c : casos) {
        const QString condicion = QString::fromLatin1(c.condicion);
        ado::Recordset rs;
        // The value is empty and the condition alone chooses the row; the recordset is passed so
        // the found row can be read.
        const db::Lectura existe = c.sinTrim ? db.ExisteEnTablaST("ARTICULOS", "", "Codigo", &rs, 8, condicion)
                                             : db.ExisteEnTabla("ARTICULOS", "", "Codigo", &rs, 8, condicion);
        // ASSERT, so a look-up that found nothing is not followed by a read of its recordset.
        ASSERT_EQ(existe, testkit::hallada(c.encontrada != nullptr)) << c.condicion;
        if (c.encontrada)
            EXPECT_EQ(rs.value("Descripcion").toString(), QString::fromLatin1(c.encontrada)) << c.condicion;
    }
}

// The caller's recordset is already open on another statement; the look-up reuses it and leaves it
// open on the row it found.
TEST_F(DbLookups, CallersRecordsetIsLeftOpenOnTheRow)
{
    ado::Recordset rs;
    QString other = QStringLiteral("SELECT * FROM ARTICULOS");
    ASSERT_EQ(db.AbrirRecordset(other, rs), db::Lectura::ConFilas);
    EXPECT_EQ(db.ExisteEnTabla("ARTICULOS", "O'HARA", "Codigo", &rs), db::Lectura::ConFilas);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.value("Descripcion").toString(), QStringLiteral("Irlandes"));
}

TEST_F(DbLookups, DatosTabla)
{
    // A1 is stored as 'A1   ', so this also relies on the trimmed comparison.
    const db::DatoLeido uno = db.DatosTabla("ARTICULOS", "A1", "Descripcion");
    EXPECT_EQ(uno.lectura, db::Lectura::ConFilas);
    EXPECT_EQ(uno.valor, QVariant(QStringLiteral("Uno")));
    // A missing row gives SinFilas with an empty but non-null text. The later tests, where the
    // value cannot be read, give a null value instead.
    const db::DatoLeido missing = db.DatosTabla("ARTICULOS", "ZZ", "Descripcion");
    EXPECT_EQ(missing.lectura, db::Lectura::SinFilas);
    EXPECT_FALSE(missing.valor.isNull());
    EXPECT_EQ(missing.valor.toString(), QString());
    EXPECT_EQ(db.DatosTabla("ARTICULOS", "A1", "Nota").valor, QVariant(QString()));   // null field

    // With a condition, the value is written as a quoted literal rather than bound; a condition of
    // blanks is appended as it stands, with no AND.
    EXPECT_EQ(db.DatosTabla("ARTICULOS", "A1", "Descripcion", "Codigo", 8, "   ").valor.toString(), QStringLiteral("Uno"));
    EXPECT_EQ(lastStatement(), QStringLiteral("SELECT TOP 1 * FROM ARTICULOS with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='A1'    "));
    // A real condition is joined with AND. A1 has Precio 1, so no row matches and the text is
    // empty.
    EXPECT_EQ(db.DatosTabla("ARTICULOS", "A1", "Descripcion", "Codigo", 8, "Precio = 2").valor.toString(), QString());
    EXPECT_EQ(lastStatement(), QStringLiteral("SELECT TOP 1 * FROM ARTICULOS with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='A1'  AND Precio = 2"));
    // With the seventh argument false, the quoted name still finds its row, and the float 2 reads
    // back as the text "2".
    EXPECT_EQ(db.DatosTabla("ARTICULOS", "O'HARA", "Precio", "Codigo", 8, {}, false).valor.toString(), QStringLiteral("2"));
}

// Kind 7 trims the value and writes it as a quoted literal, keeping a blank after it in the
// statement.
TEST_F(DbLookups, DatosTablaDateKindWritesAQuotedLiteral)
{
    EXPECT_EQ(db.DatosTabla("ARTICULOS", " 2024-02-01 ", "Descripcion", "Alta", 7).valor.toString(), QStringLiteral("Irlandes"));
    EXPECT_EQ(lastStatement(), QStringLiteral("SELECT TOP 1 * FROM ARTICULOS with(nolock)  WHERE Alta = '2024-02-01' "));
}

// The table does not exist. The failed read is Fallida and gives an empty text, unlike the null
// value of the next test.
TEST_F(DbLookups, DatosTablaIgnoraErrorGivesAnEmptyTextWithoutABox)
{
    testkit::ScriptedPrompter prompts;
    prompts.answer(ui::answer::vbAbort);   // AbrirRecordset's own box
    const db::DatoLeido value = db.DatosTabla("NOEXISTE", "A1", "Descripcion", "Codigo", 8, {}, true, true);
    EXPECT_EQ(value.lectura, db::Lectura::Fallida);
    EXPECT_EQ(value.valor, QVariant(QString()));
}

// The row is found but its value cannot be read (no such column): whatever
// the box is answered, the read has failed and gives no value.
TEST_F(DbLookups, DatosTablaThatCannotReadTheValueFails)
{
    // One script per answer. Retry reads again and fails again, so the Retry-then-Ignore script
    // shows two boxes.
    const std::vector<int> respuestas[] = {{ui::answer::vbIgnore}, {ui::answer::vbAbort},
                                           {ui::answer::vbRetry, ui::answer::vbIgnore}};
    for (const std::vector<int>& r : respuestas) {
        SCOPED_TRACE(r.front());
        testkit::ScriptedPrompter prompts;
        for (const int respuesta : r)
            prompts.answer(respuesta);
        // The row exists but the column NoHay does not, so the failure comes from reading the
        // value.
        const db::DatoLeido dato = db.DatosTabla("ARTICULOS", "A1", "NoHay");
        EXPECT_EQ(dato.lectura, db::Lectura::Fallida);
        EXPECT_TRUE(dato.valor.isNull());
        // One box per queued answer, so no answer is left over and no extra box is shown.
        EXPECT_EQ(prompts.boxes().size(), r.size());
    }
}

// A read the server refuses once (a lock time-out): its box is the only one,
// Retry reads it again, and Ignore or Abort answer a failed read, with no row
// read from the closed recordset.
TEST_F(DbLookups, RefusedReadShowsOneBoxAndIsNotReadAgainAsClosed)
{
    QString todos = QStringLiteral("SELECT * FROM ARTICULOS");
    ado::Recordset rs;
    // The same refusal is checked on each read path; the lambdas capture the fixture, so each call
    // runs against the same db.
    const std::pair<const char*, std::function<db::Lectura()>> lecturas[] = {
        {"AbrirRecordset", [&] { return db.AbrirRecordset(todos, rs); }},
        {"ExisteEnTabla", [&] { return db.ExisteEnTabla("ARTICULOS", "A1"); }},
        {"ExisteEnTablaST", [&] { return db.ExisteEnTablaST("ARTICULOS", "O'HARA"); }},
        {"DatosTabla", [&] {
             const db::DatoLeido dato = db.DatosTabla("ARTICULOS", "A1", "Descripcion");
             // A failed DatosTabla must give a null value, never the row's text.
             EXPECT_EQ(dato.valor, dato.fallido() ? QVariant() : QVariant(QStringLiteral("Uno")));
             return dato.lectura;
         }},
    };
    for (const auto& [lectura, lee] : lecturas) {
        // answerEvery answers any extra box too, so a second box is caught by the count instead of
        // blocking the test.
        for (const int respuesta : {ui::answer::vbIgnore, ui::answer::vbAbort, ui::answer::vbRetry}) {
            SCOPED_TRACE(std::string(lectura) + " answered " + std::to_string(respuesta));
            testkit::ScriptedPrompter prompts;
            prompts.answerEvery(respuesta);
            // nextFailure refuses only the next statement, so the statement sent again after Retry
            // succeeds and reads ConFilas.
            fixture.plan().nextFailure = {testkit::serverError(1222, QStringLiteral("HYT00"), QStringLiteral("Lock request time out period exceeded."))};
            const bool leida = respuesta == ui::answer::vbRetry;
            EXPECT_EQ(lee(), leida ? db::Lectura::ConFilas : db::Lectura::Fallida);
            ASSERT_EQ(prompts.boxes().size(), 1u);
            // The box must carry the server's own message text.
            EXPECT_TRUE(prompts.boxes()[0].prompt.contains(QStringLiteral("Lock request time out period exceeded.")));
        }
    }
}

// Each read stands on its own answers: an Abort leaves the read whatever an
// earlier read was answered, and a Retry that meets the refusal again asks
// again. The read sends nothing more once it is left.
TEST_F(DbLookups, EachReadIsDecidedByItsOwnAnswers)
{
    // The case names refer to the answer given in the case before. Each case runs on the same db,
    // so their order is part of the test.
    QString todos = QStringLiteral("SELECT * FROM ARTICULOS");
    const struct {
        const char* caso;
        std::vector<int> respuestas; // one box each, the read refused before each
        db::Lectura lectura;
    } lecturas[] = {
        {"Ignore", {ui::answer::vbIgnore}, db::Lectura::Fallida},
        {"Abort after an Ignore", {ui::answer::vbAbort}, db::Lectura::Fallida},
        {"Retry, refused again, Abort", {ui::answer::vbRetry, ui::answer::vbAbort}, db::Lectura::Fallida},
        {"Abort after a Retry", {ui::answer::vbAbort}, db::Lectura::Fallida},
        {"Retry, refused again, Retry", {ui::answer::vbRetry, ui::answer::vbRetry}, db::Lectura::ConFilas},
    };
    for (const auto& l : lecturas) {
        SCOPED_TRACE(l.caso);
        testkit::ScriptedPrompter prompts;
        for (const int respuesta : l.respuestas) {
            prompts.answer(respuesta);
            // One refusal is pushed per answer, so each box meets one refusal and a final Retry
            // finds the statement allowed.
            fixture.plan().refusedOnce << todos;
        }
        const qsizetype antes = fixture.plan().statements.size();
        ado::Recordset rs;
        QString sql = todos;
        EXPECT_EQ(db.AbrirRecordset(sql, rs), l.lectura);
        EXPECT_EQ(prompts.boxes().size(), l.respuestas.size());
        // Each refusal is one statement sent, and a read that ends well adds the successful one.
        // For example, Retry, Retry gives 2 + 1 = 3 statements.
        const qsizetype intentos = l.respuestas.size() + (l.lectura == db::Lectura::ConFilas ? 1 : 0);
        EXPECT_EQ(fixture.plan().statements.size() - antes, intentos);
        // A failed read leaves the caller's recordset closed; a successful one leaves it open.
        EXPECT_EQ(rs.State(), l.lectura == db::Lectura::Fallida ? ado::adStateClosed : ado::adStateOpen);
        // Clearing keeps an unused refusal from carrying into the next case.
        fixture.plan().refusedOnce.clear();
    }
}

// With the transaction lost nothing can help: Retry and Ignore leave the
// look-up as Abort does, after its one box.
TEST_F(DbLookups, LookUpInALostTransactionAsksOnce)
{
    const std::pair<const char*, std::function<db::Lectura()>> lecturas[] = {
        {"ExisteEnTabla", [&] { return db.ExisteEnTabla("ARTICULOS", "A1"); }},
        {"DatosTabla", [&] { return db.DatosTabla("ARTICULOS", "A1", "Descripcion").lectura; }},
    };
    for (const auto& [lectura, lee] : lecturas) {
        for (const int respuesta : {ui::answer::vbIgnore, ui::answer::vbRetry}) {
            SCOPED_TRACE(std::string(lectura) + " answered " + std::to_string(respuesta));
            // The SELECT 1 puts work under way inside the transaction. The single failing execute
            // that follows is the one that loses it.
            db.gCnn().BeginTrans();
            db.gCnn().Execute(QStringLiteral("SELECT 1")); // answered: the transaction is under way
            fixture.plan().failingExecutes = 1;
            testkit::ScriptedPrompter prompts;
            prompts.answerEvery(respuesta);
            // Retry and Ignore are both answered, yet the read fails after one box, as with Abort.
            EXPECT_EQ(lee(), db::Lectura::Fallida);
            EXPECT_EQ(prompts.boxes().size(), 1u);
            EXPECT_TRUE(db.gCnn().TransactionLost());
            // Ending the lost transaction here lets the next iteration begin a new one.
            db.gCnn().RollbackTrans();
        }
    }
}

// One failure, one box: once the loss of the transaction has had its box,
// what the connection refuses because of it asks nothing and answers Abort.
// The next transaction's loss has its own box.
TEST_F(DbLookups, RefusalsOfALostTransactionAskNothingAfterItsBox)
{
    // Two losses in turn, each with its own prompter, show that the silence after a box lasts only
    // for that loss.
    for (int perdida = 1; perdida <= 2; ++perdida) {
        SCOPED_TRACE("loss " + std::to_string(perdida));
        db.gCnn().BeginTrans();
        db.gCnn().Execute(QStringLiteral("SELECT 1")); // answered: the transaction is under way
        fixture.plan().failingExecutes = 1;
        testkit::ScriptedPrompter prompts;
        prompts.answerEvery(ui::answer::vbIgnore);
        EXPECT_EQ(db.DatosTabla("ARTICULOS", "A1", "Descripcion").lectura, db::Lectura::Fallida);
        ASSERT_EQ(prompts.boxes().size(), 1u);
        ASSERT_TRUE(db.gCnn().TransactionLost());
        // These reads are refused because the transaction is lost; they must fail without a second
        // box.
        EXPECT_EQ(db.ExisteEnTabla("ARTICULOS", "A1"), db::Lectura::Fallida);
        const db::DatoLeido dato = db.DatosTabla("ARTICULOS", "A1", "Descripcion");
        EXPECT_EQ(dato.lectura, db::Lectura::Fallida);
        EXPECT_TRUE(dato.valor.isNull());
        // The error is built from the connection's first recorded error, so TratamientoErrores is
        // checked with the same refusal the reads met.
        const vb::VbError rechazo(vb::errnum::E_FAIL, db.gCnn().errors().Item(0).Description);
        EXPECT_EQ(db.TratamientoErrores(rechazo), ui::answer::vbAbort);
        EXPECT_EQ(prompts.boxes().size(), 1u);
        db.gCnn().RollbackTrans();
    }
}

// The rule leaves out codes whose first non-blank character is '0', so '0999' is skipped. Of '
// 500' and ' 12X', text order picks ' 500', since '5' sorts after '1'. The rule is also written
// back through the pointer.
TEST_F(DbLookups, BuscaMaximoLeavesOutArticleCodesBeginningWithZero)
{
    QString condicion;
    EXPECT_EQ(db.BuscaMaximo("V_MA_ARTICULOS", "IDARTICULO", {}, &condicion).toString(), QStringLiteral(" 500"));
    EXPECT_EQ(condicion, QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'"));
    EXPECT_EQ(lastStatement(), QStringLiteral("SELECT MAX(IDARTICULO) AS MAYOR FROM V_MA_ARTICULOS WHERE "
                                              "substring(ltrim(idarticulo),1,1)<>'0'"));
    // With kind 8, the same maximum comes back as a number.
    EXPECT_EQ(db.BuscaMaximo("V_MA_ARTICULOS", "IDARTICULO", 8, &condicion).toDouble(), 500.0);
}

// The caller's condition is kept and the article rule is joined with " and ". Of the rows left, '
// 500' and ' 12X', the larger barcode is '0555'. Exactly two statements are sent.
TEST_F(DbLookups, BuscaMaximoStopsWhenARoundAddsNothing)
{
    QString condicion = QStringLiteral("CODIGOBARRA <> ''");
    EXPECT_EQ(db.BuscaMaximo("V_MA_ARTICULOS", "CODIGOBARRA", {}, &condicion).toString(), QStringLiteral("0555"));
    EXPECT_EQ(fixture.plan().statements.size(), 2);
    EXPECT_EQ(condicion, QStringLiteral("CODIGOBARRA <> '' and substring(ltrim(idarticulo),1,1)<>'0'"));
}

// A condition of blanks counts as none when the article rule is added.
TEST_F(DbLookups, BuscaMaximoWithABlankConditionAddsTheArticleRuleAlone)
{
    // The blanks are dropped, so the result, the written-back condition and the statement are the
    // same as with no condition.
    QString condicion = QStringLiteral("   ");
    EXPECT_EQ(db.BuscaMaximo("V_MA_ARTICULOS", "IDARTICULO", {}, &condicion).toString(), QStringLiteral(" 500"));
    EXPECT_EQ(condicion, QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'"));
    EXPECT_EQ(lastStatement(), QStringLiteral("SELECT MAX(IDARTICULO) AS MAYOR FROM V_MA_ARTICULOS WHERE "
                                              "substring(ltrim(idarticulo),1,1)<>'0'"));
}

TEST_F(DbLookups, MinimumAndLastCode)
{
    // The exact statement text, with its double blanks, is compared.
    EXPECT_EQ(db.BuscaMinimo("ARTICULOS", "Precio").toDouble(), 1.0);
    EXPECT_EQ(lastStatement(), QStringLiteral("SELECT MIN(Precio) AS MENOR FROM ARTICULOS  with(nolock) "));
    // A condition of blanks leaves every row in; the largest barcode '0777' reads as 777, which
    // shows this call added no article rule here.
    EXPECT_EQ(db.BuscaUltimoCodigo("V_MA_ARTICULOS", "CODIGOBARRA", {}, "  ").toDouble(), 777.0);
    EXPECT_EQ(db.BuscaUltimoCodigo("ARTICULOS", "Precio", {}, "Precio < 2").toDouble(), 1.0);
    EXPECT_EQ(db.BuscaMaximo("ARTICULOS", "Nota", 5, nullptr).toDouble(), 0.0);   // letters read 0
}

// "@" reads "1.234,5" with the Spanish separators of the fixture's regional member, dot for
// thousands and comma for decimals, giving 1234.5. "'" quotes D'ARC with its quote doubled so the
// literal stays valid.
TEST_F(DbLookups, SqlValueLiteralsRoundTrip)
{
    QString insert = QStringLiteral("INSERT INTO ARTICULOS (Codigo, Precio, Nota) VALUES (")
        + db.SQLValue(QStringLiteral("D'ARC"), "'") + ", " + db.SQLValue(QStringLiteral("1.234,5"), "@") + ", "
        + db.SQLValue(QVariant(), "'") + ")";
    long affected = 0;
    db.EjecutaConsultaSQL(insert, affected);
    ASSERT_EQ(db.gCnn().errors().Count(), 0);
    EXPECT_EQ(affected, 1);
    EXPECT_EQ(db.DatosTabla("ARTICULOS", "D'ARC", "Precio").valor.toDouble(), 1234.5);
}

// What a literal holds is stored and found as the text, and never runs as SQL.
TEST_F(DbLookups, WrittenLiteralsStoreTheirText)
{
    // The texts cover a quote, an attempt to end the literal and run a DELETE, a doubled quote,
    // and an embedded NUL.
    const QString texts[] = {QStringLiteral("D'ARC"), QStringLiteral("x'); DELETE FROM ARTICULOS; --"),
                             QStringLiteral("''"), QStringLiteral("N") + QChar(u'\0') + QStringLiteral("UL")};
    for (const QString& text : texts) {
        QString insert = QStringLiteral("INSERT INTO ARTICULOS (Codigo, Nota) VALUES (") + db::Literal(text)
            + QStringLiteral(", 'w')");
        long affected = 0;
        db.EjecutaConsultaSQL(insert, affected);
        ASSERT_EQ(db.gCnn().errors().Count(), 0) << text.toStdString();
        EXPECT_EQ(affected, 1);
        // The read-back text drops the NUL, as the expected value shows; every other character is
        // kept.
        EXPECT_EQ(db.DatosTabla("ARTICULOS", text, "Codigo", "Codigo", 8, {}, false).valor.toString(),
                  QString(text).remove(QChar(u'\0')));
    }
    // A1 still exists, so the DELETE inside the literal never ran.
    EXPECT_EQ(db.ExisteEnTabla("ARTICULOS", "A1"), db::Lectura::ConFilas);
}

TEST_F(DbLookups, AdministratorMarkerIsRemovedAndWrittenBack)
{
    fixture.run(db, {QStringLiteral("CREATE TABLE MA_CUENTAS (Codigo VARCHAR(10))")});
    // The marker is removed in either letter case.
    for (const char* text : {"DELETE FROM @Admin_MA_CUENTAS", "DELETE FROM @ADMIN_MA_CUENTAS"}) {
        QString sql = QString::fromLatin1(text);
        long affected = -5;
        db.EjecutaConsultaSQL(sql, affected);
        // The statement is passed by reference and rewritten in place to the text actually sent.
        EXPECT_EQ(sql, QStringLiteral("DELETE FROM MA_CUENTAS"));
        EXPECT_EQ(lastStatement(), QStringLiteral("DELETE FROM MA_CUENTAS"));
        EXPECT_EQ(db.gCnn().errors().Count(), 0);
    }
}

TEST_F(DbLookups, FailedStatementsStayInErrors)
{
    // nextFailure makes only this UPDATE fail, with the server error given.
    fixture.plan().nextFailure = {testkit::serverError(8152, QStringLiteral("22001"), QStringLiteral("String or binary data would be truncated."))};   // truncation: a failure like any other
    QString sql = QStringLiteral("UPDATE ARTICULOS SET Nota = 'larguisimo'");
    long affected = 0;
    db.EjecutaConsultaSQL(sql, affected);
    ASSERT_EQ(db.gCnn().errors().Count(), 1);
    EXPECT_EQ(db.gCnn().errors()[0].NativeError, 8152);

    // A DB_Dll that was never opened still records errors when asked to run a statement.
    DB_Dll closed;
    closed.EjecutaConsultaSQL(QStringLiteral("DELETE FROM ARTICULOS"));
    EXPECT_GT(closed.gCnn().errors().Count(), 0);
}

// Failures the server really raises: the silent ones pass without a box,
// any other shows one, and a text holding "TRANS" silences every failure.
TEST_F(DbLookups, EjecutaConsultaRSQLReportsOnlyUnexpectedErrors)
{
    // Each table provokes a real server failure: a duplicate key in UNICOS and a CHECK constraint
    // that is broken in LARGOS.
    fixture.run(db, {QStringLiteral("CREATE TABLE UNICOS (ID INT PRIMARY KEY)"),
                     QStringLiteral("INSERT INTO UNICOS VALUES (1)"),
                     QStringLiteral("CREATE TABLE LARGOS (N VARCHAR(3), CONSTRAINT len_LARGOS_N CHECK (length(rtrim(N)) <= 3))")});
    struct Case {
        const char* sql;
        long number;
        bool boxShown;
        // linkDies makes the execute itself fail; the connection is then reopened so the cases
        // after it still run.
        bool linkDies = false;
    };
    const Case cases[] = {
        {"INSERT INTO UNICOS VALUES (1)", vb::errnum::DB_E_INTEGRITYVIOLATION, false},
        {"DELETE FROM NO_EXISTE", vb::errnum::DB_E_NOTABLE, false},
        {"UPDATE ARTICULOS SET", vb::errnum::DB_E_ERRORSINCOMMAND, false},
        {"SELECT * FROM ARTICULOS", vb::errnum::E_FAIL, false, true},
        {"INSERT INTO LARGOS VALUES ('abcdef')", vb::errnum::DB_E_DATAOVERFLOW, true},
        {"INSERT INTO LARGOS VALUES ('TRANSPORTE')", vb::errnum::DB_E_DATAOVERFLOW, false},
    };
    for (const Case& c : cases) {
        testkit::ScriptedPrompter prompts;
        // A box is answered only where one is expected; an unexpected box would leave the count
        // wrong.
        if (c.boxShown)
            prompts.answer(ui::answer::vbOK);
        fixture.plan().failingExecutes = c.linkDies ? 1 : 0;
        QString sql = QString::fromLatin1(c.sql);
        long affected = 0;
        db.EjecutaConsultaRSQL(sql, affected);
        ASSERT_GT(db.gCnn().errors().Count(), 0) << c.sql;
        EXPECT_EQ(db.gCnn().errors()[0].Number, c.number) << c.sql;
        ASSERT_EQ(prompts.boxes().size(), c.boxShown ? 1u : 0u) << c.sql;
        if (c.boxShown) {
            EXPECT_EQ(prompts.boxes()[0].title, QStringLiteral("Aviso al operador!!!"));
            EXPECT_EQ(prompts.boxes()[0].style, 16);
        }
        if (c.linkDies) {
            db.gCnn().Close();
            db.gCnn().Open();
        }
    }

    testkit::ScriptedPrompter prompts;
    prompts.answer(ui::answer::vbOK);
    // On a connection that was never opened, the failure shows exactly one box.
    DB_Dll closed;
    QString other = QStringLiteral("DELETE FROM ARTICULOS");
    long affected = 0;
    closed.EjecutaConsultaRSQL(other, affected);
    EXPECT_EQ(prompts.boxes().size(), 1u);
}

// With read-only False the caller's recordset keeps the types it had, so it
// can still be updated on the row found.
TEST_F(DbLookups, LookupWithReadOnlyFalseKeepsAnUpdatableRecordset)
{
    // A primary key lets a keyset recordset with optimistic locking be updated row by row.
    fixture.run(db, {QStringLiteral("CREATE TABLE CLAVES (Codigo VARCHAR(10) PRIMARY KEY, Nota VARCHAR(10))"),
                     QStringLiteral("INSERT INTO CLAVES VALUES ('K1', 'vieja')"),
                     QStringLiteral("INSERT INTO CLAVES VALUES ('K2', 'otra')")});
    testkit::ScriptedPrompter prompts;
    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT * FROM CLAVES");
    ASSERT_NE(db.AbrirRecordset(sql, rs, nullptr, ado::adOpenKeyset, ado::adLockOptimistic), db::Lectura::Fallida);
    // The seventh argument false keeps the recordset's lock type, which the Update below depends
    // on.
    ASSERT_EQ(db.ExisteEnTablaST("CLAVES", "K2", "Codigo", &rs, 8, {}, false), db::Lectura::ConFilas);
    EXPECT_EQ(rs.LockType(), ado::adLockOptimistic);
    rs.fields().Item(QStringLiteral("Nota")).setValue(QStringLiteral("nueva"));
    EXPECT_NO_THROW(rs.Update());
    EXPECT_EQ(db.DatosTabla("CLAVES", "K2", "Nota").valor.toString(), QStringLiteral("nueva"));
    // Only the found row changes; K1 keeps its old note.
    EXPECT_EQ(db.DatosTabla("CLAVES", "K1", "Nota").valor.toString(), QStringLiteral("vieja"));
}

TEST_F(DbLookups, CierraRecordsetDropsAPendingEditQuietly)
{
    testkit::ScriptedPrompter prompts;
    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT * FROM ARTICULOS");
    ASSERT_NE(db.AbrirRecordset(sql, rs, nullptr, ado::adOpenKeyset, ado::adLockOptimistic), db::Lectura::Fallida);
    // AddNew leaves an edit pending that CierraRecordset must drop without asking.
    rs.AddNew();
    db.CierraRecordset(rs);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    db.CierraRecordset(rs);   // already closed: nothing
    EXPECT_TRUE(prompts.boxes().empty());
}

} // namespace
