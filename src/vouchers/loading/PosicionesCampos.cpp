#include "vouchers/loading/PosicionesCampos.h"

#include "platform/ado/Recordset.h"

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
    QString& hallado = m_hallados[std::size_t(campo)];
    if (posicion >= 0 && posicion < campos.Count() && campos[posicion].Name() == hallado)
        return posicion;
    const ado::Field campoHallado = campos.Item(nombre(campo));
    posicion = campoHallado.index();
    hallado = campoHallado.Name();
    return posicion;
}

void PosicionesCampos::clear()
{
    m_posiciones.fill(-1);
}

} // namespace vouchers
