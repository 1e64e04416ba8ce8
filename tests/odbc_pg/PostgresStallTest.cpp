// A server that stops answering, on the real server through a pass-through
// socket that stalls: the command time-out still ends the statement.
#include "PassThroughProxy.h"
#include "PostgresServer.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using pgtest::PassThroughProxy;
using pgtest::PostgresServer;

// The statement fails while the server still does not answer, rather than
// waiting for the link to come back; the stall ends once the statement has
// returned, or after a bound that only a program without the fault waits out.
TEST(ServidorSinRespuesta, TheCommandTimeOutEndsAStatementTheServerNeverAnswers)
{
    PostgresServer server;
    PassThroughProxy proxy(PostgresServer::socketFolder());
    server.mapServer(QStringLiteral("PGSTALL"), proxy.folder());
    db::DB_Dll db;
    server.openProgram(db, QStringLiteral("PGSTALL"));
    ASSERT_TRUE(db.gOpenFlag);
    ado::Connection& cnn = db.gCnn();
    cnn.setCommandTimeout(2);
    cnn.Execute(QStringLiteral("SELECT 1 AS uno"));

    proxy.stall(true);
    std::promise<void> returned;
    std::atomic<bool> stallEnded{false};
    std::thread resume([&, done = returned.get_future()] {
        done.wait_for(std::chrono::seconds(30));
        stallEnded = true;
        proxy.stall(false);
    });
    bool failed = false;
    try {
        cnn.Execute(QStringLiteral("SELECT 2 AS dos"));
    } catch (const vb::VbError&) {
        failed = true;
    }
    const bool whileStalled = !stallEnded;
    returned.set_value();
    resume.join();
    EXPECT_TRUE(failed) << "the statement went through";
    EXPECT_TRUE(whileStalled) << "the statement waited for the server to answer again";
}

} // namespace
