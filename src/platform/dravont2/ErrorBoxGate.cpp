/*
 * Keeps the one process-wide error-box gate in a function-local static and sends each error box
 * through it when one is set.
 */
#include "platform/dravont2/ErrorBoxGate.h"

namespace dravont2 {

namespace {

ErrorBoxGate& registered()
{
    static ErrorBoxGate gate;
    return gate;
}

} // namespace

void setErrorBoxGate(ErrorBoxGate gate)
{
    registered() = std::move(gate);
}

int throughErrorBoxGate(const vb::VbError& error, const ShowBox& show)
{
    const ErrorBoxGate& gate = registered();
    return gate ? gate(error, show) : show();
}

} // namespace dravont2
