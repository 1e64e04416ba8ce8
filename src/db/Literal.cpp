/*
 * Turns text into the inside or the whole of an SQL string literal by doubling its quotes and
 * dropping NUL characters. Literal and AgregaLiteral wrap TextoEnLiteral's result in quotes.
 */
#include "db/Literal.h"

namespace db {

namespace {

bool necesitaCambio(const QString& texto)
{
    return texto.contains(QLatin1Char('\'')) || texto.contains(QChar(u'\0'));
}

} // namespace

QString TextoEnLiteral(const QString& texto)
{
    // Text with no quote and no NUL is returned as it is, without a copy.
    if (!necesitaCambio(texto))
        return texto;
    // NULs go first, then quotes are doubled: O'B\0r becomes O''Br.
    return QString(texto).remove(QChar(u'\0')).replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString Literal(const QString& texto)
{
    QString sql;
    sql.reserve(texto.size() + 2);
    AgregaLiteral(sql, texto);
    return sql;
}

void AgregaLiteral(QString& sql, const QString& texto)
{
    sql += QLatin1Char('\'');
    sql += TextoEnLiteral(texto);
    sql += QLatin1Char('\'');
}

} // namespace db
