/*
 * Installs a clock that reads a shared time, which set and advanceSeconds change, and restores the
 * replaced clock on destruction.
 */
#include "FixedClock.h"

#include "platform/win/Clock.h"

namespace testkit {

FixedClock::FixedClock(const QDateTime& at) : m_now(std::make_shared<QDateTime>(at))
{
    m_previous = win::setClock([now = m_now] { return *now; });
}

FixedClock::~FixedClock()
{
    win::setClock(m_previous);
}

} // namespace testkit
