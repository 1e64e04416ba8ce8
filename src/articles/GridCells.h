#pragma once

#include <QString>

namespace articles {

// What the stock routines need of a voucher grid: its current row and the
// texts of its cells (row 0 is the header, column 0 the key).
class GridCells {
public:
    virtual ~GridCells() = default;

    virtual int Row() const = 0;
    virtual QString TextMatrix(int row, int col) const = 0;
    virtual void setTextMatrix(int row, int col, const QString& text) = 0;
};

} // namespace articles
