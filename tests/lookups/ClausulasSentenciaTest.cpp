/*
 * Table-driven tests fix the exact strings produced by the clause helpers: TablaPrincipal finds a
 * statement's main table, AgregaCondicion splices a condition into each SELECT, PrefijoArticulos
 * finds the qualifier on article columns, and MantenimientoDeTabla maps a table to a launch
 * parameter. Every expected string is compared exactly, so its spaces matter too.
 */
#include "lookups/ClausulasSentencia.h"
#include "lookups/MantenimientoConsulta.h"

#include <gtest/gtest.h>

using namespace lookups;

namespace {

// A FROM counts only as a whole keyword at top level, never inside FROMX, a string literal or a
// parenthesized subquery. The name comes back as written, with brackets and schema kept, and is
// empty when there is no FROM.
TEST(ClausulasSentencia, TableIsTheFirstTopLevelFrom)
{
    const std::vector<std::pair<QString, QString>> casos{
        {"SELECT A FROM V_TA_RUBROS WHERE X=1 ", "V_TA_RUBROS"},
        {"SELECT FROMX, 'from y' FROM T ORDER BY A", "T"},
        {"select (select 1 from Z) as u from dbo.Y with(nolock) ", "dbo.Y"},
        {"SELECT TOP 10 * FROM [MA_CUENTAS]", "[MA_CUENTAS]"},
        {"SELECT 1", ""},
    };
    for (const auto& [sql, tabla] : casos)
        EXPECT_EQ(TablaPrincipal(sql), tabla) << sql.toStdString();
}

TEST(ClausulasSentencia, ConditionGoesBeforeOrderingAndKeepsOldAndNewApart)
{
    const QString c = QStringLiteral("X like 'a%'");
    // Without a WHERE, " where c " goes before GROUP BY or ORDER BY, or at the end. With a WHERE,
    // old and new conditions are each parenthesized and joined by "and", so "B=1 OR B=2" cannot
    // swallow the new one.
    const std::vector<std::pair<QString, QString>> casos{
        {"SELECT A FROM T ", "SELECT A FROM T  where X like 'a%' "},
        {"SELECT A FROM T ORDER BY A ", "SELECT A FROM T  where X like 'a%' ORDER BY A "},
        {"SELECT A FROM T WHERE B=1 OR B=2 ORDER BY A ",
         "SELECT A FROM T WHERE (B=1 OR B=2) and (X like 'a%') ORDER BY A "},
        {"SELECT A, COUNT(*) FROM T WHERE B=1 GROUP BY A ORDER BY A ",
         "SELECT A, COUNT(*) FROM T WHERE (B=1) and (X like 'a%') GROUP BY A ORDER BY A "},
        // Neither a column nor a literal nor a subquery counts as the clause.
        {"SELECT NOWHERE, 'where' FROM T ", "SELECT NOWHERE, 'where' FROM T  where X like 'a%' "},
        {"SELECT A FROM T WHERE A IN (SELECT B FROM U WHERE C=1 ORDER BY B) ",
         "SELECT A FROM T WHERE (A IN (SELECT B FROM U WHERE C=1 ORDER BY B)) and (X like 'a%') "},
        // Every SELECT of a union is narrowed; its ORDER BY stays last.
        {"SELECT A FROM T WHERE B=1 UNION ALL SELECT A FROM U ORDER BY A ",
         "SELECT A FROM T WHERE (B=1) and (X like 'a%') UNION ALL SELECT A FROM U  where X like 'a%' ORDER BY A "},
        {"SELECT A FROM T GROUP BY A union SELECT A FROM (SELECT A FROM V UNION SELECT A FROM W) Z ",
         "SELECT A FROM T  where X like 'a%' GROUP BY A union SELECT A FROM (SELECT A FROM V UNION SELECT A FROM W) Z "
         " where X like 'a%' "},
        {"SELECT A FROM T EXCEPT SELECT A FROM U ",
         "SELECT A FROM T  where X like 'a%' EXCEPT SELECT A FROM U  where X like 'a%' "},
    };
    for (const auto& [sql, esperada] : casos)
        EXPECT_EQ(AgregaCondicion(sql, c), esperada) << sql.toStdString();
}

TEST(ClausulasSentencia, ArticleColumnsPrefix)
{
    EXPECT_EQ(PrefijoArticulos(QStringLiteral("select v_ma_articulos.IdArticulo from v_ma_articulos")),
              QStringLiteral("v_ma_articulos."));
    // The prefix comes back lowercased, so STK_MA_ARTICULOS yields "stk_ma_articulos.".
    EXPECT_EQ(PrefijoArticulos(QStringLiteral("select STK_MA_ARTICULOS.IdArticulo from STK_MA_ARTICULOS")),
              QStringLiteral("stk_ma_articulos."));
    // Unqualified columns give an empty QString, not the table name.
    EXPECT_EQ(PrefijoArticulos(QStringLiteral("select IdArticulo from v_ma_articulos")), QString());
}

TEST(MantenimientoConsulta, ProgramAndPayloadOfEachTable)
{
    // The lowercase vt_proveedores still maps to "0". In the last case ';', '@' and '|' are
    // dropped from the name.
    const std::vector<std::tuple<QString, QString>> casos{
        {"V_TA_RUBROS", "V_TA_RUBROS"}, {"VT_CLIENTES", "1"}, {"vt_proveedores", "0"},
        {"V_TA_Tecnicos", ""},          {"VT_MA_ARTICULOS", ""},
        // A table name from a site's mask file cannot add launch parameters.
        {"T;@Password=x|", "TPassword=x"},
    };
    // Only the parametro field is checked here.
    for (const auto& [tabla, parametro] : casos)
        EXPECT_EQ(MantenimientoDeTabla(tabla).parametro, parametro) << tabla.toStdString();
}

} // namespace
