#pragma once

#include <QString>

#include <optional>

namespace vb {
class VbError;
}

namespace startup {

// The global module's error box: shows the error with the routine's name
// (Abort, Retry and Ignore with the critical icon unless `Botones` says
// otherwise), appends the answer to TQERR.LOG in the user's own folder and
// returns it (as the database object's answer rule reads it: Abort where
// the link has lost the transaction); 0, with no box and no line, for error
// number 0.
int AvisoError(const vb::VbError& CodErr, std::optional<int> Botones = std::nullopt,
               const std::optional<QString>& Rutina = std::nullopt);

// Where AvisoError writes its log.
QString ArchivoAvisoError();

} // namespace startup
