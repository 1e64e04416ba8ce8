#include "vouchers/loading/PosicionesCampos.h"

namespace vouchers {

int PosicionesCampos::busca(const QString& campo) const
{
    return m_nombres.value(campo, -1);
}

// The name is kept as a copy of its own: a text made over another's bytes
// (a literal, raw data) may change with them.
void PosicionesCampos::guarda(const QString& campo, int posicion)
{
    m_nombres.insert(QString(campo.constData(), campo.size()), posicion);
}

void PosicionesCampos::clear()
{
    m_nombres.clear();
}

} // namespace vouchers
