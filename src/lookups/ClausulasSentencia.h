#pragma once

#include <QString>

namespace lookups {

// Clauses of a lookup statement found as top-level words, outside string
// literals, quoted names and parentheses: a column named FROMX, a literal
// 'where' or a subquery's WHERE never count.

// The table after the first top-level FROM ("dbo.T" stays whole); "" when none.
QString TablaPrincipal(const QString& sql);

// The statement with `condicion` added before its GROUP BY or ORDER BY part:
// after " where " when it has no top-level WHERE; otherwise the old
// condition and the new one each in parentheses, joined by " and ", so an OR
// in either cannot let rows escape the other. Each SELECT of a top-level
// UNION, EXCEPT or INTERSECT gets the condition.
QString AgregaCondicion(const QString& sql, const QString& condicion);

// "v_ma_articulos." or "stk_ma_articulos." when the statement names that
// view's columns so (the first wins when both occur); "" otherwise.
QString PrefijoArticulos(const QString& sql);

} // namespace lookups
