#pragma once

#include <QString>

// The one writer of SQL string literals. A value the program puts into a
// statement it builds is bound; a literal is written only where the text of
// the statement is what the suite fixes.
namespace db {

// `texto` fit for the inside of a string literal: every quote doubled and
// every NUL dropped (a driver would end the statement there).
QString TextoEnLiteral(const QString& texto);
// `texto` as a string literal: TextoEnLiteral between quotes.
QString Literal(const QString& texto);
// The same appended to `sql`, without a copy of a value that needs no change.
void AgregaLiteral(QString& sql, const QString& texto);

} // namespace db
