#include "db/ExitHook.h"

#include <cstdlib>

namespace db {

namespace {

// The classic End: the process stops here, no destructors, no exit handlers,
// with the status End gave.
void endAtOnce()
{
    std::_Exit(EXIT_SUCCESS);
}

ExitHook& hook()
{
    static ExitHook current = endAtOnce;
    return current;
}

} // namespace

void TerminaPrograma()
{
    hook()();
    throw ProgramaTerminado{};
}

ExitHook setExitHook(ExitHook newHook)
{
    ExitHook previous = hook();
    hook() = newHook ? std::move(newHook) : ExitHook(endAtOnce);
    return previous;
}

} // namespace db
