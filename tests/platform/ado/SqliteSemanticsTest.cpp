#include "AdoFixture.h"

#include "platform/win/Clock.h"

#include <QDateTime>
#include <QRegularExpression>

namespace en = vb::errnum;

using SqliteSemantics = AdoFixture;

TEST_F(SqliteSemantics, TextComparesLikeSqlServer)
{
    cnn.Execute(QStringLiteral("CREATE TABLE T (C VARCHAR(10) COLLATE SQLSERVER PRIMARY KEY)"));
    cnn.Execute(QStringLiteral("INSERT INTO T VALUES ('SCOT  ')\rINSERT INTO T VALUES ('Ñandú')"));
    const struct {
        const char* sql;
        int expected;
    } cases[] = {
        {"SELECT CASE WHEN 'scot' = 'SCOT  ' THEN 1 ELSE 0 END", 1},
        {"SELECT CASE WHEN 'scot' <> 'SCOTT' THEN 1 ELSE 0 END", 1},
        {"SELECT COUNT(*) FROM T WHERE C = 'scot'", 1},
        {"SELECT COUNT(*) FROM T WHERE C = 'ñANDÚ'", 1},
        {"SELECT COUNT(*) FROM T WHERE LTRIM(RTRIM(C)) = 'Scot'", 1},
        {"SELECT COUNT(*) FROM T WHERE C LIKE 'sc%'", 1},
        {"SELECT COUNT(*) FROM T WHERE C LIKE 'ñ_ndú'", 1},
        {"SELECT COUNT(*) FROM T WHERE C LIKE '%\\%%' ESCAPE '\\'", 0},
        {"SELECT COUNT(*) FROM T WHERE C LIKE 'S_OT%'", 1},
        {"SELECT COUNT(*) FROM T WHERE C LIKE 'SCOT'", 0},
        {"SELECT LEN('ab  ')", 2},
        {"SELECT LEN('Ñandú')", 5},
        {"SELECT CHARINDEX('ND', 'Ñandú')", 3},
        {"SELECT CHARINDEX('a', 'banana', 3)", 4},
        {"SELECT CHARINDEX('x', 'abc')", 0},
        {"SELECT CASE WHEN UPPER('ñandú') = 'ÑANDÚ' THEN 1 ELSE 0 END", 1},
        {"SELECT ISNULL(NULL, 4)", 4},
        {"SELECT TOP 1 LEN(SUBSTRING(C, 1, 2)) FROM dbo.T with(nolock) ORDER BY C", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scalar(QString::fromUtf8(c.sql)).toInt(), c.expected) << c.sql;
    // the key treats 'scot' as the stored 'SCOT  '
    EXPECT_EQ(errorOf([&] { cnn.Execute(QStringLiteral("INSERT INTO T VALUES ('scot')")); }), en::DB_E_INTEGRITYVIOLATION);
}

// The column collation decides GROUP BY, ORDER BY and joins: its order is
// QString's case-insensitive one, with trailing blanks ignored, whether the
// texts are plain ASCII, accented, beyond the BMP or not valid UTF-8.
TEST_F(SqliteSemantics, CollationOrdersTextsLikeTheServer)
{
    cnn.Execute(QStringLiteral("CREATE TABLE C2 (N INT, A VARCHAR(20) COLLATE SQLSERVER, B VARCHAR(20) COLLATE SQLSERVER)"));
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Abc", "aBC", 0},
        {"abc  ", "ABC", 0},
        {"", "   ", 0},
        {" abc", "abc", -1}, // leading blanks count
        {"abc", "abd", -1},
        {"ab", "abc", -1},
        {"a\t", "a", 1}, // only blanks are trailing
        {"Z", "a", 1},
        {"_", "a", -1},
        {"ñandú", "ÑANDÚ ", 0},
        {"Él", "éL", 0},
        {"ñx", "ÑY", -1}, // differing only after the accent
        {"Ña", "ñB", -1},
        {"ÑB", "ña", 1},
        {"año", "ano", 1},
        {"é", "f", 1},
        {"x\xF0\x90\x90\x80", "X\xF0\x90\x90\xA8", 0}, // U+10400 folds to U+10428
        {"\xEF\xBD\x9A", "\xF0\x9F\x98\x80", 1},      // U+FF5A after U+1F600: UTF-16 order
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        cnn.Execute(QStringLiteral("INSERT INTO C2 VALUES (?, ?, ?)"), {c.sign, a, b});
        static const QRegularExpression trailing(QStringLiteral(" +$"));
        const int qt = QString::compare(QString(a).remove(trailing), QString(b).remove(trailing), Qt::CaseInsensitive);
        EXPECT_EQ((qt > 0) - (qt < 0), c.sign) << c.a << " / " << c.b;
    }
    // not valid UTF-8 (stray, truncated, overlong) orders as its replacement characters
    cnn.Execute(QStringLiteral("INSERT INTO C2 VALUES (1, CAST(X'C3A961FF' AS TEXT), 'ÉA')\r"
                               "INSERT INTO C2 VALUES (1, CAST(X'C3' AS TEXT), 'z')\r"
                               "INSERT INTO C2 VALUES (1, CAST(X'C0AF' AS TEXT), '/')\r"
                               "INSERT INTO C2 VALUES (-1, CAST(X'C3A962' AS TEXT), CAST(X'C3A9ED' AS TEXT))"));
    ado::Recordset rs = cnn.Execute(QStringLiteral(
        "SELECT N, A, B, CASE WHEN A = B THEN 0 WHEN A < B THEN -1 ELSE 1 END, "
        "CASE WHEN B = A THEN 0 WHEN B < A THEN -1 ELSE 1 END FROM C2"));
    int rows = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++rows) {
        const int expected = rs.fields().Item(0).Value().toInt();
        const QString pair = rs.fields().Item(1).Value().toString() + QStringLiteral(" / ")
            + rs.fields().Item(2).Value().toString();
        EXPECT_EQ(rs.fields().Item(3).Value().toInt(), expected) << qPrintable(pair);
        EXPECT_EQ(rs.fields().Item(4).Value().toInt(), -expected) << qPrintable(pair);
    }
    EXPECT_EQ(rows, int(std::size(cases)) + 4);
}

