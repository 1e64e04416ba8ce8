#pragma once

#include <QDateTime>

#include <functional>

namespace win {

// The current local date and time; tests fix it.
QDateTime now();
// Installs a clock (empty function restores the system clock); returns the previous one.
std::function<QDateTime()> setClock(std::function<QDateTime()> clock);

} // namespace win
