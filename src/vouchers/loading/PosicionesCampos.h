#pragma once

#include "vouchers/loading/Campo.h"

#include "platform/ado/Backend.h"

#include <QVector>

#include <array>

namespace ado {
class Recordset;
}

namespace vouchers {

// The positions of the fields a load reads in one of its recordsets, each
// looked up by name the first time it is read after clear(): a line is read
// field by field dozens of times.
class PosicionesCampos {
public:
    PosicionesCampos() { clear(); }

    // The position of `campo` in `rs`; an unknown name raises as the
    // recordset does.
    int en(const ado::Recordset& rs, Campo campo);
    // The same for a recordset made anew for every line: the kept position
    // holds while the field there has the name it had when it was found. A
    // recordset with the column list of the one a position was checked on
    // (one result read ahead for every line) needs no check of names.
    int comprobadaEn(const ado::Recordset& rs, Campo campo);
    void clear();

private:
    std::array<int, kCampos> m_posiciones;
    std::array<QString, kCampos> m_hallados; // the names as comprobadaEn found them
    QVector<ado::ColumnInfo> m_columnas;      // the list the checked positions hold for
    std::array<bool, kCampos> m_comprobadas{}; // on m_columnas
};

} // namespace vouchers
