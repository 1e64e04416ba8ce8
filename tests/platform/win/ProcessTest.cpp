#include "platform/win/Process.h"
#include "platform/win/ProcessEndWatch.h"
#include "support/ChildProcesses.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

// Starts the recording launcher, which writes one line per argument to the
// log named by AVRELON_LAUNCH_LOG and exits with AVRELON_LAUNCH_EXIT.
class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_log = m_dir.filePath(QStringLiteral("launch.log"));
        qputenv("AVRELON_LAUNCH_LOG", QFile::encodeName(m_log));
        qputenv("AVRELON_LAUNCH_EXIT", "0");
    }
    void TearDown() override
    {
        release(); // a child still held ends with the test
        qunsetenv("AVRELON_LAUNCH_LOG");
        qunsetenv("AVRELON_LAUNCH_EXIT");
    }

    // Waits as the program does for the child's end; -2 when it has not
    // ended within the bound.
    static int waitFor(qint64 pid) { return testkit::waitForEnd(pid, kBoundMs).value_or(-2); }

    // A child started by `start` runs until release().
    qint64 startHeld(const std::function<qint64()>& start)
    {
        m_release = m_dir.filePath(QStringLiteral("release"));
        qputenv("AVRELON_LAUNCH_WAIT_FOR", QFile::encodeName(m_release));
        const qint64 pid = start();
        qunsetenv("AVRELON_LAUNCH_WAIT_FOR");
        return pid;
    }

    void release()
    {
        if (m_release.isEmpty())
            return;
        QFile file(m_release);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QStringList loggedArguments() const
    {
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        lines.removeLast(); // after the last line break
        return lines;
    }

    static constexpr int kBoundMs = 10000;
    QTemporaryDir m_dir;
    QString m_log;
    QString m_release;
};

const QString launcher = QStringLiteral(AVRELON_RECORDING_LAUNCHER);

TEST_F(ProcessTest, ArgumentsReachTheProgramUntouched)
{
    const QStringList args{QStringLiteral("a b"), QStringLiteral("$(touch x); `y` \"z\""),
                           QStringLiteral("Jos\u00e9"), QString()};
    const qint64 pid = win::startProgram(launcher, args, m_dir.path());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(waitFor(pid), 0);
    EXPECT_EQ(loggedArguments(), args);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("x"))));
}

TEST_F(ProcessTest, TheLaunchLineTextIsOneArgument)
{
    const QString text = QStringLiteral(" ; @server=SRV; @dbname=DB; @Password=a;b 'c'; @Caja=1;");
    const qint64 pid = win::startProgramWithCommandLine(launcher, text);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(waitFor(pid), 0);
    EXPECT_EQ(loggedArguments(), QStringList{text});
}

TEST_F(ProcessTest, ExitCodeIsReportedOnceTheProgramEnds)
{
    qputenv("AVRELON_LAUNCH_EXIT", "7");
    const qint64 pid = startHeld([] { return win::startProgram(launcher, {}); });
    ASSERT_GT(pid, 0);
    EXPECT_EQ(win::exitCodeOf(pid), std::nullopt); // still held
    release();
    EXPECT_EQ(waitFor(pid), 7);
    EXPECT_EQ(win::exitCodeOf(pid), -1); // reaped: no longer ours
}

// The end comes as an event: none while the child runs, one once it ends,
// and the child is left for exitCodeOf to reap. What cannot be watched (no
// process, or one no longer ours) is told as ended at once.
TEST_F(ProcessTest, TheEndOfAChildIsAnEvent)
{
    qputenv("AVRELON_LAUNCH_EXIT", "5");
    const qint64 pid = startHeld([] { return win::startProgram(launcher, {}); });
    ASSERT_GT(pid, 0);
    const win::ProcessEndWatch watch(pid);
    QSignalSpy ended(&watch, &win::ProcessEndWatch::ended);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(m_log); }, kBoundMs)); // started and running
    QCoreApplication::processEvents();
    EXPECT_EQ(ended.count(), 0);
    release();
    ASSERT_TRUE(ended.wait(kBoundMs));
    EXPECT_EQ(win::exitCodeOf(pid), 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(ended.count(), 1);

    for (const qint64 gone : {pid, qint64(0), qint64(-1)}) {
        const win::ProcessEndWatch none(gone);
        QSignalSpy told(&none, &win::ProcessEndWatch::ended);
        EXPECT_TRUE(told.wait(kBoundMs)) << gone;
    }
}

TEST_F(ProcessTest, TheChildRunsInItsOwnSession)
{
    const qint64 pid = startHeld([] { return win::startProgram(launcher, {}); });
    ASSERT_GT(pid, 0);
    EXPECT_EQ(getsid(static_cast<pid_t>(pid)), static_cast<pid_t>(pid));
    EXPECT_NE(getsid(static_cast<pid_t>(pid)), getsid(0));
    release();
    EXPECT_EQ(waitFor(pid), 0);
}

TEST_F(ProcessTest, AProgramThatCannotStartGivesMinusOne)
{
    EXPECT_EQ(win::startProgram(m_dir.filePath(QStringLiteral("missing")), {}), -1);
    EXPECT_EQ(win::startProgram(m_dir.path(), {}), -1);
    EXPECT_EQ(win::startProgram(launcher, {}, m_dir.filePath(QStringLiteral("no such folder"))), -1);
    EXPECT_EQ(win::exitCodeOf(0), -1);
    EXPECT_EQ(win::exitCodeOf(-1), -1);
}

TEST_F(ProcessTest, AChildLeftToRunIsReapedWhenItEnds)
{
    const qint64 pid = startHeld([] { return win::startProgram(launcher, {}); });
    ASSERT_GT(pid, 0);
    win::reapWhenEnded(pid);
    // A zombie keeps its /proc entry until someone reaps it; this test never does.
    const QString proceso = QStringLiteral("/proc/%1").arg(pid);
    EXPECT_TRUE(QFile::exists(proceso)); // still held
    release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(proceso); }, kBoundMs));
}

} // namespace
