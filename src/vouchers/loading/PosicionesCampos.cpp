#include "vouchers/loading/PosicionesCampos.h"

#include "platform/ado/Recordset.h"
#include "platform/vb/Strings.h"

namespace vouchers {

int PosicionesCampos::en(const ado::Recordset& rs, Campo campo)
{
    int& posicion = m_posiciones[std::size_t(campo)];
    if (posicion < 0)
        posicion = rs.fields().Item(nombre(campo)).index();
    return posicion;
}

int PosicionesCampos::comprobadaEn(const ado::Recordset& rs, Campo campo)
{
    const ado::Fields campos = rs.fields();
    int& posicion = m_posiciones[std::size_t(campo)];
    if (posicion < 0 || posicion >= campos.Count() || !vb::SameText(campos[posicion].Name(), nombre(campo)))
        posicion = campos.Item(nombre(campo)).index();
    return posicion;
}

void PosicionesCampos::clear()
{
    m_posiciones.fill(-1);
}

} // namespace vouchers
