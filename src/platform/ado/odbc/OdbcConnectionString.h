#pragma once

#include "platform/ado/Backend.h"

#include <QString>

namespace ado::odbc {

// What the ODBC backend connects with, mapped from the OLE DB connection
// string the program builds.
struct OdbcTarget {
    QString connectionString;   // for SQLDriverConnect
    QString providerName;       // shown as Error.Source
    QString database;           // the database the request names
};

// SQL Server ("PROVIDER=SQLOLEDB;...") goes to FreeTDS (or the driver named
// in avrelon.ini [ODBC] SqlServerDriver), unless [Servidores] maps the server
// to "odbc:<ODBC connection string>" with a {db} placeholder; Oracle
// ("Provider=OraOLEDB.Oracle.1;...") goes to [ODBC] OracleDriver. The user and
// password of the request override those of the string when not empty.
// Raises vb::VbError for an unknown provider or a bad value, ProviderFailure
// when the Oracle driver is not configured.
OdbcTarget odbcTarget(const ConnectionRequest& request);

// One ODBC value: as it is when plain, else in braces with "}" doubled, so
// that ";" cannot end it.
QString quoteOdbcValue(const QString& value);

} // namespace ado::odbc
