#include "purchase_requests/GuardadoCotizacion.h"

#include "purchase_requests/ChoqueDeEstaciones.h"
#include "purchase_requests/LineasPendientes.h"
#include "purchase_requests/TipoCotizacion.h"

#include "startup/GlobalModule.h"
#include "vouchers/common/ClsCmnCptes.h"

#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "platform/win/Clock.h"

#include <algorithm>
#include <utility>

namespace purchase_requests {

namespace {

QString codigoArticulo(const QString& codigo)
{
    return startup::gUtil().FormateaCodigo(codigo, 25);
}

// Raised out of a write that met another station's save of the same rows:
// it ends the save without an error box, told as that collision.
struct ChoqueDeEstacion {
    Resultado resultado;
};

// Runs a write; a refusal that reports another station's save at the same
// moment ends the save as `choque`.
template <typename Escritura>
void escribeAnteOtroPuesto(ado::Connection& cnn, bool (*delOtroPuesto)(const ado::Errors&), Resultado choque,
                           Escritura&& escritura)
{
    try {
        escritura();
    } catch (const vb::VbError&) {
        if (delOtroPuesto(cnn.errors()))
            throw ChoqueDeEstacion{choque};
        throw;
    }
}

} // namespace

GuardadoCotizacion::GuardadoCotizacion(db::DB_Dll& db, vouchers::ClsCmnCptes& cmnCptes,
                                       vb::ErrorReporter muestraError)
    : m_db(db), m_cnn(db.gCnn()), m_cmnCptes(cmnCptes), m_muestraError(std::move(muestraError))
{
}

// A statement that fails stops the write whatever the answer but Retry (the
// error box already takes Retry as Abort once the link took the transaction
// with it): a write goes on past no statement.
bool GuardadoCotizacion::corre(const std::vector<vb::Step>& pasos)
{
    vb::StepRunner runner(vb::OnError::Report, [this](const vb::VbError& e) {
        return m_muestraError(e) == ui::answer::vbRetry ? ui::answer::vbRetry : ui::answer::vbAbort;
    });
    return runner.run(pasos);
}

// Whatever did not commit is rolled back. A link that died is mended by the
// connection at the clerk's next statement, once the rollback has ended its
// transaction.
Resultado GuardadoCotizacion::termina(Resultado resultado)
{
    m_tx.reset();
    return resultado;
}

// A commit that fails is rolled back and shown by the transaction itself.
Resultado GuardadoCotizacion::confirma(const db::Transaccion::Comprobacion& grabada)
{
    if (m_tx->confirma(grabada))
        return termina(Resultado::Hecha);
    return termina(m_tx->estado() == db::Transaccion::Estado::Incierta ? Resultado::Incierta : Resultado::Fallida);
}

// The header under its id with the action row only that save wrote, so
// that another station's quote under the same id is not taken for ours.
bool GuardadoCotizacion::grabada(ado::Connection& cnn, const QString& id, const QVariant& accion)
{
    const ado::Recordset rs = cnn.Execute(
        QStringLiteral("SELECT COUNT(*) AS CUANTAS FROM C_MV_CPTE WITH (READCOMMITTEDLOCK) WHERE TC = 'SCOT' AND "
                       "IDCOMPROBANTE = ? AND EXISTS (SELECT 1 FROM V_MV_CPTEACCIONES WITH (READCOMMITTEDLOCK) "
                       "WHERE TC = 'SCOT' AND IDCOMPROBANTE = ? AND ID = ?)"),
        QVariantList{id, id, accion});
    return rs.value(QStringLiteral("CUANTAS")).toLongLong() > 0;
}

// The cancel writes no row of its own: a quote found cancelled is what it asked for.
bool GuardadoCotizacion::anulada(ado::Connection& cnn, const QString& id)
{
    const ado::Recordset rs = cnn.Execute(
        QStringLiteral("SELECT COUNT(*) AS CUANTAS FROM C_MV_CPTE WITH (READCOMMITTEDLOCK) WHERE TC = 'SCOT' AND "
                       "IDCOMPROBANTE = ? AND ANULADA = 1"),
        QVariantList{id});
    return rs.value(QStringLiteral("CUANTAS")).toLongLong() > 0;
}

Resultado GuardadoCotizacion::graba(const Cotizacion& c)
{
    bool libre = false;
    bool comoSeCargo = true;
    if (!corre({
            [&] { m_tx.emplace(m_db, QString()); },
            [&] {
                if (c.reGraba)
                    leeCantidadesGrabadas(c.id);
            },
            [&] { comoSeCargo = !c.reGraba || FotoCotizacion::lee(m_cnn, c.id) == c.cargada; },
            [&] { libre = c.reGraba ? borraPendiente(c.id) : numeroLibre(c.id); },
        }))
        return termina(Resultado::Fallida);
    if (!libre)
        return termina(c.reGraba ? Resultado::NoPendiente : Resultado::NumeroOcupado);
    if (!comoSeCargo)
        return termina(Resultado::Cambiada);
    try {
        if (!corre(escrituras(c)))
            return termina(Resultado::Fallida);
    } catch (const ChoqueDeEstacion& choque) {
        if (choque.resultado == Resultado::NumeroOcupado)
            return termina(Resultado::NumeroOcupado);
        m_interbloqueo = true;
    }
    if (!m_articulosTomados.isEmpty() || m_interbloqueo)
        return devuelveTomadas(c);
    return confirma([&](ado::Connection& cnn) { return grabada(cnn, c.id, m_accion); });
}

// The quote's rows, the request lines they take and the action row; a
// loaded quote first loses its stored rows.
std::vector<vb::Step> GuardadoCotizacion::escrituras(const Cotizacion& c)
{
    std::vector<vb::Step> pasos;
    if (c.reGraba) {
        pasos.push_back([&] {
            m_cnn.Execute(QStringLiteral("DELETE C_MV_CPTEINSUMOS WHERE TC = 'SCOT' AND IDCOMPROBANTE = ?"),
                          QVariantList{c.id});
        });
    }
    pasos.push_back([&] { insertaCabecera(c); });
    for (const ArticuloCotizado& a : c.articulos)
        pasos.push_back([&] { insertaArticulo(c, a); });
    pasos.push_back([&] { tomaLineasDe(c); });
    pasos.push_back([&] { escribeAcciones(c); });
    pasos.push_back([&] { leeAccionEscrita(c.id); });
    return pasos;
}

// Nothing is kept; the lines another station took are read after the
// rollback, for the window to leave them out. Given up to another station's
// save of the same lines, the quote names the articles of the lines that
// station took, or, before it has committed, every article with lines.
Resultado GuardadoCotizacion::devuelveTomadas(const Cotizacion& c)
{
    termina(Resultado::LineasTomadas);
    if (!corre({[&] { buscaLineasTomadas(c); }}))
        return Resultado::Fallida;
    if (m_interbloqueo)
        m_articulosTomados = articulosCon(
            c, [this](qint64 linea) { return m_lineasTomadas.isEmpty() || m_lineasTomadas.contains(linea); });
    return Resultado::LineasTomadas;
}

// Only a pending quote is cancelled: one finished or cancelled meanwhile is
// left as it is, and so is one another station stored anew since the window
// loaded it. The cancel's own statement takes the row first, so the quote is
// compared as it stands until the commit.
Resultado GuardadoCotizacion::anula(const QString& id, const std::optional<FotoCotizacion>& cargada)
{
    long anuladas = 0;
    bool comoSeCargo = true;
    if (!corre({
            [&] { m_tx.emplace(m_db, QString()); },
            [&] {
                m_cnn.Execute(QStringLiteral("UPDATE C_MV_CPTE SET ANULADA = 1 WHERE TC = 'SCOT' AND "
                                             "IDCOMPROBANTE = ? AND ANULADA = 0 AND FINALIZADO = 0"),
                              QVariantList{id}, &anuladas);
            },
            [&] {
                if (anuladas == 0)
                    m_estado = estadoCotizacion(m_cnn, id);
                else if (cargada)
                    comoSeCargo = FotoCotizacion::lee(m_cnn, id).mismaCotizacion(*cargada);
            },
        }))
        return termina(Resultado::Fallida);
    if (anuladas == 0)
        return termina(Resultado::NoPendiente);
    if (!comoSeCargo)
        return termina(Resultado::Cambiada);
    return confirma([&](ado::Connection& cnn) { return anulada(cnn, id); });
}

// A new quote's id must be free: a stored one belongs to another station.
bool GuardadoCotizacion::numeroLibre(const QString& id)
{
    ado::Recordset rs = m_cnn.Execute(
        QStringLiteral("SELECT COUNT(*) AS CUANTAS FROM C_MV_CPTE WHERE TC = 'SCOT' AND IDCOMPROBANTE = ?"),
        QVariantList{id});
    return rs.value(QStringLiteral("CUANTAS")).toLongLong() == 0;
}

// A loaded quote is saved again only while it is still pending.
bool GuardadoCotizacion::borraPendiente(const QString& id)
{
    long borradas = 0;
    m_cnn.Execute(QStringLiteral("DELETE C_MV_CPTE WHERE TC = 'SCOT' AND IDCOMPROBANTE = ? "
                                 "AND ANULADA = 0 AND FINALIZADO = 0"),
                  QVariantList{id}, &borradas);
    if (borradas == 0)
        m_estado = estadoCotizacion(m_cnn, id);
    return borradas > 0;
}

// A loaded quote shows its quantities rounded to the configured decimals;
// saved again, it keeps the stored ones.
void GuardadoCotizacion::leeCantidadesGrabadas(const QString& id)
{
    m_cantidadesGrabadas.clear();
    ado::Recordset rs = m_cnn.Execute(
        QStringLiteral("SELECT IDARTICULO, DESCRIPCION, SUM(CANTIDAD) AS CANTIDAD FROM C_MV_CPTEINSUMOS "
                       "WHERE TC = 'SCOT' AND IDCOMPROBANTE = ? GROUP BY IDARTICULO, DESCRIPCION"),
        QVariantList{id});
    for (; !rs.Eof(); rs.MoveNext()) {
        m_cantidadesGrabadas.insert(
            ProcedenciaCotizacion::claveArticulo(rs.value(QStringLiteral("IDARTICULO")).toString(),
                                                 rs.value(QStringLiteral("DESCRIPCION")).toString()),
            rs.value(QStringLiteral("CANTIDAD")).toDouble());
    }
}

// Two stations that read the same id as free meet here: the one whose
// header comes second is refused the key and told the number is taken.
void GuardadoCotizacion::insertaCabecera(const Cotizacion& c)
{
    escribeAnteOtroPuesto(m_cnn, esClaveRepetida, Resultado::NumeroOcupado, [&] {
        m_cnn.Execute(QStringLiteral("INSERT INTO C_MV_CPTE (TC,IDCOMPROBANTE,CUENTA,NOMBRE,FECHA,CCOSTO) "
                                     "VALUES ('SCOT',?,?,?,?,?)"),
                      QVariantList{c.id, c.cuenta, c.nombre, win::now().date(), c.ccosto});
    });
}

void GuardadoCotizacion::insertaArticulo(const Cotizacion& c, const ArticuloCotizado& a)
{
    const auto grabada = m_cantidadesGrabadas.constFind(ProcedenciaCotizacion::claveArticulo(a.codigo, a.descripcion));
    const double cantidad = grabada != m_cantidadesGrabadas.constEnd()
        ? *grabada
        : startup::gUtil().ValorMoneda(a.cantidad).toDouble();
    m_cnn.Execute(QStringLiteral("INSERT INTO C_MV_CPTEINSUMOS (TC,IDCOMPROBANTE,CUENTA,IDARTICULO,DESCRIPCION,"
                                 "CANTIDAD) VALUES('SCOT',?,?,?,?,?)"),
                  QVariantList{c.id, c.cuenta, codigoArticulo(a.codigo), a.descripcion.left(99), cantidad});
}

// Every line the quote holds must still be pending: one that another
// station took since the tick would be ordered twice. The lines are taken
// in the order of their keys, whatever the articles' order, so two stations
// after the same lines meet on the first one and one of them waits.
void GuardadoCotizacion::tomaLineasDe(const Cotizacion& c)
{
    std::vector<qint64> ids = lineasDe(c);
    std::sort(ids.begin(), ids.end());
    long tomadas = 0;
    escribeAnteOtroPuesto(m_cnn, esInterbloqueo, Resultado::LineasTomadas,
                          [&] { tomadas = tomaLineas(m_cnn, c.id, ids); });
    if (static_cast<std::size_t>(tomadas) == ids.size())
        return;
    const QSet<qint64> suyas = lineasDeCotizacion(m_cnn, c.id, ids);
    m_articulosTomados = articulosCon(c, [&](qint64 linea) { return !suyas.contains(linea); });
}

std::vector<qint64> GuardadoCotizacion::lineasDe(const Cotizacion& c)
{
    std::vector<qint64> ids;
    for (const ArticuloCotizado& a : c.articulos) {
        for (const Aporte& aporte : a.aportes)
            ids.insert(ids.end(), aporte.lineas.begin(), aporte.lineas.end());
    }
    return ids;
}

// "code description" of the articles holding a line `tiene` picks.
QStringList GuardadoCotizacion::articulosCon(const Cotizacion& c, const std::function<bool(qint64)>& tiene)
{
    QStringList articulos;
    for (const ArticuloCotizado& a : c.articulos) {
        const bool alguna = std::any_of(a.aportes.begin(), a.aportes.end(), [&](const Aporte& aporte) {
            return std::any_of(aporte.lineas.begin(), aporte.lineas.end(), tiene);
        });
        if (alguna)
            articulos << a.codigo + QLatin1Char(' ') + a.descripcion;
    }
    return articulos;
}

// The action row is part of the quote as saved. The common routine passes
// over its own failure, leaving it in the connection's Errors; here it stops
// the save like any other statement.
void GuardadoCotizacion::escribeAcciones(const Cotizacion& c)
{
    if (c.reGraba)
        m_cnn.Execute(QStringLiteral("DELETE V_MV_CPTEACCIONES WHERE TC = 'SCOT' AND IDCOMPROBANTE = ?"),
                      QVariantList{c.id});
    m_cmnCptes.ActualizaBuchon(kTipoCotizacion, c.id, QStringLiteral("0"), true, false, false);
    const ado::Errors& errores = m_cnn.errors();
    if (errores.Count() > 0)
        throw vb::VbError(errores.Item(0).Number, errores.Item(0).Description, errores.Item(0).Source);
}

// The quote's newest action row is this save's: row ids only grow, and no
// other station writes under the id while this save holds its header.
void GuardadoCotizacion::leeAccionEscrita(const QString& id)
{
    m_accion = m_cnn.Execute(QStringLiteral("SELECT MAX(ID) AS ID FROM V_MV_CPTEACCIONES WHERE TC = 'SCOT' AND "
                                            "IDCOMPROBANTE = ?"),
                             QVariantList{id})
                   .value(QStringLiteral("ID"));
}

// Read after the rollback: the lines of the quote that are pending no more.
void GuardadoCotizacion::buscaLineasTomadas(const Cotizacion& c)
{
    m_lineasTomadas = lineasNoPendientes(m_cnn, lineasDe(c));
}

} // namespace purchase_requests
