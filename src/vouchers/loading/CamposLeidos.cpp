#include "vouchers/loading/CamposLeidos.h"

#include "platform/ado/Recordset.h"

namespace vouchers {

void CamposLeidos::lee(Entrada& entrada, const ado::Recordset& rs, Campo campo)
{
    entrada.leido.relee(rs[m_posiciones.en(rs, campo)]);
    entrada.fila = m_fila;
}

void CamposLeidos::Leido::relee(ado::Field otro)
{
    celda = otro.Cell();
    campo = otro;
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

// A number or a bit is never Null, nor is a text, even a null one.
bool CamposLeidos::Leido::nulo()
{
    switch (celda.kind) {
    case ado::ResultRows::Kind::Null:
        return true;
    case ado::ResultRows::Kind::Int:
    case ado::ResultRows::Kind::BigInt:
    case ado::ResultRows::Kind::Double:
    case ado::ResultRows::Kind::Bool:
    case ado::ResultRows::Kind::Text:
        return false;
    default:
        return valor().isNull();
    }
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
