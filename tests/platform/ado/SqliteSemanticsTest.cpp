#include "AdoFixture.h"
#include "LockNaps.h"

#include "platform/ado/PreparedStatement.h"
#include "platform/vb/Collation.h"
#include "platform/win/Clock.h"
#include "support/SmallDisk.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace en = vb::errnum;

class SqliteSemantics : public AdoFixture {
protected:
    // R holds (1,0) (2,0) (3,0) again.
    void refillR() { cnn.Execute(QStringLiteral("DELETE FROM R\rINSERT INTO R VALUES (1, 0)\rINSERT INTO R VALUES (2, 0)\rINSERT INTO R VALUES (3, 0)")); }
    // R's rows as "ID:A ..." by key.
    QString rowsOfR() { return scalar(QStringLiteral("SELECT group_concat(ID || ':' || A, ' ') FROM (SELECT ID, A FROM R ORDER BY ID)")).toString(); }
    // Runs `text`: R's rows after it, or the error's native number with R's
    // rows then in `rowsOnError`.
    QString outcomeOf(const QString& text, QString& rowsOnError)
    {
        try {
            cnn.Execute(text);
            return rowsOfR();
        } catch (const vb::VbError&) {
            rowsOnError = rowsOfR();
            return QString::number(cnn.errors()[0].NativeError);
        }
    }
};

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
        {"SELECT COUNT(*) FROM T WHERE C = 'scot'AND 1 = 1", 1},
        {"SELECT CONVERT(VARCHAR(8), '2024-03-12 10:00:00', 112)", 20240312},
        {"SELECT COUNT(*) FROM T WHERE C = 'ñANDÚ'", 1},
        {"SELECT COUNT(*) FROM T WHERE LTRIM(RTRIM(C)) = 'Scot'", 1},
        {"SELECT COUNT(*) FROM T WHERE C LIKE 'sc%'", 1},
        {"SELECT COUNT(*) FROM T WHERE C LIKE 'ñ_ndú'", 1},
        {"SELECT COUNT(*) FROM T WHERE C LIKE '%\\%%' ESCAPE '\\'", 0},
        {"SELECT COUNT(*) FROM T WHERE C LIKE 'S_OT%'", 1},
        {"SELECT COUNT(*) FROM T WHERE C LIKE 'SCOT'", 1}, // the stored trailing blanks are left over
        {"SELECT COUNT(*) FROM T WHERE C LIKE 'SCOT   '", 0},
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

