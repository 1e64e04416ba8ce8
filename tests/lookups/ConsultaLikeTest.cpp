/*
 * Checks ArmaConsultaLike, which takes a table code, typed text, a caller condition and a by-code
 * flag and builds the lookup statement. It receives an EntornoLike whose callbacks answer mask
 * questions from an in-memory map instead of the mask file. One table-driven test compares, for
 * each case, the kind, the exact statement, the return column and the text as the call leaves it.
 * Further tests cover refusals and notices, and that the tropa masks are created through their
 * callback only while missing.
 */
#include "lookups/ConsultaLike.h"

#include <QMap>

#include <gtest/gtest.h>

#include <tuple>

using namespace lookups;

namespace {

using Tipo = ConsultaLike::Tipo;

// One mask as the callbacks report it: the column list, the first column handed back with it, and
// the mask's own condition.
struct Mascara {
    QString campos;
    QString primero;
    QString condicion;
};

// The default masks as ArmaCamposMascara lists them, and a condition where a case sets one.
EntornoLike entorno(QMap<QString, Mascara> mascaras = {})
{
    // Defaults are added only for tables the case did not pass, so a case's own mask always
    // replaces the default of the same table.
    const QMap<QString, Mascara> defecto{
        {"V_MA_ARTICULOS", {"V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO", "V_MA_ARTICULOS.DESCRIPCION", ""}},
        {"VT_CLIENTES", {"RAZON_SOCIAL,CODIGO,CONTACTO", "RAZON_SOCIAL", ""}},
        {"VT_PROVEEDORES", {"RAZON_SOCIAL,CODIGO", "RAZON_SOCIAL", ""}},
        {"V_TA_VENDEDORES", {"NOMBRE,IDVENDEDOR", "NOMBRE", ""}},
        {"MA_CUENTAS", {"DESCRIPCION,CODIGO", "DESCRIPCION", ""}},
    };
    for (auto it = defecto.begin(); it != defecto.end(); ++it)
        if (!mascaras.contains(it.key()))
            mascaras.insert(it.key(), it.value());
    EntornoLike e;
    e.hayMascaras = true;
    e.tituloClientes = QStringLiteral("Clientes");
    e.tituloProveedores = QStringLiteral("Proveedores");
    // Lookup is by upper-cased table code. A table with no entry yields false and an empty
    // condition, as "VT_MAPINFO_CALLES" and "OTRA_TABLA" do.
    e.condicionMascara = [mascaras](const QString& tabla, QString& condicion) {
        const auto m = mascaras.constFind(tabla.toUpper());
        condicion = m == mascaras.cend() ? QString() : m->condicion;
        return m != mascaras.cend();
    };
    // STK_MA_ARTICULOS is answered before the map is consulted, so no case can override its
    // columns. Any other unknown table gets "*" and no first column.
    e.camposMascara = [mascaras](const QString& tabla, QString& campos, QString& primero) {
        if (tabla.compare(QLatin1String("STK_MA_ARTICULOS"), Qt::CaseInsensitive) == 0) {
            campos = QStringLiteral("STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito");
            primero = QStringLiteral("STK_MA_ARTICULOS.DESCRIPCION");
            return;
        }
        const auto m = mascaras.constFind(tabla.toUpper());
        campos = m == mascaras.cend() ? QStringLiteral("*") : m->campos;
        primero = m == mascaras.cend() ? QString() : m->primero;
    };
    return e;
}

// devuelto is the expected return column. textoDespues is the typed text as ArmaConsultaLike
// leaves it, for example "red shoe" becoming "red%shoe" in like mode.
struct Caso {
    const char* nombre;
    QString tabla;
    QString texto;
    QString condicion;
    bool porCodigo;
    EntornoLike e;
    Tipo tipo;
    QString sentencia;
    QString devuelto;
    QString textoDespues;
};

// With usaConsultaLike the article words may appear anywhere in order ('%red%shoe%'). Without it
// the text must start the description ('red shoe%').
EntornoLike conLike(EntornoLike e)
{
    e.usaConsultaLike = true;
    return e;
}

TEST(ConsultaLike, StatementsOverTheDefaultMasks)
{
    // Statements are compared character for character, so doubled and trailing blanks are part of
    // each expectation. Quotes are doubled (O'Hara becomes O''Hara). A by-code text with a leading
    // blank, " 123", is searched both left-padded with 22 blanks and plain. A NUL is left out of
    // the statement but kept in the text.
    const std::vector<Caso> casos{
        {"clients in two columns", "VT_CLIENTES", "abc", "", false, entorno(), Tipo::Busqueda,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)  WHERE (RAZON_SOCIAL LIKE '%abc%' OR "
         "NUMERO_DOCUMENTO LIKE '%abc%')  AND Dada_De_Baja = 0", "CODIGO", "abc"},
        {"the clients' caption is no text", "VT_CLIENTES", "clientes", "", false, entorno(), Tipo::Busqueda,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)   WHERE Dada_De_Baja = 0", "CODIGO", ""},
        {"mask and caller conditions kept apart", "VT_CLIENTES", "", "X=1", false,
         entorno({{"VT_CLIENTES", {"RAZON_SOCIAL,CODIGO", "RAZON_SOCIAL", "ZONA=1 OR ZONA=2"}}}), Tipo::Busqueda,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES with(nolock)   WHERE ((ZONA=1 OR ZONA=2) and (X=1)) and "
         "Dada_De_Baja = 0", "CODIGO", ""},
        {"suppliers", "VT_PROVEEDORES", "O'Hara", "", false, entorno(), Tipo::Busqueda,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock) WHERE RAZON_SOCIAL LIKE '%O''Hara%' AND "
         "Dada_De_Baja = 0", "CODIGO", "O'Hara"},
        {"articles by name, words in order anywhere", "V_MA_ARTICULOS", "red shoe", "", false, conLike(entorno()),
         Tipo::Busqueda,
         "SELECT top 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO FROM V_MA_ARTICULOS with(nolock)   WHERE "
         "V_MA_ARTICULOS.DESCRIPCION LIKE '%red%shoe%' ", "IDARTICULO", "red%shoe"},
        {"articles by name from the start", "V_MA_ARTICULOS", "red shoe", "", false, entorno(), Tipo::Busqueda,
         "SELECT top 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO FROM V_MA_ARTICULOS  with(nolock)  WHERE "
         "V_MA_ARTICULOS.DESCRIPCION LIKE 'red shoe%' ", "IDARTICULO", "red shoe"},
        {"articles by code", "V_MA_ARTICULOS", "FE0", "", true, entorno(), Tipo::Busqueda,
         "SELECT top 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO FROM V_MA_ARTICULOS  with(nolock)  WHERE "
         "IdArticulo LIKE 'FE0%'  AND SUSPENDIDO = 0", "IDARTICULO", "FE0"},
        {"a digit code from the start in both stored forms", "V_MA_ARTICULOS", " 123", "", true, entorno(),
         Tipo::Busqueda,
         "SELECT top 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO FROM V_MA_ARTICULOS  with(nolock)  WHERE "
         "(IdArticulo LIKE '" + QString(22, QLatin1Char(' ')) + "123%' OR IdArticulo LIKE '123%')  AND SUSPENDIDO = 0",
         "IDARTICULO", " 123"},
        {"a NUL typed never reaches the statement", "V_MA_ARTICULOS", QStringLiteral("FE") + QChar(u'\0') + "0'", "",
         true, entorno(), Tipo::Busqueda,
         "SELECT top 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO FROM V_MA_ARTICULOS  with(nolock)  WHERE "
         "IdArticulo LIKE 'FE0''%'  AND SUSPENDIDO = 0", "IDARTICULO", QStringLiteral("FE") + QChar(u'\0') + "0'"},
        {"articles without text", "V_MA_ARTICULOS", "", "", false, entorno(), Tipo::Busqueda,
         "SELECT top 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO FROM V_MA_ARTICULOS  with(nolock) ",
         "IDARTICULO", ""},
        {"stock articles", "STK_MA_ARTICULOS", "x", "", false, conLike(entorno()), Tipo::Busqueda,
         "SELECT top 1000 STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito FROM STK_MA_ARTICULOS "
         "with(nolock)   WHERE STK_MA_ARTICULOS.DESCRIPCION LIKE '%x%' ", "IDARTICULO", "x"},
        {"price list joined", "V_MA_ARTICULOS", "x", "idlista = 3", false,
         conLike(entorno({{"V_MA_ARTICULOS", {"V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.PRECIO", "V_MA_ARTICULOS.DESCRIPCION", ""}}})),
         Tipo::Busqueda,
         "SELECT top 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_PRECIOS.PRECIO FROM V_MA_ARTICULOS with(nolock)   LEFT OUTER JOIN "
         "V_MA_Precios ON V_MA_ARTICULOS.IdArticulo = V_MA_Precios.IdArticulo  WHERE V_MA_ARTICULOS.DESCRIPCION LIKE '%x%'  "
         "AND idlista = 3", "IDARTICULO", "x"},
        {"sellers the generic way", "V_TA_VENDEDORES", "ju", "", false, entorno(), Tipo::Busqueda,
         "SELECT top 1000 NOMBRE,IDVENDEDOR FROM V_TA_VENDEDORES with(nolock)    WHERE NOMBRE LIKE '%ju%'", "", "ju"},
        {"streets without a mask", "VT_MAPINFO_CALLES", "", "", false, entorno(), Tipo::Busqueda,
         "SELECT top 1000  STREET  FROM VT_MAPINFO_CALLES  with(nolock) ", "STREET", ""},
        {"recipients", "MA_DESTINATARIOS", "O'H", "", false, entorno(), Tipo::Busqueda,
         "SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id, Cliente, Codigo, Sucursal From ma_destinatarios "
         "WHERE Nombre LIKE '%O''H%'  ", "ID", "O'H"},
        {"contacts without custom columns", "MA_CONTACTOS", "a", "", false, entorno(), Tipo::SinCampos, "", "idContacto", "a"},
    };
    // SCOPED_TRACE names the failing case in the output, because every case shares the same EXPECT
    // lines.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Copies, because the call may rewrite the table code and the text it is given.
        QString tabla = caso.tabla;
        QString texto = caso.texto;
        const ConsultaLike c = ArmaConsultaLike(tabla, texto, caso.condicion, caso.porCodigo, caso.e);
        EXPECT_EQ(c.tipo, caso.tipo);
        EXPECT_EQ(c.sentencia, caso.sentencia);
        EXPECT_EQ(c.campoDevuelto, caso.devuelto);
        EXPECT_EQ(texto, caso.textoDespues);
    }
}

