#pragma once

#include <sql.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace ado::odbc {

// Watches the statement that runs on one ODBC link, from a thread of its own.
// A cancel (cancelRunningStatements) asks the driver to cancel it at once. A
// statement still unanswered a moment after the command time-out has the
// link's sockets shut: a server that stopped answering would otherwise hold
// it for as long as the network keeps the link, whatever time-out the driver
// was given (some drivers leave it to the server).
class StatementWatch {
public:
    // The sockets the link's driver opened; none where it opened none.
    explicit StatementWatch(std::vector<int> sockets);
    ~StatementWatch();
    StatementWatch(const StatementWatch&) = delete;
    StatementWatch& operator=(const StatementWatch&) = delete;

    // Watches `statement` (none for the end of a transaction, which is not
    // cancelled) while the returned guard lives.
    class Running {
    public:
        explicit Running(StatementWatch& watch) : m_watch(watch) {}
        ~Running() { m_watch.stop(); }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        StatementWatch& m_watch;
    };
    [[nodiscard]] Running watch(SQLHSTMT statement, int timeoutSeconds);

    // Whether the link was shut because a statement outran its time-out.
    bool linkCut() const;

    // The sockets a process holds open now.
    static std::vector<int> openSockets();

private:
    void stop();
    void run();
    void act(std::unique_lock<std::mutex>& lock);

    std::vector<int> m_sockets;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_running = false;
    SQLHSTMT m_statement = nullptr;
    std::chrono::steady_clock::time_point m_cutAt;
    bool m_hasDeadline = false;
    unsigned m_cancelMark = 0;
    bool m_cancelSent = false;
    bool m_cut = false;
    bool m_ending = false;
    std::thread m_thread;
};

} // namespace ado::odbc
