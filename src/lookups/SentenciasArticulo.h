#pragma once

#include <QString>
#include <QStringList>

namespace lookups {

// The statements that resolve an article, on the article view and the
// purchase price lists; the blanks inside them are the suite's own.

// The forms in which a code column is compared with a code. The suite's
// article master stores a code of digits right-aligned in its width, a site
// that stores codes as typed holds plain digits: both are found, blanks
// around the code ignored (trailing blanks the collation ignores itself).
// The column stays bare, so its index serves the search.
QStringList formas(const QString& codigo);

// By the article's code, given by its forms or as typed.
QString porFormasDeCodigo(const QStringList& formas);
QString porCodigo(const QString& codigo);
// By the main bar code: the first search when the caller asks for it, and
// the one after the search by code.
QString porBarraPrimero(const QString& codigo);
QString porBarra(const QString& codigo);
// A bar code with a unit of its own: the row's last column is that unit, or
// the article's own when it has none.
QString porBarraConUnidad(const char* columna, const char* unidad, const QString& codigo);
// A supplier's code in purchase price list `lista`, and the article it names.
QString porLista(const QString& codigo, const QString& lista);
QString porArticuloListado(const QString& codigo);
// A supplier's code of the supplier account `cuenta`: fitted to the article
// width, and as typed (trimmed).
QString porCodigoProveedor(const QString& codigo, const QString& cuenta);
QString porCodigoProveedorTecleado(const QString& codigo, const QString& cuenta);

} // namespace lookups
