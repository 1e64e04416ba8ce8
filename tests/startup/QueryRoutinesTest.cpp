/*
 * These tests check ExisteRegistro and MinutosAHora against the database fixture, which is seeded
 * with padded users and one real measurement. For ExisteRegistro they cover how the value kind
 * decides the way a value reaches the statement, and a free condition instead of a value. They
 * also cover reusing a recordset the caller passes in and the decimal form of numbers in the
 * recorded statement. The last ExisteRegistro tests check the single message box shown when a read
 * fails. MinutosAHora is checked against each setting of the SeparadorHora configuration row.
 */
#include "DatabaseFixture.h"

#include "support/Lecturas.h"

#include "startup/Formatting.h"
#include "startup/QueryRoutines.h"

using namespace startup;

namespace {

class QueryTest : public DatabaseTest {
protected:
    QueryTest()
    {
        // The stored name is "  O'Hara " with blanks on both sides, and the business unit is "
        // 2". Lookups and the recordset test depend on this padding.
        run({QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, ADMINISTRADOR, UNEGOCIO) VALUES ('  O''Hara ', 1, '   2')"),
             QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, ADMINISTRADOR) VALUES ('ANA', 0)"),
             QStringLiteral("CREATE TABLE MEDIDAS (ID INTEGER PRIMARY KEY, N REAL)"),
             QStringLiteral("INSERT INTO MEDIDAS (ID, N) VALUES (1, 1.5)")});
    }
};

