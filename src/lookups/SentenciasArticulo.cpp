/*
 * Builds the SQL texts the article resolution opens: each is a fixed SELECT on the article view or
 * the purchase price view, followed by one code column compared with the typed code. formas
 * decides the one or two spellings a code is compared in, and comparaFormas writes that comparison
 * as an equality or a two-value IN, appending each literal through db::AgregaLiteral, with extra
 * conditions added after it by the callers.
 */
#include "lookups/SentenciasArticulo.h"

#include "lookups/RecordsetTrabajo.h"

#include "db/Literal.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"
#include "startup/GlobalModule.h"

#include <utility>

namespace lookups {

QStringList formas(const QString& codigo)
{
    // For " 123 ", the trimmed "123" differs from the form fitted to 25, so both are compared; a
    // blank code, or one equal to its fitted form, gives that form alone.
    const QString alineado = startup::gUtil().FormateaCodigo(codigo, 25);
    const QString tal = vb::Trim(codigo);
    if (tal.isEmpty() || tal == alineado)
        return {alineado};
    return {alineado, tal};
}

namespace {

// `sql` followed by a code column compared with the forms of a code, built in
// one piece.
QString comparaFormas(QString sql, const QString& columna, const char* igual, const QStringList& f)
{
    // A capacity estimate, each form counted with room for its quotes and separator, so the text
    // is usually grown once; a longer escaped literal still fits, only with another allocation.
    qsizetype largo = sql.size() + columna.size() + 16;
    for (const QString& forma : f)
        largo += forma.size() + 4;
    sql.reserve(largo);
    sql += columna;
    // Only the first two forms are read, so `f` is expected to hold one or two, as formas gives.
    if (f.size() == 1) {
        sql += QLatin1String(igual);
        db::AgregaLiteral(sql, f[0]);
        return sql;
    }
    sql += QStringLiteral(" IN (");
    db::AgregaLiteral(sql, f[0]);
    sql += QStringLiteral(", ");
    db::AgregaLiteral(sql, f[1]);
    sql += QLatin1Char(')');
    return sql;
}

// `sql` followed by a code column compared with a code.
QString compara(QString sql, const QString& columna, const char* igual, const QString& codigo)
{
    return comparaFormas(std::move(sql), columna, igual, formas(codigo));
}

} // namespace

QString porFormasDeCodigo(const QStringList& f)
{
    return comparaFormas(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE "),
                         QStringLiteral("IDARTICULO"), " = ", f);
}

QString porCodigo(const QString& codigo)
{
    return porFormasDeCodigo(formas(codigo));
}

QString porBarraPrimero(const QString& codigo)
{
    return compara(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE "),
                   QStringLiteral("codigobarra"), " =  ", codigo);
}

QString porBarra(const QString& codigo)
{
    return compara(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE "),
                   QStringLiteral("codigobarra"), " =  ", codigo);
}

QString porBarraConUnidad(const char* columna, const char* unidad, const QString& codigo)
{
    // For CODIGOBARRA1 with UMCB1, the last column, named IDUNIDAD, is UMCB1 when it is not null
    // and the article's IDUNIDAD otherwise, while UDBASE keeps the article's own unit.
    return compara(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(%1,IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS WHERE ")
                       .arg(QLatin1String(unidad)),
                   QLatin1String(columna), " = ", codigo);
}

QString porLista(const QString& codigo, const QString& lista)
{
    return compara(QStringLiteral("SELECT IDARTICULO,IDARTICULOPROVEEDOR,idunidad as UdBase FROM V_MA_PRECIOS WHERE "),
                   QStringLiteral("IDARTICULOPROVEEDOR"), " = ", codigo)
        + QStringLiteral(" and IDLISTA = ") + Literal(lista) + QStringLiteral(" AND TIPOLISTA = 'C'");
}

QString porArticuloListado(const QString& codigo)
{
    return compara(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE "),
                   QStringLiteral("idarticulo"), " = ", codigo);
}

QString porCodigoProveedor(const QString& codigo, const QString& cuenta)
{
    return compara(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE "),
                   QStringLiteral("CodigoArtProveedor"), " = ", codigo)
        + QStringLiteral(" and CuentaProveedor = ") + Literal(cuenta);
}

QString porCodigoProveedorTecleado(const QString& codigo, const QString& cuenta)
{
    // Unlike porCodigoProveedor, only the trimmed code is compared, by plain equality, without the
    // fitted form.
    return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE CodigoArtProveedor = ")
        + Literal(vb::Trim(codigo)) + QStringLiteral(" and CuentaProveedor = ") + Literal(cuenta);
}

} // namespace lookups
