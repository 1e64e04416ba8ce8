#include "app/SessionEndSignals.h"

#include "platform/ado/StatementCancel.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace {

// The pipe's write end for the handler; -1 while no object listens.
volatile std::sig_atomic_t gWriteEnd = -1;

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

} // namespace

SessionEndSignals::SessionEndSignals()
{
    if (::pipe2(mPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    gWriteEnd = mPipe[1];
    struct sigaction action = {};
    action.sa_handler = &SessionEndSignals::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
    // Read from the first loop that turns, a box of the start-up included.
    mNotifier = new QSocketNotifier(mPipe[0], QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &SessionEndSignals::takeSignals);
}

SessionEndSignals::~SessionEndSignals()
{
    if (mSignalled)
        ui::setPrompter(mPrevio);
    delete mNotifier;
    for (int signal : kSignals)
        std::signal(signal, SIG_DFL);
    gWriteEnd = -1;
    for (int end : mPipe) {
        if (end >= 0)
            ::close(end);
    }
}

void SessionEndSignals::closeWith(std::function<void()> close)
{
    mClose = std::move(close);
}

void SessionEndSignals::onSignal(int /*signal*/)
{
    const int savedErrno = errno;
    // a statement waiting for another station's lock would hold the loop
    // back until the lock goes
    ado::cancelRunningStatements();
    const char byte = 1;
    if (gWriteEnd >= 0)
        (void)::write(gWriteEnd, &byte, 1);
    errno = savedErrno;
}

// Several signals before the loop turns end the session once. The close
// waits for the loop to end: run from inside a box's own loop it would
// release the connection under the handler that opened the box.
void SessionEndSignals::takeSignals()
{
    char bytes[16];
    while (::read(mPipe[0], bytes, sizeof bytes) > 0) {
    }
    mNotifier->setEnabled(false);
    mSignalled = true;
    mPrevio = ui::setPrompter(&mSinOperador);
    QCoreApplication::exit(0);
}

void SessionEndSignals::closeIfSignalled()
{
    if (mSignalled && mClose)
        mClose();
}
