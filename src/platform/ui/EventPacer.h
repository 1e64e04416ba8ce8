#pragma once

#include <QElapsedTimer>

namespace ui {

// Paces the pending-event passes of a long loop: the first pass is due at
// once, the next ones once a few milliseconds have passed since the last.
// The window keeps up as often as a person can see, without a trip through
// the event loop (and a layout and a paint) for every row.
//
//   ui::EventPacer eventos;
//   for (...) { ...; if (eventos.due()) { run pending events; eventos.ran(); } }
class EventPacer {
public:
    static constexpr qint64 kIntervalMs = 5;

    bool due() const { return !m_desde.isValid() || m_desde.elapsed() >= kIntervalMs; }
    void ran() { m_desde.start(); }

private:
    QElapsedTimer m_desde;
};

} // namespace ui
