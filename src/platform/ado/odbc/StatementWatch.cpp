#include "platform/ado/odbc/StatementWatch.h"

#include "platform/ado/StatementCancel.h"

#include <QDir>
#include <QFileInfo>

#include <sys/socket.h>

#include <algorithm>

namespace ado::odbc {

namespace {

// How long past the time-out the driver may still answer by itself.
constexpr std::chrono::seconds kGrace{1};
// How often a running statement is looked at for a cancel.
constexpr std::chrono::milliseconds kLook{20};

} // namespace

StatementWatch::StatementWatch(std::vector<int> sockets) : m_sockets(std::move(sockets))
{
    m_thread = std::thread([this] { run(); });
}

StatementWatch::~StatementWatch()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

StatementWatch::Running StatementWatch::watch(SQLHSTMT statement, int timeoutSeconds)
{
    {
        const std::lock_guard lock(m_mutex);
        m_running = true;
        m_statement = statement;
        m_hasDeadline = timeoutSeconds > 0;
        m_cutAt = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds) + kGrace;
        m_cancelMark = cancelCount();
        m_cancelSent = false;
    }
    m_wake.notify_one();
    return Running(*this);
}

void StatementWatch::stop()
{
    const std::lock_guard lock(m_mutex);
    m_running = false;
    m_statement = nullptr;
}

bool StatementWatch::linkCut() const
{
    const std::lock_guard lock(m_mutex);
    return m_cut;
}

void StatementWatch::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_ending) {
        if (!m_running) {
            m_wake.wait(lock);
            continue;
        }
        m_wake.wait_for(lock, kLook);
        act(lock);
    }
}

// SQLCancel may be called on a statement another thread runs; the lock is
// held so that the statement cannot end and be freed meanwhile.
void StatementWatch::act(std::unique_lock<std::mutex>& lock)
{
    Q_UNUSED(lock);
    if (!m_running)
        return;
    if (m_statement && !m_cancelSent && cancelCount() != m_cancelMark) {
        m_cancelSent = true;
        SQLCancel(m_statement);
    }
    if (m_hasDeadline && !m_cut && std::chrono::steady_clock::now() >= m_cutAt) {
        m_cut = true;
        for (const int socket : m_sockets)
            ::shutdown(socket, SHUT_RDWR);
    }
}

std::vector<int> StatementWatch::openSockets()
{
    std::vector<int> sockets;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& entry : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        if (QFileInfo(fds.filePath(entry)).symLinkTarget().contains(QLatin1String("socket:")))
            sockets.push_back(entry.toInt());
    }
    std::sort(sockets.begin(), sockets.end());
    return sockets;
}

} // namespace ado::odbc
