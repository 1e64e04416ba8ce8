/*
 * Parses the two formula languages with Lector, a cursor that skips blanks before each token and
 * raises a report error quoting the whole text on any mismatch. seleccion reads {field} =
 * 'literal' terms with AND between them. It maps each field to its column and emits "column = ?",
 * with the literal as a bound value. formula reads a name, "=", one literal, and then demands the
 * end.
 */
#include "platform/report/Formulas.h"

#include "platform/report/ErrorReporte.h"
#include "platform/vb/Strings.h"

namespace report {

namespace {

// Reads a formula text from left to right.
class Lector {
public:
    explicit Lector(const QString& texto) : m_texto(texto) {}

    bool alFinal()
    {
        saltaBlancos();
        return m_pos >= m_texto.size();
    }

    // Text up to `fin`, after `inicio`.
    QString entre(QChar inicio, QChar fin)
    {
        espera(inicio);
        // There is no nesting: the first `fin` after the opener closes it, so "{A{B}" gives "A{B".
        const qsizetype cierre = m_texto.indexOf(fin, m_pos);
        if (cierre < 0)
            falla();
        const QString dentro = m_texto.mid(m_pos, cierre - m_pos);
        m_pos = cierre + 1;
        return dentro;
    }

    QString nombre()
    {
        saltaBlancos();
        const qsizetype desde = m_pos;
        // A name is letters, digits and underscores only, e.g. "Total_2"; a dot or a blank ends
        // it.
        while (m_pos < m_texto.size() && (m_texto[m_pos].isLetterOrNumber() || m_texto[m_pos] == QLatin1Char('_')))
            ++m_pos;
        if (m_pos == desde)
            falla();
        return m_texto.mid(desde, m_pos - desde);
    }

    // A quoted literal; a doubled apostrophe inside is one apostrophe.
    QString literal()
    {
        espera(QLatin1Char('\''));
        QString valor;
        while (m_pos < m_texto.size()) {
            const QChar c = m_texto[m_pos++];
            if (c != QLatin1Char('\'')) {
                valor += c;
            } else if (m_pos < m_texto.size() && m_texto[m_pos] == QLatin1Char('\'')) {
                valor += c;
                ++m_pos;
            } else {
                return valor;
            }
        }
        falla();
    }

    void espera(QChar c)
    {
        saltaBlancos();
        if (m_pos >= m_texto.size() || m_texto[m_pos] != c)
            falla();
        ++m_pos;
    }

    void esperaY()
    {
        if (!vb::SameText(nombre(), u"AND"))
            falla();
    }

    [[noreturn]] void falla() const
    {
        throw errorReporte(QStringLiteral("Fórmula no admitida: ") + m_texto);
    }

private:
    void saltaBlancos()
    {
        while (m_pos < m_texto.size() && m_texto[m_pos].isSpace())
            ++m_pos;
    }

    // This holds a reference, so the text must outlive the reader; both callers read their own
    // parameter.
    const QString& m_texto;
    qsizetype m_pos = 0;
};

} // namespace

Condicion Formulas::seleccion(const QString& texto, const QMap<QString, QString>& seleccionables)
{
    Lector lector(texto);
    Condicion condicion;
    QStringList terminos;
    while (!lector.alFinal()) {
        if (!terminos.isEmpty())
            lector.esperaY();
        const QString campo = lector.entre(QLatin1Char('{'), QLatin1Char('}')).trimmed();
        // Example: with "FACT.NUM" mapped to "f.num" and "FACT.SERIE" to "f.serie", "{Fact.Num} =
        // '12' AND {Fact.Serie}='A'" gives "f.num = ? AND f.serie = ?" with the values 12 and A.
        const auto columna = seleccionables.constFind(campo.toUpper());
        if (columna == seleccionables.constEnd())
            throw errorReporte(QStringLiteral("Campo no admitido en la selección: ") + campo);
        lector.espera(QLatin1Char('='));
        condicion.valores << lector.literal();
        terminos << *columna + QStringLiteral(" = ?");
    }
    // An empty or blank text yields a condition true for every record, with no values.
    condicion.sql = terminos.isEmpty() ? QStringLiteral("1 = 1") : terminos.join(QStringLiteral(" AND "));
    return condicion;
}

std::pair<QString, QString> Formulas::formula(const QString& texto)
{
    Lector lector(texto);
    if (lector.alFinal())
        return {};
    const QString nombre = lector.nombre();
    lector.espera(QLatin1Char('='));
    const QString valor = lector.literal();
    if (!lector.alFinal())
        lector.falla();
    return {nombre, valor};
}

} // namespace report
