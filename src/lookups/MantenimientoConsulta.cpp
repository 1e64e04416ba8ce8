/*
 * Chooses, for a lookup's table name, the maintenance program to launch and the payload it
 * receives. The program's file name is read by key from the settings' "Mantenimiento" section. The
 * payload is the table name, a client or supplier flag, or nothing.
 */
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
    // Names are trimmed and compared without regard to letter case, so " vt_clientes " opens the
    // clients program with payload "1".
    auto es = [&](QStringView nombre) { return vb::SameText(tabla, nombre); };
    if (es(u"V_TA_RUBROS") || es(u"V_TA_UNIDAD"))
        return {programa("TablasGenerales"), sinSeparadores(tabla)};
    if (es(u"VT_CLIENTES"))
        return {programa("ClientesProveedores"), QStringLiteral("1")};
    if (es(u"VT_PROVEEDORES"))
        return {programa("ClientesProveedores"), QStringLiteral("0")};
    if (es(u"V_TA_Tecnicos"))
        return {programa("Tecnicos"), QString()};
    if (es(u"V_TA_VENDEDORES"))
        return {programa("Vendedores"), QString()};
    if (es(u"V_MA_ARTICULOS") || es(u"VT_MA_ARTICULOS"))
        return {programa("Articulos"), QString()};
    // Any other table opens the general-tables program, with the name itself as payload after its
    // separators are removed.
    return {programa("TablasGenerales"), sinSeparadores(tablaConsulta)};
}

} // namespace lookups
