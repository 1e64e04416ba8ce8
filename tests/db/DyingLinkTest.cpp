// The test kit's dying link: the handle really closes and what was open is
// rolled back.
#include "db/DbFixture.h"

#include "db/DB_Dll.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

namespace {

class DyingLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture.open(db);
        fixture.run(db, {QStringLiteral("CREATE TABLE T (ID INT)")});
    }

    // The IDs in T, read after reopening the link.
    QString idsAfterReopening()
    {
        ado::Connection& cnn = db.gCnn();
        cnn.Close();
        cnn.Open();
        ado::Recordset rs = cnn.Execute(QStringLiteral("SELECT group_concat(ID, ',') FROM (SELECT ID FROM T ORDER BY ID)"));
        return rs.fields().Item(0).Value().toString();
    }

    dbtest::DbFixture fixture;
    db::DB_Dll db;
};

TEST_F(DyingLink, CutBeforeStatementKOfABatch)
{
    const QString autocommit = QStringLiteral("INSERT INTO T VALUES (1)\rINSERT INTO T VALUES (2)\rINSERT INTO T VALUES (3)");
    const QString transaction = QStringLiteral("BEGIN TRANSACTION \r\r") + autocommit + QStringLiteral("\rCOMMIT TRANSACTION");
    struct Case {
        QString batch;
        int k;
        QString kept;
    };
    const Case cases[] = {
        {autocommit, 1, QString()},
        {autocommit, 3, QStringLiteral("1,2")},
        {transaction, 3, QString()},      // BEGIN and the first INSERT ran: rolled back by the close
        {transaction, 5, QString()},      // cut at COMMIT
    };
    for (const Case& c : cases) {
        fixture.run(db, {QStringLiteral("DELETE FROM T")});
        fixture.plan().cutBeforeStatement = c.k;
        ado::Connection& cnn = db.gCnn();
        EXPECT_THROW(cnn.Execute(c.batch), vb::VbError);
        ASSERT_GT(cnn.errors().Count(), 0);
        EXPECT_EQ(cnn.errors()[0].SQLState, QStringLiteral("08S01"));
        EXPECT_FALSE(cnn.InTransaction()) << "no transaction outlives its link";
        // Nothing was left open: the next statement opens the link again.
        const int opens = fixture.plan().opens;
        EXPECT_NO_THROW(cnn.Execute(QStringLiteral("SELECT 1")));
        EXPECT_EQ(fixture.plan().opens, opens + 1);
        EXPECT_EQ(idsAfterReopening(), c.kept) << "cut before statement " << c.k;
    }
    EXPECT_EQ(fixture.plan().cuts, 4);
}

TEST_F(DyingLink, CutAtAGivenText)
{
    ado::Connection& cnn = db.gCnn();
    fixture.plan().cutAtText = QStringLiteral("COMMIT TRANSACTION");
    cnn.BeginTrans();
    cnn.Execute(QStringLiteral("INSERT INTO T VALUES (7)"));
    EXPECT_THROW(cnn.CommitTrans(), vb::VbError);
    EXPECT_TRUE(cnn.TransactionLost()) << "its owner has to roll it back";
    EXPECT_EQ(idsAfterReopening(), QString());
    // Once only: the reopened link commits.
    cnn.BeginTrans();
    cnn.Execute(QStringLiteral("INSERT INTO T VALUES (8)"));
    cnn.CommitTrans();
    EXPECT_EQ(idsAfterReopening(), QStringLiteral("8"));
}

} // namespace
