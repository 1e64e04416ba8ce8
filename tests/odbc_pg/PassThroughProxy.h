#pragma once

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pgtest {

// A pass-through socket between the program and the test cluster: a Unix
// socket of its own, named as the server's, in a folder of its own, whose
// every byte goes on to the server's socket and back. On a switch it loses
// the link at the next COMMIT, the way a network does:
//  - AnswerLost: the COMMIT reaches the server, the server's answer is read
//    and dropped, and both sides are closed (the server has committed);
//  - LostBeforeServer: the COMMIT is dropped and both sides are closed (the
//    server rolls the transaction back);
//  - InFlight: the COMMIT reaches the server and both sides are closed at
//    once (the server goes on committing, or failing to, after the client
//    has lost the link).
// While refusing, a new link is closed as soon as it is accepted. While
// stalled, no byte goes either way, as from a server that stopped answering;
// the bytes sent meanwhile go on once the stall ends.
class PassThroughProxy {
public:
    enum class Corte { Ninguno, AnswerLost, LostBeforeServer, InFlight };

    explicit PassThroughProxy(const QString& serverFolder);
    ~PassThroughProxy();
    PassThroughProxy(const PassThroughProxy&) = delete;
    PassThroughProxy& operator=(const PassThroughProxy&) = delete;

    // The folder whose socket a client names as its server.
    QString folder() const { return m_folder.path(); }
    void cutAtNextCommit(Corte corte) { m_corte = corte; }
    void refuseNewLinks(bool refuse) { m_refuse = refuse; }
    void stall(bool stalled);
    // Runs on the proxy's thread once the link is cut, before the client
    // hears of it: what another station does meanwhile.
    void onCut(std::function<void()> action);
    int cuts() const { return m_cuts; }

private:
    struct Pair {
        int client;
        int server;
    };
    void run();
    bool wokenToStop();
    void accept();
    bool relay(Pair& pair, short fromClient, short fromServer);
    bool forwardFromClient(Pair& pair);
    void cut(Pair& pair);

    QTemporaryDir m_folder;
    QString m_serverSocket;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::vector<Pair> m_pairs;
    std::atomic<Corte> m_corte{Corte::Ninguno};
    std::atomic<bool> m_refuse{false};
    std::atomic<bool> m_stalled{false};
    std::atomic<int> m_cuts{0};
    std::mutex m_mutex;
    std::function<void()> m_onCut;
    std::thread m_thread;
};

} // namespace pgtest
