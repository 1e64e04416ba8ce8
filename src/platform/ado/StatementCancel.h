#pragma once

namespace ado {

// Ends the statements that run or wait for a lock at this moment, on every
// connection: each fails as cancelled, on SQLite within a few milliseconds.
// A statement begun after the call is not touched. Safe to call from a
// signal handler: it only counts the call.
void cancelRunningStatements() noexcept;

// How many times statements were cancelled: a statement that began at one
// count is cancelled once the count has moved on.
unsigned cancelCount() noexcept;

} // namespace ado
