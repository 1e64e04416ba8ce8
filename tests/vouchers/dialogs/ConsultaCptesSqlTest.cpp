/*
 * Tests the SQL building behind the voucher query without a database. ResuelveTipo turns a
 * requested type, pseudo types such as RM/PENDIENTES included, into a TipoConsulta. GrupoSentencia
 * picks a statement group from that type, and ArmaSentencia builds the statement text and its
 * bound parameters from a PedidoConsulta. CondicionBusqueda, ParticipaBusqueda and
 * QuitaWhereInicial cover the search condition, whether a search box text counts, and the removal
 * of a leading where. Except for SCOT, checks look for fragments in the SQL rather than whole
 * statements.
 */
#include "vouchers/dialogs/ConsultaCptesSql.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

using namespace vouchers::dialogs;

namespace {

TEST(ConsultaCptesSql, PseudoTypesResolveIgnoringCase)
{
    struct Caso {
        const char* pedido;
        const char* tc;
        const char* columnas;
        bool pendiente, transporte;
    };
    // Suffixes match in any case. PENDIENTES_COMPRAS turns the type into RMC, and TRANSPORTE keeps
    // RM but uses the RM-T columns.
    const Caso casos[] = {
        {"rm/pendientes", "RM", "RM", true, false},
        {"RM/PENDIENTES_COMPRAS", "RMC", "RMC", true, false},
        {"FC/ANTICIPOS", "FC", "FC", false, false},
        {"RM/TRANSPORTE", "RM", "RM-T", false, true},
        {"SCOT", "SCOT", "SCOT", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pedido);
        const TipoConsulta t = ResuelveTipo(QString::fromUtf8(c.pedido));
        EXPECT_EQ(t.TC, QString::fromUtf8(c.tc));
        EXPECT_EQ(t.TCColumnas, QString::fromUtf8(c.columnas));
        EXPECT_EQ(t.Pendiente, c.pendiente);
        EXPECT_EQ(t.Transporte, c.transporte);
    }
}

TEST(ConsultaCptesSql, ScotReadsEveryColumnOfItsTypeNewestFirst)
{
    PedidoConsulta p;
    p.Tipo = ResuelveTipo(QStringLiteral("SCOT"));
    const SentenciaConsulta s = ArmaSentencia(p);
    // SCOT takes no search condition, so nothing is bound.
    EXPECT_EQ(s.sql, QStringLiteral("SELECT * FROM V_MV_CPTE with(nolock) WHERE TC = 'SCOT' "
                                    "ORDER BY IDCOMPROBANTE DESC, IDCOMPLEMENTO"));
    EXPECT_TRUE(s.parametros.isEmpty());
}

// One line per statement group: what the run reads, and what it must not.
TEST(ConsultaCptesSql, StatementGroups)
{
    struct Caso {
        const char* tc;
        const char* filtro;
        bool remitoContado, entregaParcial;
        GrupoConsulta grupo;
        QStringList contiene;
        QStringList noContiene;
    };
    // This is the condition built for a typed number. The bound "%12%" is expected exactly when
    // the SQL contains it.
    const QString busqueda = QStringLiteral("IDCOMPROBANTE LIKE ? ESCAPE '!'");
    using G = GrupoConsulta;
    // Each case lists fragments the SQL must hold and ones it must not. The empty-filter cases
    // check that no dangling AND is left before ORDER, and T3 reads its table whole, ignoring
    // filter and search.
    const std::vector<Caso> casos = {
        {"RM/PENDIENTES_COMPRAS", "CUENTA = 'P1'", false, false, G::RemitosCompraPendientes,
         {"FROM C_RemitosPendientes", "CUENTA = 'P1'", busqueda}, {}},
        {"RM/PENDIENTES_COMPRAS", "", false, false, G::RemitosCompraPendientes, {"FROM C_RemitosPendientes"}, {"AND  ORDER", "AND ORDER"}},
        {"RM/PENDIENTES", "X = 1", true, false, G::RemitosPendientes, {"FROM V_RemitosPendientes", "'' AS OBSERVACIONES", "X = 1"}, {}},
        {"RM/PENDIENTES", "X = 1", false, false, G::RemitosPendientes,
         {"FROM V_MV_CPTE", "COMPLEMENTARIO = 0", "FINALIZADA = 0 AND BLOQUEADA = 0", "X = 1"}, {}},
        {"RM/PENDIENTES", "", true, false, G::RemitosPendientes, {"FROM V_RemitosPendientes"}, {"FINALIZADA"}},
        {"RM/PENDIENTES", "", true, true, G::RemitosPendientes, {"FROM V_MV_CPTE", "fechahora_modificacion"}, {}},
        {"T3", "X = 1", false, false, G::Terceros, {"SELECT * FROM V_MV_CPTETERCEROS with(nolock) ORDER BY ID"}, {"X = 1", "TC =", "LIKE"}},
        {"NCPE", "", false, false, G::Asientos, {"FROM MV_ASIENTOS", "TC = 'NCPE'", "SECUENCIA = 1", "LETRA DESC"}, {"LIKE"}},
        {"NDPR", "NUMERO = '5'", false, false, G::Asientos, {"NUMERO = '5'"}, {"SECUENCIA"}},
        {"fcc", "", false, false, G::Compras, {"FROM C_MV_CPTE", "TC = 'fcc'", busqueda}, {}},
        {"OT/PENDIENTES", "CUENTA = 'C'", false, false, G::OrdenesTrabajoPendientes, {"FROM V_OT_Pendientes", "FechaHOra_Modificacion"}, {}},
        {"OT", "", false, false, G::OrdenesTrabajo, {"FROM V_OT_Pendientes", "Importe FROM"}, {"FechaHora_Grabacion"}},
        {"NP/PENDIENTES", "", false, false, G::PedidosAbiertos, {"FechaPreparacion", "FINALIZADA = 0 and anulada = 0"}, {}},
        {"PR/PENDIENTES", "", false, false, G::AprobadosPR, {"FROM V_PR_PENDIENTES", "APROBADO = 1"}, {"FINALIZADA"}},
        {"PR/PENDIENTES", "CUENTA = 'C'", false, false, G::AprobadosPR, {"FROM V_MV_CPTE", "FINALIZADA = 0"}, {}},
        {"OC", " where CUENTA = 'C' ", false, false, G::OrdenesCompra, {"FROM C_MV_CPTE", "AND CUENTA = 'C' ORDER"}, {"where"}},
        // Only a leading "where" goes: one inside a value stays.
        {"OC", "NOMBRE = 'somewhere'", false, false, G::OrdenesCompra, {"NOMBRE = 'somewhere'"}, {}},
        {"FP/PENDIENTES", "WHERE X = 1", false, false, G::AbiertosFP, {"TC = 'FP' AND X = 1 AND", "FINALIZADA = 0"}, {"WHERE X"}},
        {"RM/TRANSPORTE", "", false, false, G::Transporte, {"LEFT OUTER JOIN dbo.MV_APLICACION", "GROUP BY"}, {"LIKE", "with(nolock)"}},
        {"RM", "", false, false, G::DelTipo, {"COMPLEMENTARIO = 0 AND BLOQUEADA = 0"}, {}},
        {"RM", "X = 1", false, false, G::DelTipo, {"COMPLEMENTARIO = 0 AND TC = 'RM'", "X = 1"}, {"BLOQUEADA"}},
        {"PR", "", false, false, G::DelTipo, {"FROM V_MV_CPTE", "TC = 'PR'"}, {"APROBADO"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tc) + " / " + c.filtro);
        PedidoConsulta p;
        p.Tipo = ResuelveTipo(QString::fromUtf8(c.tc));
        p.Filtro = QString::fromUtf8(c.filtro);
        // Every case uses the same number, so the bound pattern is always "%12%".
        p.Numero = QStringLiteral("12");
        p.UsaRemitoContado = c.remitoContado;
        p.EntregaParcialRemito = c.entregaParcial;
        // The group follows from the resolved type alone, whatever the filter or flags.
        EXPECT_EQ(GrupoSentencia(p.Tipo), c.grupo);
        const SentenciaConsulta s = ArmaSentencia(p);
        const QString& sql = s.sql;
        // The typed number is bound exactly where the statement searches.
        EXPECT_EQ(s.parametros, sql.contains(busqueda) ? QVariantList{QStringLiteral("%12%")} : QVariantList{});
        for (const QString& parte : c.contiene)
            EXPECT_TRUE(sql.contains(parte)) << sql.toStdString() << "\n  lacks " << parte.toStdString();
        for (const QString& parte : c.noContiene)
            EXPECT_FALSE(sql.contains(parte)) << sql.toStdString() << "\n  holds " << parte.toStdString();
    }
}

TEST(ConsultaCptesSql, SearchTakesTheNumberOverTheNameAndEscapesTheText)
{
    struct Caso {
        const char* nombre;
        const char* numero;
        const char* condicion;
        const char* patron;
    };
    // A number takes precedence over the name, and the text is trimmed. %, _ and the escape
    // character ! itself each get a ! before them, while the quote stays because the value is
    // bound. Both empty gives no condition and no pattern.
    const Caso casos[] = {
        {" ana ", "", "NOMBRE LIKE ? ESCAPE '!'", "%ana%"},
        {"ana", "0001", "IDCOMPROBANTE LIKE ? ESCAPE '!'", "%0001%"},
        {"O'Neil 50%_a!", "", "NOMBRE LIKE ? ESCAPE '!'", "%O'Neil 50!%!_a!!%"},
        {"", "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Busqueda b = CondicionBusqueda(QString::fromUtf8(c.nombre), QString::fromUtf8(c.numero));
        EXPECT_EQ(b.condicion, QString::fromUtf8(c.condicion));
        EXPECT_EQ(b.patron, QString::fromUtf8(c.patron));
    }
    // Text equal to the placeholder in any case, or empty text, takes no part in the search.
    EXPECT_TRUE(ParticipaBusqueda(QStringLiteral("ana"), QStringLiteral("Buscar por nombre...")));
    EXPECT_FALSE(ParticipaBusqueda(QStringLiteral("BUSCAR POR NOMBRE..."), QStringLiteral("Buscar por nombre...")));
    EXPECT_FALSE(ParticipaBusqueda({}, QStringLiteral("Buscar por nombre...")));
}

TEST(ConsultaCptesSql, OnlyALeadingWhereTokenIsRemoved)
{
    // Only a whole leading token is removed, matched ignoring case, and a parenthesis right after
    // it ends the token. "whereabouts" and "where_x" stay, as does a "where" inside a quoted
    // value.
    EXPECT_EQ(QuitaWhereInicial(QStringLiteral(" WHERE a = 1")), QStringLiteral("a = 1"));
    EXPECT_EQ(QuitaWhereInicial(QStringLiteral("whereabouts = 1")), QStringLiteral("whereabouts = 1"));
    EXPECT_EQ(QuitaWhereInicial(QStringLiteral("a = 'where'")), QStringLiteral("a = 'where'"));
    EXPECT_EQ(QuitaWhereInicial(QStringLiteral("Where(a = 1)")), QStringLiteral("(a = 1)"));
    EXPECT_EQ(QuitaWhereInicial(QStringLiteral("where_x = 1")), QStringLiteral("where_x = 1"));
}

} // namespace