// A character target keeps as many characters as its length says (30 when
// none is written), CHAR and NCHAR padded to it; LIKE leaves the value's
// trailing blanks over, never the pattern's.
TEST_F(SqliteSemantics, CharacterTargetsKeepTheirLengthAndLikeIgnoresTheValuesTrailingBlanks)
{
    const QString long35 = QStringLiteral("abcdefghijklmnopqrstuvwxyz012345678");
    const struct {
        QString sql;
        const char* expected; // nullptr: NULL
    } cases[] = {
        {QStringLiteral("SELECT CONVERT(VARCHAR(10), '2024-03-09 17:05:09', 120) + '|'"), "2024-03-09|"},
        {QStringLiteral("SELECT CAST('abcdef' AS VARCHAR(3))"), "abc"},
        {QStringLiteral("SELECT CAST('ñandúes' AS NVARCHAR (5))"), "ñandú"},
        {QStringLiteral("SELECT CONVERT(NVARCHAR(2), 'ñandú') + '|'"), "ña|"},
        {QStringLiteral("SELECT CAST('ab' AS CHAR(5)) + '|'"), "ab   |"},
        {QStringLiteral("SELECT CONVERT(NCHAR(3), 'abcd', 0)"), "abc"},
        {QStringLiteral("SELECT CONVERT(VARCHAR, '%1')").arg(long35), "abcdefghijklmnopqrstuvwxyz0123"},
        {QStringLiteral("SELECT CAST('%1' AS CHAR)").arg(long35), "abcdefghijklmnopqrstuvwxyz0123"},
        {QStringLiteral("SELECT CONVERT(VARCHAR(MAX), '%1')").arg(long35), "abcdefghijklmnopqrstuvwxyz012345678"},
        {QStringLiteral("SELECT CAST(NULL AS VARCHAR(3))"), nullptr},
        {QStringLiteral("SELECT CAST(NULL AS CHAR(3))"), nullptr},
        {QStringLiteral("SELECT CASE WHEN 'abc ' LIKE 'abc' THEN 'si' ELSE 'no' END"), "si"},
        {QStringLiteral("SELECT CASE WHEN 'abc  ' LIKE 'A%C' THEN 'si' ELSE 'no' END"), "si"},
        {QStringLiteral("SELECT CASE WHEN 'abc ' LIKE 'abc_' THEN 'si' ELSE 'no' END"), "si"},
        {QStringLiteral("SELECT CASE WHEN 'abc' LIKE 'abc ' THEN 'si' ELSE 'no' END"), "no"},
        {QStringLiteral("SELECT CASE WHEN 'ab c' LIKE 'ab' THEN 'si' ELSE 'no' END"), "no"},
        {QStringLiteral("SELECT CASE WHEN ' abc' LIKE 'abc' THEN 'si' ELSE 'no' END"), "no"},
        {QStringLiteral("SELECT CASE WHEN 'abc ' NOT LIKE 'abc' THEN 'si' ELSE 'no' END"), "no"},
    };
    for (const auto& c : cases) {
        const QVariant value = scalar(c.sql);
        if (c.expected)
            EXPECT_EQ(value.toString(), QString::fromUtf8(c.expected)) << qPrintable(c.sql);
        else
            EXPECT_TRUE(value.isNull()) << qPrintable(c.sql);
    }
}

// The column collation decides GROUP BY, ORDER BY and joins: the Spanish
// order, case and trailing blanks ignored, whether the texts are plain
// ASCII, accented, beyond the BMP or not valid UTF-8.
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
        {"año", "anz", 1},  // "ñ" after "n"
        {"ñ", "o", -1},
        {"é", "f", -1},     // accented letters with their base letter
        {"ángulo", "Barra", -1},
        {"ZÓCALO", "Éter", 1},
        {"Eter", "Éter", -1}, // accents still tell texts apart
        {"x\xF0\x90\x90\x80", "X\xF0\x90\x90\xA8", 0}, // U+10400 folds to U+10428
        {"        abcdefgh", "        ABCDEFGI  ", -1}, // past a run of equal blanks
        {"ABCDEFGHIJ", "abcdefghij  ", 0},
        {"12345678ñ", "12345678N", 1},
        {"AZaz", "azAZ", 0},
        {"abcdefghiJ", "ABCDEFGHIk", -1},
    };
    for (const auto& c : cases)
        cnn.Execute(QStringLiteral("INSERT INTO C2 VALUES (?, ?, ?)"), {c.sign, QString::fromUtf8(c.a), QString::fromUtf8(c.b)});
    // not valid UTF-8 (stray, truncated) orders as its replacement characters
    cnn.Execute(QStringLiteral("INSERT INTO C2 VALUES (0, CAST(X'C3A961FF' AS TEXT), 'éa\uFFFD')\r"
                               "INSERT INTO C2 VALUES (0, CAST(X'C3' AS TEXT), '\uFFFD')"));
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
    EXPECT_EQ(rows, int(std::size(cases)) + 2);
    // ORDER BY a column sorts the Spanish way
    cnn.Execute(QStringLiteral("CREATE TABLE W (P VARCHAR(20) COLLATE SQLSERVER)"));
    for (const char* w : {"Ñandú", "ZÓCALO", "Éter", "ángulo", "Oso", "nube", "Barra"})
        cnn.Execute(QStringLiteral("INSERT INTO W VALUES (?)"), {QString::fromUtf8(w)});
    QStringList sorted;
    for (ado::Recordset w = cnn.Execute(QStringLiteral("SELECT P FROM W ORDER BY P")); !w.Eof(); w.MoveNext())
        sorted << w.fields().Item(0).Value().toString();
    EXPECT_EQ(sorted.join(u','), QStringLiteral("ángulo,Barra,Éter,nube,Ñandú,Oso,ZÓCALO"));
}

