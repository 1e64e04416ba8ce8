#include "purchase_requests/Transaccion.h"

#include "platform/ado/Connection.h"
#include "platform/vb/VbError.h"

namespace purchase_requests {

Transaccion::Transaccion(ado::Connection& conexion) : m_conexion(conexion)
{
    m_conexion.BeginTrans();
    m_abierta = true;
}

Transaccion::~Transaccion()
{
    try {
        deshace();
    } catch (const vb::VbError&) {
        // The connection is gone; the server drops the transaction with it.
    }
}

void Transaccion::confirma()
{
    m_conexion.CommitTrans();
    m_abierta = false;
}

void Transaccion::deshace()
{
    if (!m_abierta)
        return;
    m_abierta = false;
    m_conexion.RollbackTrans();
}

} // namespace purchase_requests
