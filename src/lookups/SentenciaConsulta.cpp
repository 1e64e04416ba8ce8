/*
 * Builds the statement behind a lookup list from one of three sources, tried in order by
 * ArmaSentenciaConsulta: a statement the caller already wrote, the query mask stored for the code,
 * or the code's table read column by column. Each path takes the caller's ArgumentosConsulta by
 * reference and may rewrite its Where and CampoBusqueda, so the caller sees the condition and sort
 * column actually used. A failure that leaves no statement comes back as a state of
 * SentenciaArmada, not as an empty text.
 */
#include "lookups/SentenciaConsulta.h"

#include "lookups/MascaraConsulta.h"
#include "startup/GlobalModule.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

#include <cmath>

namespace lookups {

namespace {

bool contiene(const QString& texto, QLatin1StringView parte)
{
    return texto.contains(parte, Qt::CaseInsensitive);
}

bool blanco(const QString& texto)
{
    return vb::Trim(texto).isEmpty();
}

// A condition longer than one character goes into parentheses
// unless it already opens with one.
void envuelveCondicion(QString& where)
{
    // The size test runs on the trimmed text, so "A=1" becomes " (A=1) " while a one-character
    // condition stays bare.
    if (vb::Trim(where).size() > 1 && !where.startsWith(QLatin1Char('(')))
        where = QStringLiteral(" (") + where + QStringLiteral(") ");
}

QString sentenciaDada(const QString& sql, QString& where)
{
    QString sentencia = sql;
    // Articles are read from VT_MA_ARTICULOS whatever the statement names; the match ignores case.
    if (contiene(sentencia, QLatin1StringView("V_MA_ARTICULOS")))
        sentencia = startup::gUtil().ReemplazaTexto(sentencia, QStringLiteral("V_MA_ARTICULOS"),
                                                    QStringLiteral("VT_MA_ARTICULOS"));
    if (!blanco(where)) {
        // A WHERE already anywhere in the condition, in any case, keeps it from being prefixed
        // twice; the prefixed text stays in the caller's Where.
        if (!contiene(where, QLatin1StringView("WHERE")))
            where = QStringLiteral(" WHERE ") + where;
        sentencia += where;
    }
    return sentencia;
}

// The mask's column list: bars become commas, one leading and one trailing
// comma dropped, "*" when nothing is left.
QString listaDeMascara(const MascaraConsulta& mascara)
{
    // For a mask "|Codigo|Descripcion|" the bars give ",Codigo,Descripcion," and the trims leave
    // "Codigo,Descripcion".
    QString lista = vb::Trim(startup::gUtil().Reemplaza(mascara.MascaraCampos, QStringLiteral("|"),
                                                         QStringLiteral(",")));
    if (lista.startsWith(QLatin1Char(',')))
        lista.remove(0, 1);
    if (lista.endsWith(QLatin1Char(',')))
        lista.chop(1);
    return blanco(lista) ? QStringLiteral("*") : lista;
}

SentenciaArmada armada(const QString& sentencia)
{
    return {SentenciaArmada::Armada, sentencia};
}

SentenciaArmada sentenciaDeMascara(const MascaraConsulta& mascara, ArgumentosConsulta& a, long n)
{
    QString tabla = mascara.tablaLimpia();
    const QString lista = listaDeMascara(mascara);
    // With no search column given, the mask's first column becomes it; a one-column mask has
    // nothing to take and builds no statement.
    if (a.CampoBusqueda.isEmpty()) {
        if (!lista.contains(QLatin1Char(',')))
            return {SentenciaArmada::SinConfigurar, {}};
        a.CampoBusqueda = lista.left(lista.indexOf(QLatin1Char(',')));
    }
    QString condicion = mascara.condicionLimpia();
    // A condition in the mask wins; the caller's Where, already wrapped, is only the fallback.
    if (blanco(condicion) && !blanco(a.Where))
        condicion = a.Where;
    // When no condition was chosen, clients and suppliers default to rows not removed and articles
    // to rows not suspended.
    if (vb::SameText(tabla, u"VT_PROVEEDORES") || vb::SameText(tabla, u"VT_CLIENTES")) {
        if (blanco(condicion))
            condicion = QStringLiteral("Dada_De_Baja = 0");
    } else if (vb::SameText(tabla, u"V_MA_ARTICULOS")) {
        tabla = QStringLiteral("VT_MA_ARTICULOS");
        if (blanco(condicion))
            condicion = QStringLiteral("SUSPENDIDO = 0");
    }
    QString sentencia = QStringLiteral("SELECT TOP ") + QString::number(n) + QLatin1Char(' ') + lista
        + QStringLiteral(" FROM ") + tabla;
    const QString filtro = (blanco(condicion) ? QString() : QStringLiteral(" WHERE ")) + condicion;
    if (!a.CampoBusqueda.isEmpty())
        return armada(sentencia + QStringLiteral("  with(nolock) ") + filtro + QStringLiteral(" ORDER BY ")
                      + a.CampoBusqueda);
    return armada(sentencia + QStringLiteral(" with(nolock) ") + filtro);
}

bool esUnaDe(const QString& nombre, std::initializer_list<QStringView> nombres)
{
    for (QStringView n : nombres)
        if (vb::SameText(nombre, n))
            return true;
    return false;
}

// The columns in reverse order, the audit columns left out, the
// last description-like column (or the first one taken) searched.
QString listaDeColumnas(const QString& sql, const QStringList& columnas, QString& campoBusqueda)
{
    QString lista;
    // Only these two views keep their ID and audit columns; the whole code in sql is compared.
    const bool vistasConId = esUnaDe(sql, {u"v_mv_mutuales", u"V_MV_TROPA_STOCK"});
    for (const QString& columna : columnas) {
        const bool omitida = esUnaDe(columna, {u"ID", u"FECHAHORA_MODIFICACION", u"FECHAHORA_GRABACION"});
        const bool descriptiva = esUnaDe(columna, {u"DESCRIPCION", u"NOMBRE", u"DETALLE"});
        if (omitida && !vistasConId)
            continue;
        // Prepending reverses the order. For [ID, Codigo, Descripcion] on an ordinary table, ID is
        // skipped, Codigo is taken first, then Descripcion replaces it as search column, giving
        // "Descripcion,Codigo,".
        if (omitida || descriptiva || blanco(lista))
            campoBusqueda = columna;
        lista = columna + QLatin1Char(',') + lista;
    }
    return lista;
}

SentenciaArmada sentenciaDeTabla(const QString& sql, ArgumentosConsulta& a, const FuenteConsulta& fuente, long n)
{
    if (!a.SentenciaOpcional.isEmpty())
        return armada(a.SentenciaOpcional);
    QString lista;
    if (vb::SameText(sql, u"V_TA_DEPOSITO")) {
        lista = QStringLiteral("Descripcion,IdDeposito,UnidadNegocio,");
        a.CampoBusqueda = QStringLiteral("IDDEPOSITO");
    } else if (fuente.columnas) {
        // Columns that could not be read build no statement.
        const std::optional<QStringList> columnas = fuente.columnas(sql);
        if (!columnas)
            return {SentenciaArmada::LecturaFallida, {}};
        lista = listaDeColumnas(sql, *columnas, a.CampoBusqueda);
    }
    // Each list built above ends in a comma, dropped here; with no column source and no known
    // table the list is " * ".
    if (blanco(lista))
        lista = QStringLiteral(" * ");
    else
        lista.chop(1);
    return armada(QStringLiteral("SELECT TOP ") + QString::number(n) + QLatin1Char(' ') + lista
                  + QStringLiteral(" FROM ") + sql + (blanco(a.Where) ? QString() : QStringLiteral(" WHERE "))
                  + QLatin1Char(' ') + a.Where + QStringLiteral(" ORDER BY ") + a.CampoBusqueda);
}

} // namespace

long FilasConsulta(const QString& topConsArt)
{
    const double valor = vb::Val(topConsArt);
    // "250.5" gives 250 and "251.5" gives 252, as nearbyint in the default rounding mode sends
    // halves to even; text read as 0 gives 1000.
    if (valor == 0)
        return 1000;
    return static_cast<long>(std::nearbyint(valor));
}

SentenciaArmada ArmaSentenciaConsulta(const QString& sql, ArgumentosConsulta& a, const FuenteConsulta& fuente)
{
    // Wrapping comes first, so every path that uses Where sees the parenthesised form.
    envuelveCondicion(a.Where);
    if (contiene(sql, QLatin1StringView("SELECT")))
        return armada(sentenciaDada(sql, a.Where));
    if (fuente.usarMascaras) {
        // Masks in use but no mask file: the code itself is handed back as the statement, nothing
        // added.
        if (!ExisteArchivoConsulta(fuente.rutaMascaras))
            return armada(sql);
        MascaraConsulta mascara;
        if (BuscaMascara(fuente.rutaMascaras, vb::Trim(sql), mascara))
            return sentenciaDeMascara(mascara, a, fuente.filas);
    }
    return sentenciaDeTabla(sql, a, fuente, fuente.filas);
}

} // namespace lookups
