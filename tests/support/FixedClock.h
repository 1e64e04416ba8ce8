#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

namespace testkit {

// Fixes the program's clock while it lives; restores the previous clock after.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& at);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void set(const QDateTime& at) { *m_now = at; }
    void advanceSeconds(qint64 seconds) { *m_now = m_now->addSecs(seconds); }
    QDateTime now() const { return *m_now; }

private:
    std::shared_ptr<QDateTime> m_now;
    std::function<QDateTime()> m_previous;
};

} // namespace testkit
