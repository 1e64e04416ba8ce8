#pragma once

#include <QStringView>

#include <functional>

namespace controls {
class FlexGrid;
}

// Rows of a voucher grid: a line is a row below the header whose key
// (column 0), trimmed, is not blank.
namespace vouchers {

int FilasLlenas(const controls::FlexGrid& grid);
void RecorreFilasLlenas(const controls::FlexGrid& grid, const std::function<void(int)>& hacer);
// First row from `desde` whose key equals `clave` (both trimmed, case
// ignored), skipping `ignorar`; -1 when none.
int FilaConClave(const controls::FlexGrid& grid, QStringView clave, int desde, int ignorar = -1);

} // namespace vouchers
