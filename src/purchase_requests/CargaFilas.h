#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <vector>

namespace controls {
class ListItem;
class ListView;
} // namespace controls

namespace purchase_requests {

// Fills one new row of a list from the texts of the record's named fields,
// in the order they were named.
using LlenaFila = std::function<void(controls::ListItem* fila, QStringList& textos)>;

// The texts as sub-items 1, 2, ... in the order the fields were named.
void SubItemsEnOrden(controls::ListItem* fila, QStringList& textos);

// The main window's one way to fill a list from a statement: it opens the
// statement (its values bound), takes the named fields once, adds one row per
// record with the fields' texts as lists show them, and closes the
// recordset. False when the statement could not be read (its box has been
// shown): no row is added.
bool CargaFilas(controls::ListView* lista, QString sentencia, const QVariantList& valores,
                const std::vector<const char*>& campos, const LlenaFila& llena = SubItemsEnOrden);

} // namespace purchase_requests
