#pragma once

#include "platform/ado/Errors.h"

#include <QList>
#include <QString>

#include <sql.h>

namespace ado::odbc {

// The drivers whose messages are read differently.
enum class DriverKind { SqlServer, Sqlite, Other };

// One diagnostic record as the driver gave it.
struct DiagRecord {
    QString state;
    long native = 0;
    QString message;
};

// Every diagnostic record of a handle, first one first.
QList<DiagRecord> readDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

// Warnings and messages (class 01) that must not become errors.
bool isInformational(const DiagRecord& record);

// The record as an Errors entry: the SQLite driver's HY000 messages get the
// SQL Server state and number callers test; the number is the HRESULT.
Error toError(const DiagRecord& record, DriverKind driver, const QString& source);

// Throws ProviderFailure with the error records of the handle (informational
// ones dropped), or with `fallback` when the driver gave no record.
[[noreturn]] void throwDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle, DriverKind driver,
                                   const QString& source, const QString& fallback);

// Throws ProviderFailure made of the given errors (at least one).
[[noreturn]] void throwErrors(const QList<Error>& errors);

} // namespace ado::odbc
