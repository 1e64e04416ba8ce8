#pragma once

#include "platform/ado/sqlite/SqlServerDialect.h"
#include "platform/ado/sqlite/dialect/Statement.h"

namespace ado::sqlite::dialect {

// "+" -> "||" in the chains of "+" and "-" whose operands are texts (the
// rule is written at Concatenation in the source).
void joinTextOperands(Statement& s, const ColumnIsText& columnIsText);

// A string literal or "?" beside a comparison compares as on the server.
void collateTextOperands(Statement& s);

} // namespace ado::sqlite::dialect
