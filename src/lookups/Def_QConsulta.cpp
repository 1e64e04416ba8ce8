/*
 * Turns a data-entry field's table code into a lookup. ConsultaPorTabla first walks the
 * definiciones table to choose the columns shown, returned and described, and sometimes a
 * replacement table. It then decides through usaMascaras whether the masked search or the plain
 * selection runs. Both paths go through the shared gConsulta() service: its ValorDevuelto is
 * cleared before the search and read back as the answer. ConsultaDeCampo wraps this with an empty
 * condition and the free lookup allowed.
 */
#include "lookups/Def_QConsulta.h"

#include "lookups/Lib_ClsCons3.h"
#include "lookups/MascaraConsulta.h"
#include "startup/GlobalModule.h"

#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"
#include "platform/win/ProgramFolder.h"

#include <initializer_list>
#include <vector>

namespace lookups {

namespace {

// The column handed back: named as written, or "ID" and the table code from
// character `desde` + 1 on, in the caller's letter case, its final "S"
// dropped unless `conS`.
struct Devuelto {
    const char* columna = nullptr;
    int desde = 0;
    bool conS = false;
};

// col names the returned column outright; id derives it from the code. Example: id(5) on
// "V_TA_Bancos" skips the five characters "V_TA_", gives "IDBancos", and drops the final S to make
// "IDBanco".
constexpr Devuelto col(const char* columna) { return {columna, 0, false}; }
constexpr Devuelto id(int desde, bool conS = false) { return {nullptr, desde, conS}; }

// Codigo compares the whole table code; Prefijo compares only its beginning. Both ignore letter
// case.
enum class Por { Codigo, Prefijo };

// One lookup rule. The columns shown may be several, separated by commas, as for MA_VEHICULOS. An
// empty description column is passed on as an empty string.
struct Definicion {
    Por por;
    std::vector<const char*> codigos;
    const char* mostrar;
    Devuelto devuelto;
    const char* descripcion;
    const char* tabla = nullptr; // the table the lookup reads instead of the code
};

// The lookups by table code, tested in order: the first row that matches
// wins, letter case ignored. A code no row matches keeps the caller's columns.
const std::vector<Definicion>& definiciones()
{
    // Built once, on the first call. Order decides the winner. Whole-code rows come before the
    // prefixes, so "TA_USUARIOS" and "MA_ARTICULOS" get their own columns rather than those of
    // "TA_" or "MA_". "MA_PRO" and the other longer prefixes come before "MA_", so
    // "MA_PROVEEDORES" shows Razon_Social rather than Descripcion.
    static const std::vector<Definicion> tabla{
        {Por::Codigo, {"TA_COMPROBANTES", "V_TA_Cpte"}, "Descripcion", col("Codigo"), "", "VT_TA_Cpte"},
        {Por::Codigo, {"V_TA_PERCEPCION"}, "DESCRIPCION", col("IDPERCEPCION"), ""},
        {Por::Codigo, {"V_TA_RETENCIONES"}, "DESCRIPCION", col("IDRETENCION"), ""},
        {Por::Codigo, {"V_TA_UNIDADNEGOCIO"}, "DESCRIPCION", col("CODIGO"), ""},
        {Por::Codigo, {"V_ta_PoliticaPrecios"}, "Descripcion", col("codigo"), ""},
        {Por::Codigo, {"V_TA_CATEGORIAARTICULO"}, "DESCRIPCION", col("idcategoria"), ""},
        {Por::Codigo, {"V_TA_CPRA_VTA"}, "DESCRIPCION", col("IDCOND_CPRA_VTA"), ""},
        {Por::Codigo, {"V_TA_TipoArticulo"}, "DESCRIPCION", col("IDTIPO"), ""},
        {Por::Codigo, {"V_TA_Cajas"}, "DESCRIPCION", col("IDCajas"), ""},
        {Por::Codigo, {"V_TA_Tecnicos"}, "NOMBRE", id(5), ""},
        {Por::Codigo,
         {"V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito", "V_TA_Tareas", "V_TA_Unidad",
          "V_TA_Rubros", "V_TA_MotivoStock", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"},
         "DESCRIPCION", id(5), ""},
        {Por::Codigo, {"P_MA_Empresas"}, "NombreEmpresa", id(5), ""},
        {Por::Codigo, {"P_TA_Areas"}, "Descripcion", id(5, true), ""},
        {Por::Codigo,
         {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
          "P_TA_FormasDePago", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial", "P_TA_MotivoEgreso", "P_TA_Grupos",
          "P_TA_EstadoBusqueda", "P_TA_IDIOMAS", "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco",
          "P_TA_EstadoCivil"},
         "Descripcion", id(5), ""},
        {Por::Codigo, {"P_SINDICATOS"}, "Descripcion", col("IdSindicato"), ""},
        {Por::Codigo, {"P_TA_Funciones"}, "DESCRIPCION", id(5, true), ""},
        {Por::Codigo, {"TA_TipoArticulo"}, "DESCRIPCION", col("IDTIPO"), ""},
        {Por::Codigo, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_Rubros"}, "DESCRIPCION", id(3), ""},
        {Por::Codigo, {"P_MA_Clientes"}, "RAZON_SOCIAL", col("IDCLIENTE"), ""},
        {Por::Codigo, {"TA_Cpte"}, "DESCRIPCION", col("CODIGO"), "DESCRIPCION"},
        {Por::Codigo, {"V_TA_VENDEDORES"}, "NOMBRE", col("idvendedor"), "NOMBRE"},
        {Por::Codigo, {"V_MA_ARTICULOS"}, "DESCRIPCION", id(5), "DESCRIPCION"},
        {Por::Codigo, {"V_MV_COTIZAR"}, "COT_OBSERVACIONES", col("IDARTICULO"), "COT_OBSERVACIONES"},
        {Por::Codigo, {"MA_ARTICULOS"}, "DESCRIPCION", id(3), "DESCRIPCION"},
        {Por::Codigo, {"MA_MODELOS"}, "NOMBRE", col("NOMBRE"), "NOMBRE"},
        {Por::Codigo, {"MA_CHOFERES"}, "APELLIDO", col("CODIGO"), "NOMBRES"},
        {Por::Codigo, {"MA_DESTINATARIOS"}, "NOMBRE", col("CODIGO"), "NOMBRE"},
        {Por::Codigo, {"MA_VEHICULOS"}, "PATENTE,TIPO_VEHICULO,MARCA,MODELO,TIPO", col("PATENTE"), "MODELO"},
        {Por::Codigo, {"MV_EJERCICIOS"}, "DESCRIPCION", col("PERIODO"), "DESCRIPCION"},
        {Por::Codigo, {"TA_USUARIOS"}, "NOMBRE", col("NOMBRE"), ""},
        {Por::Prefijo, {"TA_"}, "DESCRIPCION", col("CODIGO"), "DESCRIPCION"},
        {Por::Prefijo, {"MA_PRO", "MA_VEN", "MA_TRA", "MA_CON", "MA_AGE"}, "Razon_Social", col("Codigo"), "Razon_Social"},
        {Por::Prefijo, {"MA_CLI"}, "Razon_Social", col("Codigo"), "Codigo_sucursal"},
        {Por::Prefijo, {"MA_"}, "Descripcion", col("Codigo"), "Descripcion"},
        {Por::Prefijo, {"[MA_CA"}, "nombre", col("Codigo"), "nombre"},
        {Por::Prefijo, {"MV_PRO"}, "ASUNTO", col("ID"), "ASUNTO"},
    };
    return tabla;
}

// Sibling programs of the suite that never use the query masks.
constexpr std::initializer_list<const char*> kSinMascaras{"holvar", "pelm", "tqtrans"};

// True as soon as any of the row's codes matches. Example: "ta_monedas" matches the prefix row
// "TA_", but "V_TA_MONEDAS" does not, because the prefix must stand at the start.
bool coincide(const Definicion& d, const QString& tabla)
{
    for (const char* codigo : d.codigos) {
        const QLatin1String c(codigo);
        if (d.por == Por::Codigo ? vb::SameText(tabla, QString(c))
                                 : tabla.startsWith(c, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString columnaDevuelta(const Devuelto& d, const QString& tabla)
{
    // A named column is returned as written, whatever the table code is.
    if (d.columna)
        return QString::fromLatin1(d.columna);
    // Example: id(3) on "MA_ARTICULOS" gives "ID" + "ARTICULOS", then the final S is dropped,
    // giving "IDARTICULO". A code shorter than desde leaves just "ID".
    QString columna = QStringLiteral("ID") + tabla.mid(d.desde);
    // Only one trailing S or s is removed. With conS set, "P_TA_Areas" keeps "IDAreas".
    if (!d.conS && columna.endsWith(QLatin1Char('S'), Qt::CaseInsensitive))
        columna.chop(1);
    return columna;
}

// The columns of the table code.
void eligeColumnas(QString& Tabla, QString& CampoMostrar, QString& CampoDevuelto, QString& CampoDescripcion)
{
    // The first match writes all three columns and returns. With no match, the columns and Tabla
    // stay exactly as the caller passed them.
    for (const Definicion& d : definiciones()) {
        if (!coincide(d, Tabla))
            continue;
        CampoMostrar = QString::fromLatin1(d.mostrar);
        CampoDevuelto = columnaDevuelta(d.devuelto, Tabla);
        CampoDescripcion = QString::fromLatin1(d.descripcion);
        // The table is replaced after the returned column has been derived from the original code.
        if (d.tabla)
            Tabla = QString::fromLatin1(d.tabla);
        return;
    }
}

// The program folder's masks file, unless this program is one that
// never reads it.
bool usaMascaras()
{
    // The executable's name is checked first, so the programs in kSinMascaras never look for the
    // file at all.
    const QString programa = win::executableName();
    for (const char* nombre : kSinMascaras)
        if (vb::SameText(programa, QString::fromLatin1(nombre)))
            return false;
    return ExisteArchivoConsulta(startup::gUtil().CarpetaConBarra(win::programFolder())
                                 + QStringLiteral("consultas.tqf"));
}

QString seleccion(const QString& Tabla, const QString& CampoMostrar, const QString& CampoDevuelto,
                  const QString& Condicion)
{
    // Example: ("VT_TA_Cpte", "Descripcion", "Codigo", "where Activo=1") gives "select
    // Descripcion,Codigo from VT_TA_Cpte where Activo=1". An empty condition leaves a trailing
    // blank.
    return QStringLiteral("select ") + CampoMostrar + QLatin1Char(',') + CampoDevuelto + QStringLiteral(" from ")
         + Tabla + QLatin1Char(' ') + Condicion;
}

// By table code, the plain selection for a table without a mask.
void consultaConMascaras(const QString& Tabla, QString& CampoMostrar, QString& CampoDevuelto, QString& Condicion)
{
    // For the client and provider views, the returned column is forced to CODIGO, replacing
    // whatever the caller or the table rules had set.
    for (QStringView clientes : {u"VT_CLIENTES", u"VT_PROVEEDORES"})
        if (vb::SameText(Tabla, clientes))
            CampoDevuelto = QStringLiteral("CODIGO");
    ArgumentosConsulta argumentos;
    argumentos.CmpsDevueltos.reset();
    argumentos.Where = Condicion;
    // The service receives the table code itself as its sql argument, so it can pick the mask by
    // table. The plain selection and the condition travel alongside in the arguments.
    argumentos.SentenciaOpcional = seleccion(Tabla, CampoMostrar, CampoDevuelto, Condicion);
    // This is set on the service just before the search, because ConsultaSearch clears
    // CampoDevuelto when it finishes.
    gConsulta().CampoDevuelto = CampoDevuelto;
    gConsulta().ConsultaSearch(Tabla, argumentos);
    // Where is copied back after the search, so the caller's condition is whatever the search left
    // in it.
    Condicion = argumentos.Where;
}

// The plain selection.
void consultaLibre(const QString& Tabla, QString& CampoMostrar, const QString& CampoDevuelto,
                   const QString& Condicion)
{
    // A blank column list becomes " * ", for example "select  * ,Codigo from MA_X ".
    if (vb::Trim(CampoMostrar).isEmpty())
        CampoMostrar = QStringLiteral(" * ");
    ArgumentosConsulta argumentos;
    argumentos.CmpsDevueltos.reset();
    gConsulta().CampoDevuelto = CampoDevuelto;
    // Here the whole statement is the sql argument, so no mask is chosen by table name.
    gConsulta().ConsultaSearch(seleccion(Tabla, CampoMostrar, CampoDevuelto, Condicion), argumentos);
}

} // namespace

void ConsultaPorTabla(QString& Tabla, QString& CampoMostrar, QString& CampoDevuelto, QString& CampoDescripcion,
                      bool& ConsultaLibre, QString& Condicion)
{
    eligeColumnas(Tabla, CampoMostrar, CampoDevuelto, CampoDescripcion);
    const bool conMascaras = usaMascaras();
    // With neither masks nor the free lookup, nothing runs. CampoDevuelto keeps the column name
    // and the service's last answer is not touched.
    if (!conMascaras && !ConsultaLibre)
        return;
    // A lookup that shows no window (a mask it cannot use) chooses nothing,
    // rather than handing back the value of the lookup before it.
    gConsulta().ValorDevuelto.clear();
    // Masks, when present, take precedence over ConsultaLibre. The flag only matters when the
    // masks are unavailable.
    if (conMascaras)
        consultaConMascaras(Tabla, CampoMostrar, CampoDevuelto, Condicion);
    else
        consultaLibre(Tabla, CampoMostrar, CampoDevuelto, Condicion);
    // Nothing chosen, or a null value, is "".
    CampoDevuelto = gConsulta().ValorDevuelto.toString();
}

QString ConsultaDeCampo(const QString& Tabla)
{
    // Works on a copy, so the caller's table code is never renamed. The shown columns start empty,
    // so in the plain selection a code no rule matches lists " * ".
    QString tabla = Tabla;
    QString mostrar;
    QString devuelto;
    QString descripcion;
    bool libre = true;
    QString condicion;
    ConsultaPorTabla(tabla, mostrar, devuelto, descripcion, libre, condicion);
    return devuelto;
}

} // namespace lookups
