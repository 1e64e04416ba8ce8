/*
 * Tests for a translator that turns SQL Server text into SQLite statements: each case gives a
 * script to SqlServerDialect::translate and checks the list of statements it returns, or the
 * DialectError it throws. The checks cover the number of statements, their exact text, or the
 * error's native number and message. Two helpers wrap translate on a default-constructed dialect,
 * and one of them turns a result that is not exactly one statement into a marker that names the
 * count. Where the meaning of "+" depends on column types, the dialect is built with a catalog
 * callback. translateBindingLiterals is checked for the literals it lifts out as bound values, and
 * tokenReads is compared with the tokenizer's count to bound the work done on plain inserts.
 */
#include "platform/ado/SqlTokenizer.h"
#include "platform/ado/sqlite/SqlServerDialect.h"

#include <gtest/gtest.h>

#include <limits>

using ado::sqlite::DialectError;
using ado::sqlite::SqlServerDialect;

namespace {

// Each call builds a fresh dialect, so nothing one case leaves in a dialect reaches the next.
QStringList translate(const char* sql)
{
    return SqlServerDialect().translate(QString::fromUtf8(sql));
}

QString one(const char* sql)
{
    const QStringList out = translate(sql);
    // Two statements come back as "<2 statements: SELECT 1 | SELECT 2>" and none as "<0
    // statements: >". Neither can equal an expected single statement, so a wrong split fails and
    // the message shows how the script was cut.
    return out.size() == 1 ? out.first() : QStringLiteral("<%1 statements: %2>").arg(out.size()).arg(out.join(" | "));
}

} // namespace

