#include "vouchers/loading/CamposLeidos.h"

#include "platform/ado/Recordset.h"

namespace vouchers {

CamposLeidos::Leido& CamposLeidos::de(const ado::Recordset& rs, Campo campo)
{
    Entrada& entrada = m_campos[std::size_t(campo)];
    if (entrada.fila != m_fila) {
        entrada.leido.valor = rs[m_posiciones.en(rs, campo)].Value();
        entrada.leido.texto.reset();
        entrada.leido.recortado.reset();
        entrada.leido.numero.reset();
        entrada.fila = m_fila;
    }
    return entrada.leido;
}

void CamposLeidos::abierto()
{
    m_posiciones.clear();
    otraFila();
}

} // namespace vouchers
