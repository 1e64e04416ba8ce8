#pragma once

#include <QString>
#include <QStringList>

namespace data {

// Resource names of the embedded schemas (compiled into avrelon_schema).
inline const QString kGestionSchema = QStringLiteral(":/avrelon/data/schema_gestion.sql");
inline const QString kEstadisticasSchema = QStringLiteral(":/avrelon/data/schema_estadisticas.sql");

// The name of the server that [Servidores] of avrelon.ini (in the program
// folder) maps to the SQLite folder `folder`; empty when none does.
QString sqliteServerFor(const QString& folder);

// "PROVIDER=SQLOLEDB;Server=<server>;Database =<db>;UId=;Pwd=;", the string
// the program builds for a server with an empty user.
QString connectionString(const QString& server, const QString& dbName);

// Creates FOLDER/<dbName>.sqlite afresh (an existing file is replaced) and
// runs the schema of the resource `schemaResource` on it through the data
// layer, so the schema gets the collation and dialect the program sees.
// avrelon.ini of the program folder must map a server to FOLDER. Raises
// vb::VbError when it cannot.
void createDatabase(const QString& folder, const QString& dbName, const QString& schemaResource);

// The statements of a schema text: "--" comments dropped, split at ";"
// outside quotes, blank statements skipped.
QStringList schemaStatements(const QString& schemaText);

} // namespace data
