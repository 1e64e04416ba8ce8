// The transaction begun again after an idle link death, and the bookkeeping
// around it, on a backend that behaves as the ODBC one: a begin inside a
// transaction only switches autocommit off again, and the driver may know its
// link is gone from a failure whose message says nothing of the link.
#include "AdoFixture.h"

#include "platform/ado/PreparedStatement.h"
#include "support/RecordingBackend.h"

#include <utility>

namespace en = vb::errnum;

namespace {

class OdbcLikeBackend : public testkit::RecordingBackend {
public:
    OdbcLikeBackend(std::unique_ptr<ado::Backend> inner, std::shared_ptr<testkit::RecordingState> state,
                    bool& quietDeath)
        : RecordingBackend(std::move(inner), std::move(state)), m_quietDeath(quietDeath)
    {
    }

    ado::ResultSet execute(const QString& sql, const QVariantList& params, int timeoutSeconds) override
    {
        // the server runs a condition the SQLite engine does not know
        if (sql.startsWith(QLatin1String("IF ")))
            return {};
        m_gone = m_gone || std::exchange(m_quietDeath, false);
        if (m_gone) {
            const ado::Error told = testkit::serverError(0, QStringLiteral("HY000"),
                                                         QStringLiteral("server closed the connection unexpectedly"));
            throw ado::ProviderFailure(en::DB_E_ERRORSINCOMMAND, {told});
        }
        return RecordingBackend::execute(sql, params, timeoutSeconds);
    }
    void beginTransaction(int timeoutSeconds) override
    {
        if (!std::exchange(m_open, true))
            RecordingBackend::beginTransaction(timeoutSeconds);
    }
    void commitTransaction() override
    {
        m_open = false;
        RecordingBackend::commitTransaction();
    }
    void rollbackTransaction() override
    {
        m_open = false;
        RecordingBackend::rollbackTransaction();
    }
    bool linkDead() const override { return m_gone; }

private:
    bool& m_quietDeath;
    bool m_open = false;
    bool m_gone = false;
};

class BeginAgain : public AdoFixture {
protected:
    void SetUp() override
    {
        AdoFixture::SetUp();
        m_previous = ado::setBackendOpener([this](const ado::ConnectionRequest& request) {
            ++opens;
            return std::make_unique<OdbcLikeBackend>(ado::openDefaultBackend(request), state, quietDeath);
        });
        link.Open(connectionString());
        link.Execute(QStringLiteral("CREATE TABLE T (A INT)"));
    }
    void TearDown() override
    {
        ado::setBackendOpener(m_previous);
        AdoFixture::TearDown();
    }

    long rows() { return scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toLongLong(); }

    std::shared_ptr<testkit::RecordingState> state = std::make_shared<testkit::RecordingState>();
    bool quietDeath = false; // the next execute finds the link gone, told as an error in the command
    int opens = 0;
    ado::Connection link;

private:
    ado::BackendOpener m_previous;
};

// Begun again on the mended link, the transaction is the owner's as before:
// open at its depth, under its number, ended by the owner's commit or
// rollback.
TEST_F(BeginAgain, TheTransactionBegunAgainIsEndedByItsOwner)
{
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        link.Execute(QStringLiteral("DELETE FROM T"));
        link.BeginTrans();
        const quint64 number = link.transactionNumber();
        state->failingExecutes = 1;
        link.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        EXPECT_TRUE(link.InTransaction());
        EXPECT_FALSE(link.TransactionLost());
        EXPECT_EQ(link.transactionNumber(), number);
        if (commit)
            link.CommitTrans();
        else
            link.RollbackTrans();
        EXPECT_FALSE(link.InTransaction());
        EXPECT_EQ(rows(), commit ? 1 : 0);
    }
}

// A nested begin reaches no server, but the work before it did: a link
// death after it loses the transaction rather than begin it again without
// that work.
TEST_F(BeginAgain, ANestedBeginAfterAnsweredWorkLeavesTheTransactionAnswered)
{
    link.BeginTrans();
    link.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    link.BeginTrans();
    state->failingExecutes = 1;
    EXPECT_EQ(errorOf([&] { link.Execute(QStringLiteral("INSERT INTO T VALUES (2)")); }), en::E_FAIL);
    EXPECT_TRUE(link.TransactionLost());
    link.RollbackTrans();
    EXPECT_EQ(rows(), 0);
}

