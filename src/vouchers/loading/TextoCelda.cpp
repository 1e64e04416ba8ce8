#include "vouchers/loading/TextoCelda.h"

#include "platform/dravont2/Util.h"
#include "platform/vb/NumberText.h"
#include "platform/win/Regional.h"
#include "startup/GlobalModule.h"

namespace vouchers {

QString textoMoneda(vb::Currency valor)
{
    return valor.toString(win::regional().decimalSeparator);
}

QString textoValor(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    return startup::gUtil().EsNumero(valor) ? vb::CStr(valor.toDouble()) : valor.toString();
}

QString textoFecha(const QVariant& valor)
{
    return win::dateText(valor);
}

QString sinComillas(const QString& texto)
{
    QString doblado = texto;
    return doblado.replace(QLatin1Char('\''), QStringLiteral("''"));
}

} // namespace vouchers
