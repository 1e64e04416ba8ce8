#include "platform/ado/TransactionWords.h"

#include <gtest/gtest.h>

namespace {

using ado::sql::TransactionWords;

// One reading of a script answers for any nesting it starts from, as if its
// words were followed one by one: a COMMIT never takes the nesting below
// none, a ROLLBACK ends every level, and only the words as SQL count.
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
    };
    for (const Caso& caso : casos) {
        const TransactionWords palabras(QString::fromLatin1(caso.texto));
        EXPECT_EQ(palabras.depthAfter(caso.antes), caso.despues) << caso.texto;
        EXPECT_EQ(palabras.rollsBack(), caso.deshace) << caso.texto;
    }
}

// The Kelvin sign compares equal to K regardless of case: the reading that
// skips texts without the words must not skip this one.
TEST(TransactionWords, ALetterOutsideAsciiStillCountsWhereItComparesEqual)
{
    EXPECT_TRUE(TransactionWords(QStringLiteral("ROLLBAC\u212A")).rollsBack());
    EXPECT_EQ(TransactionWords(QStringLiteral("Artículo BEGIN TRAN")).depthAfter(0), 1);
}

} // namespace