TEST(SqlServerDialect, RewritesEachConstruct)
{
    // Comparisons are exact, so blanks count. A removed hint or TOP leaves the blanks that
    // surrounded it: "SELECT TOP 1 * FROM T" becomes "SELECT  * FROM T", with two spaces. COLLATE
    // SQLSERVER is added after a literal or "?" on the right of a comparison operator, and never
    // inside IN, LIKE or "||".
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"SELECT * FROM T with(nolock) WHERE A=1", "SELECT * FROM T   WHERE A=1"},
        {"SELECT * FROM T WITH ( NOLOCK ) where a = 1", "SELECT * FROM T   where a = 1"},
        {"SELECT * FROM T (NOLOCK)", "SELECT * FROM T"},
        {"SELECT * FROM T WITH (NOLOCK, ROWLOCK)", "SELECT * FROM T"},
        {"SELECT TOP 1 * FROM T ORDER BY A", "SELECT  * FROM T ORDER BY A LIMIT 1"},
        {"SELECT TOP (5) A FROM T", "SELECT  A FROM T LIMIT 5"},
        {"SELECT DISTINCT TOP 3 A FROM T", "SELECT DISTINCT  A FROM T LIMIT 3"},
        {"SELECT A FROM T WHERE B IN (SELECT TOP 2 B FROM U ORDER BY B) ORDER BY A",
         "SELECT A FROM T WHERE B IN (SELECT  B FROM U ORDER BY B LIMIT 2) ORDER BY A"},
        {"SELECT TOP 1 A FROM T WHERE B = (SELECT MAX(B) FROM U)",
         "SELECT  A FROM T WHERE B = (SELECT MAX(B) FROM U) LIMIT 1"},
        {"DELETE T WHERE A = 1", "DELETE FROM T WHERE A = 1"},
        {"DELETE FROM T WHERE A = 1", "DELETE FROM T WHERE A = 1"},
        {"UPDATE T SET T.A = 1, T.B = U.B FROM U WHERE T.K = U.K",
         "UPDATE T SET A = 1, B = U.B FROM U WHERE T.K = U.K"},
        {"SELECT ISNULL(A, 0) FROM T", "SELECT IFNULL(A, 0) FROM T"},
        {"SELECT LEN(A), GETDATE(), SUBSTRING(A, 1, 4), CHARINDEX('x', A) FROM T",
         "SELECT LEN(A), GETDATE(), SUBSTRING(A, 1, 4), CHARINDEX('x', A) FROM T"},
        {"SELECT 'a' + B + 'c' FROM T", "SELECT 'a' || B || 'c' FROM T"},
        {"SELECT A + B FROM T", "SELECT A + B FROM T"},
        {"SELECT LTRIM(A) + B, A + 1 FROM T", "SELECT LTRIM(A) || B, A + 1 FROM T"},
        {"SELECT ISNULL(A, '') + ISNULL(B, '') FROM T", "SELECT IFNULL(A, '') || IFNULL(B, '') FROM T"},
        {"SELECT CAST(N AS VARCHAR(10)) + A FROM T", "SELECT SUBSTR(CAST(N AS VARCHAR(10)), 1, 10) || A FROM T"},
        {"SELECT (A + 'x') + B FROM T", "SELECT (A || 'x') || B FROM T"},
        {"SELECT CONVERT(varchar, N) + A FROM T", "SELECT SUBSTR(CAST( N AS TEXT), 1, 30) || A FROM T"},
        {"SELECT CONVERT(INT, A) FROM T", "SELECT CAST( A AS INTEGER) FROM T"},
        {"SELECT CONVERT(NVARCHAR, F, 103) FROM T", "SELECT SUBSTR(strftime('%d/%m/%Y',  F), 1, 30) FROM T"},
        {"SELECT CAST(F AS DATETIME) FROM T", "SELECT CAST(F AS TEXT) FROM T"},
        {"SELECT N'año' FROM dbo.T", "SELECT 'año' FROM T"},
        {"SELECT [Nro Lote], [dbo].[T].A FROM [dbo].[T]", "SELECT \"Nro Lote\", \"T\".A FROM \"T\""},
        {"SELECT A FROM T WHERE B = 'x'", "SELECT A FROM T WHERE B = 'x' COLLATE SQLSERVER"},
        {"SELECT A FROM T WHERE LTRIM(RTRIM(B)) ='x' AND C <> ?",
         "SELECT A FROM T WHERE LTRIM(RTRIM(B)) ='x' COLLATE SQLSERVER AND C <> ? COLLATE SQLSERVER"},
        {"SELECT TOP 1 * FROM T WHERE LTRIM(RTRIM(B)) ='x'",
         "SELECT  * FROM T WHERE LTRIM(RTRIM(B)) ='x' COLLATE SQLSERVER LIMIT 1"},
        {"SELECT A FROM T WHERE B = (SELECT TOP 1 B FROM U WHERE C = 'x')",
         "SELECT A FROM T WHERE B = (SELECT  B FROM U WHERE C = 'x' COLLATE SQLSERVER LIMIT 1)"},
        {"SELECT A FROM T WHERE B < 'a' OR B > 'b' OR B <= 'c' OR B >= 'd' OR B != 'e' OR B !< 'f' OR B !> 'g'",
         "SELECT A FROM T WHERE B < 'a' COLLATE SQLSERVER OR B > 'b' COLLATE SQLSERVER OR B <= 'c' COLLATE SQLSERVER "
         "OR B >= 'd' COLLATE SQLSERVER OR B != 'e' COLLATE SQLSERVER OR B !< 'f' COLLATE SQLSERVER "
         "OR B !> 'g' COLLATE SQLSERVER"},
        {"SELECT A FROM T WHERE B IN ('a','b') OR C LIKE 'c' OR 'd' || B = E",
         "SELECT A FROM T WHERE B IN ('a','b') OR C LIKE 'c' OR 'd' || B = E"},
        {"BEGIN TRANSACTION", "BEGIN IMMEDIATE"},
        {"begin tran", "BEGIN IMMEDIATE"},
        {"COMMIT TRANSACTION", "COMMIT"},
        {"ROLLBACK TRAN", "ROLLBACK"},
        {"COMMIT WORK", "COMMIT"},
        {"BEGIN TRAN T1", "BEGIN IMMEDIATE"},
        {"SELECT TOP 100 PERCENT * FROM T ORDER BY A", "SELECT  * FROM T ORDER BY A"},
        {"SELECT A FROM T WHERE B IN (SELECT TOP (100) PERCENT B FROM U)", "SELECT A FROM T WHERE B IN (SELECT  B FROM U)"},
        {"SELECT A -- x\rFROM T", "SELECT A  \rFROM T"},
        {"SELECT A /* x /* y */ z */ FROM T", "SELECT A   FROM T"},
    };
    // Streaming c.in into the failure message names the case that broke, since the loop runs every
    // row of the table in one test.
    for (const auto& c : cases)
        EXPECT_EQ(one(c.in), QString::fromUtf8(c.out)) << c.in;
}

