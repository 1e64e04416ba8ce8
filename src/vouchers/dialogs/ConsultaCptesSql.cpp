/*
 * Builds the SQL text and bound values of one voucher query run. ArmaSentencia picks a statement
 * group through GrupoSentencia and gathers the trimmed filter, the type-code test and the search
 * condition into Partes. sentenciaDelGrupo then hands these to that group's builder. Each builder
 * fills a Sentencia whose y calls append non-empty conditions in call order, and texto joins the
 * pieces into SELECT, FROM with nolock, WHERE and ORDER BY. The filter is pasted in as SQL text,
 * while the typed search travels only as the bound value of a "?" marker.
 */
#include "vouchers/dialogs/ConsultaCptesSql.h"

#include "numbering/TipoEnLista.h"
#include "startup/GlobalModule.h"

#include "db/Literal.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"

#include <QStringList>

namespace vouchers::dialogs {

using numbering::TipoEnLista;

// The alias given to the reception subquery in the purchase-order statement.
const QString CampoRecepcion = QStringLiteral("RecepcionOC");

namespace {

// The pieces of one statement; conditions are joined with AND.
struct Sentencia {
    QString columnas;
    QString fuente;
    QStringList condiciones;
    QString orden;
    QVariantList parametros;

    // Empty conditions are skipped, so a builder can pass an absent filter without testing it
    // first.
    Sentencia& y(const QString& condicion)
    {
        if (!condicion.isEmpty())
            condiciones << condicion;
        return *this;
    }
    // The condition and its pattern are added together, so the one "?" marker and its bound value
    // stay paired. An empty search adds neither.
    Sentencia& y(const Busqueda& busqueda)
    {
        if (!busqueda.condicion.isEmpty()) {
            condiciones << busqueda.condicion;
            parametros << busqueda.patron;
        }
        return *this;
    }
    SentenciaConsulta texto() const
    {
        // Example: columns "*", source "C_MV_CPTE" and conditions A and B give "SELECT * FROM
        // C_MV_CPTE with(nolock) WHERE A AND B ORDER BY IDCOMPROBANTE DESC". With no conditions,
        // WHERE is left out. ORDER BY is always written, so orden must not be empty.
        QString sql = QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + fuente
            + QStringLiteral(" with(nolock)");
        if (!condiciones.isEmpty())
            sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
        return {sql + QStringLiteral(" ORDER BY ") + orden, parametros};
    }
};

// Newest voucher first.
const QString PorComprobante = QStringLiteral("IDCOMPROBANTE DESC");
// A reception ("IR") that names the order as its origin: the lowest, so the
// answer does not hang on the server's row order; no TOP, which the Oracle
// rewrite would move out of the subquery.
const QString RecepcionDeLaOrden = QStringLiteral(
    "(SELECT MIN(idcomprobante) FROM v_mv_stock with(nolock) WHERE LTRIM(RTRIM(TC_origen)) = 'OC' AND TC = 'IR' "
    "AND TC_ORIGEN = 'OC' AND IDCOMPROBANTE_ORIGEN = C_MV_CPTE.IDCOMPROBANTE)");

// The transport listing: delivery notes invoiced but not yet checked.
QString sentenciaTransporte(const QString& filtro)
{
    // These columns are both selected and grouped on, so a delivery note that the join pairs with
    // several applications comes out as one row.
    const QString cols = QStringLiteral("dbo.V_MV_Stock.TC, dbo.V_MV_Stock.IDCOMPROBANTE, dbo.V_MV_Stock.IDCOMPLEMENTO, "
                                        "dbo.V_MV_Stock.FECHA, dbo.V_MV_Stock.CUENTAPROVEEDOR");
    QString sql = QStringLiteral("SELECT ") + cols
        + QStringLiteral(" FROM dbo.V_MV_Stock LEFT OUTER JOIN dbo.MV_APLICACION ON dbo.V_MV_Stock.IDCOMPROBANTE = "
                         "dbo.MV_APLICACION.IDComprobante_Origen AND dbo.V_MV_Stock.TC = dbo.MV_APLICACION.Tco_Origen"
                         " WHERE (dbo.V_MV_Stock.TC = N'RM') AND (dbo.V_MV_Stock.IDVIAJE = N'TTE') AND "
                         "(dbo.V_MV_Stock.Revisado = 0) AND (dbo.MV_APLICACION.TC = N'FC' OR dbo.MV_APLICACION.TC = "
                         "N'TKFC' OR dbo.MV_APLICACION.TC = N'TK')");
    // The filter joins the fixed conditions with AND before GROUP BY, so it narrows rows rather
    // than groups. ArmaSentencia has already dropped any leading "where".
    if (!filtro.isEmpty())
        sql += QStringLiteral(" AND ") + filtro;
    return sql + QStringLiteral(" GROUP BY ") + cols
        + QStringLiteral(" ORDER BY dbo.V_MV_Stock.FECHA DESC, dbo.V_MV_Stock.IDCOMPROBANTE, dbo.V_MV_Stock.IDCOMPLEMENTO");
}

// What every group's conditions are made of.
struct Partes {
    QString filtro; // trimmed; empty when none was given
    QString codigo; // the code test
    Busqueda busqueda;
};

const QString ColumnasPendientes = QStringLiteral("CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe");
const QString ColumnasOrdenesTrabajo =
    QStringLiteral("CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , ID,FECHA, Importe");
// Starts with its own comma, so it can be appended straight after a column list.
const QString Tiempos = QStringLiteral(",Fechahora_grabacion,fechahora_modificacion");

Sentencia remitosCompraPendientes(const Partes& p)
{
    Sentencia s{QStringLiteral("CUENTA , ANULADA, Nombre, TC,IDCOMPROBANTE, ID,FECHA, Importe"),
                QStringLiteral("C_RemitosPendientes"), {}, PorComprobante};
    return s.y(p.codigo).y(p.busqueda).y(p.filtro);
}

// Four variants, by the filter and the two delivery-note settings.
Sentencia remitosPendientes(const Partes& p, const PedidoConsulta& pedido)
{
    const bool conFiltro = !p.filtro.isEmpty();
    // Example: UsaRemitoContado with EntregaParcialRemito and no filter takes the V_MV_CPTE
    // variant; once a filter is given, UsaRemitoContado alone decides. The filtered pending-view
    // variant adds an empty OBSERVACIONES column, matching the real one read by the filtered
    // V_MV_CPTE variant.
    if (pedido.UsaRemitoContado && (conFiltro || !pedido.EntregaParcialRemito)) {
        Sentencia s{ColumnasPendientes + (conFiltro ? QStringLiteral(", '' AS OBSERVACIONES") : QString()),
                    QStringLiteral("V_RemitosPendientes"), {}, PorComprobante};
        return s.y(p.codigo).y(p.busqueda).y(p.filtro);
    }
    // COMPLEMENTARIO = 0 is the first condition, followed by code, search and filter, with the
    // finalised and blocked tests last.
    Sentencia s{ColumnasPendientes
                    + (conFiltro ? QStringLiteral(", OBSERVACIONES,FechaHora_Grabacion") : Tiempos),
                QStringLiteral("V_MV_CPTE"), {QStringLiteral("COMPLEMENTARIO = 0")}, PorComprobante};
    return s.y(p.codigo).y(p.busqueda).y(p.filtro).y(QStringLiteral("FINALIZADA = 0 AND BLOQUEADA = 0"));
}

// Neither the code, the search nor the filter applies.
Sentencia terceros()
{
    // Every row of the view, ordered by ID, then voucher, then complement.
    return {QStringLiteral("*"), QStringLiteral("V_MV_CPTETERCEROS"), {},
            QStringLiteral("ID, IDCOMPROBANTE, IDCOMPLEMENTO")};
}

// Without a filter, only the first line of each entry; no search.
Sentencia asientos(const Partes& p)
{
    Sentencia s{QStringLiteral("*"), QStringLiteral("MV_ASIENTOS"), {}, QStringLiteral("SUCURSAL, NUMERO, LETRA DESC")};
    // A given filter replaces the first-line test, so filtered results list every line of the
    // matching entries.
    return s.y(p.codigo).y(p.filtro.isEmpty() ? QStringLiteral("SECUENCIA = 1") : p.filtro);
}

Sentencia compras(const Partes& p)
{
    Sentencia s{QStringLiteral("*"), QStringLiteral("C_MV_CPTE"), {}, PorComprobante};
    return s.y(p.codigo).y(p.busqueda).y(p.filtro);
}

// The pending ones, and the others with a filter, read their times too.
Sentencia ordenesTrabajo(const Partes& p, bool pendientes)
{
    // Both work-order groups read V_OT_Pendientes; the flag only adds the two time columns.
    const bool conTiempos = pendientes || !p.filtro.isEmpty();
    Sentencia s{ColumnasOrdenesTrabajo + (conTiempos ? QStringLiteral(",FechaHora_Grabacion,FechaHOra_Modificacion")
                                                     : QString()),
                QStringLiteral("V_OT_Pendientes"), {}, PorComprobante};
    return s.y(p.codigo).y(p.busqueda).y(p.filtro);
}

Sentencia pedidosAbiertos(const Partes& p)
{
    Sentencia s{QStringLiteral("CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE,IDCOMPLEMENTO, ID,FECHA, Importe, "
                               "FechaPreparacion, fechahora_grabacion,IdPalm,Observaciones,Fechahora_grabacion,"
                               "fechahora_modificacion"),
                QStringLiteral("V_MV_CPTE"), {}, PorComprobante};
    return s.y(p.codigo).y(p.busqueda).y(p.filtro).y(QStringLiteral("FINALIZADA = 0 and anulada = 0"));
}

// With a filter the voucher table, without one the pending view.
Sentencia aprobadosPR(const Partes& p)
{
    const QString columnas = ColumnasPendientes + QStringLiteral(", comentarios");
    // Both variants put the APROBADO test after the code and the search. Only the filtered one
    // adds the filter and FINALIZADA = 0.
    if (p.filtro.isEmpty()) {
        Sentencia s{columnas, QStringLiteral("V_PR_PENDIENTES"), {}, PorComprobante};
        return s.y(p.codigo).y(p.busqueda).y(QStringLiteral("APROBADO = 1"));
    }
    Sentencia s{columnas + Tiempos, QStringLiteral("V_MV_CPTE"), {}, PorComprobante};
    return s.y(p.codigo).y(p.busqueda).y(QStringLiteral("APROBADO = 1")).y(p.filtro).y(QStringLiteral("FINALIZADA = 0"));
}

// Each order's reception voucher comes in the same statement, not from a
// look-up per listed order.
Sentencia ordenesCompra(const Partes& p)
{
    // The subquery refers to C_MV_CPTE.IDCOMPROBANTE, so it only fits a statement whose source is
    // C_MV_CPTE, as here. An order without a reception gets NULL from MIN.
    Sentencia s{QStringLiteral("FECHA, CUENTA , NOMBRE, ANULADA, APROBADO, TC,IDCOMPROBANTE, ID,Importe, comentarios, "
                               "Garantia, ")
                    + RecepcionDeLaOrden + QStringLiteral(" AS ") + CampoRecepcion,
                QStringLiteral("C_MV_CPTE"), {}, PorComprobante};
    // The fixed approval, open and not-cancelled test comes before the filter, which ArmaSentencia
    // has stripped of any leading "where".
    return s.y(p.codigo).y(p.busqueda).y(QStringLiteral("(APROBADO = 1) AND (FINALIZADO = 0) AND (ANULADA = 0)")).y(p.filtro);
}

Sentencia abiertosFP(const Partes& p)
{
    Sentencia s{ColumnasPendientes + Tiempos, QStringLiteral("V_MV_CPTE"), {}, PorComprobante};
    // The filter comes before the search here, and the statement still binds at most one value,
    // the search pattern.
    return s.y(p.codigo).y(p.filtro).y(p.busqueda).y(QStringLiteral("FINALIZADA = 0"));
}

// Every column; delivery notes leave out the complementary ones, and the
// blocked ones when no filter is given.
Sentencia delTipo(const Partes& p, const QString& tc)
{
    Sentencia s{QStringLiteral("*"), QStringLiteral("V_MV_CPTE"), {}, QStringLiteral("IDCOMPROBANTE DESC, IDCOMPLEMENTO")};
    // Delivery notes ("RM", case ignored) get their exclusions as the first condition. Blocked
    // notes stay in once a filter is given.
    if (TipoEnLista(tc, {u"RM"}))
        s.y(p.filtro.isEmpty() ? QStringLiteral("COMPLEMENTARIO = 0 AND BLOQUEADA = 0") : QStringLiteral("COMPLEMENTARIO = 0"));
    return s.y(p.codigo).y(p.busqueda).y(p.filtro);
}

SentenciaConsulta sentenciaDelGrupo(GrupoConsulta grupo, const Partes& p, const PedidoConsulta& pedido)
{
    // DelTipo breaks out of the switch, so it and any value without a case get the catch-all
    // statement below.
    switch (grupo) {
    case GrupoConsulta::RemitosCompraPendientes:
        return remitosCompraPendientes(p).texto();
    case GrupoConsulta::RemitosPendientes:
        return remitosPendientes(p, pedido).texto();
    case GrupoConsulta::Terceros:
        return terceros().texto();
    case GrupoConsulta::Asientos:
        return asientos(p).texto();
    case GrupoConsulta::Compras:
        return compras(p).texto();
    case GrupoConsulta::OrdenesTrabajoPendientes:
        return ordenesTrabajo(p, true).texto();
    case GrupoConsulta::OrdenesTrabajo:
        return ordenesTrabajo(p, false).texto();
    case GrupoConsulta::PedidosAbiertos:
        return pedidosAbiertos(p).texto();
    case GrupoConsulta::AprobadosPR:
        return aprobadosPR(p).texto();
    case GrupoConsulta::OrdenesCompra:
        return ordenesCompra(p).texto();
    case GrupoConsulta::AbiertosFP:
        return abiertosFP(p).texto();
    case GrupoConsulta::Transporte:
        // The transport statement is plain text that takes only the filter. The search and the
        // code test are left out, and nothing is bound.
        return {sentenciaTransporte(p.filtro), {}};
    case GrupoConsulta::DelTipo:
        break;
    }
    return delTipo(p, pedido.Tipo.TC).texto();
}

} // namespace

TipoConsulta ResuelveTipo(const QString& TC)
{
    struct Pseudo {
        const char* nombre;
        const char* real;
        bool pendiente;
    };
    static const Pseudo pseudos[] = {
        {"RM/PENDIENTES", "RM", true},  {"NP/PENDIENTES", "NP", true},
        {"OT/PENDIENTES", "OT", true},  {"RM/PENDIENTES_COMPRAS", "RMC", true},
        {"PR/PENDIENTES", "PR", true},  {"FC/ANTICIPOS", "FC", false},
        {"FP/PENDIENTES", "FP", false},
    };
    // The transport pseudo type keeps the real code "RM" for the statement but lays out the "RM-T"
    // columns.
    if (vb::SameText(TC, u"RM/TRANSPORTE"))
        return {QStringLiteral("RM"), QStringLiteral("RM-T"), false, true};
    // Names match whole with case ignored: "rm/pendientes_compras" gives TC and column code "RMC"
    // with Pendiente set. "FC/ANTICIPOS" and "FP/PENDIENTES" resolve without the pending flag.
    for (const Pseudo& p : pseudos)
        if (vb::SameText(TC, QString::fromLatin1(p.nombre)))
            return {QLatin1String(p.real), QLatin1String(p.real), p.pendiente, false};
    // Any other text, including a real code, passes through untouched, neither trimmed nor
    // upper-cased.
    return {TC, TC, false, false};
}

bool ParticipaBusqueda(const QString& texto, const QString& marcador)
{
    // Text equal to the placeholder, case ignored, counts as untouched, just like empty text.
    return !texto.isEmpty() && !vb::SameText(texto, marcador);
}

Busqueda CondicionBusqueda(const QString& Nombre, const QString& Numero)
{
    // The number box wins whenever it is non-empty before trimming. A number box holding only
    // blanks therefore yields no search, even when a name was typed.
    const QString columna = Numero.isEmpty() ? QStringLiteral("NOMBRE") : QStringLiteral("IDCOMPROBANTE");
    QString texto = vb::Trim(Numero.isEmpty() ? Nombre : Numero);
    if (texto.isEmpty())
        return {};
    // The typed text is data: its wildcards match themselves.
    texto.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"));
    // The bang is doubled first, so the escapes added later for "%" and "_" are not doubled again.
    // Example: "50%_a" becomes "50!%!_a" and is bound as "%50!%!_a%".
    return {columna + QStringLiteral(" LIKE ? ESCAPE '!'"), QLatin1Char('%') + texto + QLatin1Char('%')};
}

QString QuitaWhereInicial(const QString& Filtro)
{
    // The test runs on the trimmed text, but a filter without a leading "where" comes back exactly
    // as given, blanks and all.
    const QString t = vb::Trim(Filtro);
    static const QString where = QStringLiteral("where");
    if (!t.startsWith(where, Qt::CaseInsensitive))
        return Filtro;
    // A whole word only: "whereabouts = 1" is a condition of its own.
    if (t.size() > where.size() && (t.at(where.size()).isLetterOrNumber() || t.at(where.size()) == QLatin1Char('_')))
        return Filtro;
    // Examples: "WHERE a = 1" gives "a = 1", "where(a = 1)" gives "(a = 1)", and a lone "where"
    // gives the empty text.
    return vb::Trim(t.mid(where.size()));
}

GrupoConsulta GrupoSentencia(const TipoConsulta& tipo)
{
    // The tests run in the enum's order and the first match wins, which matters where lists
    // overlap. A pending "RMC" is caught before the purchase list, which also holds "RMC". A plain
    // "RM", neither pending nor transport, falls through to DelTipo.
    const QString& tc = tipo.TC;
    if (TipoEnLista(tc, {u"RMC"}) && tipo.Pendiente)
        return GrupoConsulta::RemitosCompraPendientes;
    if (TipoEnLista(tc, {u"RM"}) && tipo.Pendiente)
        return GrupoConsulta::RemitosPendientes;
    if (TipoEnLista(tc, {u"T3"}))
        return GrupoConsulta::Terceros;
    if (TipoEnLista(tc, {u"NCPE", u"NDPR"}))
        return GrupoConsulta::Asientos;
    if (TipoEnLista(tc, {u"FCC", u"NCC", u"LNCC", u"NCCP", u"NDC", u"LNDC", u"RMC"}))
        return GrupoConsulta::Compras;
    if (TipoEnLista(tc, {u"OT"}))
        return tipo.Pendiente ? GrupoConsulta::OrdenesTrabajoPendientes : GrupoConsulta::OrdenesTrabajo;
    // A non-pending "NP" or "PR" falls through to DelTipo, while "OC" and "FP" take their group
    // whatever the flags.
    if (TipoEnLista(tc, {u"NP"}) && tipo.Pendiente)
        return GrupoConsulta::PedidosAbiertos;
    if (TipoEnLista(tc, {u"PR"}) && tipo.Pendiente)
        return GrupoConsulta::AprobadosPR;
    if (TipoEnLista(tc, {u"OC"}))
        return GrupoConsulta::OrdenesCompra;
    if (TipoEnLista(tc, {u"FP"}))
        return GrupoConsulta::AbiertosFP;
    if (TipoEnLista(tc, {u"RM"}) && tipo.Transporte)
        return GrupoConsulta::Transporte;
    return GrupoConsulta::DelTipo;
}

SentenciaConsulta ArmaSentencia(const PedidoConsulta& pedido)
{
    // 1. The group that serves the request.
    const GrupoConsulta grupo = GrupoSentencia(pedido.Tipo);
    // 2. The filter, without a leading "where" for the groups that drop it;
    //    the code test; the search condition.
    Partes p;
    p.filtro = vb::Trim(pedido.Filtro);
    // Only these three groups strip a leading "where"; the others receive the trimmed filter as
    // typed.
    if (grupo == GrupoConsulta::OrdenesCompra || grupo == GrupoConsulta::AbiertosFP
        || grupo == GrupoConsulta::Transporte)
        p.filtro = vb::Trim(QuitaWhereInicial(p.filtro));
    // The code test is built for every group, even those that ignore it. The trimmed code passes
    // through FormateaCodigo with width 4 and then db::Literal before being compared with TC.
    p.codigo = QStringLiteral("TC = ") + db::Literal(startup::gUtil().FormateaCodigo(vb::Trim(pedido.Tipo.TC), 4));
    p.busqueda = CondicionBusqueda(pedido.Nombre, pedido.Numero);
    // 3. The group's statement.
    return sentenciaDelGrupo(grupo, p, pedido);
}

} // namespace vouchers::dialogs
