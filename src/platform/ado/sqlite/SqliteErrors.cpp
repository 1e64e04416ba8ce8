/*
 * Converts a failed SQLite call into a ProviderFailure holding one Error phrased like the matching
 * SQL Server error. sqliteFailure reads the extended result code and message from the handle, or
 * takes sqlite3_errstr's generic text when there is no handle. mapFailure then chooses by primary
 * code: constraint failures go to constraintFailure, general errors go to commandFailure, which
 * reads the message text, and interrupts, lock waits and oversize values get fixed errors.
 * cancelFailure builds its error without any SQLite code.
 */
#include "platform/ado/sqlite/SqliteErrors.h"

#include "platform/vb/VbError.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace ado::sqlite {

namespace en = vb::errnum;

namespace {

// Fields of the resulting Error: the program error number, SQL state, native error number and
// description.
struct Mapped {
    long number;
    QString sqlState;
    long native;
    QString text;
};

// Returns the text after the first occurrence of prefix, trimmed: "no such table: Orders" with ":"
// gives "Orders". The callers have already checked that the message starts with a prefix ending in
// that colon.
QString after(const QString& message, const QString& prefix)
{
    return message.mid(message.indexOf(prefix) + prefix.size()).trimmed();
}

Mapped constraintFailure(int extended, const QString& message)
{
    // Appended in parentheses to every description built here, so the SQLite detail is kept beside
    // the translated text.
    const QString own = QStringLiteral(" (%1)").arg(message);
    switch (extended) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return {en::DB_E_INTEGRITYVIOLATION, QStringLiteral("23000"), 2627,
                QStringLiteral("Violation of PRIMARY KEY or UNIQUE KEY constraint. Cannot insert duplicate key.") + own};
    case SQLITE_CONSTRAINT_NOTNULL:
        return {en::DB_E_INTEGRITYVIOLATION, QStringLiteral("23000"), 515,
                QStringLiteral("Cannot insert the value NULL into a column that does not allow nulls.") + own};
    case SQLITE_CONSTRAINT_CHECK:
        // Only a CHECK failure whose message names a constraint beginning with len_ is reported as
        // truncation. Other CHECK failures, like foreign key and any other constraint kind, fall
        // to the generic 547 error below.
        if (message.contains(QLatin1String("constraint failed: len_"), Qt::CaseInsensitive))
            return {en::DB_E_DATAOVERFLOW, QStringLiteral("22001"), 8152,
                    QStringLiteral("String or binary data would be truncated.") + own};
        break;
    default:
        break;
    }
    return {en::DB_E_INTEGRITYVIOLATION, QStringLiteral("23000"), 547,
            QStringLiteral("The statement conflicted with a constraint.") + own};
}

Mapped commandFailure(const QString& message, int extended)
{
    if (message.startsWith(QLatin1String("no such table:")))
        return {en::DB_E_NOTABLE, QStringLiteral("42S02"), 208,
                QStringLiteral("Invalid object name '%1'.").arg(after(message, QStringLiteral(":")))};
    if (message.startsWith(QLatin1String("no such column:")))
        return {en::DB_E_ERRORSINCOMMAND, QStringLiteral("42S22"), 207,
                QStringLiteral("Invalid column name '%1'.").arg(after(message, QStringLiteral(":")))};
    if (message.startsWith(QLatin1String("no such function:")))
        return {en::DB_E_ERRORSINCOMMAND, QStringLiteral("42000"), 195,
                QStringLiteral("'%1' is not a recognized built-in function name.").arg(after(message, QStringLiteral(":")))};
    if (message.contains(QLatin1String("parser stack overflow")) || message.startsWith(QLatin1String("Expression tree is too large")))
        return {en::DB_E_ERRORSINCOMMAND, QStringLiteral("42000"), en::NativeNestedTooDeep,
                QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the query or break it up "
                               "into smaller queries. (%1)").arg(message)};
    // Only the exact form near "X": syntax error is reduced to its token, so near "FROM": syntax
    // error becomes Incorrect syntax near 'FROM'. Other syntax or incomplete-input messages keep
    // the whole SQLite text.
    static const QRegularExpression near(QStringLiteral("^near \"(.*)\": syntax error$"));
    const auto m = near.match(message);
    if (m.hasMatch())
        return {en::DB_E_ERRORSINCOMMAND, QStringLiteral("42000"), en::NativeSyntax,
                QStringLiteral("Incorrect syntax near '%1'.").arg(m.captured(1))};
    if (message.contains(QLatin1String("syntax error")) || message.contains(QLatin1String("incomplete input")))
        return {en::DB_E_ERRORSINCOMMAND, QStringLiteral("42000"), en::NativeSyntax,
                QStringLiteral("Incorrect syntax (%1).").arg(message)};
    if (message.startsWith(QLatin1String("cannot commit - no transaction")))
        return {en::DB_E_ERRORSINCOMMAND, QStringLiteral("25000"), 3902,
                QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.")};
    if (message.startsWith(QLatin1String("cannot rollback - no transaction")))
        return {en::DB_E_ERRORSINCOMMAND, QStringLiteral("25000"), 3903,
                QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.")};
    // An unrecognised general error keeps the SQLite message and reports the extended code as its
    // native error.
    return {en::DB_E_ERRORSINCOMMAND, QStringLiteral("42000"), extended, message};
}

Mapped mapFailure(int extended, const QString& message)
{
    // The low byte of an extended result code is its primary code, so every variant of a code
    // family lands in one case.
    switch (extended & 0xff) {
    case SQLITE_CONSTRAINT:
        return constraintFailure(extended, message);
    case SQLITE_ERROR:
        return commandFailure(message, extended);
    case SQLITE_INTERRUPT:
        return {en::DB_E_TIMEOUT, QStringLiteral("HYT00"), 0, QStringLiteral("Query timeout expired")};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // waited the command time-out for another connection's lock: a
        // time-out, not a lost link, so no caller reconnects over it
        return {en::DB_E_TIMEOUT, QStringLiteral("HYT00"), 1222,
                QStringLiteral("Lock request time out period exceeded. (%1)").arg(message)};
    case SQLITE_TOOBIG:
        return {en::DB_E_DATAOVERFLOW, QStringLiteral("22001"), 8152,
                QStringLiteral("String or binary data would be truncated. (%1)").arg(message)};
    default:
        return {en::E_FAIL, QStringLiteral("HY000"), extended, message};
    }
}

} // namespace

// Builds the same fixed error for every cancellation; only the provider name varies.
ProviderFailure cancelFailure(const QString& provider)
{
    return providerFailure(en::DB_E_CANCELED, QStringLiteral("Operation cancelled: the statement was ended while it "
                                                             "ran or waited for another connection's lock."),
                           provider, QStringLiteral("HY008"));
}

ProviderFailure providerFailure(long number, const QString& description, const QString& provider,
                                const QString& sqlState, long nativeError)
{
    // The failure carries the number and a list of exactly one Error.
    return ProviderFailure(number, {Error{number, description, provider, sqlState, nativeError}});
}

ProviderFailure sqliteFailure(sqlite3* db, int rc, const QString& provider)
{
    // Without a handle, rc itself serves as the extended code and sqlite3_errstr supplies a
    // generic message.
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // The handle's extended code is used only when its primary part matches rc; otherwise rc is
    // mapped, so an rc of SQLITE_BUSY still becomes a lock time-out whatever the handle reports.
    const Mapped m = mapFailure((extended & 0xff) == (rc & 0xff) ? extended : rc, message);
    return providerFailure(m.number, m.text, provider, m.sqlState, m.native);
}

} // namespace ado::sqlite
