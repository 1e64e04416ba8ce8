#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// A desktop logout (SIGHUP) or a service stop (SIGTERM) ends the session the
// way a close does. The signal handler only writes a byte to a pipe; the event
// loop reads it and ends every loop that runs: a box open in a handler (a
// save's error box, say) ends with its closed answer, any box the handler
// still opens ends at once, and the handler unwinds, rolling back what it
// holds. Only then, with no handler left under it, does the close run and
// release the session. The signals are caught from construction on, and one
// that comes during the start-up waits until `closeWith` names the close: the
// run that wrote its login row then also records its exit.
class SessionEndSignals : public QObject {
public:
    SessionEndSignals();
    ~SessionEndSignals() override;
    SessionEndSignals(const SessionEndSignals&) = delete;
    SessionEndSignals& operator=(const SessionEndSignals&) = delete;

    // From the next turn of the event loop on, a signal (or one already
    // caught) ends the application's event loop.
    void closeWith(std::function<void()> close);
    // Once the application's event loop has returned: runs the close when a
    // signal ended the loop, once.
    void closeIfSignalled();

private:
    static void onSignal(int signal);
    void takeSignals();

    std::function<void()> mClose;
    bool mSignalled = false;
    int mPipe[2] = {-1, -1};
    QSocketNotifier* mNotifier = nullptr;
};
