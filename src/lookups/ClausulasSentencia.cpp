#include "lookups/ClausulasSentencia.h"

#include "platform/ado/SqlTokenizer.h"

#include <vector>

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

// The clauses of the SELECT between tokens `desde` and `hasta`.
Clausulas buscaClausulas(const Tokens& t, qsizetype desde, qsizetype hasta)
{
    Clausulas c;
    int nivel = 0;
    for (qsizetype i = desde; i < hasta; ++i) {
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
            if (by < hasta && t[by].isWord(QLatin1StringView("BY")))
                c.cola = i;
        }
    }
    return c;
}

Clausulas buscaClausulas(const Tokens& t)
{
    return buscaClausulas(t, 0, t.size());
}

// Where each SELECT of a top-level UNION, EXCEPT or INTERSECT begins after
// the first: at the word that joins it to the one before.
std::vector<qsizetype> unionesDe(const Tokens& t)
{
    std::vector<qsizetype> uniones;
    int nivel = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Token& tok = t[i];
        if (tok.isSymbol(QLatin1StringView("(")))
            ++nivel;
        else if (tok.isSymbol(QLatin1StringView(")")))
            --nivel;
        else if (nivel == 0
                 && (tok.isWord(QLatin1StringView("UNION")) || tok.isWord(QLatin1StringView("EXCEPT"))
                     || tok.isWord(QLatin1StringView("INTERSECT"))))
            uniones.push_back(i);
    }
    return uniones;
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

namespace {

// The SELECT between tokens `desde` and `hasta` with the condition added.
QString agregaEnSelect(const Tokens& t, qsizetype desde, qsizetype hasta, const QString& condicion)
{
    const Clausulas c = buscaClausulas(t, desde, hasta);
    const qsizetype finBase = c.cola < 0 ? hasta : c.cola;
    const QString cola = textoEntre(t, finBase, hasta);
    if (c.where < 0)
        return textoEntre(t, desde, finBase) + QStringLiteral(" where ") + condicion + QLatin1Char(' ') + cola;
    const QString anterior = textoEntre(t, c.where + 1, finBase).trimmed();
    return textoEntre(t, desde, c.where + 1) + QStringLiteral(" (") + anterior + QStringLiteral(") and (")
        + condicion + QStringLiteral(") ") + cola;
}

} // namespace

// Each SELECT of a union gets the condition; the ORDER BY after the last
// one orders the whole union and stays at the end.
QString AgregaCondicion(const QString& sql, const QString& condicion)
{
    const Tokens t = ado::sql::tokenize(sql);
    QString resultado;
    qsizetype desde = 0;
    for (const qsizetype union_ : unionesDe(t)) {
        resultado += agregaEnSelect(t, desde, union_, condicion);
        desde = union_;
    }
    return resultado + agregaEnSelect(t, desde, t.size(), condicion);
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
