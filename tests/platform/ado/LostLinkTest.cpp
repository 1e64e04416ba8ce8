// A lost link is told apart by one rule, reads the same whatever the
// provider said, and loses a transaction only once the server had answered
// something of it.
#include "AdoFixture.h"

#include "platform/ado/LostLink.h"
#include "platform/ado/PreparedStatement.h"
#include "support/RecordingBackend.h"

namespace en = vb::errnum;

namespace {

class LostLink : public AdoFixture {
protected:
    void SetUp() override
    {
        AdoFixture::SetUp();
        link.Open(connectionString());
        link.Execute(QStringLiteral("CREATE TABLE T (A INT)"));
    }

    long rows() { return scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toLongLong(); }

    testkit::RecordingOpener recorder;
    ado::Connection link;   // opened through the recorder
};

// The provider's number says nothing: a session the server ended reads
// "errors in command" on some drivers. The state decides, and a lost link
// raises the connection's one message, the provider's following it.
TEST_F(LostLink, TheStateDecidesAndEveryLostLinkReadsTheSame)
{
    struct Case {
        const char* state;
        long number;
        bool lost;
    };
    const Case cases[] = {
        {"57P01", en::DB_E_ERRORSINCOMMAND, true},  // an administrator or a restart ended the session
        {"57P02", en::DB_E_ERRORSINCOMMAND, true},  // the server crashed
        {"08S01", en::E_FAIL, true},
        {"42000", en::DB_E_ERRORSINCOMMAND, false},
        {"57014", en::DB_E_TIMEOUT, false},         // a cancelled statement leaves the session
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const ado::Error told{c.number, QStringLiteral("what the driver said"), QStringLiteral("PGSQL"),
                              QLatin1String(c.state), 7};
        recorder.state().nextFailure = {told};
        const int openings = recorder.state().attempts;
        try {
            link.Execute(QStringLiteral("SELECT 1"));
            ADD_FAILURE() << "no failure";
        } catch (const vb::VbError& error) {
            EXPECT_EQ(error.number(), c.lost ? en::E_FAIL : c.number);
            EXPECT_EQ(error.description().toStdString(), c.lost ? "Communication link failure" : "what the driver said");
        }
        EXPECT_EQ(link.LinkLost(), c.lost);
        ASSERT_EQ(link.errors().Count(), c.lost ? 2 : 1);
        const ado::Error& last = link.errors()[link.errors().Count() - 1];
        EXPECT_EQ(last.SQLState.toStdString(), c.state) << "the provider's own message is kept";
        if (c.lost)
            EXPECT_EQ(link.errors()[0].Source.toStdString(), "PGSQL");
        link.Execute(QStringLiteral("SELECT 1"));
        EXPECT_EQ(recorder.state().attempts, openings + (c.lost ? 1 : 0)) << "a lost link is mended, no other";
        EXPECT_FALSE(link.LinkLost());
    }
}

// The one rule itself: a connection never made (08001) or refused by the
// server (08004) is no link lost; one that broke is.
TEST(LostLinkRule, TheStateSaysWhetherTheLinkWasLost)
{
    const struct {
        const char* state;
        bool lost;
    } cases[] = {
        {"08001", false}, {"08004", false}, {"08003", true}, {"08007", true}, {"08S01", true},
        {"57P01", true},  {"57P02", true},  {"57P03", false}, {"42000", false}, {"", false},
    };
    for (const auto& c : cases) {
        const ado::Error message{vb::errnum::E_FAIL, QStringLiteral("told"), QStringLiteral("ODBC"),
                                 QLatin1String(c.state), 0};
        EXPECT_EQ(ado::reportsLostLink(message), c.lost) << c.state;
    }
}

// A begin that only switches autocommit off never reaches the server: a
// link found dead before any statement of the transaction was answered lost
// nothing, and the transaction begins again on a mended link. Once the
// server has answered one, the transaction is lost with the link; so is one
// whose statement ends transactions itself, which may have done so. A
// statement prepared for the transaction reached no server either: it is
// read again on the mended link.
TEST_F(LostLink, ATransactionIsLostOnlyOnceTheServerHadAnsweredItsWork)
{
    const QString insert = QStringLiteral("INSERT INTO T VALUES (2)");
    struct Case {
        const char* name;
        bool answeredBefore;
        int failingOpens;
        QString statement;
        bool stands;
        bool prepared = false;
    };
    const Case cases[] = {
        {"dead before the first statement", false, 0, insert, true},
        {"dead after a statement was answered", true, 0, insert, false},
        {"dead before the first statement, the server still away", false, 1, insert, false},
        {"dead before a first statement that commits", false, 0, insert + QStringLiteral("\rCOMMIT TRANSACTION"), false},
        {"dead before the first statement, prepared", false, 0, insert, true, true},
        {"dead after a statement was answered, prepared", true, 0, insert, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.Execute(QStringLiteral("DELETE FROM T"));
        recorder.state().transactions.clear();
        link.BeginTrans();
        if (c.answeredBefore)
            link.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        std::unique_ptr<ado::PreparedStatement> prepared;
        if (c.prepared)
            prepared = std::make_unique<ado::PreparedStatement>(link, c.statement);
        recorder.failNextExecutes(1);
        recorder.failNextOpens(c.failingOpens);
        EXPECT_EQ(errorOf([&] { prepared ? prepared->Execute({}) : static_cast<void>(link.Execute(c.statement)); }),
                  c.stands ? 0 : en::E_FAIL);
        EXPECT_EQ(link.TransactionLost(), !c.stands);
        EXPECT_EQ(link.LinkLost(), !c.stands);
        if (c.stands) {
            link.CommitTrans();
            EXPECT_EQ(recorder.state().transactions,
                      (QStringList{QStringLiteral("BeginTrans"), QStringLiteral("BeginTrans"), QStringLiteral("CommitTrans")}));
        } else {
            link.RollbackTrans();
        }
        EXPECT_EQ(rows(), c.stands ? 1 : 0);
        EXPECT_FALSE(link.InTransaction());
    }
}

} // namespace
