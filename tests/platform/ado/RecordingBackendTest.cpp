/*
 * Drives the recording backend through a real connection. While a RecordingOpener lives, the
 * connection's statement texts and transaction calls are recorded. failNextExecutes and
 * failNextOpens make the next executes or opens fail, so a lost link and a refused open can be
 * staged, and the link opened again afterwards.
 */
#include "AdoFixture.h"

#include "support/RecordingBackend.h"

namespace en = vb::errnum;

using RecordingBackendTest = AdoFixture;

TEST_F(RecordingBackendTest, RecordsStatementsAndBreaksTheLinkOnCommand)
{
    testkit::RecordingOpener recorder;
    ado::Connection link;
    link.Open(connectionString());
    link.Execute(QStringLiteral("CREATE TABLE T (A INT)"));
    link.BeginTrans();
    link.Execute(QStringLiteral("INSERT INTO T VALUES (?)"), {1});
    link.CommitTrans();
    EXPECT_EQ(recorder.statements(), (QStringList{QStringLiteral("CREATE TABLE T (A INT)"), QStringLiteral("INSERT INTO T VALUES (?)")}));
    EXPECT_EQ(recorder.state().transactions, (QStringList{QStringLiteral("BeginTrans"), QStringLiteral("CommitTrans")}));

    recorder.failNextExecutes(1);
    EXPECT_EQ(errorOf([&] { link.Execute(QStringLiteral("SELECT 1")); }), en::E_FAIL);
    ASSERT_EQ(link.errors().Count(), 2); // the connection's lost link, then the kit's own message
    EXPECT_EQ(link.errors()[1].SQLState, QStringLiteral("08S01"));

    link.Close();
    recorder.failNextOpens(1);
    EXPECT_EQ(errorOf([&] { link.Open(); }), en::E_FAIL);
    link.Open();
    // Three opens were tried but opens reads two, so the refused attempt is not counted.
    EXPECT_EQ(recorder.state().opens, 2);
    ado::Recordset rs = link.Execute(QStringLiteral("SELECT COUNT(*) FROM T"));
    EXPECT_EQ(rs.fields().Item(0).Value().toInt(), 1);
}
