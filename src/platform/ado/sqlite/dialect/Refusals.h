#pragma once

#include <QString>

namespace ado::sqlite::dialect {

// The server's native numbers and texts of what the dialect refuses.
inline const QString kTooDeep = QStringLiteral(
    "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller "
    "queries. (more than %1 levels of parentheses)");
constexpr long kTooDeepNative = 191;
constexpr long kSyntaxNative = 102;

} // namespace ado::sqlite::dialect
