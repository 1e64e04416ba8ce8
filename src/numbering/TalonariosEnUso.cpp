#include "numbering/TalonariosEnUso.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

namespace numbering {

// Types ignore case and blanks around them; branches are numbers ("0001",
// " 1" and "1" are one branch).
QString TalonariosEnUso::clave(const QString& TC, const QString& Sucursal)
{
    return vb::CaseKey(vb::Trim(TC)) + QLatin1Char('|') + QString::number(vb::Val(Sucursal), 'f', 0);
}

short TalonariosEnUso::De(const QString& TC, const QString& Sucursal) const
{
    return m_talonarios.value(clave(TC, Sucursal), 0);
}

void TalonariosEnUso::Asigna(const QString& TC, const QString& Sucursal, short talonario)
{
    m_talonarios.insert(clave(TC, Sucursal), talonario);
}

void TalonariosEnUso::Olvida()
{
    m_talonarios.clear();
}

} // namespace numbering
