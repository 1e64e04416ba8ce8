/*
 * Relays bytes between each accepted client and its own new connection to the server's socket, all
 * on one background thread. Only that thread changes the list of pairs, until the destructor joins
 * it. Each round polls a wake pipe, the listener and both ends of every pair. A byte on the pipe
 * either stops the thread or makes it read the stall flag again. The cut mode is used up by the
 * first client chunk that mentions a commit.
 */
#include "PassThroughProxy.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace pgtest {

namespace {

const char* const kSocketName = "/.s.PGSQL.5432";
// Largest read per recv; a longer message simply arrives over several rounds of the loop.
constexpr int kChunk = 64 * 1024;

sockaddr_un addressOf(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    EXPECT_LT(static_cast<std::size_t>(name.size()), sizeof(address.sun_path)) << name.constData();
    // Copies at most one byte less than the field, so the zeroed address keeps a terminating NUL
    // even when the check above fails.
    std::copy_n(name.constData(), std::min<std::size_t>(name.size(), sizeof(address.sun_path) - 1), address.sun_path);
    return address;
}

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the test process.
        const ssize_t written = ::send(fd, data, static_cast<std::size_t>(size), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

QByteArray readSome(int fd)
{
    QByteArray chunk(kChunk, Qt::Uninitialized);
    ssize_t got = 0;
    do {
        got = ::recv(fd, chunk.data(), kChunk, 0);
    } while (got < 0 && errno == EINTR);
    // A closed peer or an error both yield an empty array, which every caller takes as the end of
    // that side.
    chunk.resize(got > 0 ? got : 0);
    return chunk;
}

// The server's answer to a COMMIT ends with its command tag; waits for it so
// that the server has committed before the client loses the link.
void awaitCommitted(int server)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    QByteArray answer;
    // The literal is seven bytes, the tag and its terminating zero, so it matches the tag as the
    // server ends it; the wait gives up after ten seconds.
    while (!answer.contains(QByteArrayLiteral("COMMIT\0")) && std::chrono::steady_clock::now() < limit) {
        pollfd wait{server, POLLIN, 0};
        // Short polls, so the deadline is checked again even while the server says nothing.
        if (::poll(&wait, 1, 100) <= 0)
            continue;
        const QByteArray chunk = readSome(server);
        if (chunk.isEmpty())
            break;
        answer += chunk;
    }
    EXPECT_TRUE(answer.contains(QByteArrayLiteral("COMMIT\0"))) << "the server never answered the COMMIT";
}

} // namespace

PassThroughProxy::PassThroughProxy(const QString& serverFolder) : m_serverSocket(serverFolder + QLatin1String(kSocketName))
{
    m_listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = addressOf(m_folder.path() + QLatin1String(kSocketName));
    EXPECT_EQ(::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0) << errno;
    EXPECT_EQ(::listen(m_listener, 16), 0) << errno;
    EXPECT_EQ(::pipe(m_wake), 0) << errno;
    m_thread = std::thread([this] { run(); });
}

