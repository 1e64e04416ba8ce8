#include "AdoFixture.h"

#include "platform/ado/PreparedStatement.h"
#include "platform/ado/sqlite/SqliteBackend.h"
#include "platform/ado/sqlite/StatementCache.h"

#include <sqlite3.h>

#include <cstring>
#include <iterator>

namespace {

// A text run again is served by the statement kept from its first run:
// these tests run each text more than once and change what it depends on
// between the runs.
class KeptStatements : public AdoFixture {
protected:
    void SetUp() override
    {
        AdoFixture::SetUp();
        cnn.Execute(QStringLiteral("CREATE TABLE T (I INTEGER, A INTEGER, B INTEGER)"));
        cnn.Execute(QStringLiteral("INSERT INTO T VALUES (1, 2, 3)"));
    }

    // Every row of a statement, its columns joined by "|", its rows by ";".
    QString rows(const QString& sql, const QVariantList& params = {})
    {
        ado::Recordset rs = cnn.Execute(sql, params);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList row;
            for (int c = 0; c < rs.fields().Count(); ++c)
                row << rs[c].Value().toString();
            out << row.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }

    // The statements the connection holds prepared.
    int prepared()
    {
        const auto* backend = dynamic_cast<ado::sqlite::SqliteBackend*>(cnn.backend());
        int n = 0;
        for (sqlite3_stmt* st = sqlite3_next_stmt(backend->handle(), nullptr); st; st = sqlite3_next_stmt(backend->handle(), st))
            ++n;
        return n;
    }

    // How many times the statement held prepared whose text holds `part` has
    // run; 0 when there is none.
    int runsOf(const char* part)
    {
        const auto* backend = dynamic_cast<ado::sqlite::SqliteBackend*>(cnn.backend());
        for (sqlite3_stmt* st = sqlite3_next_stmt(backend->handle(), nullptr); st; st = sqlite3_next_stmt(backend->handle(), st))
            if (std::strstr(sqlite3_sql(st), part))
                return sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0);
        return 0;
    }

    // "+" adds numbers and joins texts: which one the translation chose
    // depends on the columns' declared types.
    const QString suma = QStringLiteral("SELECT A + B FROM T WHERE I = ?");
};

TEST_F(KeptStatements, EachRunAnswersWithItsOwnValues)
{
    cnn.Execute(QStringLiteral("CREATE TABLE C (ID VARCHAR(10) COLLATE SQLSERVER, N INTEGER)"));
    cnn.Execute(QStringLiteral("INSERT INTO C VALUES ('a', 1), ('O''B', 2), ('', 3), (NULL, 4), ('b', 5)"));
    const QString sql = QStringLiteral("SELECT N FROM C WHERE ID IN (?, ?, ?) ORDER BY N");
    const QVariant null;
    const struct {
        QVariantList values;
        const char* expected;
    } cases[] = {
        {{QStringLiteral("A "), QStringLiteral("b"), null}, "1;5"},
        {{QStringLiteral("o'b"), null, null}, "2"},           // a quote is a value, not SQL
        {{null, null, null}, ""},                             // Null matches no row, not even a Null one
        {{QString(""), QStringLiteral("zz"), null}, "3"},
        {{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("B")}, "1;5"},
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases)
            EXPECT_EQ(rows(sql, c.values), QString::fromUtf8(c.expected)) << c.values.first().toString().toStdString();
    }
    // Too few values is still the server's error, and the text runs after it.
    EXPECT_EQ(errorOf([&] { cnn.Execute(sql, QVariantList{QStringLiteral("a")}); }), -2147217904);
    EXPECT_EQ(rows(sql, {QStringLiteral("b"), null, null}), QStringLiteral("5"));
}

TEST_F(KeptStatements, SchemaChangedOnAnotherLinkIsSeen)
{
    EXPECT_EQ(rows(suma, {1}), QStringLiteral("5"));
    ado::Connection otro;
    otro.Open(connectionString());
    otro.Execute(QStringLiteral("DROP TABLE T"));
    otro.Execute(QStringLiteral("CREATE TABLE T (I INTEGER, A VARCHAR(5), B VARCHAR(5))"));
    otro.Execute(QStringLiteral("INSERT INTO T VALUES (1, '2', '3')"));
    EXPECT_EQ(rows(suma, {1}), QStringLiteral("23"));

    const QString todas = QStringLiteral("SELECT * FROM T WHERE I = ?");
    EXPECT_EQ(rows(todas, {1}), QStringLiteral("1|2|3"));
    otro.Execute(QStringLiteral("ALTER TABLE T ADD COLUMN C VARCHAR(5) DEFAULT 'x'"));
    EXPECT_EQ(rows(todas, {1}), QStringLiteral("1|2|3|x"));
}

