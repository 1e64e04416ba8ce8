/*
 * Reads one Campo of a recordset's current row into its cache entry and stamps the entry with the
 * current row count, so CamposLeidos::de reads it again only after otraFila or abierto.
 */
#include "vouchers/loading/CamposLeidos.h"

#include "platform/ado/Recordset.h"

namespace vouchers {

void CamposLeidos::lee(Entrada& entrada, const ado::Recordset& rs, Campo campo)
{
    // The position comes from m_posiciones, which abierto clears so it is looked up again.
    entrada.leido.relee(rs[m_posiciones.en(rs, campo)]);
    entrada.fila = m_fila;
}

void CamposLeidos::Leido::relee(ado::Field otro)
{
    celda = otro.Cell();
    campo = otro;
    // What was made from the previous field is dropped, so it is made again from this one.
    texto.reset();
    recortado.reset();
    numero.reset();
    m_valor.reset();
}

const QVariant& CamposLeidos::Leido::valor()
{
    if (!m_valor)
        m_valor = campo.Value();
    return *m_valor;
}

bool CamposLeidos::Leido::nulo()
{
    return campo.IsNull();
}

std::optional<double> CamposLeidos::Leido::real() const
{
    switch (celda.kind) {
    case ado::ResultRows::Kind::Int:
    case ado::ResultRows::Kind::BigInt:
        return double(celda.integer);
    case ado::ResultRows::Kind::Double:
        return celda.real;
    default:
        return std::nullopt;
    }
}

void CamposLeidos::abierto()
{
    m_posiciones.clear();
    otraFila();
}

} // namespace vouchers
