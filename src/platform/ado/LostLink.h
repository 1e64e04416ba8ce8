#pragma once

#include "platform/ado/Errors.h"

namespace ado {

// The one rule for a lost link, read from a provider message's SQL state:
// the link itself broke (class 08, but for a connection refused at its
// making: 08001, 08004, as a switch to a database that cannot be opened
// answers), or the server ended the session (57P01 an administrator or a
// restart, 57P02 a crash). The connection decides by it; the ODBC messages
// get their number by it.
bool reportsLostLink(const Error& message);

} // namespace ado