TEST(ConsultaLike, RefusalsAndNotices)
{
    EntornoLike e = entorno();
    // With a key required, blank text on STK_MA_ARTICULOS is refused as SinClave, and the table
    // code is rewritten to V_MA_ARTICULOS.
    e.exigeClave = true;
    QString tabla = QStringLiteral("STK_MA_ARTICULOS");
    QString texto = QStringLiteral("  ");
    EXPECT_EQ(ArmaConsultaLike(tabla, texto, {}, false, e).tipo, Tipo::SinClave);
    EXPECT_EQ(tabla, QStringLiteral("V_MA_ARTICULOS"));

    tabla = QStringLiteral("VT_CLIENTES");
    texto = QStringLiteral("a");
    // A client mask of "*" counts as no custom columns. The notice names the clients caption and
    // still carries a fallback statement over all columns.
    const ConsultaLike clientes = ArmaConsultaLike(tabla, texto, {}, false, entorno({{"VT_CLIENTES", {"*", "", ""}}}));
    EXPECT_EQ(clientes.tipo, Tipo::SinCampos);
    EXPECT_EQ(clientes.aviso, QStringLiteral("No hay seleccionados campos personalizados para la consulta de Clientes"));
    EXPECT_EQ(clientes.sentenciaAviso, QStringLiteral("SELECT top 1000 * FROM VT_CLIENTES  with(nolock) "));

    tabla = QStringLiteral("OTRA_TABLA");
    // An unknown table also gets the notice, here with the suppliers caption, but no fallback
    // statement.
    const ConsultaLike otra = ArmaConsultaLike(tabla, texto, {}, false, entorno());
    EXPECT_EQ(otra.aviso, QStringLiteral("No hay seleccionados campos personalizados para la consulta de Proveedores"));
    EXPECT_TRUE(otra.sentenciaAviso.isEmpty());
}

