/*
 * Adapts a FlexGrid to articles::GridCells by forwarding the current row and every cell read and
 * write to the wrapped grid.
 */
#include "vouchers/common/FlexGridCells.h"

#include "platform/controls/FlexGrid.h"

namespace vouchers {

int FlexGridCells::Row() const
{
    return m_grid.Row();
}

QString FlexGridCells::TextMatrix(int row, int col) const
{
    return m_grid.TextMatrix(row, col);
}

void FlexGridCells::setTextMatrix(int row, int col, const QString& text)
{
    m_grid.setTextMatrix(row, col, text);
}

} // namespace vouchers