TEST_F(SqliteSemantics, StringPlusConcatenatesAndLiteralsArriveUnchanged)
{
    cnn.Execute(QStringLiteral("CREATE TABLE [dbo].[T] (A VARCHAR(10) COLLATE SQLSERVER, N INT)"));
    cnn.Execute(QStringLiteral("INSERT INTO dbo.T (A, N) VALUES (N'x', 5)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT 'a' + A + 'b' FROM T")).toString(), QStringLiteral("axb"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT N + 1 FROM T")).toInt(), 6);
    const char* const literals[] = {"with(nolock)", "TOP 5", "a + b", "[x]", "dbo.T", "it's", "N'q'", "x\r\nDELETE T"};
    for (const char* literal : literals) {
        QString quoted = QString::fromUtf8(literal);
        quoted.replace(u'\'', QStringLiteral("''"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT '") + quoted + QStringLiteral("' FROM T")).toString(), QString::fromUtf8(literal));
        cnn.Execute(QStringLiteral("UPDATE T SET A = '") + quoted.left(10) + QStringLiteral("'"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT A FROM T")).toString(), QString::fromUtf8(literal).left(10).replace(QStringLiteral("''"), QStringLiteral("'")));
    }
}

TEST_F(SqliteSemantics, ErrorsCarryTheServerNumbers)
{
    cnn.Execute(QStringLiteral(
        "CREATE TABLE P (K INT PRIMARY KEY, T VARCHAR(3) COLLATE SQLSERVER CONSTRAINT len_P_T CHECK (length(T) <= 3), "
        "Q INT CHECK (Q > 0))\r"
        "CREATE TABLE C (K INT REFERENCES P(K))\r"
        "INSERT INTO P VALUES (1, 'abc', 1)"));
    const struct {
        const char* sql;
        long number;
        long native;
        const char* state;
    } cases[] = {
        {"INSERT INTO P VALUES (1, 'x', 1)", en::DB_E_INTEGRITYVIOLATION, 2627, "23000"},
        {"INSERT INTO C VALUES (9)", en::DB_E_INTEGRITYVIOLATION, 547, "23000"},
        {"INSERT INTO P VALUES (2, 'x', 0)", en::DB_E_INTEGRITYVIOLATION, 547, "23000"},
        {"INSERT INTO P VALUES (2, 'abcd', 1)", en::DB_E_DATAOVERFLOW, 8152, "22001"},
        {"SELECT * FROM NOSUCH", en::DB_E_NOTABLE, 208, "42S02"},
        {"SELEC * FROM P", en::DB_E_ERRORSINCOMMAND, 102, "42000"},
        {"SELECT NOPE FROM P", en::DB_E_ERRORSINCOMMAND, 207, "42S22"},
    };
    for (const auto& c : cases) {
        try {
            cnn.Execute(QString::fromUtf8(c.sql));
            ADD_FAILURE() << c.sql;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), c.number) << c.sql;
            ASSERT_EQ(cnn.errors().Count(), 1) << c.sql;
            EXPECT_EQ(cnn.errors()[0].NativeError, c.native) << c.sql;
            EXPECT_EQ(cnn.errors()[0].SQLState, QString::fromLatin1(c.state)) << c.sql;
            EXPECT_EQ(cnn.errors()[0].Number, c.number) << c.sql;
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM P")).toInt(), 1);
}

TEST_F(SqliteSemantics, GetDateFollowsTheProgramClock)
{
    const QDateTime fixed(QDate(2023, 12, 24), QTime(18, 5, 0));
    const auto previous = win::setClock([&] { return fixed; });
    const QVariant now = scalar(QStringLiteral("SELECT GETDATE()"));
    win::setClock(previous);
    EXPECT_EQ(now.toDateTime(), fixed);
}
