#pragma once

#include "platform/ado/sqlite/dialect/Statement.h"

namespace ado::sqlite::dialect {

enum class TypeKind { Text, Integer, Real, Date, Other };

// The kind of the type a word names.
TypeKind kindOfType(const Token& t);

// CONVERT and CAST rewritten into what SQLite reads as the server would:
// the affinity, a date style, a character type's length.
void rewriteConversions(Statement& s);

} // namespace ado::sqlite::dialect
