/*
 * Keeps what a voucher load needs for all its lines. Each read is made the first time a line asks
 * and is held in an optional member, so later asks answer from memory. The price lists and the
 * master rows are read in bulk through articles::LeePorListas. When that read fails, the optional
 * is left holding an empty result, so every ask falls back to a single-row query. Codes pass
 * through articles::ClaveCodigo so that they match as the database compares them. A failed single
 * read throws LecturaFallidaCarga through exige or exigido.
 */
#include "vouchers/loading/LecturasPrevias.h"

#include "vouchers/loading/Campo.h"
#include "vouchers/loading/FilaGuardada.h"
#include "vouchers/loading/LecturaCarga.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "articles/LecturaPrevia.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"
#include "startup/GlobalModule.h"

namespace vouchers {

namespace {

// A trimmed copy in the same order, for the master read, which compares LTRIM(RTRIM(IDARTICULO)).
QStringList recortados(const QStringList& codigos)
{
    QStringList r;
    r.reserve(codigos.size());
    for (const QString& codigo : codigos)
        r << vb::Trim(codigo);
    return r;
}

// The article and list keys joined by U+001F, so that two different pairs cannot give the same
// key.
QString clavePar(const QString& articulo, const QString& lista)
{
    return articles::ClaveCodigo(articulo) + QChar(0x1F) + articles::ClaveCodigo(lista);
}

} // namespace

LecturasPrevias::LecturasPrevias(const QString& TC, const QString& SucNroLetra, const QStringList& articulos)
    : m_TC(TC), m_SucNroLetra(SucNroLetra), m_codigos(articulos), m_recortados(recortados(articulos)),
      m_articulos(m_recortados, camposDelArticulo()), m_equivalencias(m_recortados)
{
}

double LecturasPrevias::aplicado(const QString& IdArticulo)
{
    if (!m_aplicados)
        leeAplicados();
    // Most vouchers have nothing applied at all.
    return m_aplicados->isEmpty() ? 0 : m_aplicados->value(articles::ClaveCodigoEnAncho(IdArticulo), 0);
}

// One read for all the voucher's articles in place of one per line; an
// article keeps the first row the view gives for it.
void LecturasPrevias::leeAplicados()
{
    QString sql = QStringLiteral("SELECT IDARTICULO, CantidadAplicada FROM VT_V_MV_INSUMOS_APLICACION WHERE "
                                       "(TCO_ORIGEN = 'RM' or TCO_ORIGEN = 'NP') AND IDCOMPROBANTEORIGEN = ")
                        + db::Literal(vb::Trim(m_SucNroLetra));
    ado::Recordset rs;
    // A failed open throws before m_aplicados is set, so a later call reads again.
    exige(startup::gDB().AbrirRecordset(sql, rs));
    QHash<QString, double> aplicados;
    // Made once before the loop, so field positions are found on the first row and reused.
    const FilaGuardada fila(rs);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString clave = articles::ClaveCodigo(fila.valor(Campo::IdArticulo).toString());
        if (!aplicados.contains(clave))
            aplicados.insert(clave, fila.moneda(QStringLiteral("CantidadAplicada")).toDouble());
    }
    startup::gDB().CierraRecordset(rs);
    m_aplicados = std::move(aplicados);
}

double LecturasPrevias::repartoPendiente(const QString& IdArticulo, double& Aplicado)
{
    // The distribution object is built on the first ask only.
    if (!m_repartos)
        m_repartos.emplace(m_TC, m_SucNroLetra);
    return m_repartos->pendiente(IdArticulo, Aplicado);
}

// The voucher's articles are read in all their lists when the first line
// asks; a pair that read cannot answer alone (it failed, or the pair has two
// rows) is read by itself.
bool LecturasPrevias::listaConIva(const QString& IdArticulo, const QString& IdLista)
{
    // The list code is formatted to width 4 before both the cached key and the query, so both look
    // up the same code.
    const QString lista = startup::gUtil().FormateaCodigo(IdLista, 4);
    if (!m_listas)
        leeListas();
    const QString clave = clavePar(IdArticulo, lista);
    // A covered article whose pair is missing from the bulk read answers false, as the query would
    // when it finds no row.
    if (m_listas->articulos.contains(articles::ClaveCodigo(IdArticulo)) && !m_listas->dobles.contains(clave)) {
        const auto fila = m_listas->conIva.constFind(clave);
        return fila != m_listas->conIva.cend() && marcaDe(*fila);
    }
    QString sql = QStringLiteral("SELECT CONIVA FROM  VT_MA_PRECIOS_ARTICULOS WHERE IDARTICULO = ")
                        + db::Literal(IdArticulo) + QStringLiteral(" AND IDLISTA = ") + db::Literal(lista)
                        + QStringLiteral(" AND TIPOLISTA = 'V'");
    ado::Recordset rs;
    // No row gives false; otherwise the first row's CONIVA, read as a flag.
    return conFilas(startup::gDB().AbrirRecordset(sql, rs)) && FilaGuardada(rs).marca(QStringLiteral("CONIVA"));
}

