#include "AdoFixture.h"
#include "LockNaps.h"

#include "platform/ado/StatementCancel.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace en = vb::errnum;

namespace {

// Another station on the same file: its own handle, holding the write lock
// once it has begun a write.
class OtherStation {
public:
    explicit OtherStation(const QString& path)
    {
        EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &m_db), SQLITE_OK);
        sqlite3_busy_timeout(m_db, 30000); // its commit waits for the readers of the file
    }
    ~OtherStation() { sqlite3_close(m_db); }
    int run(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* m_db = nullptr;
};

class SqliteLockWait : public AdoFixture {
protected:
    void SetUp() override
    {
        AdoFixture::SetUp();
        cnn.Execute(QStringLiteral("CREATE TABLE L (ID INT PRIMARY KEY, A INT)\rINSERT INTO L VALUES (1, 0)"));
        other = std::make_unique<OtherStation>(QDir(dir.path()).filePath(QStringLiteral("GESTION.sqlite")));
        ASSERT_EQ(other->run("BEGIN IMMEDIATE; UPDATE L SET A = 10"), SQLITE_OK);
    }

    int storedA() { return scalar(QStringLiteral("SELECT A FROM L WHERE ID = 1")).toInt(); }

    std::unique_ptr<OtherStation> other;
};

} // namespace

// A save reads, then writes what it read, while another station holds the
// write lock: it waits for that station's commit and then stands, on top of
// what the other stored.
TEST_F(SqliteLockWait, ATransactionThatReadsThenWritesWaitsForTheOtherStationsLock)
{
    cnn.setCommandTimeout(30);
    std::thread releaser([&, naps = locknaps::count()] {
        EXPECT_TRUE(locknaps::waitPast(naps)) << "the save never waited for the lock";
        EXPECT_EQ(other->run("COMMIT"), SQLITE_OK);
    });
    try {
        cnn.BeginTrans();
        const int read = storedA();
        cnn.Execute(QStringLiteral("UPDATE L SET A = ? WHERE ID = 1"), {read + 1});
        cnn.CommitTrans();
    } catch (const vb::VbError& e) {
        ADD_FAILURE() << "refused: " << qPrintable(e.description());
    }
    releaser.join();
    EXPECT_FALSE(cnn.InTransaction());
    EXPECT_EQ(storedA(), 11);
}

// A lock held past the command time-out is told as the time-out it is, once
// the time-out has been waited.
TEST_F(SqliteLockWait, ALockHeldPastTheTimeOutIsToldAsATimeOut)
{
    cnn.setCommandTimeout(1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(errorOf([&] { cnn.BeginTrans(); }), en::DB_E_TIMEOUT);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(900)) << "refused without waiting";
    ASSERT_EQ(cnn.errors().Count(), 1);
    EXPECT_EQ(cnn.errors()[0].NativeError, 1222);
    EXPECT_FALSE(cnn.InTransaction());
}

// A cancel ends the statement that waits for the lock, told as cancelled
// (not as the time-out it would otherwise meet); a statement begun after the
// cancel runs as usual.
TEST_F(SqliteLockWait, ACancelEndsTheStatementThatWaitsForALock)
{
    cnn.setCommandTimeout(30);
    std::thread canceller([naps = locknaps::count()] {
        EXPECT_TRUE(locknaps::waitPast(naps)) << "the statement never waited for the lock";
        ado::cancelRunningStatements();
    });
    const long number = errorOf([&] { cnn.Execute(QStringLiteral("UPDATE L SET A = 5")); });
    canceller.join();
    EXPECT_EQ(number, en::DB_E_CANCELED);
    ASSERT_EQ(cnn.errors().Count(), 1);
    EXPECT_EQ(cnn.errors()[0].SQLState.toStdString(), "HY008");

    ASSERT_EQ(other->run("COMMIT"), SQLITE_OK);
    EXPECT_EQ(errorOf([&] { cnn.Execute(QStringLiteral("UPDATE L SET A = 5")); }), 0);
    EXPECT_EQ(storedA(), 5);
}
