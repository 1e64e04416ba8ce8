#include "vouchers/loading/TextoCelda.h"

#include "platform/dravont2/Util.h"
#include "platform/vb/Format.h"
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
    if (valor.isNull())
        return {};
    QDateTime fecha = valor.toDateTime();
    if (!fecha.isValid())
        fecha = QDateTime::fromString(valor.toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!fecha.isValid())
        return valor.toString();
    if (fecha.time() == QTime(0, 0))
        return vb::Format(fecha, QStringLiteral("dd/mm/yyyy"));
    return vb::Format(fecha, QStringLiteral("dd/mm/yyyy hh:nn:ss"));
}

QString sinComillas(const QString& texto)
{
    QString doblado = texto;
    return doblado.replace(QLatin1Char('\''), QStringLiteral("''"));
}

} // namespace vouchers
