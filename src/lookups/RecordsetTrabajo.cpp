/*
 * Lets a look-up work in the caller's recordset. When the caller has none, it works in one of its
 * own, which Devuelve hands back at the end. Abre opens statements through the global database
 * object. The read-only flag chooses a forward-only, read-only cursor or a dynamic one with
 * optimistic locking.
 */
#include "lookups/RecordsetTrabajo.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "numbering/NumberingText.h"
#include "startup/ErrorRoutine.h"
#include "startup/GlobalModule.h"

#include "platform/ui/Prompter.h"

namespace lookups {

namespace {
constexpr long kOpcionesLectura = -1;
}

RecordsetTrabajo::RecordsetTrabajo(std::unique_ptr<ado::Recordset>& delLlamador, bool SoloLectura)
    : m_llamador(delLlamador), m_soloLectura(SoloLectura)
{
    if (!m_llamador)
        m_propio = std::make_unique<ado::Recordset>();
    // m_rs keeps pointing at the same object after Devuelve moves m_propio, because moving the
    // unique_ptr leaves the recordset where it is.
    m_rs = m_llamador ? m_llamador.get() : m_propio.get();
}

bool RecordsetTrabajo::Abre(QString sql)
{
    const db::Lectura lectura = startup::gDB().AbrirRecordset(
        sql, *m_rs, nullptr, m_soloLectura ? ado::adOpenForwardOnly : ado::adOpenDynamic,
        m_soloLectura ? ado::adLockReadOnly : ado::adLockOptimistic, kOpcionesLectura, true);
    // Only a failed read raises; every other result just tells whether rows came back.
    if (lectura == db::Lectura::Fallida)
        throw numbering::LecturaFallida();
    return lectura == db::Lectura::ConFilas;
}

void RecordsetTrabajo::Devuelve()
{
    // Only a recordset created here is handed over, so a caller's own recordset is never replaced.
    if (m_propio)
        m_llamador = std::move(m_propio);
}

int AvisoBusqueda(const vb::VbError& error)
{
    // A read that failed has had its box: the look-up ends, unasked again.
    if (numbering::EsLecturaFallida(error))
        return ui::answer::vbAbort;
    return startup::AvisoError(error);
}

QString Literal(const QString& texto)
{
    QString sql;
    db::AgregaLiteral(sql, texto);
    return sql;
}

} // namespace lookups
