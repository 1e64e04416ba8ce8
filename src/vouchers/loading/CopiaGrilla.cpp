/*
 * Takes a snapshot of a FlexGrid's cell texts when constructed, and restaura writes them back
 * after resetting the row count.
 */
#include "vouchers/loading/CopiaGrilla.h"

#include "platform/controls/FlexGrid.h"

namespace vouchers {

CopiaGrilla::CopiaGrilla(controls::FlexGrid& grid) : m_grid(grid)
{
    // Only TextMatrix texts are kept; numbers and colours set on cells are not restored.
    const int columnas = grid.Cols();
    m_textos.resize(static_cast<std::size_t>(grid.Rows()));
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < columnas; ++c)
            m_textos[static_cast<std::size_t>(r)].push_back(grid.TextMatrix(r, c));
}

void CopiaGrilla::restaura() const
{
    // Rows are reset first, so removed rows return and added rows go. The column count is left as
    // it is.
    m_grid.setRows(static_cast<int>(m_textos.size()));
    for (std::size_t r = 0; r < m_textos.size(); ++r)
        for (std::size_t c = 0; c < m_textos[r].size(); ++c)
            m_grid.setTextMatrix(static_cast<int>(r), static_cast<int>(c), m_textos[r][c]);
}

} // namespace vouchers
