/*
 * A replaceable clock: now() calls the installed function when one is set and otherwise reads the
 * system's local time. setClock swaps a function in.
 */
#include "platform/win/Clock.h"

namespace win {

namespace {
std::function<QDateTime()>& installedClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime now()
{
    const auto& clock = installedClock();
    return clock ? clock() : QDateTime::currentDateTime();
}

std::function<QDateTime()> setClock(std::function<QDateTime()> clock)
{
    return std::exchange(installedClock(), std::move(clock));
}

} // namespace win
