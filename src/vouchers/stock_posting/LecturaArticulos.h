#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace ado {
class Recordset;
}

namespace vouchers::stock {

// Reads `columnas` of the articles `codigos` (at their width) from
// V_MA_ARTICULOS a few hundred codes per look-up, instead of one look-up per
// article; each row found is handed to `fila`.
void LeeArticulos(const std::vector<QString>& codigos, const QString& columnas,
                  const std::function<void(const ado::Recordset&)>& fila);

} // namespace vouchers::stock