PassThroughProxy::~PassThroughProxy()
{
    m_stalled = false;
    const char stop = 's';
    static_cast<void>(::write(m_wake[1], &stop, 1));
    // Joined before the pairs are closed, since the thread changes them while it runs.
    m_thread.join();
    for (const Pair& pair : m_pairs) {
        ::close(pair.client);
        ::close(pair.server);
    }
    ::close(m_listener);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

void PassThroughProxy::onCut(std::function<void()> action)
{
    const std::lock_guard lock(m_mutex);
    m_onCut = std::move(action);
}

void PassThroughProxy::stall(bool stalled)
{
    // The flag is stored before the wake byte, so the loop sees the new value when it reads it
    // again.
    m_stalled = stalled;
    const char wake = 'w';
    static_cast<void>(::write(m_wake[1], &wake, 1));
}

void PassThroughProxy::run()
{
    for (;;) {
        // Slot 0 is the pipe and slot 1 the listener; pair p takes slots 2 + 2p (client) and 3 +
        // 2p (server), so with two pairs the second pair's server is slot 5.
        std::vector<pollfd> waits{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        if (m_stalled) {
            // While stalled only the pipe is polled, so pending bytes and new connections wait in
            // the kernel until a wake byte ends the stall.
            if (::poll(waits.data(), 1, -1) > 0 && wokenToStop())
                return;
            continue;
        }
        for (const Pair& pair : m_pairs) {
            waits.push_back({pair.client, POLLIN, 0});
            waits.push_back({pair.server, POLLIN, 0});
        }
        if (::poll(waits.data(), waits.size(), -1) < 0)
            continue;
        if (waits[0].revents && wokenToStop())
            return;
        std::vector<Pair> open;
        for (std::size_t p = 0; p < m_pairs.size(); ++p) {
            if (relay(m_pairs[p], waits[2 + 2 * p].revents, waits[3 + 2 * p].revents)) {
                open.push_back(m_pairs[p]);
            } else {
                ::close(m_pairs[p].client);
                ::close(m_pairs[p].server);
            }
        }
        // Ended pairs were closed above and are dropped here; m_pairs stays unchanged until this
        // point so the slot indexes stay aligned.
        m_pairs = std::move(open);
        // Accepted after the rebuild, so a new pair joins the polls from the next round.
        if (waits[1].revents)
            accept();
    }
}

// Reads what woke the loop: true for the end, false for a change of stall.
bool PassThroughProxy::wokenToStop()
{
    char byte = 0;
    return ::read(m_wake[0], &byte, 1) == 1 && byte == 's';
}

// False once the pair has ended.
bool PassThroughProxy::relay(Pair& pair, short fromClient, short fromServer)
{
    if (fromClient && !forwardFromClient(pair))
        return false;
    if (!fromServer)
        return true;
    const QByteArray chunk = readSome(pair.server);
    return !chunk.isEmpty() && writeAll(pair.client, chunk.constData(), chunk.size());
}

void PassThroughProxy::accept()
{
    const int client = ::accept(m_listener, nullptr, nullptr);
    if (client < 0)
        return;
    // The link is accepted and then closed, so the client sees it drop rather than a refused
    // connection.
    if (m_refuse) {
        ::close(client);
        return;
    }
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = addressOf(m_serverSocket);
    if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ADD_FAILURE() << "the proxy could not reach the server: " << errno;
        ::close(server);
        ::close(client);
        return;
    }
    m_pairs.push_back({client, server});
}

// False once the pair has ended.
bool PassThroughProxy::forwardFromClient(Pair& pair)
{
    const QByteArray chunk = readSome(pair.client);
    if (chunk.isEmpty())
        return false;
    const Corte corte = m_corte;
    // The chunk is upper-cased for the match, so the word in any case triggers the cut; with no
    // mode set, every chunk passes through.
    if (corte == Corte::Ninguno || !chunk.toUpper().contains(QByteArrayLiteral("COMMIT")))
        return writeAll(pair.server, chunk.constData(), chunk.size());
    // Cleared at once, so only one commit per switch is cut.
    m_corte = Corte::Ninguno;
    const bool sent = corte != Corte::LostBeforeServer && writeAll(pair.server, chunk.constData(), chunk.size());
    // For AnswerLost the server's reply is read and dropped, never sent to the client.
    if (sent && corte == Corte::AnswerLost)
        awaitCommitted(pair.server);
    cut(pair);
    return false;
}

void PassThroughProxy::cut(Pair& pair)
{
    ::shutdown(pair.server, SHUT_RDWR);
    ++m_cuts;
    std::function<void()> action;
    {
        const std::lock_guard lock(m_mutex);
        // Taken out under the lock and run outside it, so the hook fires once per registration and
        // may itself call onCut without deadlock.
        action = std::exchange(m_onCut, {});
    }
    if (action)
        action();
    ::shutdown(pair.client, SHUT_RDWR);
}

} // namespace pgtest
