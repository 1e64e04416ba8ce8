#pragma once

#include <QString>
#include <QVariantList>

namespace controls {
class ListView;
} // namespace controls

namespace purchase_requests {

class ColumnasLista;

// The main window's one way to fill a list from a statement: it opens the
// statement (its values bound), takes the fields the list's columns show
// once, adds one row per record with each column's fields as lists show
// them (the field `campoEtiqueta`, when named, as the row's tag), and closes
// the recordset. False when the statement could not be read (its box has
// been shown): no row is added.
bool CargaFilas(controls::ListView* lista, const ColumnasLista& columnas, QString sentencia,
                const QVariantList& valores, const QString& campoEtiqueta = {});

} // namespace purchase_requests
