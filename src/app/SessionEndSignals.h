#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// A desktop logout (SIGHUP) or a service stop (SIGTERM) ends the session the
// way a close does. The signal handler only writes a byte to a pipe; the event
// loop reads it and runs the close, so the program's own unload runs where any
// other event handler would. The signals are caught from construction on, and
// one that comes during the start-up waits until `closeWith` names the close:
// the run that wrote its login row then also records its exit.
class SessionEndSignals : public QObject {
public:
    SessionEndSignals();
    ~SessionEndSignals() override;
    SessionEndSignals(const SessionEndSignals&) = delete;
    SessionEndSignals& operator=(const SessionEndSignals&) = delete;

    // From the next turn of the event loop on, a signal (or one already
    // caught) runs `close`, once.
    void closeWith(std::function<void()> close);

private:
    static void onSignal(int signal);
    void takeSignals();

    std::function<void()> mClose;
    int mPipe[2] = {-1, -1};
    QSocketNotifier* mNotifier = nullptr;
};