TEST(SqlServerDialect, LeavesLiteralsAndQuotedNamesUntouched)
{
    // Every text here holds a construct that translate would otherwise rewrite, but only inside a
    // quoted literal or a double-quoted name. The expected output is therefore the input itself.
    const char* const texts[] = {
        "SELECT 'with(nolock)' FROM T",
        "SELECT 'TOP 5' FROM T",
        "SELECT 'a + b', 'x' FROM T",
        "SELECT '[x]' FROM T",
        "SELECT 'dbo.T', 'DELETE T WHERE', 'it''s ISNULL(' FROM T",
        "SELECT \"with(nolock)\" FROM T",
    };
    for (const char* text : texts)
        EXPECT_EQ(one(text), QString::fromUtf8(text)) << text;
    // Only the N prefix of a national literal is removed; the brackets, "+" and TOP inside it are
    // left alone.
    EXPECT_EQ(one("SELECT N'x + [y] TOP 1' FROM T"), QStringLiteral("SELECT 'x + [y] TOP 1' FROM T"));
}

// What is added or dropped never joins two pieces into one: a collation
// before a word written right after its literal, literals once their N goes,
// and the style of a CONVERT is kept as a pattern or dropped only where the
// server reads none.
TEST(SqlServerDialect, KeepsPiecesApartAndStylesWhereTheyMatter)
{
    // These cases need spacing a rewrite must add. In '2'AND, the collation has to be separated
    // from AND by a blank. In N'a'N'b', dropping the N leaves two literals that need a blank
    // between them. The CONVERT styles 112, 108 and 120 become strftime patterns, while a style on
    // a non-character target is dropped.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"SELECT A FROM T WHERE ID = '2'AND A = 0", "SELECT A FROM T WHERE ID = '2' COLLATE SQLSERVER AND A = 0"},
        {"SELECT A FROM T WHERE (ID = ?)", "SELECT A FROM T WHERE (ID = ? COLLATE SQLSERVER)"},
        {"SELECT N'a' 'b'", "SELECT 'a' 'b'"},
        {"SELECT N'a'N'b' FROM T", "SELECT 'a' 'b' FROM T"},
        {"SELECT 'a'N'b' FROM T", "SELECT 'a' 'b' FROM T"},
        {"SELECT N'it''s' FROM T", "SELECT 'it''s' FROM T"},
        {"SELECT CONVERT(VARCHAR(8), F, 112) FROM T", "SELECT SUBSTR(strftime('%Y%m%d',  F), 1, 8) FROM T"},
        {"SELECT CONVERT(CHAR(8), F, 108) FROM T", "SELECT SUBSTR(strftime('%H:%M:%S',  F) || '        ', 1, 8) FROM T"},
        {"SELECT CONVERT(VARCHAR, F, 120) FROM T", "SELECT SUBSTR(strftime('%Y-%m-%d %H:%M:%S',  F), 1, 30) FROM T"},
        {"SELECT CONVERT(VARCHAR, F, 0) FROM T", "SELECT SUBSTR(CAST( F AS TEXT), 1, 30) FROM T"},
        {"SELECT CONVERT(DATETIME, F, 120) FROM T", "SELECT CAST( F AS TEXT) FROM T"},
        {"SELECT CONVERT(INT, A, 1) FROM T", "SELECT CAST( A AS INTEGER) FROM T"},
    };
    // Same loop as the first test; each row is reported by its input.
    for (const auto& c : cases)
        EXPECT_EQ(one(c.in), QString::fromUtf8(c.out)) << c.in;
}

