#include "lookups/ClausulasSentencia.h"

#include "platform/ado/SqlTokenizer.h"

namespace lookups {

namespace {

using ado::sql::Token;
using ado::sql::Tokens;

// Positions of the top-level clause words of a statement.
struct Clausulas {
    qsizetype from = -1;
    qsizetype where = -1;
    qsizetype cola = -1; // GROUP BY or ORDER BY, whichever comes first
};

qsizetype siguienteNoBlanco(const Tokens& t, qsizetype i)
{
    while (i < t.size() && t[i].isBlank())
        ++i;
    return i;
}

Clausulas buscaClausulas(const Tokens& t)
{
    Clausulas c;
    int nivel = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Token& tok = t[i];
        if (tok.isSymbol(QLatin1StringView("(")))
            ++nivel;
        else if (tok.isSymbol(QLatin1StringView(")")))
            --nivel;
        if (nivel != 0 || tok.kind != ado::sql::TokenKind::Word)
            continue;
        if (c.from < 0 && tok.isWord(QLatin1StringView("FROM"))) {
            c.from = i;
        } else if (c.where < 0 && c.cola < 0 && tok.isWord(QLatin1StringView("WHERE"))) {
            c.where = i;
        } else if (c.cola < 0 && (tok.isWord(QLatin1StringView("GROUP")) || tok.isWord(QLatin1StringView("ORDER")))) {
            const qsizetype by = siguienteNoBlanco(t, i + 1);
            if (by < t.size() && t[by].isWord(QLatin1StringView("BY")))
                c.cola = i;
        }
    }
    return c;
}

QString textoEntre(const Tokens& t, qsizetype desde, qsizetype hasta)
{
    QString texto;
    for (qsizetype i = desde; i < hasta && i < t.size(); ++i)
        texto += t[i].text;
    return texto;
}

} // namespace

QString TablaPrincipal(const QString& sql)
{
    const Tokens t = ado::sql::tokenize(sql);
    const Clausulas c = buscaClausulas(t);
    if (c.from < 0)
        return {};
    QString tabla;
    for (qsizetype i = siguienteNoBlanco(t, c.from + 1); i < t.size(); ++i) {
        const Token& tok = t[i];
        const bool parte = tok.kind == ado::sql::TokenKind::Word || tok.kind == ado::sql::TokenKind::QuotedName
            || tok.isSymbol(QLatin1StringView(".")) || tok.isSymbol(QLatin1StringView("@"));
        if (!parte)
            break;
        tabla += tok.text;
    }
    return tabla;
}

QString AgregaCondicion(const QString& sql, const QString& condicion)
{
    const Tokens t = ado::sql::tokenize(sql);
    const Clausulas c = buscaClausulas(t);
    const qsizetype finBase = c.cola < 0 ? t.size() : c.cola;
    const QString cola = textoEntre(t, finBase, t.size());
    if (c.where < 0)
        return textoEntre(t, 0, finBase) + QStringLiteral(" where ") + condicion + QLatin1Char(' ') + cola;
    const QString anterior = textoEntre(t, c.where + 1, finBase).trimmed();
    return textoEntre(t, 0, c.where + 1) + QStringLiteral(" (") + anterior + QStringLiteral(") and (") + condicion
        + QStringLiteral(") ") + cola;
}

QString PrefijoArticulos(const QString& sql)
{
    // The second test wins, as it always did.
    if (sql.contains(QLatin1String("v_ma_articulos."), Qt::CaseInsensitive))
        return QStringLiteral("v_ma_articulos.");
    if (sql.contains(QLatin1String("stk_ma_articulos."), Qt::CaseInsensitive))
        return QStringLiteral("stk_ma_articulos.");
    return {};
}

} // namespace lookups
