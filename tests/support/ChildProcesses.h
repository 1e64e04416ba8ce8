#pragma once

#include <QStringList>

#include <optional>

namespace testkit {

// The process ids of this process's children, running or ended and not yet
// reaped, as the kernel lists them: a program started and left running, or
// one whose end nobody waited for, is still among them.
QStringList childProcesses();

// Waits for the child `pid` to end, as the program waits (on the event of its
// end), and reaps it: its exit code, or nothing when it has not ended within
// `boundMs`.
std::optional<int> waitForEnd(qint64 pid, int boundMs = 10000);

// Waits for every child to end and reaps it: a test that left a program
// running ends with it. False when one has not ended within `boundMs`.
bool waitForChildren(int boundMs = 10000);

} // namespace testkit
