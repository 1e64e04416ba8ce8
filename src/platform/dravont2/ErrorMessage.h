#pragma once

#include <QString>

namespace vb {
class VbError;
}

namespace dravont2 {

// The text every error box of the program shows for an error:
// "Ha ocurrido el Siguiente Error (" + number + ") " + the description
// without blanks around it.
QString errorMessage(const vb::VbError& error);

} // namespace dravont2