// A table of the link's own that hides one of the database changes what a
// text names without changing the database's schema.
TEST_F(KeptStatements, SchemaChangedOnTheSameLinkIsSeen)
{
    EXPECT_EQ(rows(suma, {1}), QStringLiteral("5"));
    cnn.Execute(QStringLiteral("CREATE TEMP TABLE T (I INTEGER, A VARCHAR(5), B VARCHAR(5))"));
    cnn.Execute(QStringLiteral("INSERT INTO T VALUES (1, '7', '8')"));
    EXPECT_EQ(rows(suma, {1}), QStringLiteral("78"));
    cnn.Execute(QStringLiteral("DROP TABLE temp.T"));
    EXPECT_EQ(rows(suma, {1}), QStringLiteral("5"));
}

TEST_F(KeptStatements, RowsWrittenBetweenRunsAreRead)
{
    EXPECT_EQ(rows(suma, {2}), QString());
    cnn.Execute(QStringLiteral("INSERT INTO T VALUES (2, 10, 20)"));
    EXPECT_EQ(rows(suma, {2}), QStringLiteral("30"));
}

// A kept read run after rows were written, in every way a write reaches the
// database, sees them, and it is the same statement run again, not one
// prepared anew.
TEST_F(KeptStatements, AKeptReadSeesTheRowsWrittenSinceItsLastRun)
{
    const QString desde = QStringLiteral("SELECT A FROM T WHERE I >= ? ORDER BY A");
    EXPECT_EQ(rows(desde, {2}), QString());
    const struct {
        const char* write;
        bool prepared;
        const char* expected;
    } steps[] = {
        {"INSERT INTO T VALUES (2, 10, 20)", false, "10"},
        {"INSERT INTO T (I, A, B) VALUES (3, 30, 0)", false, "10;30"}, // its literals bound
        {"INSERT INTO T VALUES (4, 40, 0)", true, "10;30;40"},
        {"UPDATE T SET A = 11 WHERE I = 2", false, "11;30;40"},
        {"DELETE FROM T WHERE I = 3", true, "11;40"},
    };
    for (const auto& step : steps) {
        if (step.prepared)
            ado::PreparedStatement(cnn, QString::fromUtf8(step.write)).Execute({});
        else
            cnn.Execute(QString::fromUtf8(step.write));
        EXPECT_EQ(rows(desde, {2}), QString::fromUtf8(step.expected)) << step.write;
    }
    EXPECT_EQ(runsOf("WHERE I >="), 1 + int(std::size(steps)));
}

// Only read-only texts of one statement that returns rows are kept, 32 of
// them at most. Rows written leave them kept; a statement that may change the
// schema drops them all, run as a text or prepared.
TEST_F(KeptStatements, WhatIsKeptAndWhatDropsIt)
{
    rows(suma, {1});
    rows(QStringLiteral("SELECT 1 AS A; SELECT 2 AS B"));
    EXPECT_EQ(prepared(), 1);
    const struct {
        const char* write;
        bool prepared;
        int kept;
    } writes[] = {
        {"UPDATE T SET A = A WHERE I = 7", false, 1},
        {"INSERT INTO T VALUES (3, 4, 5)", false, 1},
        {"DELETE FROM T WHERE I = 3", false, 1},
        {"REPLACE INTO T VALUES (3, 4, 5)", true, 1},
        {"  update T SET A = A WHERE I = 7", true, 1},
        {"CREATE INDEX X ON T (A)", false, 0},
        {"DROP INDEX X", true, 0},
        {"CREATE TEMP TABLE Y (Z INTEGER)", false, 0},
        {"ALTER TABLE T ADD COLUMN C INTEGER", false, 0},
    };
    for (const auto& w : writes) {
        rows(suma, {1});
        if (w.prepared)
            ado::PreparedStatement(cnn, QString::fromUtf8(w.write)).Execute({});
        else
            cnn.Execute(QString::fromUtf8(w.write));
        EXPECT_EQ(prepared(), w.kept) << w.write;
    }
    for (int i = 0; i < 40; ++i)
        rows(QStringLiteral("SELECT I FROM T WHERE I = %1").arg(i));
    EXPECT_EQ(prepared(), 32);
}

