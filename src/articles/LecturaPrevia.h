#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace ado {
class Recordset;
}

// Helpers of the reads that stand in, for the length of one call, for many
// single-row reads of the same table: one statement per list of codes, and
// answers compared as the database compares.
namespace articles {

// A code as the database's collation compares it: case and trailing blanks
// ignored.
QString ClaveCodigo(const QString& codigo);
// A code brought to its width as a single-row read writes it (a code of
// digits right-aligned; an article code is 25 wide), then as the database
// compares it.
QString ClaveCodigoEnAncho(const QString& codigo, int ancho = 25);

// The codes (each once, in their first order) as the insides of
// "IN (...)": SQL text literals joined by commas, a few hundred per list.
QStringList ListasEnLiteral(const QStringList& codigos);

// Opens a read-only recordset through the main database object's
// rewritings, `valores` bound to its "?" markers, without its error box:
// false when the read failed, the connection's errors cleared. The caller
// then reads row by row as without the read-ahead, and those reads show
// their errors as they always did.
bool LeeSinAviso(const QString& sql, ado::Recordset& rs, const QVariantList& valores = {});

// Reads the rows of many codes, a few hundred to a statement: the statement
// is `inicio` (ending in "IN (") followed by a fixed number of "?" markers,
// and each run binds one list of the codes (each once, in their first
// order), the last list padded with Null, which matches no row. The text
// depends on the number of codes alone, so the connection keeps it ready
// from one read to the next. `lectura` takes each run's recordset and
// answers false to give up. False when a run failed (as LeeSinAviso) or
// `lectura` gave up.
bool LeePorListas(const QString& inicio, const QStringList& codigos,
                  const std::function<bool(ado::Recordset&)>& lectura);

} // namespace articles
