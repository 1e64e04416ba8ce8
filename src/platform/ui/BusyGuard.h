#pragma once

#include <QPointer>
#include <QWidget>

namespace ui {

// Guards a handler that lets pending window events run part-way: while it is
// held the window counts as busy, so a second click that arrives in between
// finds busy() and returns at once instead of re-entering.
//
//   if (BusyGuard::busy(this)) return;
//   BusyGuard guard(this);
//   ... if (!guard.letEventsRun()) return; // the window is closing
class BusyGuard {
public:
    explicit BusyGuard(QWidget* window);
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    static bool busy(const QWidget* window);

    // Runs pending events except user input. False when the window has been
    // destroyed or closed meanwhile: the handler must stop.
    bool letEventsRun();

private:
    QPointer<QWidget> m_window;
    bool m_wasBusy;
};

} // namespace ui