// The rows of a posting are plain INSERTs whose literals are bound: rows of
// one shape share one statement, and each value is stored as its literal
// would have been, in value and in type, whatever the column's affinity.
TEST_F(KeptStatements, PlainInsertsStoreWhatTheirLiteralsWould)
{
    cnn.Execute(QStringLiteral("CREATE TABLE L (ID INTEGER, TX VARCHAR(20), NR INTEGER, RL FLOAT, NM NUMERIC, ANY_)"));
    const char* const literals[] = {
        "0", "42", "-7", "-0", "007", "9223372036854775807", "-9223372036854775808", "9223372036854775808",
        "-9223372036854775809", "123456789012345678901234567890", "1.5", "-2.25", ".5", "5.", "1e5", "1E-3",
        "- 1e+2", "0.1", "3.14159265358979323846", "2.2250738585072011e-308", "4.9e-324", "1e400", "-1e400",
        "'x'", "''", "'a''b'", "'12'", "'1.50'", "' 3 '", "'Ñandú'", "NULL",
    };
    const auto* backend = dynamic_cast<ado::sqlite::SqliteBackend*>(cnn.backend());
    for (const char* literal : literals) {
        SCOPED_TRACE(literal);
        const QString values = QStringLiteral("%1, %1, %1, %1, %1").arg(QString::fromUtf8(literal));
        const QByteArray asWritten = QStringLiteral("INSERT INTO L VALUES (1, %1)").arg(values).toUtf8();
        ASSERT_EQ(sqlite3_exec(backend->handle(), asWritten.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        cnn.Execute(QStringLiteral("INSERT INTO L (ID, TX, NR, RL, NM, ANY_) VALUES (2, %1)").arg(values));
        for (const char* column : {"TX", "NR", "RL", "NM", "ANY_"}) {
            const QString type = rows(QStringLiteral("SELECT typeof(%1) FROM L WHERE ID = 1").arg(QLatin1String(column)));
            EXPECT_EQ(rows(QStringLiteral("SELECT typeof(a.%1) = typeof(b.%1) AND a.%1 IS b.%1, typeof(b.%1) "
                                          "FROM L a, L b WHERE a.ID = 1 AND b.ID = 2").arg(QLatin1String(column))),
                      QStringLiteral("1|") + type)
                << column;
        }
        cnn.Execute(QStringLiteral("DELETE FROM L"));
    }

    const int before = prepared();
    for (int i = 0; i < 3; ++i)
        cnn.Execute(QStringLiteral("INSERT INTO L (ID, TX, RL) VALUES (%1, 'r%1', -%1.5)").arg(i));
    EXPECT_EQ(prepared(), before + 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, TX, RL FROM L ORDER BY ID")),
              QStringLiteral("0|r0|-0.5;1|r1|-1.5;2|r2|-2.5"));
}

TEST(StatementCache, DropsTheTextRunLongestAgo)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    {
        const auto statement = [db] {
            const char* tail = nullptr;
            return std::make_unique<ado::sqlite::SqliteStatement>(db, "SELECT 1", 8, &tail, QStringLiteral("p"));
        };
        ado::sqlite::StatementCache cache(2);
        cache.keep(QStringLiteral("a"), {statement(), 0});
        cache.keep(QStringLiteral("b"), {statement(), 0});
        EXPECT_NE(cache.find(QStringLiteral("a")), nullptr); // now newer than "b"
        cache.keep(QStringLiteral("c"), {statement(), 1});
        EXPECT_EQ(cache.find(QStringLiteral("b")), nullptr);
        EXPECT_NE(cache.find(QStringLiteral("a")), nullptr);
        ASSERT_NE(cache.find(QStringLiteral("c")), nullptr);
        EXPECT_EQ(cache.find(QStringLiteral("c"))->markers, 1);
        cache.clear();
        EXPECT_EQ(cache.find(QStringLiteral("a")), nullptr);
    }
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK); // every kept statement finalized
}

} // namespace
