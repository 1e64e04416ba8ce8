/*
 * Builds the posting's SQL statements in one of two modes, text or prepared, chosen at
 * construction or by abreInsert: as text each value is its literal, prepared each value is a "?"
 * plus a QVariant appended to m_valores in the same order. The chained calls (insert, sql, valor,
 * agrega) write m_texto at once. The column calls record the table and column names in m_forma,
 * and textoDeForma writes the text from them: at cierraInsert as text, or on the first texto()
 * when prepared, reusing the cached text when the shape repeats.
 */
#include "vouchers/stock_posting/SentenciaStock.h"

#include "vouchers/stock_posting/LiteralesStock.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

#include <algorithm>
#include <cmath>

namespace vouchers::stock {

namespace {

const QString kNulo = QStringLiteral("NULL");

// Whole when the scaled integer leaves no remainder over Scale: 3 is scaled to 3 × Scale and gives
// 0, while 2.5 does not.
bool esEntero(vb::Currency valor)
{
    return valor.scaled() % vb::Currency::Scale == 0;
}

// A whole amount binds as that number; any other as its literal's text.
QVariant numeroEnlazado(vb::Currency valor)
{
    if (esEntero(valor))
        return QVariant(qlonglong(valor.scaled() / vb::Currency::Scale));
    return QVariant(Numero(valor));
}

} // namespace

SentenciaStock::Valor SentenciaStock::Valor::texto(const QString& texto)
{
    Valor v(Clase::Texto);
    v.m_texto = texto;
    return v;
}

SentenciaStock::Valor SentenciaStock::Valor::numero(vb::Currency numero)
{
    Valor v(Clase::Numero);
    v.m_numero = numero;
    return v;
}

SentenciaStock::Valor SentenciaStock::Valor::cifras(const QString& cifras)
{
    Valor v(Clase::Cifras);
    v.m_texto = cifras;
    return v;
}

QString SentenciaStock::Valor::literal() const
{
    switch (m_clase) {
    case Clase::Nulo:
        return kNulo;
    case Clase::Texto:
        return Texto(m_texto);
    case Clase::Numero:
        return Numero(m_numero);
    case Clase::Cifras:
        break;
    }
    // Digits are written exactly as the caller gave them, with no quoting or reformatting.
    return m_texto;
}

QVariant SentenciaStock::Valor::enlazado() const
{
    switch (m_clase) {
    case Clase::Nulo:
        return QVariant();
    case Clase::Texto:
        return m_texto;
    case Clase::Numero:
        return numeroEnlazado(m_numero);
    case Clase::Cifras:
        break;
    }
    // Digits too many for a whole number go in as their text.
    bool entero = false;
    const qlonglong numero = m_texto.toLongLong(&entero);
    return entero ? QVariant(numero) : QVariant(m_texto);
}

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
    if (preparada)
        s.m_valores.reserve(qsizetype(valores.size()));
    s.m_texto += QStringLiteral("INSERT INTO ") + tabla + QLatin1Char('(') + columnas.join(QLatin1Char(','))
        + QStringLiteral(") VALUES (");
    for (size_t i = 0; i < valores.size(); ++i) {
        if (i > 0)
            s.m_texto += QLatin1Char(',');
        s.valor(valores[i]);
    }
    s.m_texto += QLatin1Char(')');
    return s;
}

SentenciaStock& SentenciaStock::sql(const QString& texto)
{
    m_texto += texto;
    return *this;
}

SentenciaStock& SentenciaStock::valor(const Valor& valor)
{
    // Text mode writes the literal in place and binds nothing; prepared mode writes a marker and
    // appends the bound value, so markers and values stay in the same order.
    if (!m_preparada) {
        m_texto += valor.literal();
        return *this;
    }
    m_texto += QLatin1Char('?');
    m_valores.append(valor.enlazado());
    return *this;
}

SentenciaStock& SentenciaStock::agrega(const SentenciaStock& otra)
{
    // Goes through otra.texto() so that a closed prepared insert whose text is not yet written
    // gets written first; its values follow this statement's, matching the markers' order.
    m_texto += otra.texto();
    m_valores += otra.m_valores;
    return *this;
}

const QString& SentenciaStock::texto() const
{
    // A prepared insert closed by cierraInsert has no text until this call; an empty statement
    // that was never closed stays empty.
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
    // The table is always m_forma's first entry and the columns follow from index 1, which is how
    // textoDeForma reads it, so abreInsert must come before any column call.
    m_forma.push_back(tabla);
}

void SentenciaStock::columnaLiteral(const char* nombre, const QString& literal)
{
    m_forma.push_back(nombre);
    // m_forma already holds the table and this column, so a size above 2 means an earlier column
    // exists: the first column (size 2) gets no comma, the second (size 3) gets one.
    if (m_forma.size() > 2)
        m_literales += QLatin1Char(',');
    m_literales += literal;
}

void SentenciaStock::columnaEnlazada(const char* nombre, const QVariant& valor)
{
    m_forma.push_back(nombre);
    m_valores.append(valor);
}

void SentenciaStock::columna(const char* nombre, const Valor& valor)
{
    if (m_preparada)
        columnaEnlazada(nombre, valor.enlazado());
    else
        columnaLiteral(nombre, valor.literal());
}

void SentenciaStock::columnaTexto(const char* nombre, const QString& valor)
{
    if (m_preparada)
        columnaEnlazada(nombre, valor);
    else
        columnaLiteral(nombre, Texto(valor));
}

void SentenciaStock::columnaNula(const char* nombre)
{
    if (m_preparada)
        columnaEnlazada(nombre, QVariant());
    else
        columnaLiteral(nombre, kNulo);
}

void SentenciaStock::columnaDecimal(const char* nombre, double valor)
{
    if (!m_preparada)
        columnaLiteral(nombre, vb::plainDecimal(valor));
    // A whole number's literal is its digits: bound as the number they read.
    else if (std::floor(valor) == valor && std::fabs(valor) < 9.2e18)
        columnaEnlazada(nombre, QVariant(qlonglong(valor)));
    else
        columnaEnlazada(nombre, vb::plainDecimal(valor));
}

void SentenciaStock::columnaNumero(const char* nombre, vb::Currency valor)
{
    if (m_preparada)
        columnaEnlazada(nombre, numeroEnlazado(valor));
    else
        columnaLiteral(nombre, Numero(valor));
}

void SentenciaStock::cierraInsert()
{
    m_cerrada = true;
    // Text mode writes the text now from m_literales; prepared mode waits for texto(), where a
    // repeated shape lets it skip writing the text.
    if (!m_preparada)
        textoDeForma();
}

bool SentenciaStock::esLaFormaPreparada() const
{
    // The four-iterator std::equal also compares lengths, so an extra or missing column counts as
    // a different shape; names are compared by content against the std::string copies in the
    // cache.
    return std::equal(m_forma.begin(), m_forma.end(), m_formaPreparada.begin(), m_formaPreparada.end(),
                      [](const char* nombre, const std::string& preparado) { return preparado == nombre; });
}

void SentenciaStock::textoDeForma() const
{
    if (m_preparada && esLaFormaPreparada()) {
        // The same table and columns in the same order give the same markers, so the cached text
        // serves as it is.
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

} // namespace vouchers::stock
