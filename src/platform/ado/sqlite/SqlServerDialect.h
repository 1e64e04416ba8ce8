#pragma once

#include "platform/ado/SqlTokenizer.h"

#include <QString>
#include <QStringList>

namespace ado::sqlite {

// Rewrites the SQL Server dialect the program writes into SQLite's. Works on
// tokens, so the inside of a string literal or a quoted name is never changed.
//
// A text may be a script: statements end at ";" and at a line break that is
// followed by the first word of a new statement (INSERT, UPDATE, DELETE,
// SELECT, CREATE, DROP, ALTER, BEGIN, COMMIT, ROLLBACK ...), except where
// that word continues the statement (INSERT ... SELECT, UNION SELECT,
// AS SELECT, ON UPDATE, a trigger body). Each statement is rewritten:
//  - [name] -> "name", N'..' -> '..', the "dbo." owner dropped;
//  - table hints WITH (NOLOCK ...) and (NOLOCK) dropped;
//  - BEGIN TRAN[SACTION], COMMIT/ROLLBACK [TRAN[SACTION]] -> BEGIN/COMMIT/
//    ROLLBACK; SET NOCOUNT dropped;
//  - DELETE t WHERE -> DELETE FROM t WHERE;
//  - UPDATE t SET t.col = .. -> UPDATE t SET col = .. (UPDATE .. FROM is native);
//  - SELECT [DISTINCT] TOP n / TOP (n) -> LIMIT n at the end of that SELECT
//    (the end of the statement or of the parentheses around the subquery);
//  - @@IDENTITY and SCOPE_IDENTITY() -> last_insert_rowid() (per connection);
//  - ISNULL( -> IFNULL(; CONVERT(type, x[, style]) -> CAST(x AS affinity)
//    (style 103 on a text type -> dd/mm/yyyy); CAST(x AS DATETIME) keeps text;
//  - "+" -> "||" in a chain of + and - operands where one operand is text: a
//    string literal, a text function (LTRIM, RTRIM, UPPER, SUBSTRING ...),
//    CAST/CONVERT to a character type, ISNULL/COALESCE of such, or a
//    parenthesised text chain. Two bare text columns joined by "+" are not
//    recognised: write them with a literal between or with "||";
//  - a string literal or "?" beside a comparison gets COLLATE SQLSERVER, so
//    'scot' = 'SCOT  ' and LTRIM(c) = 'x' compare as SQL Server does.
// LEN, GETDATE, CHARINDEX, SUBSTRING, UPPER, LOWER and LIKE are functions of
// the connection (see SqliteFunctions).
class SqlServerDialect {
public:
    static QStringList translate(const QString& text);
    // The same, for a text already cut into tokens.
    static QStringList translate(sql::Tokens tokens);
};

} // namespace ado::sqlite
