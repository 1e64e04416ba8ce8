#include "lookups/MantenimientoConsulta.h"

#include "platform/vb/Strings.h"
#include "platform/win/AppSettings.h"

namespace lookups {

namespace {

QString programa(const char* clave)
{
    return win::appSetting(QStringLiteral("Mantenimiento"), QLatin1String(clave));
}

QString sinSeparadores(QString texto)
{
    texto.remove(QLatin1Char(';'));
    texto.remove(QLatin1Char('|'));
    texto.remove(QLatin1Char('@'));
    return texto;
}

} // namespace

ProgramaMantenimiento MantenimientoDeTabla(const QString& tablaConsulta)
{
    const QString tabla = vb::Trim(tablaConsulta);
    auto es = [&](const char* nombre) { return tabla.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0; };
    if (es("V_TA_RUBROS") || es("V_TA_UNIDAD"))
        return {programa("TablasGenerales"), sinSeparadores(tabla)};
    if (es("VT_CLIENTES"))
        return {programa("ClientesProveedores"), QStringLiteral("1")};
    if (es("VT_PROVEEDORES"))
        return {programa("ClientesProveedores"), QStringLiteral("0")};
    if (es("V_TA_Tecnicos"))
        return {programa("Tecnicos"), QString()};
    if (es("V_TA_VENDEDORES"))
        return {programa("Vendedores"), QString()};
    if (es("V_MA_ARTICULOS") || es("VT_MA_ARTICULOS"))
        return {programa("Articulos"), QString()};
    return {programa("TablasGenerales"), sinSeparadores(tablaConsulta)};
}

} // namespace lookups
