#include "vouchers/stock_posting/SentenciaStock.h"

#include "vouchers/stock_posting/LiteralesStock.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

#include <algorithm>
#include <cmath>

namespace vouchers::stock {

namespace {

// As the engine reads the literal: NULL, a text, a whole number, or the
// text of any other number, which the column's affinity reads as it would.
QVariant valorDe(const QString& literal)
{
    if (vb::SameText(literal, u"NULL"))
        return QVariant();
    if (literal.startsWith(QLatin1Char('\'')))
        return literal.mid(1, literal.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    bool entero = false;
    const qlonglong numero = literal.toLongLong(&entero);
    return entero ? QVariant(numero) : QVariant(literal);
}

bool esEntero(vb::Currency valor)
{
    return valor.scaled() % vb::Currency::Scale == 0;
}

QVariant enteroDe(vb::Currency valor)
{
    return QVariant(qlonglong(valor.scaled() / vb::Currency::Scale));
}

} // namespace

// Room for a usual statement and its values at once, instead of growing
// a piece at a time.
SentenciaStock::SentenciaStock(bool preparada) : m_preparada(preparada)
{
    m_texto.reserve(256);
    if (preparada)
        m_valores.reserve(8);
}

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

SentenciaStock& SentenciaStock::numero(vb::Currency valor)
{
    if (!m_preparada || !esEntero(valor))
        return literal(valor.toString());
    m_texto += QLatin1Char('?');
    m_valores.append(enteroDe(valor));
    return *this;
}

SentenciaStock& SentenciaStock::agrega(const SentenciaStock& otra)
{
    m_texto += otra.texto();
    m_valores += otra.m_valores;
    return *this;
}

const QString& SentenciaStock::texto() const
{
    if (m_texto.isEmpty() && m_cerrada)
        textoDeForma();
    return m_texto;
}

void SentenciaStock::vacia()
{
    m_texto.truncate(0);
    m_literales.truncate(0);
    m_valores.clear();
    m_forma.clear();
    m_cerrada = false;
}

void SentenciaStock::abreInsert(bool preparada, const char* tabla)
{
    vacia();
    m_preparada = preparada;
    m_forma.push_back(tabla);
}

void SentenciaStock::columna(const char* nombre, const QString& literal)
{
    m_forma.push_back(nombre);
    if (m_preparada) {
        m_valores.append(valorDe(literal));
        return;
    }
    if (m_forma.size() > 2)
        m_literales += QLatin1Char(',');
    m_literales += literal;
}

void SentenciaStock::columnaTexto(const char* nombre, const QString& valor)
{
    if (m_preparada) {
        m_forma.push_back(nombre);
        m_valores.append(valor);
        return;
    }
    columna(nombre, Texto(valor));
}

void SentenciaStock::columnaNula(const char* nombre)
{
    if (!m_preparada) {
        columna(nombre, QStringLiteral("NULL"));
        return;
    }
    m_forma.push_back(nombre);
    m_valores.append(QVariant());
}

void SentenciaStock::columnaDecimal(const char* nombre, double valor)
{
    // A whole number's literal is its digits: bound as the number they read.
    if (!m_preparada || std::floor(valor) != valor || std::fabs(valor) >= 1e15) {
        columna(nombre, vb::plainDecimal(valor));
        return;
    }
    m_forma.push_back(nombre);
    m_valores.append(QVariant(qlonglong(valor)));
}

void SentenciaStock::columnaNumero(const char* nombre, vb::Currency valor)
{
    if (!m_preparada || !esEntero(valor)) {
        columna(nombre, valor.toString());
        return;
    }
    m_forma.push_back(nombre);
    m_valores.append(enteroDe(valor));
}

void SentenciaStock::cierraInsert()
{
    m_cerrada = true;
    if (!m_preparada)
        textoDeForma();
}

bool SentenciaStock::esLaFormaPreparada() const
{
    return std::equal(m_forma.begin(), m_forma.end(), m_formaPreparada.begin(), m_formaPreparada.end(),
                      [](const char* nombre, const std::string& preparado) { return preparado == nombre; });
}

void SentenciaStock::textoDeForma() const
{
    if (m_preparada && esLaFormaPreparada()) {
        m_texto = m_textoPreparado;
        return;
    }
    m_texto = QStringLiteral("INSERT INTO ") + QLatin1String(m_forma.front()) + QLatin1Char('(');
    for (size_t i = 1; i < m_forma.size(); ++i) {
        if (i > 1)
            m_texto += QLatin1Char(',');
        m_texto += QLatin1String(m_forma[i]);
    }
    m_texto += QStringLiteral(") VALUES (");
    if (m_preparada) {
        for (size_t i = 1; i < m_forma.size(); ++i)
            m_texto += i > 1 ? QStringLiteral(",?") : QStringLiteral("?");
    } else {
        m_texto += m_literales;
    }
    m_texto += QLatin1Char(')');
    if (m_preparada) {
        m_textoPreparado = m_texto;
        m_formaPreparada.assign(m_forma.begin(), m_forma.end());
    }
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
