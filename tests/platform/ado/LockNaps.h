#pragma once

// The naps SQLite takes while a connection of this process waits for a lock
// another connection holds (its busy handler sleeps through the default file
// system's xSleep). A test that must act while a statement waits for a lock
// waits for such a nap rather than guessing a time.
namespace locknaps {

// The naps taken so far; the first call starts counting them.
int count();

// Waits until more than `seen` naps have been taken; false after `boundMs`.
bool waitPast(int seen, int boundMs = 10000);

} // namespace locknaps
