#include "platform/win/Process.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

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
        qunsetenv("AVRELON_LAUNCH_LOG");
        qunsetenv("AVRELON_LAUNCH_EXIT");
    }

    // Polls as the program does until the child ends.
    static int waitFor(qint64 pid)
    {
        for (;;) {
            if (const std::optional<int> code = win::exitCodeOf(pid))
                return *code;
            QThread::msleep(10);
        }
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

    QTemporaryDir m_dir;
    QString m_log;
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
    qputenv("AVRELON_LAUNCH_SLEEP_MS", "300");
    const qint64 pid = win::startProgram(launcher, {});
    qunsetenv("AVRELON_LAUNCH_SLEEP_MS");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(win::exitCodeOf(pid), std::nullopt); // still sleeping
    EXPECT_EQ(waitFor(pid), 7);
    EXPECT_EQ(win::exitCodeOf(pid), -1); // reaped: no longer ours
}

TEST_F(ProcessTest, TheChildRunsInItsOwnSession)
{
    qputenv("AVRELON_LAUNCH_SLEEP_MS", "200");
    const qint64 pid = win::startProgram(launcher, {});
    qunsetenv("AVRELON_LAUNCH_SLEEP_MS");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(getsid(static_cast<pid_t>(pid)), static_cast<pid_t>(pid));
    EXPECT_NE(getsid(static_cast<pid_t>(pid)), getsid(0));
    waitFor(pid);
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
    qputenv("AVRELON_LAUNCH_SLEEP_MS", "200");
    const qint64 pid = win::startProgram(launcher, {});
    qunsetenv("AVRELON_LAUNCH_SLEEP_MS");
    ASSERT_GT(pid, 0);
    win::reapWhenEnded(pid);
    // A zombie keeps its /proc entry until someone reaps it; this test never does.
    const QString proceso = QStringLiteral("/proc/%1").arg(pid);
    EXPECT_TRUE(QFile::exists(proceso)); // still running
    for (int i = 0; i < 500 && QFile::exists(proceso); ++i)
        QThread::msleep(10);
    EXPECT_FALSE(QFile::exists(proceso));
}

} // namespace
