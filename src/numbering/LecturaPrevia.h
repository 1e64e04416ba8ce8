#pragma once

#include <QString>
#include <QStringList>

namespace ado {
class Recordset;
}

// Helpers of the reads that stand in, for the length of one call, for many
// single-row reads of the same table: one statement per list of codes, and
// answers compared as the database compares.
namespace numbering {

// A code as the database's collation compares it: case and trailing blanks
// ignored.
QString ClaveCodigo(const QString& codigo);

// The codes (each once, in their first order) as the insides of
// "IN (...)": SQL text literals joined by commas, a few hundred per list.
QStringList ListasEnLiteral(const QStringList& codigos);

// Opens a read-only recordset through the main database object's
// rewritings, without its error box: false when the read failed, the
// connection's errors cleared. The caller then reads row by row as without
// the read-ahead, and those reads show their errors as they always did.
bool LeeSinAviso(const QString& sql, ado::Recordset& rs);

} // namespace numbering
