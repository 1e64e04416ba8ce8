#include "AdoFixture.h"

namespace {

using ServerTextRules = AdoFixture;

// A table hint after the target of an INSERT is a hint, never a list of
// columns, and a text of several INSERTs answers the rows of all of them,
// whichever way each one runs (values bound, rewritten, or from a SELECT).
TEST_F(ServerTextRules, InsertHintsAndTheRowsOfEveryInsertOfAText)
{
    cnn.Execute(QStringLiteral("CREATE TABLE T (A INT, B VARCHAR(10) COLLATE SQLSERVER)"));
    const struct {
        const char* sql;
        long rows;
        int sum; // of A over the table afterwards
    } cases[] = {
        {"INSERT INTO T (NOLOCK) VALUES (1, 'a')", 1, 1},
        {"INSERT INTO T (NOLOCK, ROWLOCK) VALUES (1, 'a'), (2, 'b')", 2, 3},
        {"INSERT INTO T WITH (NOLOCK) VALUES (4, 'd')", 1, 4},
        {"INSERT INTO T (A, B) VALUES (1, 'a')\r\nINSERT INTO T (A, B) VALUES (2, 'b'), (3, 'c')", 3, 6},
        {"INSERT INTO T (NOLOCK) VALUES (1, 'a')\r\nINSERT INTO T SELECT A + 1, B FROM T", 2, 3},
        {"INSERT INTO T (A, B) VALUES (1, 'a'), (2, 'b')\r\nINSERT INTO T (NOLOCK) SELECT A + 10, B FROM T\r\n"
         "INSERT INTO T (A) VALUES (5)",
         5, 31},
    };
    for (const auto& c : cases) {
        cnn.Execute(QStringLiteral("DELETE FROM T"));
        long rows = 0;
        EXPECT_EQ(errorOf([&] { cnn.Execute(QString::fromUtf8(c.sql), &rows); }), 0) << c.sql;
        EXPECT_EQ(rows, c.rows) << c.sql;
        EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(A) FROM T")).toInt(), c.sum) << c.sql;
    }
}

// A conversion to SYSNAME keeps 128 characters and gives a text, whether
// written CONVERT or CAST; TEXT and NTEXT keep the whole text; CHAR and
// NCHAR are padded with blanks to their length, as the server pads them.
TEST_F(ServerTextRules, ConversionsToTextTypesKeepWhatTheServerKeeps)
{
    const QString x128(128, u'x');
    const QString x200(200, u'x');
    const struct {
        const char* sql;
        QString expected;
    } cases[] = {
        {"SELECT CAST('abc' AS SYSNAME)", QStringLiteral("abc")},
        {"SELECT CONVERT(SYSNAME, 'abc')", QStringLiteral("abc")},
        {"SELECT CAST(' 12' AS sysname) + '|'", QStringLiteral(" 12|")},
        {"SELECT CAST(REPLICATE('x', 200) AS SYSNAME)", x128},
        {"SELECT CONVERT(SYSNAME, REPLICATE('x', 200))", x128},
        {"SELECT CONVERT(TEXT, REPLICATE('x', 200))", x200},
        {"SELECT CONVERT(NTEXT, REPLICATE('x', 200))", x200},
        {"SELECT CAST(REPLICATE('x', 200) AS TEXT)", x200},
        {"SELECT CONVERT(NCHAR(5), 'ab') + '|'", QStringLiteral("ab   |")},
        {"SELECT CONVERT(CHAR(4), 'ñ') + '|'", QStringLiteral("ñ   |")},
        {"SELECT CAST('ab' AS NCHAR(4)) + '|'", QStringLiteral("ab  |")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scalar(QString::fromUtf8(c.sql)).toString().toStdString(), c.expected.toStdString()) << c.sql;
}

// Only blanks are trailing blanks: a text of blanks alone is LIKE and equal
// to '', while a tab or a line break at the end is a character to match.
TEST_F(ServerTextRules, OnlyBlanksAreTrailingForLikeAndEquals)
{
    const struct {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"'   '", "''", true},
        {"'abc  '", "'abc'", true},
        {"'abc' + CHAR(9)", "'abc'", false},
        {"'abc' + CHAR(10)", "'abc'", false},
        {"'abc' + CHAR(13) + CHAR(10)", "'abc'", false},
        {"'abc ' + CHAR(9) + ' '", "'abc'", false},
        {"'abc' + CHAR(9) + '  '", "'abc' + CHAR(9)", true},
        {"CHAR(9)", "''", false},
    };
    for (const auto& c : cases) {
        for (const char* op : {"LIKE", "="}) {
            const QString sql = QStringLiteral("SELECT CASE WHEN %1 %2 %3 THEN 1 ELSE 0 END")
                                    .arg(QLatin1StringView(c.text), QLatin1StringView(op),
                                         QLatin1StringView(c.pattern));
            EXPECT_EQ(scalar(sql).toInt(), c.matches ? 1 : 0) << qPrintable(sql);
        }
    }
}

} // namespace