TEST_F(SqliteSemantics, CollationOrdersRandomTextsLikeTheServer)
{
    cnn.Execute(QStringLiteral("CREATE TABLE C3 (A VARCHAR(30) COLLATE SQLSERVER, B VARCHAR(30) COLLATE SQLSERVER)"));
    const QString letras = QStringLiteral("aAbBzZ@[`{09 ñÑ");
    QRandomGenerator azar(19);
    auto texto = [&](const QString& comun) {
        QString t = comun;
        for (int n = int(azar.bounded(4)); n > 0; --n)
            t += letras.at(int(azar.bounded(letras.size())));
        return t;
    };
    QList<std::pair<QString, QString>> pares;
    for (int i = 0; i < 400; ++i) {
        QString comun;
        for (int n = int(azar.bounded(19)); n > 0; --n) // a shared start of up to 18 characters, cases mixed
            comun += letras.at(int(azar.bounded(12)));
        const QString otro = azar.bounded(2) ? comun.toUpper() : comun.toLower();
        pares.append({texto(comun), texto(otro)});
    }
    for (const auto& [a, b] : pares)
        cnn.Execute(QStringLiteral("INSERT INTO C3 VALUES (?, ?)"), {a, b});
    ado::Recordset rs = cnn.Execute(
        QStringLiteral("SELECT A, B, CASE WHEN A = B THEN 0 WHEN A < B THEN -1 ELSE 1 END FROM C3"));
    int filas = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++filas) {
        const QString a = rs.fields().Item(0).Value().toString(), b = rs.fields().Item(1).Value().toString();
        const int order = vb::CompareSpanish(a, b);
        EXPECT_EQ(rs.fields().Item(2).Value().toInt(), (order > 0) - (order < 0)) << qPrintable(a + " / " + b);
    }
    EXPECT_EQ(filas, pares.size());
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

