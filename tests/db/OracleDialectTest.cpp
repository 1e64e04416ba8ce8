/*
 * Tests how DB_Dll rewrites SQL Server statements for an Oracle connection, and how it runs
 * multi-statement scripts there. The dialect tests set gConnString to kOracle and compare
 * ORACLE_Dicc's output exactly, blanks included, or expect a VbError for forms it refuses. The
 * OracleScript tests run scripts through EjecutaConsultaSQL and check several things: which
 * statements the fixture plan recorded, the count of affected rows, the state of the transaction,
 * and the unrun rest of the script left in the script argument.
 */
#include "db/OracleScriptFixture.h"

#include "db/DB_Dll.h"
#include "db/Transaccion.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Recordset.h"

#include <gtest/gtest.h>

using db::DB_Dll;
using dbtest::kOracle;
using dbtest::OracleScript;

namespace {

// One rewrite: the text given and the text expected back, compared exactly.
struct DiccCase {
    const char* input;
    const char* expected;
};

TEST(OracleDialect, RewritingRules)
{
    // The expected texts keep the blanks the rewrite leaves behind. Removing TOP 5 leaves two
    // blanks, and the ROWNUM limit goes before GROUP BY or ORDER BY, or is joined with AND when a
    // WHERE exists. A lone word is mapped only when it is the whole text, in any case, so " LEN"
    // stays. A two-digit year such as '1/2/24' becomes 01/02/2024.
    const DiccCase cases[] = {
        // single words
        {"LEN", "LENGTH"},
        {"len", "LENGTH"},
        {" LEN", " LEN"},
        {"NOMBRE", "NOMBRE"},
        // row limit
        {"SELECT TOP 5 * FROM T", "SELECT  * FROM T  WHERE ROWNUM <= 5  "},
        {"SELECT TOP 1 NUMERO FROM T WHERE A = 1 ORDER BY NUMERO DESC",
         "SELECT  NUMERO FROM T WHERE A = 1    AND ROWNUM <= 1  ORDER BY NUMERO DESC"},
        {"SELECT TOP 3 A, COUNT(*) FROM T GROUP BY A ORDER BY A",
         "SELECT  A, COUNT(*) FROM T    WHERE ROWNUM <= 3  GROUP BY A ORDER BY A "},
        // TOP counts only as a word of its own, and never inside a literal
        {"SELECT DESKTOP FROM T", "SELECT DESKTOP FROM T"},
        {"SELECT * FROM T WHERE DESCRIPCION = 'LAPTOP 15'", "SELECT * FROM T WHERE DESCRIPCION = 'LAPTOP 15'"},
        // length function after a blank only
        {"SELECT * FROM T WHERE LEN(A) > 0", "SELECT * FROM T WHERE LENGTH(A) > 0"},
        {"SELECT LEN    (A),(LEN(B)) FROM T", "SELECT LENGTH(A),(LEN(B)) FROM T"},
        // bracketed names; brackets inside a literal stay
        {"SELECT [NRO COMP] FROM T WHERE A = '[x]'", "SELECT \"NRO COMP\" FROM T WHERE A = '[x]'"},
        // dates: the time is dropped, an existing TO_DATE is not wrapped again
        {"SELECT * FROM T WHERE FECHA >= '01/02/2024 10:30:00'",
         "SELECT * FROM T WHERE FECHA >= TO_DATE('01/02/2024','DD/MM/YYYY')"},
        {"SELECT * FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY')",
         "SELECT * FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY')"},
        {"SELECT * FROM T WHERE F >= '1/2/24' AND G <= '1/2/24'",
         "SELECT * FROM T WHERE F >= TO_DATE('01/02/2024','DD/MM/YYYY') AND G <= "
         "TO_DATE('01/02/2024','DD/MM/YYYY')"},
        {"UPDATE T SET DESCRIPCION = '1/2' WHERE A = 1", "UPDATE T SET DESCRIPCION = '1/2' WHERE A = 1"},
        // character position: the arguments change places; a comma in a literal is not a separator
        {"SELECT CHARINDEX(',', CODIGO) FROM T", "SELECT InStr( CODIGO,',') FROM T"},
        // conversions and style 103, only directly inside TO_CHAR(
        {"SELECT CONVERT(NVARCHAR,FECHA,103) FROM T", "SELECT TO_CHAR(FECHA,'DD/MM/YYYY') FROM T"},
        {"SELECT CONVERT(NVARCHAR,ISNULL(FECHA,0),103) FROM T", "SELECT TO_CHAR(NVL(FECHA,0),103) FROM T"},
        {"SELECT CONVERT(INT,A) FROM T", "SELECT TO_NUMBER(A) FROM T"},
        // empty-text tests after WHERE
        {"SELECT * FROM T WHERE A = '' AND B>='' AND C <> ''",
         "SELECT * FROM T WHERE A  IS NULL  AND B> IS NULL  AND C <> ''"},
        {"UPDATE T SET A = '' WHERE B = ''", "UPDATE T SET A = '' WHERE B  IS NULL "},
        {"UPDATE T SET A = '= ''' WHERE B = 1", "UPDATE T SET A = '= ''' WHERE B = 1"},
        // substrings and null replacement
        {"SELECT SUBSTRING(A,1,2), ISNULL(B,0) FROM T", "SELECT SUBSTR(A,1,2), NVL(B,0) FROM T"},
        {"SELECT A FROM T WHERE B = 'ISNULL(x) SUBSTRING( LEN('",
         "SELECT A FROM T WHERE B = 'ISNULL(x) SUBSTRING( LEN('"},
    };
    // The rewrite applies only on a connection whose provider is Oracle; the next test shows the
    // text unchanged otherwise.
    DB_Dll db;
    db.gConnString = kOracle;
    for (const DiccCase& c : cases)
        EXPECT_EQ(db.ORACLE_Dicc(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(OracleDialect, OtherConnectionsAndBadTextsKeepTheText)
{
    DB_Dll db;
    // only the provider chooses Oracle, never the text of a value
    for (const char* cs : {"PROVIDER=SQLOLEDB;Server=S;Database =D;UId=u;Pwd=;",
                           "PROVIDER=SQLOLEDB;Server=ORACLE1;Database =ORACLE;UId=oracle;Pwd=oracle2024;"}) {
        db.gConnString = QString::fromUtf8(cs);
        for (const char* text : {"LEN", "SELECT TOP 5 * FROM T WHERE LEN(A) = ''"})
            EXPECT_EQ(db.ORACLE_Dicc(QString::fromUtf8(text)), QString::fromUtf8(text)) << cs;
    }

    // A TOP with nothing after its count throws instead of giving back a partial text.
    db.gConnString = kOracle;
    // nothing after the row count
    EXPECT_THROW(db.ORACLE_Dicc(QStringLiteral("SELECT TOP 5")), vb::VbError);
}

// A row limit rewritten as the limit of the whole statement, with the clauses
// of the statement itself (never those of a subquery) kept after it.
TEST(OracleDialect, RowLimitOfTheWholeStatement)
{
    // A parenthesised count keeps its parentheses. A subquery's own WHERE or ORDER BY does not
    // receive the limit, and PERCENTAGE is a column, not the PERCENT keyword.
    const DiccCase cases[] = {
        {"SELECT TOP (5) A FROM T", "SELECT  A FROM T  WHERE ROWNUM <= (5)  "},
        {"SELECT DISTINCT TOP 2 A FROM T", "SELECT DISTINCT  A FROM T  WHERE ROWNUM <= 2  "},
        {"SELECT TOP 1 A FROM (SELECT A FROM U WHERE B = 1) V",
         "SELECT  A FROM (SELECT A FROM U WHERE B = 1) V  WHERE ROWNUM <= 1  "},
        {"SELECT TOP 1 A FROM T WHERE B IN (SELECT B FROM U ORDER BY B) ORDER BY A",
         "SELECT  A FROM T WHERE B IN (SELECT B FROM U ORDER BY B)    AND ROWNUM <= 1  ORDER BY A"},
        {"SELECT TOP 2 PERCENTAGE FROM T", "SELECT  PERCENTAGE FROM T  WHERE ROWNUM <= 2  "},
    };
    DB_Dll db;
    db.gConnString = kOracle;
    for (const DiccCase& c : cases)
        EXPECT_EQ(db.ORACLE_Dicc(QString::fromUtf8(c.input)).toStdString(), c.expected) << c.input;
}

// A TOP that the rewrite cannot turn into the statement's own limit is
// refused with a message, never given back with its text moved.
TEST(OracleDialect, RowLimitFormsItCannotRewriteAreRefused)
{
    // Each form would need the limit somewhere other than the whole statement's own WHERE: a
    // non-numeric count, PERCENT, WITH TIES, a TOP in a subquery or a union, or a TOP on UPDATE or
    // DELETE.
    const char* const refused[] = {
        "SELECT TOP X * FROM T",
        "SELECT TOP 10 PERCENT * FROM T",
        "SELECT TOP 5 WITH TIES A FROM T ORDER BY A",
        "SELECT * FROM T WHERE A IN (SELECT TOP 1 A FROM U ORDER BY A)",
        "SELECT TOP 1 A FROM T UNION SELECT TOP 1 B FROM U",
        "SELECT TOP 1 A FROM T UNION SELECT B FROM U",
        "UPDATE TOP (5) T SET A = 1",
        "DELETE TOP 5 FROM T",
    };
    DB_Dll db;
    db.gConnString = kOracle;
    for (const char* text : refused) {
        try {
            const QString given = db.ORACLE_Dicc(QString::fromUtf8(text));
            // Reached only if no exception was thrown; the text given back is printed to show how
            // it was wrongly rewritten.
            ADD_FAILURE() << text << " gave " << given.toStdString();
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), vb::errnum::InvalidProcedureCall) << text;
            EXPECT_TRUE(e.description().contains(QStringLiteral("cannot be rewritten for Oracle"))) << text;
        }
    }
}

TEST_F(OracleScript, RunsStatementsOneByOneInsideTheScriptsTransaction)
{
    // SET NOCOUNT ON and BEGIN TRANSACTION are not sent as statements. The line break and "GO"
    // inside the quoted literal stay part of the INSERT.
    QString script = QStringLiteral("SET NOCOUNT ON\r\nBEGIN TRANSACTION\r\n\r\n"
                                    "INSERT INTO PRUEBA (A, B) VALUES (1, 'DELETE\r\nGO ME')\r\n\r\n"
                                    "UPDATE PRUEBA SET A = 2 WHERE A = 1");
    long affected = 10;
    db.EjecutaConsultaSQL(script, affected);

    EXPECT_EQ(fixture.plan().statements,
              QStringList({QStringLiteral("INSERT INTO PRUEBA (A, B) VALUES (1, 'DELETE\r\nGO ME')"),
                           QStringLiteral("UPDATE PRUEBA SET A = 2 WHERE A = 1")}));
    // Each statement affects one row, and the counts are added to the value passed in, so 10
    // becomes 12.
    EXPECT_EQ(affected, 12);
    EXPECT_TRUE(db.gCnn().InTransaction());
    // A script that ran to its end is left empty. The transaction it began is still open, and the
    // test commits it before reading the row.
    EXPECT_EQ(script, QString());
    db.gCnn().CommitTrans();
    EXPECT_EQ(valueOf(QStringLiteral("SELECT B FROM PRUEBA WHERE A = 2")), QStringLiteral("DELETE\r\nGO ME"));
}

// "GO" lines separate batches wherever they stand, the last line included;
// a GO inside a literal stays.
TEST_F(OracleScript, GoLinesAreNeverSent)
{
    // Each ending puts the final GO differently: with or without a line break after it, with
    // blanks and lower case, or after a bare newline.
    for (const char* ending : {"\r\nGO", "\r\nGO\r\n", "\r\n  go  ", "\nGO"}) {
        fixture.plan().statements.clear();
        QString script = QStringLiteral("INSERT INTO PRUEBA (A, B) VALUES (7, 'X\r\nGO')\r\nGO\r\n"
                                        "UPDATE PRUEBA SET A = 8 WHERE A = 7")
            + QString::fromLatin1(ending);
        long affected = 0;
        db.EjecutaConsultaSQL(script, affected);
        EXPECT_EQ(fixture.plan().statements,
                  QStringList({QStringLiteral("INSERT INTO PRUEBA (A, B) VALUES (7, 'X\r\nGO')"),
                               QStringLiteral("UPDATE PRUEBA SET A = 8 WHERE A = 7")}))
            << QString::fromLatin1(ending).toStdString();
        EXPECT_EQ(db.gCnn().errors().Count(), 0);
    }
}

TEST_F(OracleScript, ConditionalTestsAndTransactionWords)
{
    QString script = QStringLiteral("BEGIN TRANS IF NOT EXISTS (SELECT * FROM PRUEBA WHERE A = 2) "
                                    "INSERT INTO PRUEBA (A) VALUES (2) ROLLBACK TRANSACTION");
    long affected = 0;
    db.EjecutaConsultaSQL(script, affected);
    // The IF NOT EXISTS test is not sent as a statement; only the INSERT is recorded.
    EXPECT_EQ(fixture.plan().statements, QStringList({QStringLiteral("INSERT INTO PRUEBA (A) VALUES (2)")}));
    EXPECT_FALSE(db.gCnn().InTransaction());
    // The script's ROLLBACK TRANSACTION undoes the insert and ends the transaction.
    EXPECT_EQ(valueOf(QStringLiteral("SELECT COUNT(*) FROM PRUEBA")), QStringLiteral("0"));
}

// A script that runs inside its caller's transaction joins it: whatever the
// script meets, even its own ROLLBACK, ends its run as a failure the caller
// hears, and the caller's transaction is left for its owner to decide.
TEST_F(OracleScript, InsideTheCallersTransactionTheOwnerDecides)
{
    const struct {
        const char* script;
        // The part of the script left unrun, which the script argument must hold afterwards.
        const char* resto;
    } cases[] = {
        {"BEGIN TRANSACTION INSERT INTO PRUEBA (A) VALUES (2) ROLLBACK TRANSACTION", "ROLLBACK"},
        {"INSERT INTO PRUEBA (A) VALUES (2) ROLLBACK", "ROLLBACK"},
        {"BEGIN TRANSACTION INSERT INTO PRUEBA (A) VALUES (2) INSERT INTO NOEXISTE (A) VALUES (3) COMMIT",
         "INSERT INTO NOEXISTE (A) VALUES (3) COMMIT"},
    };
    for (const auto& c : cases) {
        fixture.run(db, {QStringLiteral("DELETE FROM PRUEBA")});
        // The owner's transaction is opened before the script runs, and its row A = 1 must survive
        // whatever the script does.
        db::Transaccion owner(db, QStringLiteral("Prueba"));
        db.gCnn().Execute(QStringLiteral("INSERT INTO PRUEBA (A) VALUES (1)"));
        QString script = QString::fromLatin1(c.script);
        long affected = 0;
        db.EjecutaConsultaSQL(script, affected);
        EXPECT_GT(db.gCnn().errors().Count(), 0) << c.script;
        EXPECT_EQ(script, QString::fromLatin1(c.resto)) << c.script;
        // The script must not end the caller's transaction; the owner can still commit it.
        ASSERT_EQ(owner.estado(), db::Transaccion::Estado::Abierta) << c.script;
        EXPECT_TRUE(owner.confirma()) << c.script;
        EXPECT_EQ(valueOf(QStringLiteral("SELECT COUNT(*) FROM PRUEBA WHERE A = 1")), QStringLiteral("1"))
            << c.script;
    }
}

// A script's transaction spans runs until a script's COMMIT or ROLLBACK ends
// it; a statement that fails before that rolls it back, whichever run began it.
TEST_F(OracleScript, TheScriptsTransactionSpansRuns)
{
    // The first run always begins a transaction and inserts A = 1. The second run decides the
    // outcome: 2 rows after COMMIT, and 0 after ROLLBACK or a failed statement, which also undoes
    // the first run's row.
    const struct {
        const char* segundo;
        const char* filas;
    } cases[] = {
        {"INSERT INTO PRUEBA (A) VALUES (2) COMMIT TRANSACTION", "2"},
        {"INSERT INTO PRUEBA (A) VALUES (2) ROLLBACK TRANSACTION", "0"},
        {"INSERT INTO PRUEBA (A) VALUES (2) INSERT INTO NOEXISTE (A) VALUES (3) COMMIT", "0"},
    };
    for (const auto& c : cases) {
        fixture.run(db, {QStringLiteral("DELETE FROM PRUEBA")});
        QString primero = QStringLiteral("BEGIN TRANSACTION INSERT INTO PRUEBA (A) VALUES (1)");
        QString segundo = QString::fromLatin1(c.segundo);
        long affected = 0;
        db.EjecutaConsultaSQL(primero, affected);
        EXPECT_TRUE(db.gCnn().InTransaction()) << c.segundo;
        db.EjecutaConsultaSQL(segundo, affected);
        EXPECT_FALSE(db.gCnn().InTransaction()) << c.segundo;
        EXPECT_EQ(valueOf(QStringLiteral("SELECT COUNT(*) FROM PRUEBA")), QString::fromLatin1(c.filas))
            << c.segundo;
    }
}

TEST_F(OracleScript, FailureLeavesTheRestOfTheScript)
{
    QString script = QStringLiteral("INSERT INTO PRUEBA (A) VALUES (3)\r\nINSERT INTO NOEXISTE (A) VALUES (4)\r\n"
                                    "UPDATE PRUEBA SET A = 5");
    long affected = 0;
    db.EjecutaConsultaSQL(script, affected);
    // The failing statement is the second one recorded; the UPDATE after it is never sent.
    EXPECT_EQ(fixture.plan().statements.size(), 2);
    // The unrun rest of the script, the failing statement included, is left in the argument, its
    // lines joined by a blank.
    EXPECT_EQ(script, QStringLiteral("INSERT INTO NOEXISTE (A) VALUES (4) UPDATE PRUEBA SET A = 5"));
    EXPECT_GT(db.gCnn().errors().Count(), 0);
    // The row from the statement before the failure stays.
    EXPECT_EQ(valueOf(QStringLiteral("SELECT A FROM PRUEBA")), QStringLiteral("3"));
}

TEST_F(OracleScript, NoResultNoticeAloneIsCleared)
{
    // The notice is the only error that may be cleared; the other one must stay.
    const ado::Error notice{265929, QStringLiteral("no result"), QString(), QString(), 0};
    const ado::Error other{5, QStringLiteral("other"), QString(), QString(), 0};
    struct Case {
        QList<ado::Error> before;
        int after;
    } cases[] = {{{notice}, 0}, {{notice, other}, 2}, {{other}, 1}};
    for (const Case& c : cases) {
        db.gCnn().errors().Clear();
        for (const ado::Error& e : c.before)
            db.gCnn().errors().Append(e);
        QString script = QStringLiteral("SELECT 1");
        long affected = 0;
        db.EjecutaConsultaSQL(script, affected);
        EXPECT_EQ(db.gCnn().errors().Count(), c.after);
        // In every case the script is left as given. The check after the loop shows no statement
        // was sent in any of them.
        EXPECT_EQ(script, QStringLiteral("SELECT 1"));
    }
    EXPECT_TRUE(fixture.plan().statements.isEmpty());
}

} // namespace
