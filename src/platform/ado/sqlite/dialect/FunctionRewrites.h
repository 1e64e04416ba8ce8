#pragma once

#include "platform/ado/sqlite/dialect/Statement.h"

namespace ado::sqlite::dialect {

// SQL Server's functions renamed to SQLite's.
void renameIsNull(Statement& s);

// The identity the connection's last insert produced is SQLite's last rowid.
void renameIdentity(Statement& s);

} // namespace ado::sqlite::dialect