// Each text is run whole on rows (1,0) (2,0) (3,0); the rows after it show
// which statements ran. SQL Server ends a "--" comment at CR as well as at
// LF, nests block comments, and reads a transaction statement or SET NOCOUNT
// followed by more text on the same line as separate statements.
TEST_F(SqliteSemantics, EveryStatementOfABatchRunsAsTheServerReadsIt)
{
    cnn.Execute(QStringLiteral("CREATE TABLE R (ID INT PRIMARY KEY, A INT)"));
    const QString nested60 = QString(60, u'(') + u'2' + QString(60, u')');
    const QString nested20000 = QString(20000, u'(') + u'2' + QString(20000, u')');
    const struct {
        QString text;
        const char* rows; // ID:A after the text, or the error's native number
    } cases[] = {
        {QStringLiteral("UPDATE R SET A = 1 -- note\rWHERE ID = 2"), "1:0 2:1 3:0"},
        {QStringLiteral("UPDATE R SET A = 1 -- note\nWHERE ID = 2"), "1:0 2:1 3:0"},
        {QStringLiteral("UPDATE R SET A = 1 -- note\r\nWHERE ID = 2"), "1:0 2:1 3:0"},
        {QStringLiteral("UPDATE R SET A = 1 /* a /* b */ WHERE ID = 1 */ WHERE ID = 2"), "1:0 2:1 3:0"},
        {QStringLiteral("UPDATE R SET A = 1 WHERE ID = 1 -- note\rUPDATE R SET A = 2 WHERE ID = 3"), "1:1 2:0 3:2"},
        {QStringLiteral("BEGIN TRAN UPDATE R SET A = 1 WHERE ID = 1 COMMIT TRAN"), "1:1 2:0 3:0"},
        {QStringLiteral("SET NOCOUNT ON UPDATE R SET A = 1 WHERE ID = 3"), "1:0 2:0 3:1"},
        {QStringLiteral("BEGIN TRAN\rUPDATE R SET A = 1 WHERE ID = 1\rCOMMIT TRAN DELETE FROM R WHERE ID = 3"), "1:1 2:0"},
        {QStringLiteral("BEGIN TRANSACTION T1 UPDATE R SET A = 5 WHERE ID = 2 ROLLBACK TRANSACTION"), "1:0 2:0 3:0"},
        {QStringLiteral("BEGIN TRAN\rUPDATE R SET A = 1 WHERE ID = 1\rROLLBACK TRANSACTION sp1"), "102"},
        {QStringLiteral("UPDATE R SET A = 1 WHERE ID = ") + nested60, "1:0 2:1 3:0"},
        {QStringLiteral("UPDATE R SET A = 1 WHERE ID = 1\rUPDATE R SET A = 1 WHERE ID = ") + nested20000, "191"},
    };
    for (const auto& c : cases) {
        refillR();
        QString onError;
        EXPECT_EQ(outcomeOf(c.text, onError).toStdString(), c.rows) << qPrintable(c.text.left(80));
        if (!onError.isNull())
            EXPECT_EQ(onError.toStdString(), "1:0 2:0 3:0") << "nothing ran";
        EXPECT_FALSE(cnn.InTransaction()) << qPrintable(c.text.left(80));
    }
}

// Inside a transaction a script runs its statements as they are read, yet a
// statement refused further on still leaves the whole text unrun (the work
// before it in the transaction stays), a failing one ends the text where it
// fails, and a transaction word in it still ends the transaction.
TEST_F(SqliteSemantics, AScriptInsideATransactionRunsAsWhenReadWholeFirst)
{
    cnn.Execute(QStringLiteral("CREATE TABLE R (ID INT PRIMARY KEY, A INT)"));
    const QString refused = QStringLiteral("UPDATE R SET A = 1 WHERE ID = ") + QString(20000, u'(') + u'2'
        + QString(20000, u')');
    const struct {
        QString text;
        const char* rows; // ID:A after the text, or the error's native number
        bool open;        // the transaction is still open after it
    } cases[] = {
        {QStringLiteral("INSERT INTO R VALUES (4, 0)\rUPDATE R SET A = 1 WHERE ID = 1\r") + refused, "191", true},
        {QStringLiteral("UPDATE R SET A = 1 WHERE ID = 1\rINSERT INTO R VALUES (1, 0)\r") + refused, "191", true},
        {QStringLiteral("UPDATE R SET A = 1 WHERE ID = 1\rINSERT INTO R VALUES (1, 0)\rUPDATE R SET A = 2 WHERE ID = 3"),
         "2627", true},
        {QStringLiteral("INSERT INTO R VALUES (4, 0)\rINSERT INTO R VALUES (5, 0)\rUPDATE R SET A = 1 WHERE ID = 2"),
         "1:9 2:1 3:0 4:0 5:0", true},
        {QStringLiteral("UPDATE R SET A = 1 WHERE ID = 1\rUPDATE R SET A = 2 WHERE ID = 2\rCOMMIT TRAN\r"
                        "UPDATE R SET A = 3 WHERE ID = 3"),
         "1:1 2:2 3:3", false},
    };
    for (const auto& c : cases) {
        refillR();
        cnn.BeginTrans();
        cnn.Execute(QStringLiteral("UPDATE R SET A = 9 WHERE ID = 1"));
        QString onError;
        const QString outcome = outcomeOf(c.text, onError);
        EXPECT_EQ(outcome.toStdString(), c.rows) << qPrintable(c.text.left(80));
        if (!onError.isNull())
            EXPECT_EQ(onError.toStdString(), outcome == QLatin1String("191") ? "1:9 2:0 3:0" : "1:1 2:0 3:0")
                << qPrintable(c.text.left(80));
        EXPECT_EQ(cnn.InTransaction(), c.open) << qPrintable(c.text.left(80));
        if (cnn.InTransaction())
            cnn.RollbackTrans();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM R WHERE ID > 3")).toInt(), 0) << "nothing of a rolled back text stays";
    }
}

