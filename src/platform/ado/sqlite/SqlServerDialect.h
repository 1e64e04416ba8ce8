#pragma once

#include "platform/ado/SqlTokenizer.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <stdexcept>

namespace ado::sqlite {

// A text the dialect refuses to translate rather than run it changed: the
// server's error number for it and a message saying why.
class DialectError : public std::runtime_error {
public:
    DialectError(long nativeError, const QString& message)
        : std::runtime_error(message.toStdString()), m_native(nativeError), m_message(message) {}
    long nativeError() const { return m_native; }
    const QString& message() const { return m_message; }

private:
    long m_native;
    QString m_message;
};

// One statement in SQLite's dialect. When `values` is not empty, the text
// holds a "?" in place of each literal of a plain INSERT, to be bound to
// these values in order (see SqlServerDialect::translateBindingLiterals).
struct TranslatedStatement {
    QString text;
    QVariantList values;
};

// Whether a table's column is declared with a character type: nullopt when
// the table or the column is not known.
using ColumnIsText = std::function<std::optional<bool>(const QString& table, const QString& column)>;

// Rewrites the SQL Server dialect the program writes into SQLite's. Works on
// tokens, so the inside of a string literal or a quoted name is never changed.
//
// A text may be a script: statements end at ";", at a line break that is
// followed by the first word of a new statement (INSERT, UPDATE, DELETE,
// SELECT, CREATE, DROP, ALTER, BEGIN, COMMIT, ROLLBACK ...), except where
// that word continues the statement (INSERT ... SELECT, UNION SELECT,
// AS SELECT, ON UPDATE, a trigger body), and right after a complete
// transaction statement or SET NOCOUNT ON|OFF, on the same line too
// ("BEGIN TRAN UPDATE ..." is two statements, as the server reads it).
// Each statement is rewritten:
//  - comments are dropped, so SQLite never ends one elsewhere (it ends "--"
//    at LF only, the server at CR too); block comments nest as on the server;
//  - [name] -> "name", N'..' -> '..', the "dbo." owner dropped;
//  - table hints WITH (NOLOCK ...) and (NOLOCK) dropped;
//  - BEGIN TRAN[SACTION] [name], COMMIT [TRAN[SACTION] [name] | WORK] and
//    ROLLBACK [TRAN[SACTION] | WORK] -> BEGIN/COMMIT/ROLLBACK; SET NOCOUNT
//    dropped. A rollback to a name (a savepoint or a named transaction) is
//    refused: the nesting it undoes is not known here;
//  - DELETE t WHERE -> DELETE FROM t WHERE;
//  - UPDATE t SET t.col = .. -> UPDATE t SET col = .. (UPDATE .. FROM is native);
//  - SELECT [DISTINCT] TOP n / TOP (n) -> LIMIT n at the end of that SELECT
//    (the end of the statement or of the parentheses around the subquery);
//    TOP 100 PERCENT sets no limit; another percentage is refused;
//  - @@IDENTITY and SCOPE_IDENTITY() -> last_insert_rowid() (per connection);
//  - ISNULL( -> IFNULL(; CONVERT(type, x[, style]) -> CAST(x AS affinity)
//    (style 103 on a text type -> dd/mm/yyyy); CAST(x AS DATETIME) and
//    CAST(x AS SYSNAME) keep text;
//  - "+" -> "||" in a chain of + and - operands where one operand is text
//    (see the concatenation rule in the source for what counts as text);
//  - a string literal or "?" beside a comparison gets COLLATE SQLSERVER, so
//    'scot' = 'SCOT  ' and LTRIM(c) = 'x' compare as SQL Server does.
// Parentheses nested deeper than MaxNesting are refused (SQLite stops at the
// same depth); every pass over a statement reads each token a bounded number
// of times, so the work grows with the text, not with its square.
// LEN, GETDATE, CHARINDEX, SUBSTRING, UPPER, LOWER and LIKE are functions of
// the connection (see SqliteFunctions).
class SqlServerDialect {
public:
    static constexpr int MaxNesting = 1000;

    // `columnIsText` answers for the columns of "+" chains; without it only
    // the text itself tells.
    explicit SqlServerDialect(ColumnIsText columnIsText = {});

    // Raises DialectError for a text it refuses.
    QStringList translate(const QString& text);

    // The same, except that the literals of a plain INSERT INTO t (columns)
    // VALUES (..)[, (..)] whose values are all numbers, '..' strings or NULL
    // are taken out as values to bind: rows of one shape are one text. A
    // number that is not a 64-bit integer is bound as its text under
    // CAST(? AS REAL), so SQLite reads it as it would the literal, and each
    // value is stored as the literal would have been.
    QList<TranslatedStatement> translateBindingLiterals(const QString& text);

    // Hands each statement to `each` as soon as it is translated, before
    // the rest of the text is read: a refusal comes after the statements
    // before it were handed on.
    void translateEach(const QString& text, bool bindLiterals,
                       const std::function<void(TranslatedStatement&&)>& each);

    // Tokens read by the translations so far: the measure of their work.
    qint64 tokenReads() const { return m_reads; }

private:
    static QStringList texts(QList<TranslatedStatement> statements);
    QList<TranslatedStatement> translateText(const QString& text, bool bindLiterals);

    ColumnIsText m_columnIsText;
    qint64 m_reads = 0;
};

} // namespace ado::sqlite
