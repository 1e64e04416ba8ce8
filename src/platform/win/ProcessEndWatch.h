#pragma once

#include <QObject>

class QSocketNotifier;

namespace win {

// Tells when a child started here ends, as an event of the event loop: the
// process's descriptor (pidfd) turns readable then, so nothing is polled.
// `ended` is emitted once; the child is not reaped, so exitCodeOf then gives
// its code. A process that cannot be watched (no longer there, or no
// descriptor left) is told as ended at the next turn of the loop; exitCodeOf
// says whether it really did.
class ProcessEndWatch : public QObject {
    Q_OBJECT
public:
    explicit ProcessEndWatch(qint64 pid, QObject* parent = nullptr);
    ~ProcessEndWatch() override;
    ProcessEndWatch(const ProcessEndWatch&) = delete;
    ProcessEndWatch& operator=(const ProcessEndWatch&) = delete;

signals:
    void ended();

private:
    int m_descriptor = -1;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace win