TEST(SqlServerDialect, SplitsScriptsAtStatementBoundaries)
{
    // Only the statement count is checked here. The text of each piece is covered in
    // EveryStatementOfAScriptKeepsItsOwnText.
    const struct {
        const char* in;
        int statements;
    } cases[] = {
        {"INSERT INTO T VALUES (1)\rINSERT INTO T VALUES (2)\r\nDELETE T WHERE A = 3", 3},
        {"INSERT INTO T VALUES (1);INSERT INTO T VALUES (2);", 2},
        {"BEGIN TRANSACTION\rUPDATE T SET A = 1\rCOMMIT TRANSACTION", 3},
        {"SELECT A,\r\n  B\r\nFROM T\r\nWHERE A = 1", 1},
        {"INSERT INTO T (A)\r\nSELECT A FROM U", 1},
        {"SELECT A FROM T\r\nUNION ALL\r\nSELECT A FROM U", 1},
        {"UPDATE T\rSET A = 1\rWHERE B IN\r(SELECT B FROM U)", 1},
        {"CREATE VIEW V AS\rSELECT A FROM T", 1},
        {"DELETE FROM T\rSELECT COUNT(*) FROM T", 2},
        {"INSERT INTO T VALUES ('a;\rINSERT')", 1},
        {"SET NOCOUNT ON\rINSERT INTO T VALUES (1)", 1},
        {"CREATE TABLE C (K INT REFERENCES P(K) ON DELETE CASCADE\r ON UPDATE CASCADE)\rCREATE TABLE D (K INT)", 2},
        {"CREATE TABLE C (K INT)\rUPDATE C SET K = 1", 2},
        {"CREATE TRIGGER TR AFTER INSERT ON T BEGIN\r UPDATE U SET A = 1;\r DELETE FROM W; END;\rINSERT INTO T VALUES (1)", 2},
        // a transaction statement or SET NOCOUNT ends itself, on the same line too
        {"BEGIN TRAN UPDATE T SET A = 1", 2},
        {"BEGIN TRANSACTION T1 UPDATE T SET A = 1 COMMIT TRANSACTION T1", 3},
        {"SET NOCOUNT ON UPDATE T SET A = 1", 1},
        {"COMMIT TRAN DELETE FROM T", 2},
        {"COMMIT WORK DELETE T", 2},
        {"ROLLBACK DELETE T", 2},
        {"UPDATE T SET A = 1 WHERE B = 2 COMMIT", 2},
        {"INSERT INTO T VALUES (1) SET NOCOUNT OFF", 1},
        {"UPDATE T SET NOCOUNT = 1", 1},
        {"UPDATE T SET A = 1 -- BEGIN TRAN\rWHERE B = 2", 1},
        // a block comment at the start of a line is no statement of its own
        {"UPDATE T SET A = 1\r/* next */ UPDATE U SET B = 2", 2},
        {"UPDATE T SET A = 1\r  /* a */ /* b */DELETE U", 2},
        {"UPDATE T SET A = 1\r/* same statement */ WHERE B = 2", 1},
    };
    // The size is compared against int, so a case that splits into the right count with wrong text
    // still passes here.
    for (const auto& c : cases)
        EXPECT_EQ(translate(c.in).size(), c.statements) << c.in;
}

