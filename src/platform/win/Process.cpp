#include "platform/win/Process.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace win {

namespace {

// Spawn attributes of a detached child: its own session (a closing terminal
// or window does not take it along), default signal handling, nothing blocked.
class DetachedAttributes {
public:
    DetachedAttributes()
    {
        posix_spawnattr_init(&m_attr);
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&m_attr, &none);
        posix_spawnattr_setsigdefault(&m_attr, &all);
        posix_spawnattr_setflags(&m_attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK
                                              | POSIX_SPAWN_SETSIGDEF);
    }
    ~DetachedAttributes() { posix_spawnattr_destroy(&m_attr); }
    const posix_spawnattr_t* get() const { return &m_attr; }

private:
    posix_spawnattr_t m_attr;
};

class FileActions {
public:
    explicit FileActions(const QByteArray& workingDir)
    {
        posix_spawn_file_actions_init(&m_actions);
        if (!workingDir.isEmpty())
            posix_spawn_file_actions_addchdir_np(&m_actions, workingDir.constData());
    }
    ~FileActions() { posix_spawn_file_actions_destroy(&m_actions); }
    const posix_spawn_file_actions_t* get() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

} // namespace

qint64 startProgram(const QString& program, const QStringList& args, const QString& workingDir)
{
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> encoded{path};
    for (const QString& arg : args)
        encoded.push_back(arg.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : encoded)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const DetachedAttributes attributes;
    const FileActions actions(QFile::encodeName(workingDir));
    pid_t pid = -1;
    // No PATH search: the program is the path given.
    if (posix_spawn(&pid, path.constData(), actions.get(), attributes.get(), argv.data(), environ) != 0)
        return -1;
    return pid;
}

qint64 startProgramWithCommandLine(const QString& programPath, const QString& argumentText,
                                   const QString& workingDir)
{
    const QStringList args = argumentText.isEmpty() ? QStringList() : QStringList{argumentText};
    return startProgram(programPath, args, workingDir);
}

std::optional<int> exitCodeOf(qint64 pid)
{
    if (pid <= 0) // 0 and -1 would mean "any child"
        return -1;
    int status = 0;
    pid_t done = -1;
    do {
        done = waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0)
        return std::nullopt;
    if (done < 0)
        return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + WTERMSIG(status); // ended by a signal, as a shell reports it
}

void reapWhenEnded(qint64 pid)
{
    if (pid <= 0)
        return;
    // A waiter of its own for this one child: a SIGCHLD handler or a wait for
    // any child would also take the children others are waiting for.
    std::thread([pid] {
        while (waitpid(static_cast<pid_t>(pid), nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace win
