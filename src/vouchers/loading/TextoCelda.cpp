/*
 * Formats loaded grid cells: amounts with the regional decimal separator, dates via win::dateText.
 */
#include "vouchers/loading/TextoCelda.h"

#include "platform/win/Regional.h"

namespace vouchers {

QString textoMoneda(vb::Currency valor)
{
    return valor.toString(win::regional().decimalSeparator);
}

QString textoFecha(const QVariant& valor)
{
    return win::dateText(valor);
}

} // namespace vouchers