// Each statement keeps its own tokens whole, however far ahead the words
// that end it lie and however many statements come before.
TEST(SqlServerDialect, EveryStatementOfAScriptKeepsItsOwnText)
{
    // Each expected list is exact. Blank lines, comments and repeated ";" between statements
    // disappear, and no statement keeps a fragment of its neighbour.
    const struct {
        const char* in;
        QStringList out;
    } cases[] = {
        {"UPDATE T SET A = 1\r\n\r\n  \t/* c */ -- d\r\nDELETE U WHERE B = 1;;\rSELECT 1",
         {"UPDATE T SET A = 1", "DELETE FROM U WHERE B = 1", "SELECT 1"}},
        {"UPDATE T SET A = 1 SET\r\n /* c */ NOCOUNT\r\n\r\n ON UPDATE U SET B = 2", {"UPDATE T SET A = 1", "UPDATE U SET B = 2"}},
        {"UPDATE T SET A = 1\rBEGIN /* c */\r\n TRAN", {"UPDATE T SET A = 1", "BEGIN IMMEDIATE"}},
        {"UPDATE T SET A = 1 SET NOCOUNT", {"UPDATE T SET A = 1 SET NOCOUNT"}},
        // an INSERT's VALUES is its body: a SELECT on the next line is a statement of its own
        {"INSERT INTO T (A) VALUES (1)\r\nSELECT A FROM T", {"INSERT INTO T (A) VALUES (1)", "SELECT A FROM T"}},
        // a lone UNION at the end of a line joins the SELECT after it
        {"SELECT A FROM T UNION\r\nSELECT A FROM U", {"SELECT A FROM T UNION\r\nSELECT A FROM U"}},
        {"SELECT A FROM T\r\nUNION\r\nSELECT A FROM U", {"SELECT A FROM T\r\nUNION\r\nSELECT A FROM U"}},
        // a statement starts after the ";" that ended the one before
        {"UPDATE T SET A = 1;DELETE U", {"UPDATE T SET A = 1", "DELETE FROM U"}},
        {"SELECT 1;\rSELECT 2;SELECT 3", {"SELECT 1", "SELECT 2", "SELECT 3"}},
        {"UPDATE T SET A = 1;COMMIT", {"UPDATE T SET A = 1", "COMMIT"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translate(c.in), c.out) << c.in;

    // Builds 500 inserts, each of the form "INSERT INTO T VALUES (i, 'vi')", joined by a lone CR.
    // The result must be the same 500 texts in order, showing that boundaries stay correct however
    // many statements come before.
    QStringList script, expected;
    for (int i = 0; i < 500; ++i) {
        script.append(QStringLiteral("INSERT INTO T VALUES (%1, 'v%1')").arg(i));
        expected.append(script.last());
    }
    EXPECT_EQ(SqlServerDialect().translate(script.join(u'\r')), expected);
}

TEST(SqlServerDialect, RefusesWhatItCannotTranslateFaithfully)
{
    const QString deep = QString(SqlServerDialect::MaxNesting + 1, u'(') + u'1' + QString(SqlServerDialect::MaxNesting + 1, u')');
    const struct {
        QString text;
        // Native numbers as checked below: 102 for text that cannot be translated faithfully, and
        // 191 for nesting that is too deep.
        long native;
    } cases[] = {
        {QStringLiteral("BEGIN TRAN\rUPDATE T SET A = 1\rROLLBACK TRANSACTION sp1"), 102},
        {QStringLiteral("SELECT TOP 50 PERCENT * FROM T"), 102},
        // a style that changes the result and cannot be given here
        {QStringLiteral("SELECT CONVERT(VARCHAR, F, 3) FROM T"), 102},
        {QStringLiteral("SELECT CONVERT(VARCHAR, M, 1) FROM T"), 102},
        {QStringLiteral("SELECT CONVERT(VARCHAR, F, ?) FROM T"), 102},
        {QStringLiteral("SELECT CONVERT(DATETIME, '12/03/2024', 103)"), 102},
        // a style is an integer constant, whatever the target
        {QStringLiteral("SELECT CONVERT(INT, B, GROUP BY A) FROM T"), 102},
        {QStringLiteral("SELECT CONVERT(DECIMAL(10, 2), B, A) FROM T"), 102},
        {QStringLiteral("SELECT CONVERT(INT, B, 1 + 1) FROM T"), 102},
        {QStringLiteral("SELECT CONVERT(FLOAT, B, ) FROM T"), 102},
        {QStringLiteral("SELECT CONVERT(VARCHAR(10), F, '120') FROM T"), 102},
        {QStringLiteral("SELECT ") + deep, 191},
        {QStringLiteral("SELECT 1\rSELECT ") + QString(20000, u'(') + u'1', 191},
    };
    // The whole script is refused, even when an earlier statement (as in the last case) would
    // translate on its own.
    for (const auto& c : cases) {
        try {
            SqlServerDialect().translate(c.text);
            // Reached only when translate returns normally. Only the first 60 characters are
            // printed, because the nesting cases run to tens of thousands of characters.
            ADD_FAILURE() << qPrintable(c.text.left(60));
        } catch (const DialectError& e) {
            EXPECT_EQ(e.nativeError(), c.native) << qPrintable(c.text.left(60));
            // Every refusal must carry a non-empty message, not just a number.
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    // Checks that the message quotes the rejected style's own tokens ("GROUP BY A") and states the
    // rule that a style must be an integer constant.
    try {
        SqlServerDialect().translate(QStringLiteral("SELECT CONVERT(INT, B, GROUP BY A) FROM T"));
    } catch (const DialectError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("style GROUP BY A"))) << qPrintable(e.message());
        EXPECT_TRUE(e.message().contains(QStringLiteral("integer constant"))) << qPrintable(e.message());
    }
    const QString deepest = QString(SqlServerDialect::MaxNesting, u'(') + u'1' + QString(SqlServerDialect::MaxNesting, u')');
    // Exactly MaxNesting levels still translate into one statement.
    EXPECT_EQ(SqlServerDialect().translate(QStringLiteral("SELECT ") + deepest).size(), 1);
}

// "+" between columns is concatenation when the catalog declares them text:
// T(A text, B text, N number), U(A number, C text).
TEST(SqlServerDialect, PlusBetweenTextColumnsConcatenates)
{
    // Returns true for a text column, false for a non-text one and nullopt when the column is not
    // known. In each case, "+" becomes "||" only when the catalog declares every operand as text,
    // or when the operands are literals or expressions already known to be text.
    const auto catalog = [](const QString& table, const QString& column) -> std::optional<bool> {
        // a table is known by its name as declared only: a qualifier in
        // another case is the table the statement's FROM names
        const QString key = table + u'.' + column.toUpper();
        if (key == QLatin1String("T.A") || key == QLatin1String("T.B") || key == QLatin1String("U.C"))
            return true;
        if (key == QLatin1String("T.N") || key == QLatin1String("U.A"))
            return false;
        // An unknown column or table leaves "+" as it is, as in the Q + R and FROM V cases.
        return std::nullopt;
    };
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"SELECT A + B FROM T", "SELECT A || B FROM T"},
        {"SELECT [A] + ' ' + t.B AS X FROM dbo.T t WHERE N = 1", "SELECT \"A\" || ' ' || t.B AS X FROM T t WHERE N = 1"},
        {"SELECT T.A + x.C FROM T, U x", "SELECT T.A || x.C FROM T, U x"},
        {"SELECT t.A + t.B FROM dbo.T", "SELECT t.A || t.B FROM T"},
        // aliases told apart as the collation tells them: a dotless "ı" is not "i"
        {"SELECT i.A + i.B FROM T i, U ı", "SELECT i.A || i.B FROM T i, U ı"},
        {"UPDATE T SET A = B + A WHERE N = 1", "UPDATE T SET A = B || A WHERE N = 1"},
        {"SELECT A + N, A + 1, N + 1 FROM T", "SELECT A + N, A + 1, N + 1 FROM T"}, // a number makes it a sum
        {"SELECT A + C FROM T INNER JOIN U ON T.N = U.A", "SELECT A || C FROM T INNER JOIN U ON T.N = U.A"},
        {"SELECT A + 1 FROM T INNER JOIN U ON T.N = U.A", "SELECT A + 1 FROM T INNER JOIN U ON T.N = U.A"},
        {"SELECT Q + R FROM T", "SELECT Q + R FROM T"},  // unknown columns
        {"SELECT A + B FROM V", "SELECT A + B FROM V"},  // unknown table
        {"SELECT (SELECT MAX(N) FROM T) + 'x' FROM T", "SELECT (SELECT MAX(N) FROM T) || 'x' FROM T"},
        {"SELECT ISNULL(A, '') + CONVERT(VARCHAR, N) FROM T", "SELECT IFNULL(A, '') || SUBSTR(CAST( N AS TEXT), 1, 30) FROM T"},
    };
    for (const auto& c : cases) {
        const QStringList out = SqlServerDialect(catalog).translate(QString::fromUtf8(c.in));
        // ASSERT_EQ leaves the test function on failure, so the cases after a badly split one are
        // not run.
        ASSERT_EQ(out.size(), 1) << c.in;
        EXPECT_EQ(out.first(), QString::fromUtf8(c.out)) << c.in;
    }
}

