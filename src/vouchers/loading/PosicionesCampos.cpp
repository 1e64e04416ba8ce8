#include "vouchers/loading/PosicionesCampos.h"

namespace vouchers {

namespace {

// A text that no one owns: in a load, one of the routine's literals, whose
// address stays its own, so only so many of them ever reach the table.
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

} // namespace

int PosicionesCampos::busca(const QString& campo)
{
    const bool literal = esLiteral(campo);
    if (literal) {
        const auto hallado = m_literales.constFind(campo.constData());
        if (hallado != m_literales.cend() && hallado->nombre == campo)
            return hallado->posicion;
    }
    const auto hallado = m_nombres.constFind(campo);
    if (hallado == m_nombres.cend())
        return -1;
    if (literal)
        m_literales.insert(campo.constData(), {propio(campo), *hallado});
    return *hallado;
}

void PosicionesCampos::guarda(const QString& campo, int posicion)
{
    const QString nombre = propio(campo);
    m_nombres.insert(nombre, posicion);
    if (esLiteral(campo))
        m_literales.insert(campo.constData(), {nombre, posicion});
}

void PosicionesCampos::clear()
{
    m_literales.clear();
    m_nombres.clear();
}

} // namespace vouchers
