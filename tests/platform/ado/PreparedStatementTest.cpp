/*
 * Checks that a prepared statement is read once on a connection and then runs many times with
 * bound values. Rows go in through a loop inside a transaction, and a value bound beside a
 * comparison follows the column's collation. A failed run fills the connection's errors and leaves
 * the statement usable for the next run. Bound UTF-8 text of every width keeps its bytes. The
 * statement refuses to run once its connection is closed, or closed and opened again.
 */
#include "AdoFixture.h"

#include "platform/ado/PreparedStatement.h"

namespace en = vb::errnum;

namespace {

class PreparedStatement : public AdoFixture {
protected:
    void SetUp() override
    {
        AdoFixture::SetUp();
        // The CHECK limits A to four characters once trailing blanks are trimmed, so the
        // five-letter "largo" inserted later breaks it.
        cnn.Execute(QStringLiteral("CREATE TABLE P (A VARCHAR(4) COLLATE SQLSERVER CONSTRAINT len_P_A CHECK "
                                   "(length(rtrim(A)) <= 4), N DECIMAL(18,4))"));
    }
};

TEST_F(PreparedStatement, RunsManyTimesInTheDialectOfTheProgram)
{
    // The table name in brackets is read as a plain name, in the same dialect as the rest of the
    // text.
    ado::PreparedStatement insert(cnn, QStringLiteral("INSERT INTO [P] (A, N) VALUES (?, ?)"));
    long affected = 0;
    cnn.BeginTrans();
    for (int i = 0; i < 3; ++i)
        insert.Execute({QStringLiteral("a%1").arg(i), i}, &affected);
    cnn.CommitTrans();
    // affected holds the count of the last run only, so after three inserts it reads 1, not 3.
    EXPECT_EQ(affected, 1);
    // "?" beside a comparison compares as the server does: case and
    // trailing blanks aside.
    ado::PreparedStatement update(cnn, QStringLiteral("UPDATE P SET N = N + ? WHERE A = ?"));
    // The increment is bound as the text "2.5" and the key as "A1  ". Row a1 is found despite the
    // case and the trailing blanks, and its N goes from 1 to 3.5.
    update.Execute({QStringLiteral("2.5"), QStringLiteral("A1  ")}, &affected);
    EXPECT_EQ(affected, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT quote(N) FROM P WHERE A = 'a1'")).toString(), QStringLiteral("3.5"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM P")).toInt(), 3);
}

TEST_F(PreparedStatement, FailuresFillErrorsAndTheStatementRunsAgain)
{
    ado::PreparedStatement insert(cnn, QStringLiteral("INSERT INTO P (A, N) VALUES (?, ?)"));
    EXPECT_EQ(errorOf([&] { insert.Execute({QStringLiteral("largo"), 1}); }), en::DB_E_DATAOVERFLOW);
    ASSERT_EQ(cnn.errors().Count(), 1);
    EXPECT_EQ(cnn.errors().Item(0).NativeError, 8152);
    // Only one of the two values is bound. The run fails with its own number, and the full run
    // after it must still succeed and empty the errors.
    EXPECT_EQ(errorOf([&] { insert.Execute({QStringLiteral("a")}); }), -2147217904);
    insert.Execute({QStringLiteral("b"), 2});
    EXPECT_EQ(cnn.errors().Count(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM P")).toInt(), 1);
}

// Texts of every width of UTF-8, an empty one, one past the first buffer
// and one with a lone surrogate, bound run after run: each row stores its
// own bytes, as a literal of the same text would.
TEST_F(PreparedStatement, TextsStoreTheirOwnBytesRunAfterRun)
{
    cnn.Execute(QStringLiteral("CREATE TABLE T (I INTEGER, A TEXT, B TEXT)"));
    // 700 euro signs of three bytes each, plus "fin", make 2103 bytes of UTF-8.
    const QString largo = QString(700, QChar(0x20AC)) + QStringLiteral("fin");
    const QString textos[] = {QStringLiteral("abc"), QStringLiteral("Niño ñ"), QString(), QStringLiteral("€ 5"),
                              largo, QStringLiteral("a\U0001F600b"), QString(QChar(0xD800)) + QStringLiteral("x"),
                              QStringLiteral("último")};
    ado::PreparedStatement insert(cnn, QStringLiteral("INSERT INTO T (I, A, B) VALUES (?, ?, ?)"));
    int i = 0;
    for (const QString& texto : textos) {
        insert.Execute({i, texto, texto + QStringLiteral("|") + texto});
        ++i;
    }
    i = 0;
    for (const QString& texto : textos) {
        const QString esperada = QString::fromLatin1(texto.toUtf8().toHex()).toUpper();
        EXPECT_EQ(scalar(QStringLiteral("SELECT hex(A) FROM T WHERE I = ?"), {i}).toString(), esperada) << i;
        EXPECT_EQ(scalar(QStringLiteral("SELECT B FROM T WHERE I = ?"), {i}).toString(),
                  QString::fromUtf8((texto + QStringLiteral("|") + texto).toUtf8()))
            << i;
        ++i;
    }
}

TEST_F(PreparedStatement, BelongsToTheLinkItWasReadOn)
{
    ado::PreparedStatement insert(cnn, QStringLiteral("INSERT INTO P (A, N) VALUES (?, ?)"));
    cnn.Close();
    EXPECT_EQ(errorOf([&] { insert.Execute({QStringLiteral("a"), 1}); }), en::ConnectionUnusable);
    // Reading a new statement on a closed connection is refused as well, not only running an old
    // one.
    EXPECT_EQ(errorOf([&] { ado::PreparedStatement(cnn, QStringLiteral("DELETE FROM P")); }), en::ConnectionUnusable);
    // A new link, wherever it lies in memory, is not the one it was read on.
    for (int vez = 0; vez < 3; ++vez) {
        cnn.Open(connectionString());
        EXPECT_EQ(errorOf([&] { insert.Execute({QStringLiteral("a"), 1}); }), en::ConnectionUnusable) << vez;
        cnn.Close();
    }
}

} // namespace
