#include "vouchers/stock_posting/SentenciaStock.h"

namespace vouchers::stock {

namespace {

QVariant valorDe(const QString& literal)
{
    if (literal.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QVariant();
    if (literal.startsWith(QLatin1Char('\'')))
        return literal.mid(1, literal.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    bool entero = false;
    const qlonglong numero = literal.toLongLong(&entero);
    return entero ? QVariant(numero) : QVariant(literal);
}

} // namespace

SentenciaStock SentenciaStock::insert(bool preparada, const QString& tabla, const QStringList& columnas,
                                      const QStringList& literales)
{
    SentenciaStock s(preparada);
    qsizetype largo = tabla.size() + 24 + 2 * columnas.size();
    for (const QString& columna : columnas)
        largo += columna.size();
    for (const QString& literal : literales)
        largo += preparada ? 1 : literal.size();
    s.m_texto.reserve(largo);
    if (preparada)
        s.m_valores.reserve(literales.size());
    s.m_texto += QStringLiteral("INSERT INTO ") + tabla + QLatin1Char('(') + columnas.join(QLatin1Char(','))
        + QStringLiteral(") VALUES (");
    for (qsizetype i = 0; i < literales.size(); ++i) {
        if (i > 0)
            s.m_texto += QLatin1Char(',');
        s.literal(literales[i]);
    }
    s.m_texto += QLatin1Char(')');
    return s;
}

SentenciaStock& SentenciaStock::sql(const QString& texto)
{
    m_texto += texto;
    return *this;
}

SentenciaStock& SentenciaStock::literal(const QString& literal)
{
    if (!m_preparada) {
        m_texto += literal;
        return *this;
    }
    m_texto += QLatin1Char('?');
    m_valores.append(valorDe(literal));
    return *this;
}

} // namespace vouchers::stock