TEST_F(QueryTest, ExisteRegistroByValueKind)
{
    struct Case {
        QString tabla, valor, campo;
        int tipo;
        bool existe;
    };
    // Traced: kind 8 finds the padded "  O'Hara " from "O'Hara", but a value that itself starts
    // with a blank finds nothing. Kind 4 reads "1.5 kg" as 1.5, while kind 5 reads "1,5" only up
    // to its leading 1 and so misses 1.5.
    const Case cases[] = {
        {QStringLiteral("TA_USUARIOS"), QStringLiteral("O'Hara"), QStringLiteral("NOMBRE"), 8, true},
        {QStringLiteral("TA_USUARIOS"), QStringLiteral(" O'Hara"), QStringLiteral("NOMBRE"), 8, false}, // value untrimmed
        {QStringLiteral("TA_USUARIOS"), QStringLiteral("x' OR '1'='1"), QStringLiteral("NOMBRE"), 8, false},
        {QStringLiteral("MEDIDAS"), QStringLiteral("1.5"), QStringLiteral("N"), 5, true}, // "." under a decimal comma
        {QStringLiteral("MEDIDAS"), QStringLiteral("1.5 kg"), QStringLiteral("N"), 4, true},
        {QStringLiteral("MEDIDAS"), QStringLiteral("1,5"), QStringLiteral("N"), 5, false}, // leading number 1
        {QStringLiteral("TA_USUARIOS"), QStringLiteral("0"), QStringLiteral("ADMINISTRADOR"), 3, true},
        // every kind but the numbers is bound: no value changes the statement
        {QStringLiteral("MEDIDAS"), QStringLiteral("1"), QStringLiteral("ID"), 0, true},
        {QStringLiteral("MEDIDAS"), QStringLiteral("0 OR 1=1"), QStringLiteral("ID"), 0, false},
        {QStringLiteral("MEDIDAS"), QStringLiteral("1.5"), QStringLiteral("N"), 7, true},
        {QStringLiteral("MEDIDAS"), QStringLiteral("0' OR '1'='1"), QStringLiteral("N"), 7, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExisteRegistro(c.tabla, c.valor, c.campo, nullptr, c.tipo), testkit::hallada(c.existe))
            << c.valor.toStdString();
    // No message box appeared, which shows none of the statements above failed. The unmatched
    // cases read as no rows, not as errors.
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(QueryTest, ExisteRegistroWithConditionAndRecordset)
{
    // The condition is accepted without a leading WHERE and also with its own " where ". The first
    // matches the administrator row and the second matches nothing.
    EXPECT_EQ(ExisteRegistro(QStringLiteral("TA_USUARIOS"), QString(), QString(), nullptr, 8,
                               QStringLiteral("ADMINISTRADOR = 1")), db::Lectura::ConFilas);
    EXPECT_EQ(ExisteRegistro(QStringLiteral("TA_USUARIOS"), QString(), QString(), nullptr, 8,
                                QStringLiteral(" where NOMBRE = 'NADIE'")), db::Lectura::SinFilas);

    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM MEDIDAS"), gDB().gCnn()); // open: closed first
    // The last argument asks for the caller's recordset to stay open on the matching row. That is
    // why UNEGOCIO can be read after the call, with its stored blanks intact.
    EXPECT_EQ(ExisteRegistro(QStringLiteral("TA_USUARIOS"), QStringLiteral("O'Hara"), QStringLiteral("NOMBRE"),
                               &rs, 8, QString(), true), db::Lectura::ConFilas);
    ASSERT_EQ(rs.State(), ado::adStateOpen); // left open on the row for the caller
    EXPECT_EQ(rs.value(QStringLiteral("UNEGOCIO")).toString(), QStringLiteral("   2"));
}

// Numbers reach the statement as plain decimals with ".", never in exponent
// form, which some servers read as a float and compare inexactly.
TEST_F(QueryTest, ExisteRegistroWritesNumbersAsPlainDecimals)
{
    const struct {
        QString valor, escrito;
    } cases[] = {
        {QStringLiteral("0.00001"), QStringLiteral("N = 0.00001")},
        {QStringLiteral("123456789012345678"), QStringLiteral("N = 123456789012345680")},
        {QStringLiteral("-2.5"), QStringLiteral("N = -2.5")},
    };
    for (const auto& c : cases) {
        // The recorded statements are cleared for each case, so last() is the statement this call
        // issued.
        plan().statements.clear();
        // Only a failed read is rejected here; the case is about the text written, not whether a
        // row matched.
        EXPECT_NE(ExisteRegistro(QStringLiteral("MEDIDAS"), c.valor, QStringLiteral("N"), nullptr, 5),
                  db::Lectura::Fallida);
        // The 18-digit value comes back as 123456789012345680, which shows the value passes
        // through a double before it is written. 0.00001 stays in plain decimal form.
        ASSERT_FALSE(plan().statements.isEmpty());
        EXPECT_TRUE(plan().statements.last().endsWith(c.escrito)) << plan().statements.last().toStdString();
    }
}

TEST_F(QueryTest, ExisteRegistroReportsFailuresInItsOwnBox)
{
    // The answer given to the box; the table does not exist, so the read must come back failed.
    m_prompts.answer(ui::answer::vbAbort);
    EXPECT_EQ(ExisteRegistro(QStringLiteral("NO_EXISTE"), QStringLiteral("1"), QStringLiteral("ID"), nullptr, 3), db::Lectura::Fallida);
    ASSERT_EQ(m_prompts.boxes().size(), 1u);
    EXPECT_EQ(m_prompts.boxes()[0].title, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(m_prompts.boxes()[0].style, 18);
    EXPECT_TRUE(m_prompts.boxes()[0].prompt.contains(QLatin1String("NO_EXISTE")));
}

// A read the server refuses once shows one box; its answer decides, and a
// read that did not open is never read again as a closed recordset (which
// would ask a second box about "Operation is not allowed when the object is
// closed").
TEST_F(QueryTest, ExisteRegistroRefusedOnceShowsOneBoxWhateverTheAnswer)
{
    const struct {
        int respuesta;
        db::Lectura lectura;
    } cases[] = {
        {ui::answer::vbIgnore, db::Lectura::Fallida},
        {ui::answer::vbAbort, db::Lectura::Fallida},
        {ui::answer::vbRetry, db::Lectura::ConFilas},
    };
    for (const auto& c : cases) {
        // A fresh prompter per answer, so the count of one box applies to that answer alone.
        testkit::ScriptedPrompter prompts;
        prompts.expect(QStringLiteral("Lock request time out period exceeded."), c.respuesta);
        // The next statement fails once with this server error. A retry therefore reaches the ANA
        // row and reads ConFilas, while ignore and abort both end as Fallida.
        plan().nextFailure = {testkit::serverError(1222, QStringLiteral("HYT00"),
                                                   QStringLiteral("Lock request time out period exceeded."))};
        EXPECT_EQ(ExisteRegistro(QStringLiteral("TA_USUARIOS"), QStringLiteral("ANA"), QStringLiteral("NOMBRE"),
                                 nullptr, 8),
                  c.lectura)
            << c.respuesta;
        EXPECT_EQ(prompts.boxes().size(), 1u) << c.respuesta;
    }
}

TEST_F(QueryTest, MinutosAHoraFollowsTheHourSeparatorSetting)
{
    struct Case {
        const char* separador; // nullptr: no row
        double minutos;
        bool soloDosPuntos;
        const char* esperado;
        bool fijaSalidas;
    };
    // Traced: with "." and no colon-only flag, 90 minutes gives decimal hours "1.50" and 30 gives
    // ".50", and both leave the outputs alone. "h" replaces the colon, as in "01h30". A blank
    // separator falls back to ":". With no row, 1500 minutes gives "25:00", so hours do not wrap
    // at 24.
    const Case cases[] = {
        {".", 90, false, "1.50", false},
        {".", 30, false, ".50", false},
        {".", 90, true, "01:30", true},
        {"h", 90, false, "01h30", true},
        {" ", 75, false, "01:15", true},
        {nullptr, 1500, false, "25:00", true},
    };
    for (const Case& c : cases) {
        run({QStringLiteral("DELETE FROM TA_CONFIGURACION")});
        if (c.separador)
            run({QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('SeparadorHora', '%1')")
                     .arg(QString::fromUtf8(c.separador))});
        // -7 is a sentinel, so the test can tell whether MinutosAHora wrote the outputs.
        long horas = -7, resto = -7;
        EXPECT_EQ(MinutosAHora(c.minutos, horas, resto, c.soloDosPuntos), QString::fromUtf8(c.esperado));
        if (c.fijaSalidas) {
            // Checks the split: for example, 75 minutes must come back as 1 hour and 15 minutes.
            EXPECT_EQ(horas * 60 + resto, static_cast<long>(c.minutos));
        } else {
            EXPECT_EQ(horas, -7); // left untouched
            EXPECT_EQ(resto, -7);
        }
    }
}

} // namespace
