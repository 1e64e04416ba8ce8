#pragma once

namespace ado {

// Not-a-provider errors of the data layer itself (3021, 3219, 3251, 3265,
// 3704, 3705, 3709), raised as vb::VbError with their classic texts. They
// do not enter a connection's Errors.
constexpr long kNotSupported = 3251;
[[noreturn]] void raiseAdoError(long number);

} // namespace ado
