#include "db/Transaccion.h"

#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Types.h"
#include "platform/ui/Prompter.h"

namespace db {

Transaccion::Transaccion(DB_Dll& db, const QString& rutina, Aviso aviso)
    : m_db(db), m_cnn(db.gCnn()), m_rutina(rutina), m_aviso(aviso), m_propia(!m_cnn.InTransaction()),
      m_estado(m_propia ? Estado::Abierta : Estado::Unida)
{
    if (m_propia)
        comienza();
    m_numero = m_cnn.transactionNumber();
}

Transaccion::~Transaccion()
{
    deshace();
}

// Nothing is open yet: a begin that loses the link is tried once more, and
// the connection mends the link as that begin runs.
void Transaccion::comienza()
{
    try {
        m_cnn.BeginTrans();
    } catch (const vb::VbError& error) {
        if (!m_db.EsConexionPerdida(error))
            throw;
        m_cnn.BeginTrans();
    }
}

bool Transaccion::confirma(const Comprobacion& grabada)
{
    // Lost before the commit: the commit never reaches the server.
    const bool perdidaAntes = estado() == Estado::Perdida;
    switch (estado()) {
    case Estado::Confirmada:
    case Estado::Unida:
        return true;
    case Estado::Deshecha:
    case Estado::Incierta:
        return false;
    case Estado::Perdida:
        if (!m_propia) {
            // Any operation names the loss; the owner rolls back.
            try {
                m_cnn.runOnProvider([](ado::Backend&) {});
            } catch (const vb::VbError& error) {
                anotaFallo(error);
            }
            return false;
        }
        break;
    case Estado::Abierta:
        break;
    }
    bool enlacePerdido = false;
    try {
        m_cnn.CommitTrans();
        m_estado = Estado::Confirmada;
        return true;
    } catch (const vb::VbError& error) {
        anotaFallo(error);
        enlacePerdido = !perdidaAntes && m_db.EsConexionPerdida(error);
    }
    deshace();
    if (enlacePerdido && quedoGrabada(grabada))
        return true;
    // The rollback cleared them: the caller tests the commit's own messages.
    m_cnn.errors().Assign(m_mensajes);
    if (m_aviso == Aviso::Caja)
        m_db.TratamientoErrores(*m_fallo, ui::style::vbOKOnly + ui::style::vbCritical, m_rutina);
    return false;
}

// The link died at the commit, maybe after the server had committed: the
// mended link tells. Without a question, or with one that cannot be asked,
// the outcome is unknown, which the box says rather than a failure.
bool Transaccion::quedoGrabada(const Comprobacion& grabada)
{
    if (grabada) {
        try {
            if (!pregunta(m_cnn, grabada))
                return false;
            m_estado = Estado::Confirmada;
            m_fallo.reset();
            m_mensajes.clear();
            return true;
        } catch (const vb::VbError&) {
            // Unknown, as below.
        }
    }
    m_estado = Estado::Incierta;
    m_fallo = vb::VbError(m_fallo->number(),
                          QStringLiteral("Se perdió la conexión con el servidor al confirmar la grabación y no se "
                                         "pudo comprobar si quedó grabada. Revise los datos antes de volver a "
                                         "grabar."),
                          m_fallo->source());
    return false;
}

bool Transaccion::pregunta(ado::Connection& cnn, const Comprobacion& grabada)
{
    if (!cnn.awaitReplacedSession())
        throw vb::VbError(vb::errnum::DB_E_TIMEOUT,
                          QStringLiteral("La sesión anterior del servidor no terminó dentro del tiempo de espera: "
                                         "no se sabe si su transacción quedó grabada."),
                          QStringLiteral("Transaccion"));
    const long nivel = cnn.IsolationLevel();
    if (nivel == ado::adXactReadCommitted)
        return grabada(cnn);
    cnn.setIsolationLevel(ado::adXactReadCommitted);
    const auto restaura = [&] {
        try {
            cnn.setIsolationLevel(nivel);
        } catch (const vb::VbError&) {
            // The link died again: the answer stands, and reading committed
            // rows until it is mended loses nothing.
        }
    };
    bool grabado = false;
    try {
        grabado = grabada(cnn);
    } catch (const vb::VbError&) {
        restaura();
        throw;
    }
    restaura();
    return grabado;
}

void Transaccion::anotaFallo(const vb::VbError& error)
{
    m_fallo = error;
    m_mensajes.clear();
    for (const ado::Error& mensaje : m_cnn.errors())
        m_mensajes.append(mensaje);
}

void Transaccion::deshace()
{
    if (!m_propia || m_estado != Estado::Abierta)
        return;
    m_estado = Estado::Deshecha;
    if (!vigente())
        return;
    try {
        m_cnn.RollbackTrans();
    } catch (const vb::VbError&) {
        // A refused rollback still leaves nothing open (the server drops it).
    }
}

bool Transaccion::vigente() const
{
    return m_cnn.InTransaction() && m_cnn.transactionNumber() == m_numero;
}

Transaccion::Estado Transaccion::estado() const
{
    if ((m_estado == Estado::Abierta || m_estado == Estado::Unida) && m_cnn.TransactionLost())
        return Estado::Perdida;
    return m_estado;
}

} // namespace db
