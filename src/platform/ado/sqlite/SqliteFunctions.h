#pragma once

struct sqlite3;

namespace ado::sqlite {

// Registers on one connection what makes SQLite answer like SQL Server: the
// collation SQLSERVER (the program's Spanish order, vb::CompareSpanish),
// LIKE ignoring case beyond ASCII, UPPER/LOWER beyond ASCII, and the
// functions LEN, GETDATE, CHARINDEX, REPLICATE and SPACE.
void registerSqlServerFunctions(sqlite3* db);

} // namespace ado::sqlite
