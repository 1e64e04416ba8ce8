#include "vouchers/dialogs/ConsultaCptesSql.h"

#include "startup/GlobalModule.h"

#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"

#include <QStringList>

namespace vouchers::dialogs {

const QString CampoRecepcion = QStringLiteral("RecepcionOC");

namespace {

QString literal(const QString& texto)
{
    QString t = texto;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The pieces of one statement; conditions are joined with AND.
struct Sentencia {
    QString columnas;
    QString fuente;
    QStringList condiciones;
    QString orden;
    QVariantList parametros;

    Sentencia& y(const QString& condicion)
    {
        if (!condicion.isEmpty())
            condiciones << condicion;
        return *this;
    }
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
        QString sql = QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + fuente
            + QStringLiteral(" with(nolock)");
        if (!condiciones.isEmpty())
            sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
        return {sql + QStringLiteral(" ORDER BY ") + orden, parametros};
    }
};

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
    const QString cols = QStringLiteral("dbo.V_MV_Stock.TC, dbo.V_MV_Stock.IDCOMPROBANTE, dbo.V_MV_Stock.IDCOMPLEMENTO, "
                                        "dbo.V_MV_Stock.FECHA, dbo.V_MV_Stock.CUENTAPROVEEDOR");
    QString sql = QStringLiteral("SELECT ") + cols
        + QStringLiteral(" FROM dbo.V_MV_Stock LEFT OUTER JOIN dbo.MV_APLICACION ON dbo.V_MV_Stock.IDCOMPROBANTE = "
                         "dbo.MV_APLICACION.IDComprobante_Origen AND dbo.V_MV_Stock.TC = dbo.MV_APLICACION.Tco_Origen"
                         " WHERE (dbo.V_MV_Stock.TC = N'RM') AND (dbo.V_MV_Stock.IDVIAJE = N'TTE') AND "
                         "(dbo.V_MV_Stock.Revisado = 0) AND (dbo.MV_APLICACION.TC = N'FC' OR dbo.MV_APLICACION.TC = "
                         "N'TKFC' OR dbo.MV_APLICACION.TC = N'TK')");
    if (!filtro.isEmpty())
        sql += QStringLiteral(" AND ") + filtro;
    return sql + QStringLiteral(" GROUP BY ") + cols
        + QStringLiteral(" ORDER BY dbo.V_MV_Stock.FECHA DESC, dbo.V_MV_Stock.IDCOMPROBANTE, dbo.V_MV_Stock.IDCOMPLEMENTO");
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
    if (TC.compare(QLatin1String("RM/TRANSPORTE"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("RM"), QStringLiteral("RM-T"), false, true};
    for (const Pseudo& p : pseudos)
        if (TC.compare(QLatin1String(p.nombre), Qt::CaseInsensitive) == 0)
            return {QLatin1String(p.real), QLatin1String(p.real), p.pendiente, false};
    return {TC, TC, false, false};
}

bool EsUnoDe(const QString& tc, std::initializer_list<const char*> codigos)
{
    for (const char* c : codigos)
        if (tc.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool ParticipaBusqueda(const QString& texto, const QString& marcador)
{
    return !texto.isEmpty() && texto.compare(marcador, Qt::CaseInsensitive) != 0;
}

Busqueda CondicionBusqueda(const QString& Nombre, const QString& Numero)
{
    const QString columna = Numero.isEmpty() ? QStringLiteral("NOMBRE") : QStringLiteral("IDCOMPROBANTE");
    QString texto = vb::Trim(Numero.isEmpty() ? Nombre : Numero);
    if (texto.isEmpty())
        return {};
    // The typed text is data: its wildcards match themselves.
    texto.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"));
    return {columna + QStringLiteral(" LIKE ? ESCAPE '!'"), QLatin1Char('%') + texto + QLatin1Char('%')};
}

QString QuitaWhereInicial(const QString& Filtro)
{
    const QString t = vb::Trim(Filtro);
    static const QString where = QStringLiteral("where");
    if (!t.startsWith(where, Qt::CaseInsensitive))
        return Filtro;
    // A whole word only: "whereabouts = 1" is a condition of its own.
    if (t.size() > where.size() && (t.at(where.size()).isLetterOrNumber() || t.at(where.size()) == QLatin1Char('_')))
        return Filtro;
    return vb::Trim(t.mid(where.size()));
}

int GrupoSentencia(const TipoConsulta& tipo)
{
    const QString& tc = tipo.TC;
    if (EsUnoDe(tc, {"RMC"}) && tipo.Pendiente)
        return 1;
    if (EsUnoDe(tc, {"RM"}) && tipo.Pendiente)
        return 2;
    if (EsUnoDe(tc, {"T3"}))
        return 3;
    if (EsUnoDe(tc, {"NCPE", "NDPR"}))
        return 4;
    if (EsUnoDe(tc, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC"}))
        return 5;
    if (EsUnoDe(tc, {"OT"}))
        return tipo.Pendiente ? 6 : 7;
    if (EsUnoDe(tc, {"NP"}) && tipo.Pendiente)
        return 8;
    if (EsUnoDe(tc, {"PR"}) && tipo.Pendiente)
        return 9;
    if (EsUnoDe(tc, {"OC"}))
        return 10;
    if (EsUnoDe(tc, {"FP"}))
        return 11;
    if (EsUnoDe(tc, {"RM"}) && tipo.Transporte)
        return 12;
    return 13;
}

SentenciaConsulta ArmaSentencia(const PedidoConsulta& p)
{
    const int grupo = GrupoSentencia(p.Tipo);
    QString filtro = vb::Trim(p.Filtro);
    if (grupo == 10 || grupo == 11 || grupo == 12)
        filtro = vb::Trim(QuitaWhereInicial(filtro));
    const bool conFiltro = !filtro.isEmpty();
    const QString codigo = QStringLiteral("TC = ") + literal(startup::gUtil().FormateaCodigo(vb::Trim(p.Tipo.TC), 4));
    const Busqueda busqueda = CondicionBusqueda(p.Nombre, p.Numero);
    const QString pendientesRm = QStringLiteral("CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe");
    const QString ot = QStringLiteral("CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , ID,FECHA, Importe");
    const QString tiempos = QStringLiteral(",FechaHora_Grabacion,FechaHOra_Modificacion");
    Sentencia s{QStringLiteral("*"), QStringLiteral("V_MV_CPTE"), {}, PorComprobante};
    switch (grupo) {
    case 1:
        s = {QStringLiteral("CUENTA , ANULADA, Nombre, TC,IDCOMPROBANTE, ID,FECHA, Importe"),
             QStringLiteral("C_RemitosPendientes"), {}, PorComprobante};
        s.y(codigo).y(busqueda).y(filtro);
        break;
    case 2:
        if (conFiltro && p.UsaRemitoContado)
            s = {pendientesRm + QStringLiteral(", '' AS OBSERVACIONES"), QStringLiteral("V_RemitosPendientes"), {},
                 PorComprobante};
        else if (conFiltro)
            s = {pendientesRm + QStringLiteral(", OBSERVACIONES,FechaHora_Grabacion"), QStringLiteral("V_MV_CPTE"),
                 {QStringLiteral("COMPLEMENTARIO = 0")}, PorComprobante};
        else if (p.UsaRemitoContado && !p.EntregaParcialRemito)
            s = {pendientesRm, QStringLiteral("V_RemitosPendientes"), {}, PorComprobante};
        else
            s = {pendientesRm + QStringLiteral(",Fechahora_grabacion,fechahora_modificacion"), QStringLiteral("V_MV_CPTE"),
                 {QStringLiteral("COMPLEMENTARIO = 0")}, PorComprobante};
        s.y(codigo).y(busqueda).y(filtro);
        if (s.fuente == QLatin1String("V_MV_CPTE"))
            s.y(QStringLiteral("FINALIZADA = 0 AND BLOQUEADA = 0"));
        break;
    case 3:
        s = {QStringLiteral("*"), QStringLiteral("V_MV_CPTETERCEROS"), {}, QStringLiteral("ID, IDCOMPROBANTE, IDCOMPLEMENTO")};
        break;
    case 4:
        s = {QStringLiteral("*"), QStringLiteral("MV_ASIENTOS"), {}, QStringLiteral("SUCURSAL, NUMERO, LETRA DESC")};
        s.y(codigo).y(conFiltro ? filtro : QStringLiteral("SECUENCIA = 1"));
        break;
    case 5:
        s = {QStringLiteral("*"), QStringLiteral("C_MV_CPTE"), {}, PorComprobante};
        s.y(codigo).y(busqueda).y(filtro);
        break;
    case 6:
    case 7:
        s = {ot + (grupo == 6 || conFiltro ? tiempos : QString()), QStringLiteral("V_OT_Pendientes"), {}, PorComprobante};
        s.y(codigo).y(busqueda).y(filtro);
        break;
    case 8:
        s.columnas = QStringLiteral("CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE,IDCOMPLEMENTO, ID,FECHA, Importe, "
                                    "FechaPreparacion, fechahora_grabacion,IdPalm,Observaciones,Fechahora_grabacion,"
                                    "fechahora_modificacion");
        s.y(codigo).y(busqueda).y(filtro).y(QStringLiteral("FINALIZADA = 0 and anulada = 0"));
        break;
    case 9:
        s.columnas = pendientesRm + QStringLiteral(", comentarios");
        if (conFiltro)
            s.columnas += QStringLiteral(",Fechahora_grabacion,fechahora_modificacion");
        else
            s.fuente = QStringLiteral("V_PR_PENDIENTES");
        s.y(codigo).y(busqueda).y(QStringLiteral("APROBADO = 1"));
        if (conFiltro)
            s.y(filtro).y(QStringLiteral("FINALIZADA = 0"));
        break;
    case 10:
        // Each order's reception voucher comes in the same statement, not
        // from a look-up per listed order.
        s = {QStringLiteral("FECHA, CUENTA , NOMBRE, ANULADA, APROBADO, TC,IDCOMPROBANTE, ID,Importe, comentarios, Garantia, ")
                 + RecepcionDeLaOrden + QStringLiteral(" AS ") + CampoRecepcion,
             QStringLiteral("C_MV_CPTE"), {}, PorComprobante};
        s.y(codigo).y(busqueda).y(QStringLiteral("(APROBADO = 1) AND (FINALIZADO = 0) AND (ANULADA = 0)")).y(filtro);
        break;
    case 11:
        s.columnas = pendientesRm + QStringLiteral(",Fechahora_grabacion,fechahora_modificacion");
        s.y(codigo).y(filtro).y(busqueda).y(QStringLiteral("FINALIZADA = 0"));
        break;
    case 12:
        return {sentenciaTransporte(filtro), {}};
    default:
        s.orden = QStringLiteral("IDCOMPROBANTE DESC, IDCOMPLEMENTO");
        if (EsUnoDe(p.Tipo.TC, {"RM"}))
            s.y(conFiltro ? QStringLiteral("COMPLEMENTARIO = 0") : QStringLiteral("COMPLEMENTARIO = 0 AND BLOQUEADA = 0"));
        s.y(codigo).y(busqueda).y(filtro);
        break;
    }
    return s.texto();
}

} // namespace vouchers::dialogs