// The rows a posting writes, INSERT ... VALUES of plain literals, have nothing
// to translate: they come back as they stand after one reading of their
// tokens (the splitter's and the shape's), where the rewrites would read them
// a dozen times. What a rewrite touches is still translated.
TEST(SqlServerDialect, PlainInsertsAreReadOnceAndSentAsTheyStand)
{
    // Every input is a single INSERT. Plain rows come back as written, apart from the leading and
    // trailing blanks and the trailing comment. Rows that hold N'', dbo., brackets, ISNULL, "+" or
    // a SELECT still get those rewrites.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"INSERT INTO T(A,B,C,D,E) VALUES ('RM',-1,NULL,2.5,?)", "INSERT INTO T(A,B,C,D,E) VALUES ('RM',-1,NULL,2.5,?)"},
        {" INSERT INTO T (A, B)\r\nVALUES ('a''b', 1), ('c', -2) ", "INSERT INTO T (A, B)\r\nVALUES ('a''b', 1), ('c', -2)"},
        {"INSERT INTO T (A) VALUES (N'x')", "INSERT INTO T (A) VALUES ('x')"},
        {"INSERT INTO dbo.T (A) VALUES (1)", "INSERT INTO T (A) VALUES (1)"},
        {"INSERT INTO T ([Nro Lote]) VALUES (1)", "INSERT INTO T (\"Nro Lote\") VALUES (1)"},
        {"INSERT INTO T (A) VALUES (ISNULL(?, 0))", "INSERT INTO T (A) VALUES (IFNULL(?, 0))"},
        {"INSERT INTO T (A) VALUES ('a' + 'b')", "INSERT INTO T (A) VALUES ('a' || 'b')"},
        {"INSERT INTO T (A) VALUES (1) -- nota", "INSERT INTO T (A) VALUES (1)"},
        {"INSERT INTO T (A) SELECT B FROM U WHERE C = 'x'", "INSERT INTO T (A) SELECT B FROM U WHERE C = 'x' COLLATE SQLSERVER"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // SCOPED_TRACE attaches the input to any failure inside this iteration, including the
        // failure message of one().
        EXPECT_EQ(one(c.in), QString::fromUtf8(c.out));
    }

    QString values;
    // Builds 43 values: a quoted 'vi' when i % 3 == 0, and -i otherwise. For example, i = 0 gives
    // 'v0', i = 1 gives -1, i = 2 gives -2 and i = 3 gives 'v3'. This yields a long row mixing
    // strings and signed numbers.
    for (int i = 0; i < 43; ++i)
        values += (i ? QStringLiteral(",") : QString()) + (i % 3 ? QStringLiteral("-%1").arg(i) : QStringLiteral("'v%1'").arg(i));
    QString columns;
    // Builds the matching column list, "C0,C1,...,C42".
    for (int i = 0; i < 43; ++i)
        columns += (i ? QStringLiteral(",C") : QStringLiteral("C")) + QString::number(i);
    const QString insert = QStringLiteral("INSERT INTO V_MV_STOCK(%1) VALUES (%2)").arg(columns, values);
    // A named dialect is kept here so that tokenReads can be read after translate.
    SqlServerDialect dialect;
    EXPECT_EQ(dialect.translate(insert), QStringList{insert});
    // Reading the text for splitting and again for its shape takes at most three reads per token.
    // A path that read the tokens once per rewrite would exceed this bound.
    EXPECT_LE(dialect.tokenReads(), 3 * ado::sql::tokenize(insert).size());
}

