// A lost link is told apart by one rule and reads the same whatever the
// provider said.
#include "AdoFixture.h"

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

} // namespace
