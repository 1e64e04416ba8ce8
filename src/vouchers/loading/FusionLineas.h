#pragma once

#include <QHash>
#include <QString>

namespace controls {
class FlexGrid;
}

namespace vouchers {

// Folds a newly loaded timber line (the grid's last row) into the first
// earlier row of the same article, unit, thickness, width and measure price
// (texts trimmed, case ignored). Rows are found through an index of their
// keys, built from the rows already in the grid on first use and kept
// current, so a long voucher is not compared row against row.
class FusionLineas {
public:
    // The kept row after a merge (the last row is then removed), or the last
    // row when it stays.
    int fusiona(controls::FlexGrid& grid);

private:
    static QString clave(const controls::FlexGrid& grid, int fila);
    void indexa(const controls::FlexGrid& grid);
    static bool suma(controls::FlexGrid& grid, int fila, int nueva);

    QHash<QString, int> m_filas;
    bool m_indexada = false;
};

} // namespace vouchers
