#pragma once

#include "platform/vb/TextKey.h"

#include <QHash>
#include <QString>

namespace vouchers {

// Column positions of one recordset by field name, as a load looks them up
// tens of thousands of times. The names are short, so they are keyed by the
// unseeded text key.
class PosicionesCampos {
public:
    // The position remembered for `campo`; -1 when there is none.
    int busca(const QString& campo) const;
    void guarda(const QString& campo, int posicion);
    void clear();

private:
    QHash<vb::TextKey, int> m_nombres;
};

} // namespace vouchers
