// A logout, a service stop or Ctrl+C while a statement waits for another
// station's lock: the handler cancels the statement, which fails as
// cancelled at once instead of holding the loop until the lock goes, and
// the loop then ends so that the session's close can run. Tried inside this
// binary, where the wait itself can be seen.
#include "app/SessionEndSignals.h"

#include "platform/ado/AdoFixture.h"
#include "platform/ado/LockNaps.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

namespace {

class SenalFinDeSesion : public AdoFixture {
protected:
    void SetUp() override
    {
        AdoFixture::SetUp();
        cnn.Execute(QStringLiteral("CREATE TABLE L (ID INT PRIMARY KEY, A INT)\rINSERT INTO L VALUES (1, 0)"));
        const QByteArray path = QFile::encodeName(QDir(dir.path()).filePath(QStringLiteral("GESTION.sqlite")));
        ASSERT_EQ(sqlite3_open(path.constData(), &otherStation), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(otherStation, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void TearDown() override
    {
        sqlite3_close(otherStation);
        AdoFixture::TearDown();
    }

    sqlite3* otherStation = nullptr; // holds the write lock for the whole test
};

TEST_F(SenalFinDeSesion, ASignalCancelsTheStatementWaitingForALockAndEndsTheLoop)
{
    cnn.setCommandTimeout(10); // without the cancel the statement would end here, as a time-out
    bool closed = false;
    {
        SessionEndSignals ending;
        ending.closeWith([&closed] { closed = true; });
        long number = 0;
        const int naps = locknaps::count();
        std::thread station([&] { number = errorOf([&] { cnn.Execute(QStringLiteral("UPDATE L SET A = 5")); }); });
        EXPECT_TRUE(locknaps::waitPast(naps)) << "the statement never waited for the lock";
        ::kill(::getpid(), SIGTERM);
        station.join();
        EXPECT_EQ(number, vb::errnum::DB_E_CANCELED);

        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        bound.start(10000);
        EXPECT_EQ(QCoreApplication::exec(), 0) << "the signal did not end the loop";
        EXPECT_TRUE(ending.signalled());
        EXPECT_FALSE(closed) << "closed before the loop's end was seen";
        ending.closeIfSignalled();
    }
    EXPECT_TRUE(closed);
}

} // namespace
