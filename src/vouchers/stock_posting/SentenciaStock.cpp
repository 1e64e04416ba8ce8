#include "vouchers/stock_posting/SentenciaStock.h"

#include "vouchers/stock_posting/LiteralesStock.h"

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
                                      const std::vector<Valor>& valores)
{
    SentenciaStock s(preparada);
    qsizetype largo = tabla.size() + 24 + 2 * columnas.size();
    for (const QString& columna : columnas)
        largo += columna.size();
    for (const Valor& valor : valores)
        largo += preparada ? 1 : valor.valor.size() + 2;
    s.m_texto.reserve(largo);
    if (preparada)
        s.m_valores.reserve(qsizetype(valores.size()));
    s.m_texto += QStringLiteral("INSERT INTO ") + tabla + QLatin1Char('(') + columnas.join(QLatin1Char(','))
        + QStringLiteral(") VALUES (");
    for (size_t i = 0; i < valores.size(); ++i) {
        if (i > 0)
            s.m_texto += QLatin1Char(',');
        if (valores[i].esTexto)
            s.texto(valores[i].valor);
        else
            s.literal(valores[i].valor);
    }
    s.m_texto += QLatin1Char(')');
    return s;
}

SentenciaStock& SentenciaStock::sql(const QString& texto)
{
    m_texto += texto;
    return *this;
}

SentenciaStock& SentenciaStock::texto(const QString& valor)
{
    if (!m_preparada)
        return literal(Texto(valor));
    m_texto += QLatin1Char('?');
    m_valores.append(valor);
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