// A database another connection holds locked is waited for until the
// command time-out, then reported as a time-out: never the lost link that a
// caller would close and reopen.
TEST_F(SqliteSemantics, ALockedDatabaseIsWaitedForThenATimeOut)
{
    cnn.Execute(QStringLiteral("CREATE TABLE L (ID INT PRIMARY KEY, A INT)\rINSERT INTO L VALUES (1, 0)"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dir.path()).filePath(QStringLiteral("GESTION.sqlite")).toUtf8().constData(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 30000); // its commit waits for the readers of the file, as a station's does
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    cnn.setCommandTimeout(1);
    try {
        cnn.Execute(QStringLiteral("UPDATE L SET A = 1"));
        ADD_FAILURE() << "the update went through a lock";
    } catch (const vb::VbError& e) {
        EXPECT_NE(e.number(), en::E_FAIL);
        EXPECT_NE(e.number(), en::ConnectionUnusable);
        EXPECT_EQ(e.number(), en::DB_E_TIMEOUT);
        ASSERT_EQ(cnn.errors().Count(), 1);
        EXPECT_EQ(cnn.errors()[0].NativeError, 1222);
    }

    // released while the statement waits: the statement goes through
    cnn.setCommandTimeout(30);
    std::thread releaser([other, naps = locknaps::count()] {
        EXPECT_TRUE(locknaps::waitPast(naps)) << "the update never waited for the lock";
        EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    });
    long affected = 0;
    EXPECT_NO_THROW(cnn.Execute(QStringLiteral("UPDATE L SET A = 2"), &affected));
    releaser.join();
    EXPECT_EQ(affected, 1);
    sqlite3_close(other);
}

// Writes a file whose SQLSERVER index was built in an older order (plain
// byte order, accented initials after "z").
void writeOldOrderFile(const QString& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    const auto byteOrder = [](void*, int n1, const void* a, int n2, const void* b) {
        const int common = std::memcmp(a, b, size_t(std::min(n1, n2)));
        return common != 0 ? common : n1 - n2;
    };
    sqlite3_create_collation_v2(db, "SQLSERVER", SQLITE_UTF8, nullptr, byteOrder, nullptr);
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TABLE P (W VARCHAR(20) COLLATE SQLSERVER PRIMARY KEY);"
                           "INSERT INTO P VALUES ('Barra'), ('Oso'), ('ZOCALO'), ('ángulo'), ('Éter'), ('Ñandú');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// A file of the older order is found through on its first open in this one,
// and the file is marked as done.
TEST_F(SqliteSemantics, OpeningAFileOfAnOlderOrderRebuildsItsIndexesOnce)
{
    writeOldOrderFile(QDir(dir.path()).filePath(QStringLiteral("VIEJA.sqlite")));

    ado::Connection old;
    old.Open(connectionString(QStringLiteral("TEST"), QStringLiteral("VIEJA")));
    for (const char* w : {"ángulo", "ÉTER", "ñandú", "barra", "zocalo"}) {
        ado::Recordset rs = old.Execute(QStringLiteral("SELECT COUNT(*) FROM P WHERE W = ?"), {QString::fromUtf8(w)});
        EXPECT_EQ(rs.fields().Item(0).Value().toInt(), 1) << w;
    }
    EXPECT_EQ(old.Execute(QStringLiteral("PRAGMA integrity_check")).fields().Item(0).Value().toString().toStdString(),
              "ok");
    EXPECT_EQ(old.Execute(QStringLiteral("PRAGMA user_version")).fields().Item(0).Value().toInt(), 1);
}

// Opening reads a file and writes nothing into it unless its indexes need
// the newer order: an empty file stays empty. A read-only file that needs
// it is refused with the reason, not with the database's bare complaint.
TEST_F(SqliteSemantics, OpeningWritesNothingToAnEmptyFileAndSaysWhyAReadOnlyOldFileIsRefused)
{
    createDatabase(QStringLiteral("VACIA"));
    ado::Connection empty;
    empty.Open(connectionString(QStringLiteral("TEST"), QStringLiteral("VACIA")));
    empty.Close();
    EXPECT_EQ(QFileInfo(QDir(dir.path()).filePath(QStringLiteral("VACIA.sqlite"))).size(), 0);
    // what this program builds in it is in the current order, and says so
    empty.Open(connectionString(QStringLiteral("TEST"), QStringLiteral("VACIA")));
    empty.Execute(QStringLiteral("CREATE TABLE P (W VARCHAR(20) COLLATE SQLSERVER PRIMARY KEY)"));
    EXPECT_EQ(empty.Execute(QStringLiteral("PRAGMA user_version")).fields().Item(0).Value().toInt(), 1);
    empty.Close();

    testkit::SmallDisk disk(1024 * 1024);
    if (!disk.available())
        GTEST_SKIP() << disk.reason().toStdString();
    writeOldOrderFile(disk.filePath(QStringLiteral("VIEJA.sqlite")));
    ASSERT_TRUE(disk.makeReadOnly());
    writeIni(QStringLiteral("[Servidores]\nTEST=sqlite:%1\nDISCO=sqlite:%2\n")
                 .arg(dir.path(), QFileInfo(disk.filePath(QStringLiteral("VIEJA.sqlite"))).absolutePath()));
    ado::Connection old;
    EXPECT_NE(errorOf([&] { old.Open(connectionString(QStringLiteral("DISCO"), QStringLiteral("VIEJA"))); }), 0);
    ASSERT_GT(old.errors().Count(), 0);
    const QString description = old.errors().Item(0).Description;
    EXPECT_TRUE(description.contains(QStringLiteral("read-only"))) << qPrintable(description);
    EXPECT_TRUE(description.contains(QStringLiteral("Open it once with write access"))) << qPrintable(description);
    EXPECT_TRUE(description.contains(disk.filePath(QStringLiteral("VIEJA.sqlite")))) << qPrintable(description);
}

// A NUL inside a statement's text would make the database run it cut at the
// NUL (here an UPDATE without its WHERE) and read the rest again and again:
// the text is refused whole, with a clear error, and nothing changes.
TEST_F(SqliteSemantics, AStatementHoldingANulIsRefusedWholeBeforeItRuns)
{
    cnn.Execute(QStringLiteral("CREATE TABLE N (K INT, V INT)\rINSERT INTO N VALUES (1, 0)\rINSERT INTO N VALUES (2, 0)"));
    const QString update = QStringLiteral("UPDATE N SET V = 1") + QChar(0) + QStringLiteral(" WHERE K = 1");
    EXPECT_EQ(errorOf([&] { cnn.Execute(update); }), en::DB_E_ERRORSINCOMMAND);
    ASSERT_GT(cnn.errors().Count(), 0);
    EXPECT_TRUE(cnn.errors().Item(0).Description.contains(QStringLiteral("NUL character")))
        << qPrintable(cnn.errors().Item(0).Description);
    EXPECT_EQ(errorOf([&] { ado::PreparedStatement(cnn, update).Execute({}); }), en::DB_E_ERRORSINCOMMAND);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM N WHERE V = 1")).toInt(), 0);
}