// The driver knows the link is gone though its message carries no 08 state:
// the link is lost all the same, and the next statement mends it.
TEST_F(BeginAgain, ALinkTheBackendKnowsDeadIsMendedWhateverItsMessage)
{
    const int before = opens;
    quietDeath = true;
    EXPECT_EQ(errorOf([&] { link.Execute(QStringLiteral("SELECT 1")); }), en::E_FAIL);
    EXPECT_TRUE(link.LinkLost());
    EXPECT_EQ(link.errors()[0].Description.toStdString(), "Communication link failure");
    link.Execute(QStringLiteral("SELECT 1"));
    EXPECT_EQ(opens, before + 1);
    EXPECT_FALSE(link.LinkLost());
}

// Only a transaction that begins from none takes a new number: not a nested
// begin or a statement inside it.
TEST_F(BeginAgain, OnlyATransactionBegunFromNoneTakesANewNumber)
{
    const quint64 none = link.transactionNumber();
    link.BeginTrans();
    EXPECT_EQ(link.transactionNumber(), none + 1);
    link.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    link.BeginTrans();
    EXPECT_EQ(link.transactionNumber(), none + 1);
    link.RollbackTrans();
    link.Execute(QStringLiteral("BEGIN TRANSACTION"));
    EXPECT_EQ(link.transactionNumber(), none + 2);
    link.Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
    EXPECT_EQ(link.transactionNumber(), none + 2);
    link.Execute(QStringLiteral("COMMIT TRANSACTION"));
    EXPECT_EQ(rows(), 1);
}

// A text that ran, but whose rollback may or may not have run, leaves the
// server's transaction unknown: the transaction is lost for its owner to roll
// back, and the next statement runs on a new link.
TEST_F(BeginAgain, ARollbackThatMayNotHaveRunLosesTheTransaction)
{
    link.BeginTrans();
    link.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    link.Execute(QStringLiteral("IF @@ERROR <> 0 ROLLBACK TRAN"));
    EXPECT_TRUE(link.TransactionLost());
    EXPECT_EQ(errorOf([&] { link.Execute(QStringLiteral("INSERT INTO T VALUES (2)")); }), en::E_FAIL);
    link.RollbackTrans();
    const int before = opens;
    link.Execute(QStringLiteral("SELECT 1"));
    EXPECT_EQ(opens, before + 1);
    EXPECT_EQ(rows(), 0);
}

// A script that opened a transaction before one of its statements failed
// leaves it open for its owner.
TEST_F(BeginAgain, AFailingScriptThatBeganATransactionLeavesItOpen)
{
    EXPECT_NE(errorOf([&] { link.Execute(QStringLiteral("BEGIN TRANSACTION\rINSERT INTO MISSING VALUES (1)")); }), 0);
    EXPECT_TRUE(link.InTransaction());
    link.RollbackTrans();
    EXPECT_FALSE(link.InTransaction());
}

// A statement prepared in a transaction that has ended is not read again on
// a link mended since: it belongs to a link that is gone.
TEST_F(BeginAgain, AStatementOfAnEndedTransactionIsRefusedOnAMendedLink)
{
    link.BeginTrans();
    ado::PreparedStatement insert(link, QStringLiteral("INSERT INTO T VALUES (?)"));
    insert.Execute({1});
    link.CommitTrans();
    state->failingExecutes = 1;
    EXPECT_EQ(errorOf([&] { link.Execute(QStringLiteral("SELECT 1")); }), en::E_FAIL);
    link.Execute(QStringLiteral("SELECT 1"));
    EXPECT_EQ(errorOf([&] { insert.Execute({2}); }), en::ConnectionUnusable);
    EXPECT_EQ(rows(), 1);
}

// A rollback text the server refused still leaves no transaction open here.
TEST_F(BeginAgain, ARefusedRollbackTextLeavesNoDepthBehind)
{
    link.BeginTrans();
    link.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    state->failuresByText.insert(QStringLiteral("ROLLBACK"),
                                 {testkit::serverError(3903, QStringLiteral("25000"), QStringLiteral("refused"))});
    EXPECT_NE(errorOf([&] { link.Execute(QStringLiteral("ROLLBACK TRANSACTION")); }), 0);
    EXPECT_FALSE(link.InTransaction());
    EXPECT_FALSE(link.TransactionLost());
}

} // namespace
