#include "vouchers/loading/FilaGuardada.h"

#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/Strings.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

namespace vouchers {

QString textoDe(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    if (valor.typeId() == QMetaType::QString)
        return valor.toString();
    return startup::gUtil().EsNumero(valor) ? vb::CStr(valor.toDouble()) : valor.toString();
}

double numeroDe(const QVariant& valor)
{
    dravont2::Util& util = startup::gUtil();
    // A stored number is read through its fixed text, which for a number
    // depends on its value alone.
    return util.EsNumero(valor) ? util.ValorDoble(valor.toDouble()) : util.ValorDoble(valor);
}

vb::Currency monedaDe(const QVariant& valor)
{
    return startup::gUtil().ValorMoneda(valor);
}

bool marcaDe(const QVariant& valor)
{
    if (valor.isNull())
        return false;
    // A bit answers as its text, "true" or "false", would.
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool();
    return startup::gUtil().EsNumero(valor) ? valor.toDouble() != 0 : startup::TextoABooleano(valor.toString(), false);
}

void FilaGuardada::abierto()
{
    m_rs->fields();
    m_posiciones.fill(kSinBuscar);
}

void FilaGuardada::lee(const ado::Recordset& rs)
{
    m_rs = &rs;
    m_posiciones.fill(kSinBuscar);
}

ado::Field FilaGuardada::campo(Campo campo) const
{
    int& posicion = m_posiciones[std::size_t(campo)];
    if (posicion == kSinBuscar)
        posicion = m_rs->fields().indexOf(nombre(campo));
    return posicion >= 0 ? (*m_rs)[posicion] : (*m_rs)[nombre(campo)];
}

ado::Field FilaGuardada::campo(const QString& nombre) const
{
    return (*m_rs)[nombre];
}

} // namespace vouchers
