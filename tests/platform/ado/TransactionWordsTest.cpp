#include "platform/ado/TransactionWords.h"

#include <gtest/gtest.h>

namespace {

using ado::sql::TransactionWords;

// One reading of a script answers for any nesting it starts from, as if its
// words were followed one by one: a COMMIT never takes the nesting below
// none, a ROLLBACK ends every level, a rollback to a savepoint ends none, and
// only the words as SQL count, whichever server's words they are.
TEST(TransactionWords, AScriptMovesTheNestingAsItsWordsDoInTurn)
{
    struct Caso {
        const char* texto;
        int antes;
        int despues;
        bool deshace;
    };
    const Caso casos[] = {
        {"INSERT INTO T VALUES (1)", 2, 2, false},
        {"BEGIN TRAN INSERT INTO T VALUES (1) BEGIN TRANSACTION", 0, 2, false},
        {"begin /* why */\r\n transaction; commit", 1, 1, false},
        {"COMMIT COMMIT BEGIN TRAN", 1, 1, false},
        {"BEGIN TRAN COMMIT COMMIT COMMIT", 3, 1, false},
        {"COMMIT", 0, 0, false},
        {"BEGIN TRAN ROLLBACK BEGIN TRAN", 4, 1, true},
        {"UPDATE T SET A = 1 ROLLBACK", 2, 0, true},
        {"BEGIN END", 1, 1, false},
        {"SELECT 'BEGIN TRAN', [COMMIT] -- ROLLBACK", 1, 1, false},
        {"SELECT 1 /* ROLLBACK */ BEGIN\rTRAN", 0, 1, false},
        // savepoints
        {"ROLLBACK TO SAVEPOINT s", 1, 1, false},
        {"rollback work to s", 2, 2, false},
        {"SAVE TRAN s\rINSERT INTO T VALUES (1)\rROLLBACK TRAN s", 1, 1, false},
        {"SAVE TRANSACTION [punto uno] ROLLBACK TRANSACTION [PUNTO UNO]", 1, 1, false},
        {"SAVEPOINT s; ROLLBACK TRANSACTION TO SAVEPOINT s; RELEASE SAVEPOINT s", 1, 1, false},
        {"BEGIN TRAN t1 INSERT INTO T VALUES (1) ROLLBACK TRAN t1", 0, 0, true},
        {"ROLLBACK TRAN\rINSERT INTO T VALUES (1)", 2, 0, true},
        // the other server's words
        {"START TRANSACTION; INSERT INTO T VALUES (1)", 0, 1, false},
        {"BEGIN; INSERT INTO T VALUES (1); END;", 0, 0, false},
        {"begin work", 0, 1, false},
        {"BEGIN ISOLATION LEVEL SERIALIZABLE", 0, 1, false},
        {"BEGIN", 0, 1, false},
        {"INSERT INTO T VALUES (1); ABORT", 1, 0, true},
        {"END TRANSACTION", 1, 0, false},
        {"COMMIT AND CHAIN", 1, 1, false},
        {"ROLLBACK AND CHAIN", 2, 1, true},
        {"COMMIT PREPARED 'x'", 1, 1, false},
        // words that are no transaction's
        {"SELECT CASE WHEN A = 1 THEN 2 ELSE 3 END FROM T; END", 1, 0, false},
        {"UPDATE T SET A = CASE WHEN B = 1 THEN 'x' ELSE 'y' END WHERE C = 2", 1, 1, false},
        {"UPDATE T SET A = CASE WHEN B = 1 THEN 'x' END; END", 1, 0, false},
        {"SELECT 1; /* the end */ END", 1, 0, false},
        {"SELECT 1; -- the end\r\nEND", 1, 0, false},
        {"UPDATE T SET START = 1, ABORT = 2 WHERE PENDIENTE = 'END'", 1, 1, false},
        {"BEGIN TRY INSERT INTO T VALUES (1) END TRY", 1, 1, false},
        {"BEGIN UPDATE T SET A = 1; END", 1, 1, false},
        {"INSERT INTO T VALUES ($$ ROLLBACK $$)", 1, 1, false},
        {"INSERT INTO T VALUES ($x$ it's $y$ ROLLBACK $x$)", 1, 1, false},
        {"INSERT INTO T VALUES (E'it\\'s; ROLLBACK')", 1, 1, false},
        {"INSERT INTO T VALUES (e'a\\\\'); ROLLBACK", 1, 0, true},
        {"SELECT $1 FROM T; COMMIT", 1, 0, false},
    };
    for (const Caso& caso : casos) {
        const TransactionWords palabras(QString::fromLatin1(caso.texto));
        EXPECT_EQ(palabras.depthAfter(caso.antes), caso.despues) << caso.texto;
        EXPECT_EQ(palabras.rollsBack(), caso.deshace) << caso.texto;
        EXPECT_FALSE(palabras.uncertain()) << caso.texto;
    }
}

// Where the words may or may not run, or roll back to a name this text did
// not make, the nesting after the text cannot be known from it.
TEST(TransactionWords, WordsThatMayNotRunOrMayNotEndTheTransactionAreUncertain)
{
    struct Caso {
        const char* texto;
        bool incierto;
    };
    const Caso casos[] = {
        {"IF @@ERROR <> 0\r\n ROLLBACK TRAN", true},
        {"IF NOT EXISTS (SELECT 1 FROM T) AND @a = 1 COMMIT", true},
        {"IF EXISTS (SELECT 1 FROM T) DELETE FROM T\rBEGIN TRAN", false},
        {"IF @a = 1 BEGIN UPDATE T SET A = 1 COMMIT END", true},
        {"IF @a = 1 UPDATE T SET A = 1 ELSE ROLLBACK", true},
        {"WHILE @a > 0 BEGIN TRAN", true},
        {"BEGIN TRY INSERT INTO T VALUES (1) END TRY BEGIN CATCH ROLLBACK END CATCH", true},
        {"ROLLBACK TRAN s", true},
        {"ROLLBACK TRANSACTION @nombre", true},
        {"EXEC('ROLLBACK')", true},
        {"EXEC('END')", true},
        {"DO 'END'", true},
        {"EXEC sp_executesql N'SELECT ''COMMIT'''", false},
        {"DO $$BEGIN COMMIT; END$$", true},
        {"CREATE PROCEDURE P AS BEGIN TRAN", true},
        {"PREPARE TRANSACTION 'x'", true},
        {"SELECT CASE WHEN A = 1 THEN 2 ELSE 3 END FROM T ROLLBACK", false},
        {"IF @a = 1 BEGIN UPDATE T SET A = 1 END COMMIT", false},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(TransactionWords(QString::fromLatin1(caso.texto)).uncertain(), caso.incierto) << caso.texto;
}

// What either server does with each text: the nesting it leaves and
// whether a reading from here cannot know it.
TEST(TransactionWords, TextsTheServerRunsPlainlyAreReadRight)
{
    struct Caso {
        const char* texto;
        int antes;
        int despues;
        bool incierto;
    };
    const Caso casos[] = {
        // every later statement opens a transaction the text does not show
        {"SET IMPLICIT_TRANSACTIONS ON", 0, 0, true},
        {"set implicit_transactions on; INSERT INTO T VALUES (1)", 0, 0, true},
        {"SET IMPLICIT_TRANSACTIONS OFF", 1, 1, false},
        // the IF of a statement, not a condition
        {"DROP TABLE IF EXISTS T; COMMIT", 1, 0, false},
        {"CREATE TABLE IF NOT EXISTS T (A INT); COMMIT", 1, 0, false},
        {"DROP INDEX IF EXISTS IX ON T\rCOMMIT", 1, 0, false},
        {"IF EXISTS (SELECT 1 FROM T) COMMIT", 1, 0, true},
        // only an EXEC's own argument runs as SQL
        {"EXEC P 'a'\rINSERT INTO T VALUES ('ROLLBACK')", 1, 1, false},
        {"EXEC ('SELECT 1') INSERT INTO T VALUES ('COMMIT')", 1, 1, false},
        {"EXEC sp_executesql N'COMMIT'\rINSERT INTO T VALUES ('x')", 1, 1, true},
        {"EXEC ('SELECT 1' + 'COMMIT')", 1, 1, true},
        {"EXEC P 'a'; DO $$BEGIN ROLLBACK; END$$", 1, 1, true},
        // PostgreSQL's END IF and END LOOP close no block
        {"DO $$BEGIN IF x THEN NULL; END IF; LOOP EXIT; END LOOP; END$$", 1, 1, false},
        {"DO $$BEGIN <<l>> LOOP EXIT; END LOOP l; END$$; COMMIT", 1, 0, false},
        {"DO $$BEGIN IF x THEN NULL; END IF; COMMIT; END$$", 1, 1, true},
        // a number ends where a word begins
        {"SELECT 1COMMIT", 1, 0, false},
        {"SELECT 1.5ROLLBACK", 2, 0, false},
    };
    for (const Caso& caso : casos) {
        const TransactionWords palabras(QString::fromLatin1(caso.texto));
        EXPECT_EQ(palabras.uncertain(), caso.incierto) << caso.texto;
        if (!caso.incierto) {
            EXPECT_EQ(palabras.depthAfter(caso.antes), caso.despues) << caso.texto;
        }
    }
}

// The quick look sends to the full reading every text where a word may move
// the nesting: after a digit, and where a letter outside ASCII may stand for
// one of its letters (the Kelvin sign for K, the dotted and dotless I for I).
TEST(TransactionWords, TheQuickLookLetsThroughOnlyTextsWithoutTheWords)
{
    struct Caso {
        const char16_t* texto;
        bool puede;
    };
    const Caso casos[] = {
        {u"SELECT A FROM T WHERE B = 'x'", false},
        {u"UPDATE ACOMMIT SET X_COMMIT = 1", false},
        {u"SELECT Artículo FROM T", false},
        {u"SELECT 1COMMIT", true},
        {u"SET IMPLICIT_TRANSACTIONS ON", true},
        {u"commit", true},
        {u"SELECT 'İ'", true},
        {u"SELECT 'ı'", true},
        {u"ROLLBACK", true},
    };
    for (const Caso& caso : casos) {
        const QString texto = QString::fromUtf16(caso.texto);
        EXPECT_EQ(ado::sql::mayMoveNesting(texto), caso.puede) << qPrintable(texto);
    }
}

// The Kelvin sign compares equal to K regardless of case: the reading that
// skips texts without the words must not skip this one.
TEST(TransactionWords, ALetterOutsideAsciiStillCountsWhereItComparesEqual)
{
    EXPECT_TRUE(TransactionWords(QStringLiteral("ROLLBAC\u212A")).rollsBack());
    EXPECT_EQ(TransactionWords(QStringLiteral("Artículo BEGIN TRAN")).depthAfter(0), 1);
}

// A long script is read as it is scanned, keeping only the words around the
// one being read: a word still sees the ones before and after it wherever
// it stands in the script.
TEST(TransactionWords, AWordFarIntoALongScriptReadsItsNeighbours)
{
    for (int relleno = 0; relleno < 300; ++relleno) {
        const QString medio = QStringLiteral("SELECT 1 ").repeated(relleno);
        const TransactionWords punto(QStringLiteral("SAVE TRAN s ") + medio
                                     + QStringLiteral("ROLLBACK TRAN s; BEGIN TRAN t COMMIT TRAN t"));
        EXPECT_EQ(punto.depthAfter(1), 1) << relleno;
        EXPECT_FALSE(punto.rollsBack()) << relleno;
        EXPECT_FALSE(punto.uncertain()) << relleno;
        const TransactionWords fin(medio + QStringLiteral("SELECT CASE WHEN A = 1 THEN 2 END; END"));
        EXPECT_EQ(fin.depthAfter(1), 0) << relleno;
    }
}

} // namespace
