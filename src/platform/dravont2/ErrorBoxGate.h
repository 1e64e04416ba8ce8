#pragma once

#include <functional>

namespace vb {
class VbError;
}

namespace dravont2 {

// Puts the error box up and answers.
using ShowBox = std::function<int()>;
// Decides whether an error's box is shown and what its answer counts as.
using ErrorBoxGate = std::function<int(const vb::VbError& error, const ShowBox& show)>;

// The library sits below the database class, whose rules for error boxes
// (one failure, one box; no answer mends a lost transaction) must hold for
// Util::MuestraError too: the program registers that class's gate at start.
// With none registered the box is simply shown.
void setErrorBoxGate(ErrorBoxGate gate);
int throughErrorBoxGate(const vb::VbError& error, const ShowBox& show);

} // namespace dravont2