TEST(ConsultaLike, TropaMasksAreCreatedOnceWhenMissing)
{
    EntornoLike e = entorno();
    int creadas = 0;
    bool creada = false;
    // The default lookup is kept so that tables other than V_MV_TROPA still answer from the map.
    const auto buscaMascara = e.condicionMascara;
    // V_MV_TROPA reports no mask until creaMascarasTropa has run once.
    e.condicionMascara = [&](const QString& t, QString& c) {
        if (t.compare(QLatin1String("V_MV_TROPA"), Qt::CaseInsensitive) != 0)
            return buscaMascara(t, c);
        c.clear();
        return creada;
    };
    // Every table gets the tropa columns here, so the expected statement depends only on the table
    // code and the text.
    e.camposMascara = [](const QString&, QString& campos, QString& primero) {
        campos = QStringLiteral("FechaDte,Dte,IdTropa");
        primero = QStringLiteral("FechaDte");
    };
    e.creaMascarasTropa = [&](const QString&) {
        ++creadas;
        creada = true;
    };
    QString tabla = QStringLiteral("V_MV_TROPA");
    QString texto = QStringLiteral("12");
    const ConsultaLike c = ArmaConsultaLike(tabla, texto, {}, false, e);
    EXPECT_EQ(creadas, 1);
    EXPECT_EQ(c.sentencia, QStringLiteral("SELECT top 1000 FechaDte,Dte,IdTropa FROM V_MV_TROPA  with(nolock) WHERE DTe LIKE '%12%'"));
    // The second call finds the mask already created, so the creation callback count stays at 1.
    ArmaConsultaLike(tabla, texto, {}, false, e);
    EXPECT_EQ(creadas, 1);
}

} // namespace
