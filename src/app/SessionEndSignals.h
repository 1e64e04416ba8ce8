#pragma once

#include "app/CajasSinOperador.h"

#include <QObject>

#include <functional>

class QSocketNotifier;

// A desktop logout (SIGHUP), a service stop (SIGTERM) or Ctrl+C in the
// terminal (SIGINT) ends the session the way a close does. The signal handler
// cancels the statement that runs or waits for a lock, which fails as
// cancelled, and writes a byte to a pipe; the event loop reads it and ends every loop
// that runs: a box open in a handler or in the start-up (a save's error box,
// the connection dialog) ends with its closed answer, and every box opened
// after it answers at once without being shown (its text goes to the error
// log). The handler or the start-up unwinds, rolling back what it holds; only
// then, with nothing left under it, does the close run and release the
// session. The signals are caught from construction on.
class SessionEndSignals : public QObject {
public:
    SessionEndSignals();
    ~SessionEndSignals() override;
    SessionEndSignals(const SessionEndSignals&) = delete;
    SessionEndSignals& operator=(const SessionEndSignals&) = delete;

    // Whether a signal has been taken: the session is ending.
    bool signalled() const { return mSignalled; }
    // Names the close that a signal runs once the application's event loop
    // has returned (or, for one taken in the start-up, instead of running it).
    void closeWith(std::function<void()> close);
    // Runs the close when a signal was taken.
    void closeIfSignalled();

private:
    static void onSignal(int signal);
    void takeSignals();

    std::function<void()> mClose;
    bool mSignalled = false;
    int mPipe[2] = {-1, -1};
    QSocketNotifier* mNotifier = nullptr;
    CajasSinOperador mSinOperador;
    ui::Prompter* mPrevio = nullptr;
};
