/*
 * Builds the purchase-order payload as one string: the quote type and id glued with no separator,
 * then each cleaned value behind its own "|".
 */
#include "purchase_requests/ParametroOC.h"

#include "purchase_requests/TipoCotizacion.h"

#include "platform/vb/Strings.h"

#include <QRegularExpression>

namespace purchase_requests {

namespace {

QString valor(const QString& texto)
{
    static const QRegularExpression separadores(QStringLiteral("[;|@]"));
    // Every value carries its leading "|", so an empty value still keeps its field: "" gives "|".
    return QLatin1Char('|') + vb::Trim(QString(texto).remove(separadores));
}

} // namespace

QString ParametroOC(const QString& sucursal, const QString& numero, const QString& letra, const QString& cuenta,
                    const std::vector<LineaOC>& lineas)
{
    // No separator inside the id: "SCOT", "1", "25", "A" give "SCOT125A".
    QString payload = kTipoCotizacion + sucursal + numero + letra + valor(cuenta);
    for (const LineaOC& l : lineas)
        payload += valor(l.codigo) + valor(l.descripcion) + valor(l.cantidad);
    return payload + QLatin1Char('|');
}

} // namespace purchase_requests
