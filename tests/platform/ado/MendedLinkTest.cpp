#include "AdoFixture.h"

#include "platform/ado/PreparedStatement.h"
#include "support/RecordingBackend.h"

namespace en = vb::errnum;

namespace {

using MendedLink = AdoFixture;

// The link dies outside any transaction and the next statement mends it:
// the new link has a number of its own, so a statement prepared on the dead
// one is refused there without reaching the server, and the same text
// prepared again on the new link runs.
TEST_F(MendedLink, AStatementPreparedOnTheDeadLinkIsPreparedAgain)
{
    testkit::RecordingOpener recorder;
    ado::Connection link;
    link.Open(connectionString());
    link.Execute(QStringLiteral("CREATE TABLE P (A INT)"));
    const QString insert = QStringLiteral("INSERT INTO P (A) VALUES (?)");
    ado::PreparedStatement onDeadLink(link, insert);
    onDeadLink.Execute({1});
    const quint64 deadLink = link.linkNumber();

    recorder.failNextExecutes(1);
    EXPECT_EQ(errorOf([&] { link.Execute(QStringLiteral("SELECT 1")); }), en::E_FAIL);
    EXPECT_EQ(link.Execute(QStringLiteral("SELECT COUNT(*) FROM P")).fields().Item(0).Value().toInt(), 1);
    EXPECT_EQ(recorder.state().opens, 2);
    ASSERT_NE(link.linkNumber(), deadLink);

    const qsizetype sent = recorder.statements().size();
    EXPECT_EQ(errorOf([&] { onDeadLink.Execute({2}); }), en::ConnectionUnusable);
    EXPECT_EQ(recorder.statements().size(), sent);

    ado::PreparedStatement onNewLink(link, insert);
    onNewLink.Execute({3});
    EXPECT_EQ(link.Execute(QStringLiteral("SELECT SUM(A) FROM P")).fields().Item(0).Value().toInt(), 4);
}

} // namespace
