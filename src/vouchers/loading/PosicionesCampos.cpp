/*
 * Caches field positions per Campo, with -1 meaning not yet looked up. en trusts a kept position
 * for any recordset. comprobadaEn checks it against the field's name once per column list. clear
 * resets both.
 */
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
    // A column list is recognized by the address of its data.
    if (campos.listData() != m_columnas.constData()) {
        // Kept, the old list cannot be freed and its address taken again.
        m_columnas = campos.list();
        m_comprobadas.fill(false);
    }
    int& posicion = m_posiciones[std::size_t(campo)];
    bool& comprobada = m_comprobadas[std::size_t(campo)];
    if (comprobada)
        return posicion;
    QString& hallado = m_hallados[std::size_t(campo)];
    // The kept position is reused when the field there still has the name found before; otherwise
    // it is looked up again by name.
    if (!(posicion >= 0 && posicion < campos.Count() && campos[posicion].Name() == hallado)) {
        const ado::Field campoHallado = campos.Item(nombre(campo));
        posicion = campoHallado.index();
        hallado = campoHallado.Name();
    }
    comprobada = true;
    return posicion;
}

void PosicionesCampos::clear()
{
    m_posiciones.fill(-1);
    m_comprobadas.fill(false);
}

} // namespace vouchers
