/*
 * Exercises GActualizarDatoScript. The function gathers the non-blank statements into one script
 * that starts with BEGIN TRANSACTION and uses bare carriage returns between statements. It runs
 * the script and commits it or rolls it back, writes failures to AUX_ERR and may show the operator
 * a box. Each test runs on the DatabaseTest fixture: plan() injects server errors, cut links and
 * failed opens, and m_prompts records boxes and supplies their answers. The helpers read back
 * TA_CONFIGURACION keys and AUX_ERR rows, so each test can compare what the call reported with
 * what the database holds. The later tests cover link loss, a lost commit that is asked about
 * afterwards, and a script run inside a caller's transaction.
 */
#include "DatabaseFixture.h"

#include "startup/TransactionScript.h"
#include "support/Lecturas.h"

#include "db/Transaccion.h"
#include "platform/dravont2/Sistema.h"

#include <optional>

using namespace startup;

namespace {

// kA inserts the new key K1. kB inserts K0, which the fixture's constructor has already stored, so
// kB always fails on the primary key.
const QString kA = QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('K1','uno')");
const QString kB = QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('K0','otra')");
// This is the exact text expected for the statements {kA, kB}: the header, three CRs, then each
// statement followed by one CR.
const QString kScript = QStringLiteral("BEGIN TRANSACTION \r\r\r") + kA + QStringLiteral("\r") + kB
    + QStringLiteral("\r");

// The outcome of one GActualizarDatoScript call.
struct Resultado {
    bool huboError = false;
    // The field starts at -1, so a test can tell whether the call wrote it. When nothing runs, the
    // call leaves it as it was.
    long nativo = -1;
    QString script;
    QString mensaje;
};

// Binds the function's output parameters to a fresh Resultado. By default it shows the box and
// ignores neither server code.
Resultado corre(const QStringList& sentencias, bool ignora2627 = false, bool ignora547 = false,
                bool muestra = true)
{
    Resultado r;
    GActualizarDatoScript(sentencias, r.huboError, r.nativo, ignora2627, ignora547, r.script, r.mensaje,
                          muestra);
    return r;
}

class ScriptTest : public DatabaseTest {
protected:
    // Seeds K0 before every test. This gives kB a duplicate to hit and makes {K0} the expected
    // keys after any rollback.
    ScriptTest() { run({QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('K0','cero')")}); }

    QStringList claves() { return rows(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION ORDER BY CLAVE")); }
    QStringList auxErr()
    {
        // rows() joins these columns with '|'. Later tests depend on that order: section 3 is
        // DESCRIPCION and section 4 is SQL.
        return rows(QStringLiteral("SELECT PROCESO, FECHA, ERROR, DESCRIPCION, SQL, PC, USUARIO FROM AUX_ERR"));
    }
    QString filaAuxErr(long error, const QString& descripcion, const QString& sql)
    {
        // Builds the expected AUX_ERR row: the fixture's fixed process, time and user values, this
        // machine's name from Sistema, and the given error, description and SQL.
        return QStringList{QStringLiteral("avrelon"), QStringLiteral("09/03/24 17:05"), QString::number(error),
                           descripcion, sql, dravont2::Sistema().NombreEquipo(), QStringLiteral("ANA")}
            .join(QLatin1Char('|'));
    }
};

TEST_F(ScriptTest, TwoStatementsMakeTheExactScriptAndAreCommitted)
{
    const QString c = QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('K2','dos')");
    // The empty and whitespace-only entries are dropped, so only kA and c reach the script.
    const Resultado r = corre({QString(), kA, QStringLiteral("   "), c});
    EXPECT_EQ(r.script, QStringLiteral("BEGIN TRANSACTION \r\r\r") + kA + QStringLiteral("\r") + c
                            + QStringLiteral("\r"));
    // Checks the raw bytes to show that the separator after the header is a CR on its own.
    EXPECT_TRUE(r.script.toUtf8().contains("TRANSACTION \r\r\rINSERT")); // CR alone, no LF
    EXPECT_FALSE(r.script.contains(QLatin1Char('\n')));
    EXPECT_FALSE(r.huboError);
    // A successful run sets nativo to 0, which overwrites the -1.
    EXPECT_EQ(r.nativo, 0);
    EXPECT_EQ(claves(), (QStringList{QStringLiteral("K0"), QStringLiteral("K1"), QStringLiteral("K2")}));
    // The commit has closed the transaction, so no transaction stays open on the connection.
    EXPECT_FALSE(gDB().gCnn().InTransaction());
    EXPECT_TRUE(auxErr().isEmpty());
}

TEST_F(ScriptTest, OnlyBlankStatementsRunNothing)
{
    // The outputs are preset to values the function would never produce. This proves that with
    // only blank statements it writes nothing except huboError, which it resets to false.
    Resultado r;
    r.script = QStringLiteral("antes");
    r.mensaje = QStringLiteral("previo");
    r.huboError = true;
    r.nativo = 7;
    // The statement log is emptied so that the last check shows nothing at all was sent, not even
    // BEGIN TRANSACTION.
    plan().statements.clear();
    GActualizarDatoScript({QString(), QStringLiteral("  ")}, r.huboError, r.nativo, false, false, r.script,
                          r.mensaje, true);
    EXPECT_FALSE(r.huboError);
    EXPECT_EQ(r.nativo, 7);
    EXPECT_EQ(r.script, QStringLiteral("antes"));
    EXPECT_EQ(r.mensaje, QStringLiteral("previo"));
    EXPECT_TRUE(plan().statements.isEmpty());
}

TEST_F(ScriptTest, DuplicateKeyIsRolledBackRecordedAndShown)
{
    // Queues the OK answer for the one critical box this failure should raise.
    m_prompts.answer(ui::answer::vbOK);
    const Resultado r = corre({QString(), kA, kB});
    EXPECT_TRUE(r.huboError);
    // kB collides with the seeded K0, so the server's code for the second statement is reported.
    EXPECT_EQ(r.nativo, 2627);
    EXPECT_EQ(r.script, kScript);
    // Each server message is formatted as "code : text" and ends with CRLF.
    EXPECT_TRUE(r.mensaje.startsWith(QStringLiteral("2627 : Violation of PRIMARY KEY")));
    EXPECT_TRUE(r.mensaje.endsWith(QStringLiteral("\r\n")));

    EXPECT_EQ(claves(), QStringList{QStringLiteral("K0")}); // the first statement's row is gone
    EXPECT_FALSE(gDB().gCnn().InTransaction());
    // Written after the rollback: it stays.
    EXPECT_EQ(auxErr(), QStringList{filaAuxErr(2627, r.mensaje, kScript)});

    // Exactly one box is shown. Its prompt is the returned message, with a fixed title and the
    // critical, OK-only style.
    ASSERT_EQ(m_prompts.boxes().size(), 1u);
    EXPECT_EQ(m_prompts.boxes()[0].prompt, r.mensaje);
    EXPECT_EQ(m_prompts.boxes()[0].title, QStringLiteral("Aviso al Operador!"));
    EXPECT_EQ(m_prompts.boxes()[0].style, ui::style::vbCritical + ui::style::vbOKOnly);
}

TEST_F(ScriptTest, SilencedFailuresAreRecordedWithTheirDescription)
{
    // The CHECK (N > 0) on T547 makes the statement mala fail with code 547.
    run({QStringLiteral("CREATE TABLE T547 (ID INTEGER PRIMARY KEY, N INTEGER CHECK (N > 0))")});
    const QString mala = QStringLiteral("INSERT INTO T547 (ID,N) VALUES (1,0)");
    struct Case {
        QStringList sentencias;
        bool ignora2627, ignora547, muestra;
        long nativo;
    };
    // Case one ignores 2627 while a duplicate occurs, and case two ignores 547 while the check
    // fails. Case three ignores nothing but asks for no box. All three expect an error and one new
    // AUX_ERR row.
    const Case cases[] = {
        {{kA, kB}, true, false, true, 2627},
        {{kA, mala}, false, true, true, 547},
        {{kA, kB}, false, false, false, 2627},  // no box asked for
    };
    int filas = 0;
    for (const Case& c : cases) {
        const Resultado r = corre(c.sentencias, c.ignora2627, c.ignora547, c.muestra);
        EXPECT_TRUE(r.huboError);
        EXPECT_EQ(r.nativo, c.nativo);
        const QStringList aux = auxErr();
        // AUX_ERR is never cleared inside the loop, so its row count grows 1, 2, 3.
        ASSERT_EQ(aux.size(), ++filas);
        const QString descripcion = aux.last().section(QLatin1Char('|'), 3, 3);
        EXPECT_TRUE(descripcion.startsWith(QString::number(c.nativo) + QStringLiteral(" : ")))
            << descripcion.toStdString();
        if (c.muestra) { // the ignoring paths hand back the server's first description alone
            // On these paths mensaje holds only the server text, while the stored description is
            // "code : text\r\n". Splitting the description at " : " and adding CRLF to mensaje
            // makes the two equal.
            EXPECT_EQ(r.mensaje + QStringLiteral("\r\n"),
                      descripcion.section(QStringLiteral(" : "), 1));
        }
    }
    // All three scripts were rolled back, including their kA rows.
    EXPECT_EQ(claves(), QStringList{QStringLiteral("K0")});
    // No case shows a box. The ignored codes are silent even with muestra set, and case three
    // asked for no box.
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(ScriptTest, EveryServerMessageIsListedTheLastOneToo)
{
    // Any statement whose text contains 'K1' fails with these three server errors, in this order.
    plan().failuresByText.insert(QStringLiteral("'K1'"),
                          {ado::Error{-2147217900, QStringLiteral("primero"), {}, {}, 8114},
                           ado::Error{-2147217900, QStringLiteral("segundo"), {}, {}, 3621},
                           ado::Error{-2147217900, QStringLiteral("tercero"), {}, {}, 50000}});
    m_prompts.answer(ui::answer::vbOK);
    const Resultado r = corre({kA});
    const QString lista =
        QStringLiteral("8114 : primero\r\n3621 : segundo\r\n50000 : tercero\r\n");
    EXPECT_EQ(r.mensaje, lista);
    // nativo takes the first error's code, not the last one's.
    EXPECT_EQ(r.nativo, 8114);
    EXPECT_EQ(m_prompts.boxes().at(0).prompt, lista);
    // The whole failure writes one AUX_ERR row, not one row per message.
    EXPECT_EQ(auxErr().size(), 1);
}

TEST_F(ScriptTest, RefusedCommitIsAFailureAndIsRolledBack)
{
    // The statements succeed, but the COMMIT itself is refused with 1105.
    plan().failuresByText.insert(QStringLiteral("COMMIT TRANSACTION"),
                          {ado::Error{-2147217900, QStringLiteral("sin espacio"), {}, {}, 1105}});
    m_prompts.answer(ui::answer::vbOK);
    const Resultado r = corre({kA});
    EXPECT_TRUE(r.huboError);
    EXPECT_EQ(r.nativo, 1105);
    EXPECT_EQ(r.mensaje, QStringLiteral("1105 : sin espacio\r\n"));
    // A refused commit is rolled back, so kA's K1 is gone.
    EXPECT_EQ(claves(), QStringList{QStringLiteral("K0")});
    EXPECT_FALSE(gDB().gCnn().InTransaction());
    EXPECT_EQ(auxErr().size(), 1);
    EXPECT_EQ(m_prompts.boxes().size(), 1u);
}

// A script whose link is found dead before the server answered anything of
// it is begun again on a mended link and stands. One that fails by a lost
// link or a refused batch leaves no transaction counted open: its AUX_ERR row
// is written (the link reconnected for it). Either way a later read
// reconnects silently after another loss, and the next script runs.
TEST_F(ScriptTest, AfterAFailedScriptTheLinkIsRepairedAndTheNextScriptRuns)
{
    // kC adds K2 to the failing script. kD adds K3 to the script that runs after the recovery.
    const QString kC = QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('K2','dos')");
    const QString kD = QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('K3','tres')");
    struct Case {
        const char* name;
        int cutBefore;      // statement of "BEGIN TRANSACTION", kA, kC
        QString cutAt;
        bool refused;
        bool stands;
    };
    // The first three cases cut the link before the server answered anything, so the script is
    // begun again, stands and reports no error. The last two fail, keep only K0 and add one
    // AUX_ERR row each.
    const Case cases[] = {
        {"link lost before BEGIN", 1, {}, false, true},
        {"link lost before the first statement", 2, {}, false, true},
        {"link lost before the second statement", 3, {}, false, true},
        {"link lost at COMMIT", 0, QStringLiteral("COMMIT TRANSACTION"), false, false},
        {"server refuses the batch", 0, {}, true, false},
    };
    int filas = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the rows left by the previous case so that claves() starts from {K0}.
        run({QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE <> 'K0'")});
        plan().cutBeforeStatement = c.cutBefore;
        plan().cutAtText = c.cutAt;
        if (c.refused)
            plan().failuresByText.insert(QStringLiteral("'K2'"),
                                         {ado::Error{-2147217900, QStringLiteral("rechazado"), {}, {}, 8114}});
        const Resultado fallido = corre({kA, kC}, false, false, false);
        // Clears the injected refusal so that the recovery read and kD are not affected.
        plan().failuresByText.clear();
        EXPECT_EQ(fallido.huboError, !c.stands);
        const QStringList guardadas = c.stands
            ? QStringList{QStringLiteral("K0"), QStringLiteral("K1"), QStringLiteral("K2")}
            : QStringList{QStringLiteral("K0")};
        EXPECT_EQ(claves(), guardadas);
        EXPECT_FALSE(gDB().gCnn().InTransaction());
        const QStringList aux = auxErr();
        // The count accumulates across cases because AUX_ERR is never cleared. It ends at 2 after
        // cases four and five.
        filas += c.stands ? 0 : 1;
        ASSERT_EQ(aux.size(), filas) << "the failed script's AUX_ERR row is lost";
        if (!c.stands)
            EXPECT_EQ(aux.last().section(QLatin1Char('|'), 4, 4), fallido.script);

        // Makes the next execute fail once, as another loss would. AbrirRecordset must reconnect
        // without throwing and still return rows.
        plan().failingExecutes = 1;
        QString lectura = QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION");
        ado::Recordset rs;
        db::Lectura leida = db::Lectura::Fallida;
        EXPECT_NO_THROW(leida = gDB().AbrirRecordset(lectura, rs));
        ASSERT_EQ(leida, db::Lectura::ConFilas);
        EXPECT_EQ(rs.value(QStringLiteral("CLAVE")).toString(), QStringLiteral("K0"));

        // This call runs with the default muestra, yet it must succeed and raise no box; the check
        // after the loop confirms that.
        const Resultado bueno = corre({kD});
        EXPECT_FALSE(bueno.huboError);
        EXPECT_EQ(claves(), guardadas + QStringList{QStringLiteral("K3")});
    }
    EXPECT_TRUE(m_prompts.boxes().empty());
}

// The link dies at the script's commit. Asked on the mended link for the
// row only this run inserted, the caller is told what the database holds,
// and an outcome that cannot be checked apart from a failure.
TEST_F(ScriptTest, ALostCommitIsAskedAboutAndToldStoredFailedOrUnknown)
{
    const QString fila = QStringLiteral("INSERT INTO CONTROL_ACCESO (USUARIO) VALUES ('ANA')");
    // After a lost commit, the first function reads the identity of the row this run inserted. The
    // second looks for that ID on the mended connection.
    const PreguntaScript pregunta{
        [](ado::Connection& cnn) { return cnn.Execute(QStringLiteral("SELECT @@IDENTITY AS ID")).value(QStringLiteral("ID")); },
        [](ado::Connection& cnn, const QVariant& id) {
            return !cnn.Execute(QStringLiteral("SELECT ID FROM CONTROL_ACCESO WHERE ID = ?"), {id}).Eof();
        }};
    struct Caso {
        const char* corte;
        bool tras; // the commit ran before the link died
        int aperturasFallidas;
        ResultadoScript resultado;
        const char* caja; // none when empty
    };
    // In the first case the commit reaches the server, so it ends Grabado with no box. In the
    // second the link dies before the commit, so it ends Fallido and the box shows the link
    // failure. In the third the reconnect also fails, so it ends Incierto and the box says the
    // check was impossible.
    const Caso casos[] = {
        {"the server committed and its answer was lost", true, 0, ResultadoScript::Grabado, ""},
        {"the link died before the commit reached the server", false, 0, ResultadoScript::Fallido,
         "Communication link failure"},
        {"the answer was lost and the server cannot be reached again", true, 1, ResultadoScript::Incierto,
         "no se pudo comprobar si quedó grabada"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.corte);
        // AUX_ERR is cleared in each case, so the later count is per case.
        run({QStringLiteral("DELETE FROM CONTROL_ACCESO"), QStringLiteral("DELETE FROM AUX_ERR")});
        // The prompter is told to expect a box with the case's text and to answer OK; a case with
        // an empty text expects no box.
        testkit::ScriptedPrompter operador;
        if (*c.caja)
            operador.expect(QString::fromUtf8(c.caja), ui::answer::vbOK);
        (c.tras ? plan().cutAfterText : plan().cutAtText) = QStringLiteral("COMMIT TRANSACTION");
        // One failed open makes the reconnection fail, so the question cannot be asked.
        plan().failingOpens = c.aperturasFallidas;
        Resultado r;
        const SalidaScript salida = GActualizarDatoScript({fila}, r.huboError, r.nativo, false, false, r.script,
                                                          r.mensaje, true, pregunta);
        plan().failingOpens = 0;
        EXPECT_EQ(salida.resultado, c.resultado);
        // Only Fallido sets huboError; Incierto is returned through salida instead.
        EXPECT_EQ(r.huboError, c.resultado == ResultadoScript::Fallido);
        EXPECT_EQ(operador.boxes().size(), *c.caja ? 1u : 0u);
        const QStringList guardadas = rows(QStringLiteral("SELECT ID FROM CONTROL_ACCESO"));
        EXPECT_EQ(guardadas.size(), c.tras ? 1 : 0);
        if (c.tras)
            EXPECT_EQ(salida.marca.toString(), guardadas.value(0));
        // Both Fallido and Incierto write an AUX_ERR row; Grabado writes none.
        EXPECT_EQ(auxErr().size(), c.resultado == ResultadoScript::Grabado ? 0 : 1);
        EXPECT_FALSE(gDB().gCnn().InTransaction());
    }
}

} // namespace

namespace {

// Inside a caller's transaction (the accumulation mode) the script joins it:
// a link lost in the script is not mended under it, nothing is committed, the
// caller's rollback leaves nothing, and the next transaction works.
TEST_F(ScriptTest, ALinkLostInsideTheCallersTransactionIsLeftToTheCaller)
{
    const QString kC = QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('K2','dos')");
    // The optional lets the test end the caller's transaction in the middle of the test by calling
    // reset().
    std::optional<db::Transaccion> llamador(std::in_place, gDB(), QStringLiteral("Llamador"));
    // K9 is written inside the caller's transaction, so it must be gone after the rollback.
    gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('K9','nueve')"));
    // These snapshots prove that the script neither reopened the link nor committed.
    const int aperturas = plan().attempts;
    const qsizetype confirmaciones = plan().transactions.count(QStringLiteral("CommitTrans"));
    plan().cutBeforeStatement = 2; // the script's second statement
    const Resultado r = corre({kA, kC}, false, false, false);
    EXPECT_TRUE(r.huboError);
    EXPECT_EQ(plan().attempts, aperturas) << "reconnected under the caller's transaction";
    EXPECT_EQ(plan().transactions.count(QStringLiteral("CommitTrans")), confirmaciones);
    // The caller's transaction is marked as lost.
    EXPECT_EQ(llamador->estado(), db::Transaccion::Estado::Perdida);
    // Destroying the transaction must leave neither K9 nor kA's K1.
    llamador.reset();
    EXPECT_EQ(claves(), QStringList{QStringLiteral("K0")});

    // With no caller's transaction open, the next script commits normally.
    const Resultado siguiente = corre({kA});
    EXPECT_FALSE(siguiente.huboError);
    EXPECT_EQ(claves(), (QStringList{QStringLiteral("K0"), QStringLiteral("K1")}));
}

} // namespace
