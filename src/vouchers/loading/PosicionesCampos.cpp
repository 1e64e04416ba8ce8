#include "vouchers/loading/PosicionesCampos.h"

#include <cstring>

namespace vouchers {

namespace {

// A text that no one owns: in a load, one of the routine's literals, whose
// address stays its own.
bool esLiteral(const QString& texto)
{
    return !texto.data_ptr().isMutable();
}

// A copy of its own of a text that no one owns: the bytes of such a text
// may be another's, and may change.
QString propio(const QString& texto)
{
    return esLiteral(texto) ? QString(texto.constData(), texto.size()) : texto;
}

// The same characters: what QString equality answers, without its general
// comparison (the names are short).
bool mismoTexto(const QString& a, const QString& b)
{
    return a.size() == b.size() && std::memcmp(a.constData(), b.constData(), sizeof(QChar) * std::size_t(a.size())) == 0;
}

} // namespace

// The place of a literal in the table, by the address of its text (two
// bytes a character).
PosicionesCampos::Literal& PosicionesCampos::lugar(const QString& campo)
{
    return m_literales[(reinterpret_cast<quintptr>(campo.constData()) >> 1) % kLiterales];
}

void PosicionesCampos::recuerda(const QString& campo, const QString& nombre, int posicion)
{
    if (esLiteral(campo))
        lugar(campo) = {campo.constData(), nombre, posicion};
}

int PosicionesCampos::busca(const QString& campo)
{
    if (esLiteral(campo)) {
        const Literal& literal = lugar(campo);
        if (literal.texto == campo.constData() && mismoTexto(literal.nombre, campo))
            return literal.posicion;
    }
    const auto hallado = m_nombres.constFind(campo);
    if (hallado == m_nombres.cend())
        return -1;
    recuerda(campo, hallado.key().text, *hallado);
    return *hallado;
}

void PosicionesCampos::guarda(const QString& campo, int posicion)
{
    const QString nombre = propio(campo);
    m_nombres.insert(nombre, posicion);
    recuerda(campo, nombre, posicion);
}

void PosicionesCampos::clear()
{
    m_literales.fill({});
    m_nombres.clear();
}

} // namespace vouchers
