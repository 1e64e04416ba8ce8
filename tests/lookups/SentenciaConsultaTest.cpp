/*
 * Tests ArmaSentenciaConsulta, which turns a lookup source into a SentenciaArmada. The result is
 * Armada with its SQL, SinConfigurar or LecturaFallida, and the call may rewrite the caller's
 * Where and CampoBusqueda. A given statement is used with the condition appended. A table code
 * goes first to a mask record in a temporary masks file, then to the table's own columns from the
 * columnas callback. An optional statement in the arguments is returned as it stands.
 * FilasConsulta turns the row-limit setting into the TOP count.
 */
#include "lookups/SentenciaConsulta.h"

#include "lookups/MascaraConsulta.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace lookups;

// Lets gtest print a SentenciaArmada as its state name and statement; estado indexes the names, so
// their order must follow the enum.
void PrintTo(const SentenciaArmada& s, std::ostream* os)
{
    static const char* const estados[] = {"Armada", "SinConfigurar", "LecturaFallida"};
    *os << estados[s.estado] << " \"" << s.sentencia.toStdString() << '"';
}

namespace {

struct Mascara {
    const char* tabla;
    const char* campos;
    const char* condicion;
};

struct Caso {
    const char* nombre;
    const char* sql;
    std::vector<Mascara> mascaras;   // none: no masks file
    std::optional<QStringList> columnas; // the table's own columns; none: their read failed
    // Copied for each case, because the call changes the arguments.
    ArgumentosConsulta entrada;
    SentenciaArmada sentencia;
    QString where;                   // the caller's Where afterwards
    QString campoBusqueda;           // the caller's CampoBusqueda afterwards
};

// Arguments that carry only a condition and, if given, a search column.
ArgumentosConsulta conWhere(const QString& where, const QString& campo = {})
{
    ArgumentosConsulta a;
    a.Where = where;
    a.CampoBusqueda = campo;
    return a;
}

ArgumentosConsulta conOpcional(const QString& opcional)
{
    ArgumentosConsulta a;
    a.SentenciaOpcional = opcional;
    return a;
}

// The columns the callback reports for T. ID is never selected and the others come out in reverse
// order.
const QStringList kColumnasT{"ID", "CODIGO", "DESCRIPCION", "PRECIO"};
const SentenciaArmada kSinConfigurar{SentenciaArmada::SinConfigurar, {}};
const SentenciaArmada kLecturaFallida{SentenciaArmada::LecturaFallida, {}};

SentenciaArmada armada(const char* sentencia)
{
    return {SentenciaArmada::Armada, QString::fromUtf8(sentencia)};
}

const std::vector<Mascara> kMascarasT{{"T", "|CODIGO|DESCRIPCION|", ""}};

// V_MA_ARTICULOS is read from VT_MA_ARTICULOS, with SUSPENDIDO = 0 added for a mask. VT_CLIENTES
// gets Dada_De_Baja = 0 unless its mask has a condition. A mask's condition replaces the caller's,
// yet the caller's Where is still wrapped. With no masks file the bare code comes back. A select
// built from the table's own columns has no with(nolock) and is ordered by DESCRIPCION, or else by
// the first column after ID. An empty column list selects *. A failed column read gives
// LecturaFallida.
TEST(SentenciaConsulta, BuildsTheLookupStatementFromEverySource)
{
    // A condition is wrapped as " (cond) " unless it is one character or starts with "(". For a
    // given statement, Where then holds the whole " WHERE ..." clause. A mask's first column
    // becomes the ORDER BY and CampoBusqueda. A one-column mask with no search column is
    // SinConfigurar.
    const std::vector<Caso> casos{
        {"given statement in small letters", "select codigo from t", {}, {}, {}, armada("select codigo from t"), "", ""},
        {"given statement with a condition", "SELECT * FROM T", {}, {}, conWhere("A=1"),
         armada("SELECT * FROM T WHERE  (A=1) "), " WHERE  (A=1) ", ""},
        {"condition already in parentheses", "SELECT * FROM T", {}, {}, conWhere("(A=1)"),
         armada("SELECT * FROM T WHERE (A=1)"), " WHERE (A=1)", ""},
        {"a one-character condition stays as it is", "SELECT * FROM T", {}, {}, conWhere("x"),
         armada("SELECT * FROM T WHERE x"), " WHERE x", ""},
        {"a blank before the parenthesis wraps again", "SELECT * FROM T", {}, {}, conWhere(" (A=1)"),
         armada("SELECT * FROM T WHERE  ( (A=1)) "), " WHERE  ( (A=1)) ", ""},
        {"given article statement reads the articles view", "SELECT * FROM v_ma_articulos", {}, {}, {},
         armada("SELECT * FROM VT_MA_ARTICULOS"), "", ""},
        {"mask with two columns", "T", kMascarasT, {}, {},
         armada("SELECT TOP 1000 CODIGO,DESCRIPCION FROM T  with(nolock)  ORDER BY CODIGO"), "", "CODIGO"},
        {"mask found whatever the letter case", "t", kMascarasT, {}, {},
         armada("SELECT TOP 1000 CODIGO,DESCRIPCION FROM T  with(nolock)  ORDER BY CODIGO"), "", "CODIGO"},
        {"first of two masks of one table", "T", {{"T", "|CODIGO|DESCRIPCION|", ""}, {"T", "|OTRA|COSA|", ""}}, {}, {},
         armada("SELECT TOP 1000 CODIGO,DESCRIPCION FROM T  with(nolock)  ORDER BY CODIGO"), "", "CODIGO"},
        {"mask with one column and no search column", "T", {{"T", "|CODIGO|", ""}}, {}, {}, kSinConfigurar, "", ""},
        {"mask with one column and a search column", "T", {{"T", "|CODIGO|", ""}}, {}, conWhere("", "CODIGO"),
         armada("SELECT TOP 1000 CODIGO FROM T  with(nolock)  ORDER BY CODIGO"), "", "CODIGO"},
        {"article mask reads the view of live articles", "V_MA_ARTICULOS",
         {{"V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|", ""}}, {}, {},
         armada("SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE SUSPENDIDO = 0 "
                "ORDER BY DESCRIPCION"), "", "DESCRIPCION"},
        {"clients' own condition replaces the removed-clients filter", "VT_CLIENTES",
         {{"VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|", "ZONA = 1"}}, {}, {},
         armada("SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES  with(nolock)  WHERE ZONA = 1 "
                "ORDER BY RAZON_SOCIAL"), "", "RAZON_SOCIAL"},
        {"clients without a condition leave the removed ones out", "VT_CLIENTES",
         {{"VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|", ""}}, {}, {},
         armada("SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 "
                "ORDER BY RAZON_SOCIAL"), "", "RAZON_SOCIAL"},
        {"the caller's condition serves a mask without one", "VT_CLIENTES",
         {{"VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|", ""}}, {}, conWhere("A=1"),
         armada("SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES  with(nolock)  WHERE  (A=1)  "
                "ORDER BY RAZON_SOCIAL"), " (A=1) ", "RAZON_SOCIAL"},
        {"a mask's condition replaces the caller's", "MA_CUENTAS",
         {{"MA_CUENTAS", "|DESCRIPCION|CODIGO|", "TITULO = 0"}}, {}, conWhere(" TIPOVISTA= 'PR'"),
         armada("SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  WHERE TITULO = 0 "
                "ORDER BY DESCRIPCION"), " ( TIPOVISTA= 'PR') ", "DESCRIPCION"},
        {"no masks file: the bare code", "T", {}, kColumnasT, {}, armada("T"), "", ""},
        {"own columns reversed, ID left out", "T", {{"OTRA", "|A|B|", ""}}, kColumnasT, {},
         armada("SELECT TOP 1000 PRECIO,DESCRIPCION,CODIGO FROM T  ORDER BY DESCRIPCION"), "", "DESCRIPCION"},
        {"own columns with a condition", "T", {{"OTRA", "|A|B|", ""}}, kColumnasT, conWhere("A=1"),
         armada("SELECT TOP 1000 PRECIO,DESCRIPCION,CODIGO FROM T WHERE   (A=1)  ORDER BY DESCRIPCION"),
         " (A=1) ", "DESCRIPCION"},
        {"own columns without a description: the first one searched", "T", {{"OTRA", "|A|B|", ""}},
         QStringList{"ID", "CODIGO", "PRECIO"}, conWhere("", "OTRO"),
         armada("SELECT TOP 1000 PRECIO,CODIGO FROM T  ORDER BY CODIGO"), "", "CODIGO"},
        {"deposits by their own columns", "V_TA_DEPOSITO", {{"OTRA", "|A|B|", ""}}, {}, {},
         armada("SELECT TOP 1000 Descripcion,IdDeposito,UnidadNegocio FROM V_TA_DEPOSITO  ORDER BY IDDEPOSITO"),
         "", "IDDEPOSITO"},
        {"optional statement as it stands", "T", {{"OTRA", "|A|B|", ""}}, kColumnasT,
         conOpcional("select DESCRIPCION,CODIGO from T "), armada("select DESCRIPCION,CODIGO from T "), "", ""},
        {"a table without columns", "T", {{"OTRA", "|A|B|", ""}}, QStringList(), conWhere("", "CODIGO"),
         armada("SELECT TOP 1000  *  FROM T  ORDER BY CODIGO"), "", "CODIGO"},
        {"columns that could not be read build nothing", "NO_EXISTE", {{"OTRA", "|A|B|", ""}}, std::nullopt,
         conWhere("", "CODIGO"), kLecturaFallida, "", "CODIGO"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case gets its own folder, so a case with no masks has no masks file at all.
        QTemporaryDir carpeta;
        FuenteConsulta fuente;
        fuente.usarMascaras = true;
        fuente.rutaMascaras = carpeta.filePath(QStringLiteral("consultas.tqf"));
        for (const Mascara& m : caso.mascaras) {
            MascaraConsulta registro;
            registro.MascaraTabla = QString::fromUtf8(m.tabla);
            registro.MascaraCampos = QString::fromUtf8(m.campos);
            registro.MascaraCondicion = QString::fromUtf8(m.condicion);
            AgregaMascara(fuente.rutaMascaras, registro);
        }
        // The callback returns this list whatever table it is asked about, so one case cannot see
        // another's columns.
        const std::optional<QStringList> columnas = caso.columnas;
        fuente.columnas = [columnas](const QString&) { return columnas; };
        ArgumentosConsulta a = caso.entrada;
        // The Where and CampoBusqueda checks then show what the call left in the arguments.
        EXPECT_EQ(ArmaSentenciaConsulta(QString::fromUtf8(caso.sql), a, fuente), caso.sentencia);
        EXPECT_EQ(a.Where, caso.where);
        EXPECT_EQ(a.CampoBusqueda, caso.campoBusqueda);
    }
}

TEST(SentenciaConsulta, RowLimitComesFromTheSetting)
{
    // A setting of 0, blank or not a number falls back to 1000. A fraction rounds, 12.6 to 13 and
    // 12.5 to 12, and inner blanks are dropped, so "2 50" gives 250.
    const std::vector<std::pair<QString, long>> casos{
        {"0", 1000}, {"", 1000}, {" ", 1000}, {"abc", 1000}, {"50", 50}, {"12.6", 13}, {"12.5", 12}, {"2 50", 250},
    };
    for (const auto& [texto, filas] : casos)
        EXPECT_EQ(FilasConsulta(texto), filas) << texto.toStdString();
}

TEST(SentenciaConsulta, MaskStatementCarriesTheRowLimit)
{
    QTemporaryDir carpeta;
    FuenteConsulta fuente;
    // Setting filas to 50 makes the mask statement use TOP 50 instead of the default 1000.
    fuente.filas = 50;
    fuente.usarMascaras = true;
    fuente.rutaMascaras = carpeta.filePath(QStringLiteral("consultas.tqf"));
    MascaraConsulta registro;
    registro.MascaraTabla = QStringLiteral("T");
    registro.MascaraCampos = QStringLiteral("|CODIGO|DESCRIPCION|");
    AgregaMascara(fuente.rutaMascaras, registro);
    ArgumentosConsulta a;
    EXPECT_EQ(ArmaSentenciaConsulta(QStringLiteral("T"), a, fuente),
              armada("SELECT TOP 50 CODIGO,DESCRIPCION FROM T  with(nolock)  ORDER BY CODIGO"));
}

} // namespace
