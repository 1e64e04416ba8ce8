#pragma once

#include "articles/GridCells.h"

namespace controls {
class FlexGrid;
}

namespace vouchers {

// A voucher grid as the numbering's stock routines see it.
class FlexGridCells : public articles::GridCells {
public:
    explicit FlexGridCells(controls::FlexGrid& grid) : m_grid(grid) {}

    int Row() const override;
    QString TextMatrix(int row, int col) const override;
    void setTextMatrix(int row, int col, const QString& text) override;

private:
    controls::FlexGrid& m_grid;
};

} // namespace vouchers