void LecturasPrevias::leeListas()
{
    // Set before the read, so a failed read is not retried and its empty article set sends every
    // ask to the single query.
    m_listas.emplace();
    Listas leidas;
    const bool completas = articles::LeePorListas(
        QStringLiteral("SELECT IDARTICULO, IDLISTA, CONIVA FROM  VT_MA_PRECIOS_ARTICULOS WHERE TIPOLISTA = 'V' AND "
                       "IDARTICULO IN ("),
        m_codigos, [&leidas](ado::Recordset& rs) {
            const FilaGuardada fila(rs);
            for (; !rs.Eof(); rs.MoveNext()) {
                const QString clave = clavePar(fila.valor(Campo::IdArticulo).toString(), fila.valor(Campo::IdLista).toString());
                if (leidas.conIva.contains(clave))
                    leidas.dobles.insert(clave);
                leidas.conIva.insert(clave, fila.valor(QStringLiteral("CONIVA")));
            }
            return true;
        });
    if (!completas)
        return;
    // Only a complete read covers the articles, by the stored codes that were sent in the IN list.
    for (const QString& articulo : std::as_const(m_codigos))
        leidas.articulos.insert(articles::ClaveCodigo(articulo));
    m_listas = std::move(leidas);
}

// A type's description; one read per type.
QString LecturasPrevias::descripcionTipo(const QString& idTipo)
{
    const auto leido = m_tipos.constFind(idTipo);
    if (leido != m_tipos.cend())
        return *leido;
    // Empty descriptions are cached too; a failed read throws and caches nothing.
    const QString texto = exigido(startup::gDB().DatosTabla(QStringLiteral("V_TA_TipoArticulo"), idTipo,
                                                            QStringLiteral("Descripcion"), QStringLiteral("IdTipo"),
                                                            8, {}, true, false))
                              .toString();
    m_tipos.insert(idTipo, texto);
    return texto;
}

QString LecturasPrevias::datoArticulo(const QString& IdArticulo, const QString& campo)
{
    if (!m_maestro)
        leeMaestro();
    // Looked up by trimmed code. The field name is upper-cased to meet the map's keys, so "Costo"
    // finds "COSTO"; other names fall through to DatosTabla.
    const QString clave = articles::ClaveCodigo(vb::Trim(IdArticulo));
    const auto fila = m_maestro->filas.constFind(clave);
    if (fila != m_maestro->filas.cend() && !m_maestro->dobles.contains(clave))
        return fila->value(campo.toUpper()).toString();
    return exigido(startup::gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), IdArticulo, campo,
                                             QStringLiteral("IdArticulo"), 8, {}, true, false))
        .toString();
}

// The master rows whose trimmed code is one of the lines' trimmed codes, a
// few hundred codes to a statement in place of a statement per line.
void LecturasPrevias::leeMaestro()
{
    // As in leeListas: a failed bulk read leaves an empty Maestro, so every ask goes to
    // DatosTabla.
    m_maestro.emplace();
    Maestro leido;
    const bool completo = articles::LeePorListas(
        QStringLiteral("SELECT IDARTICULO, COSTO, PIDEMEDIDAS FROM V_MA_ARTICULOS WHERE LTRIM(RTRIM(IDARTICULO)) IN ("),
        m_recortados, [&](ado::Recordset& rs) {
            const FilaGuardada fila(rs);
            const QString pideMedidas = QStringLiteral("PIDEMEDIDAS");
            for (; !rs.Eof(); rs.MoveNext()) {
                const QString clave = articles::ClaveCodigo(vb::Trim(fila.valor(Campo::IdArticulo).toString()));
                if (leido.filas.contains(clave))
                    leido.dobles.insert(clave);
                // As DatosTabla gives a column: its null-safe value's text.
                leido.filas.insert(clave, {{QStringLiteral("COSTO"), fila.valor(Campo::Costo).toString()},
                                           {pideMedidas, fila.valor(pideMedidas).toString()}});
            }
            return true;
        });
    if (completo)
        m_maestro = std::move(leido);
}

} // namespace vouchers
