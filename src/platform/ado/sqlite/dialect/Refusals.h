#pragma once

#include <QString>

namespace ado::sqlite::dialect {

// The server's text of a statement nested too deeply (its native number is
// vb::errnum::NativeNestedTooDeep).
inline const QString kTooDeep = QStringLiteral(
    "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller "
    "queries. (more than %1 levels of parentheses)");

} // namespace ado::sqlite::dialect
