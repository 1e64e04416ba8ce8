#pragma once

#include <functional>

namespace db {

// Ends the program at once, without clean-up: the answer "No" to the
// lost-connection question. Tests replace the hook.
using ExitHook = std::function<void()>;

[[noreturn]] void TerminaPrograma();
// Installs `hook` (an empty one restores the default) and returns the previous one.
// A hook that returns makes TerminaPrograma throw ProgramaTerminado.
ExitHook setExitHook(ExitHook hook);

// Thrown when an installed hook returns, so the routine that asked for the
// end does not go on as if nothing happened.
struct ProgramaTerminado {};

} // namespace db
