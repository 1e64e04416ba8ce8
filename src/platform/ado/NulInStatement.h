#pragma once

#include <QString>

namespace ado {

// The engines read a statement's text only up to a NUL character, so a text
// holding one would run cut short (an UPDATE without its WHERE). Such a text
// is refused whole, before anything of it runs: throws ProviderFailure.
void refuseNulInStatement(const QString& sql, const QString& provider);

} // namespace ado