// Bound, the literals of such an INSERT leave one text per shape of row; a
// value not read exactly (a "?", N'..', a number SQLite would not read as
// one) leaves the text as it stands, with nothing to bind.
TEST(SqlServerDialect, PlainInsertsGiveTheirLiteralsAsValues)
{
    // A default QVariant has no type. The null expected for a NULL literal therefore also requires
    // the produced value to be untyped.
    const QVariant null;
    const struct {
        const char* in;
        const char* out;
        // The values in the order their "?" marks appear in text. They are empty when nothing
        // could be lifted out exactly.
        QVariantList values;
    } cases[] = {
        {"INSERT INTO T(A,B,C) VALUES ('a''b',-1,NULL)", "INSERT INTO T(A,B,C) VALUES (?,?,?)",
         {QStringLiteral("a'b"), qlonglong(-1), null}},
        {"INSERT INTO T (A, B) VALUES (- 2.5, 1e5), ('', 9223372036854775808)",
         "INSERT INTO T (A, B) VALUES ( CAST(? AS REAL), CAST(? AS REAL)), (?, CAST(? AS REAL))",
         {QStringLiteral("-2.5"), QStringLiteral("1e5"), QString(""), QStringLiteral("9223372036854775808")}},
        {"INSERT INTO T (A) VALUES (-9223372036854775808)", "INSERT INTO T (A) VALUES (?)",
         {qlonglong(std::numeric_limits<qint64>::min())}},
        {"INSERT INTO T (A, B) VALUES (1, ?)", "INSERT INTO T (A, B) VALUES (1, ?)", {}},
        {"INSERT INTO T (A) VALUES (N'x')", "INSERT INTO T (A) VALUES ('x')", {}},
        {"INSERT INTO T (A) VALUES (1.2.3)", "INSERT INTO T (A) VALUES (1.2.3)", {}},
        {"INSERT INTO T (A) VALUES (\u0663)", "INSERT INTO T (A) VALUES (\u0663)", {}},
        {"UPDATE T SET A = 1", "UPDATE T SET A = 1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const QList<ado::sqlite::TranslatedStatement> out = SqlServerDialect().translateBindingLiterals(QString::fromUtf8(c.in));
        // Every input is one statement, so a result of any other size ends the case before values
        // are indexed.
        ASSERT_EQ(out.size(), 1);
        EXPECT_EQ(out.first().text, QString::fromUtf8(c.out));
        ASSERT_EQ(out.first().values.size(), c.values.size());
        for (qsizetype i = 0; i < c.values.size(); ++i) {
            // The type is compared before the value, so content of the right value but the wrong
            // type (a string where an integer is expected) fails.
            EXPECT_EQ(out.first().values[i].typeId(), c.values[i].typeId()) << i;
            EXPECT_EQ(out.first().values[i], c.values[i]) << i;
        }
    }
}
