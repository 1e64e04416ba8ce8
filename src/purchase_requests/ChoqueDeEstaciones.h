#pragma once

namespace ado {
class Errors;
}

namespace purchase_requests {

// What the server's refusal of a statement says about another station
// writing the same rows at the same moment, on every backend.

// A key another station stored first: SQL state 23505, or the other server's
// (and the SQLite dialect's) duplicate key numbers 2627 and 2601.
bool esClaveRepetida(const ado::Errors& errores);

// Two stations waiting on each other's rows, one of them chosen to give up:
// SQL state 40P01, or the other server's number 1205.
bool esInterbloqueo(const ado::Errors& errores);

} // namespace purchase_requests
