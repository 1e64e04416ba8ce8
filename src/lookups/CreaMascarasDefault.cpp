/*
 * Seeds a query-mask file with the built-in default masks. Each row of defectos becomes one
 * MascaraConsulta record, and the records are appended through AgregaMascara in table order.
 */
#include "lookups/CreaMascarasDefault.h"

#include "lookups/MascaraConsulta.h"

namespace lookups {

namespace {

// One default mask: its title, the table or view it applies to, and its columns, each followed by
// a bar and the list opened by one, as "|NOMBRE|IDVENDEDOR|".
struct Defecto {
    const char* titulo;
    const char* tabla;
    const char* campos;
};

constexpr Defecto defectos[] = {
    {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
    {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
    {"TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|"},
    {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
    {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
};

} // namespace

void CreaMascarasDefault(const QString& ruta)
{
    // AgregaMascara is called once per row, so a single call adds all eleven records, in array
    // order.
    for (const Defecto& d : defectos) {
        MascaraConsulta m;
        m.MascaraTitulo = QString::fromLatin1(d.titulo);
        m.MascaraTabla = QString::fromLatin1(d.tabla);
        m.MascaraCampos = QString::fromLatin1(d.campos);
        AgregaMascara(ruta, m);
    }
}

} // namespace lookups
