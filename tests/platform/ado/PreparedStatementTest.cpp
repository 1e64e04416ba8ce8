#include "AdoFixture.h"

#include "platform/ado/PreparedStatement.h"

namespace en = vb::errnum;

namespace {

class PreparedStatement : public AdoFixture {
protected:
    void SetUp() override
    {
        AdoFixture::SetUp();
        cnn.Execute(QStringLiteral("CREATE TABLE P (A VARCHAR(4) COLLATE SQLSERVER CONSTRAINT len_P_A CHECK "
                                   "(length(rtrim(A)) <= 4), N DECIMAL(18,4))"));
    }
};

TEST_F(PreparedStatement, RunsManyTimesInTheDialectOfTheProgram)
{
    ado::PreparedStatement insert(cnn, QStringLiteral("INSERT INTO [P] (A, N) VALUES (?, ?)"));
    long affected = 0;
    cnn.BeginTrans();
    for (int i = 0; i < 3; ++i)
        insert.Execute({QStringLiteral("a%1").arg(i), i}, &affected);
    cnn.CommitTrans();
    EXPECT_EQ(affected, 1);
    // "?" beside a comparison compares as the server does: case and
    // trailing blanks aside.
    ado::PreparedStatement update(cnn, QStringLiteral("UPDATE P SET N = N + ? WHERE A = ?"));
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
    EXPECT_EQ(errorOf([&] { insert.Execute({QStringLiteral("a")}); }), -2147217904);
    insert.Execute({QStringLiteral("b"), 2});
    EXPECT_EQ(cnn.errors().Count(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM P")).toInt(), 1);
}

TEST_F(PreparedStatement, BelongsToTheLinkItWasReadOn)
{
    ado::PreparedStatement insert(cnn, QStringLiteral("INSERT INTO P (A, N) VALUES (?, ?)"));
    cnn.Close();
    EXPECT_EQ(errorOf([&] { insert.Execute({QStringLiteral("a"), 1}); }), en::ConnectionUnusable);
    EXPECT_EQ(errorOf([&] { ado::PreparedStatement(cnn, QStringLiteral("DELETE FROM P")); }), en::ConnectionUnusable);
}

} // namespace
