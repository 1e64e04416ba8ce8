/*
 * Turns ODBC diagnostic records into the Error entries and the ProviderFailure that callers see.
 * readDiagnostics reads every record of a handle. toError first maps the SQLite driver's generic
 * HY000 texts to SQL Server states and numbers, then gives each record an HRESULT through
 * hresultOf. throwDiagnostics and throwErrors throw the list, with the failure's number taken from
 * the first error.
 */
#include "platform/ado/odbc/OdbcDiagnostics.h"

#include "platform/ado/Backend.h"
#include "platform/ado/LostLink.h"
#include "platform/vb/VbError.h"

#include <sqlext.h>

#include <iterator>

namespace ado::odbc {

namespace {

// The SQLite driver reports every failure as HY000 with SQLite's own code;
// its text tells which SQL Server error it stands for.
struct SqliteMessage {
    const char* text;
    const char* state;
    long native;
};

constexpr SqliteMessage sqliteMessages[] = {
    {"UNIQUE constraint failed", "23000", 2627},
    {"PRIMARY KEY must be unique", "23000", 2627},
    {"FOREIGN KEY constraint failed", "23000", 547},
    {"CHECK constraint failed", "23000", 547},
    {"NOT NULL constraint failed", "23000", 515},
    {"no such table", "42S02", 208},
    {"no such column", "42S22", 207},
    {"syntax error", "42000", 102},
};

void translateSqliteMessage(Error& error)
{
    // Only HY000 records are examined. The first table entry whose text occurs in the message
    // wins, so "UNIQUE constraint failed: t.id" becomes state 23000 with native 2627, and
    // hresultOf then reports an integrity violation.
    if (error.SQLState != QLatin1String("HY000"))
        return;
    for (const SqliteMessage& known : sqliteMessages) {
        if (error.Description.contains(QLatin1String(known.text), Qt::CaseInsensitive)) {
            error.SQLState = QLatin1String(known.state);
            error.NativeError = known.native;
            return;
        }
    }
}

long hresultOf(const Error& error)
{
    // The checks below run in order. A lost link, a class 08 state or 28000 therefore gives E_FAIL
    // even when the native number matches a later case. Next come time-out, integrity, missing
    // table and data overflow; anything else is an error in the command.
    const QString& state = error.SQLState;
    const long native = error.NativeError;
    // A lost link, or a connection refused at its making.
    if (reportsLostLink(error) || state.startsWith(QLatin1String("08")) || state == QLatin1String("28000"))
        return vb::errnum::E_FAIL;
    // 57014: the server cancelled the statement when the driver's query
    // time-out ran out (PostgreSQL's way of reporting it).
    if (state == QLatin1String("HYT00") || state == QLatin1String("HYT01") || state == QLatin1String("57014"))
        return vb::errnum::DB_E_TIMEOUT;
    // Class 23 is an integrity violation whatever the server's own subclass.
    if (state.startsWith(QLatin1String("23")) || native == 2627 || native == 2601 || native == 547)
        return vb::errnum::DB_E_INTEGRITYVIOLATION;
    // Either the state or the native number alone is enough, so state 42000 with native 208 still
    // gives DB_E_NOTABLE.
    if (state == QLatin1String("42S02") || native == 208)
        return vb::errnum::DB_E_NOTABLE;
    if (state == QLatin1String("22001") || native == 8152)
        return vb::errnum::DB_E_DATAOVERFLOW;
    return vb::errnum::DB_E_ERRORSINCOMMAND;
}

} // namespace

QList<DiagRecord> readDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    QList<DiagRecord> records;
    // Records are numbered from 1. The loop stops at the first index that has no record or cannot
    // be read.
    for (SQLSMALLINT index = 1;; ++index) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        // This first call passes no buffer and only learns the message length. The second call
        // reads the message into a buffer one byte longer, to hold the terminator.
        SQLRETURN rc = SQLGetDiagRec(handleType, handle, index, state, &native, nullptr, 0, &length);
        if (rc == SQL_NO_DATA || !SQL_SUCCEEDED(rc))
            break;
        QByteArray message(length + 1, '\0');
        rc = SQLGetDiagRec(handleType, handle, index, state, &native,
                           reinterpret_cast<SQLCHAR*>(message.data()), SQLSMALLINT(message.size()),
                           &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        // The reported length can exceed what fits, so the text is cut to the buffer size minus
        // its terminator.
        message.truncate(qMin<int>(length, message.size() - 1));
        records.append({QString::fromLatin1(reinterpret_cast<const char*>(state), 5), long(native),
                        QString::fromUtf8(message)});
    }
    return records;
}

bool isInformational(const DiagRecord& record)
{
    return record.state.startsWith(QLatin1String("01"));
}

Error toError(const DiagRecord& record, DriverKind driver, const QString& source)
{
    Error error;
    error.Description = record.message;
    error.Source = source;
    error.SQLState = record.state;
    error.NativeError = record.native;
    if (driver == DriverKind::Sqlite)
        translateSqliteMessage(error);
    error.Number = hresultOf(error);
    return error;
}

void throwDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle, DriverKind driver,
                      const QString& source, const QString& fallback)
{
    QList<Error> errors;
    for (const DiagRecord& record : readDiagnostics(handleType, handle)) {
        if (!isInformational(record))
            errors.append(toError(record, driver, source));
    }
    // When every record was informational, or there were none, the fallback text is thrown with
    // E_FAIL, so callers always get at least one error.
    if (errors.isEmpty())
        errors.append(Error{vb::errnum::E_FAIL, fallback, source, QString(), 0});
    throwErrors(errors);
}

void throwErrors(const QList<Error>& errors)
{
    // The list must not be empty, because the failure's number is read from its first entry.
    throw ProviderFailure(errors.first().Number, errors);
}

} // namespace ado::odbc
