#pragma once

namespace ado {

// Not-a-provider errors of the data layer itself (vb::errnum's 3021 to
// 3709), raised as vb::VbError with their classic texts. They do not enter a
// connection's Errors.
[[noreturn]] void raiseAdoError(long number);

} // namespace ado
