/*
 * These tests check the statement builder and the Oracle adapter. AgregaCampoValor collects field
 * and value pairs in the global gCamposSQL. AgregaSentencia and AgregaColumnasValores turn that
 * list into INSERT or UPDATE text, and AgregaSentencia adds it to gSentencias. ArmaCondicion joins
 * one field against several values, and AdaptaSQLOracle rewrites SQL only when gDB().gConnString
 * names the Oracle provider. The lists are globals, so every test depends on the StartupTest reset
 * running between tests.
 */
#include "StartupFixture.h"

#include "startup/QueryRoutines.h"
#include "startup/StatementBuilder.h"

#include "db/DB_Dll.h"
#include "platform/vb/VbError.h"

using namespace startup;

namespace {

TEST_F(StartupTest, AgregaCampoValorWritesLiteralsByMarker)
{
    struct Case {
        QString campo;
        QString valor;
        QString tipo;
        QString dato;
        QString valorDespues; // the caller's variable afterwards
    };
    // Traced: "@" turns "1.234,5" into 1234.5 and leaves the caller's text alone. "#" strips the
    // quote from "1'2" and also writes "12" back to the caller. With "@", "1'000,5" becomes
    // 1000.5, while the caller's variable is left as "1000,5". An empty marker writes "GETDATE()"
    // as it stands, and "null" in any case becomes Null under either marker.
    const Case cases[] = {
        {QStringLiteral("Nombre"), QStringLiteral("O'Hara"), QStringLiteral("'"),
         QStringLiteral("'O''Hara'"), QStringLiteral("O'Hara")},
        {QStringLiteral("Importe"), QStringLiteral("1.234,5"), QStringLiteral("@"),
         QStringLiteral("1234.5"), QStringLiteral("1.234,5")},
        {QStringLiteral("Baja"), QStringLiteral("null"), QStringLiteral("'"), QStringLiteral("Null"),
         QStringLiteral("null")},
        {QStringLiteral("Cant"), QStringLiteral("NULL"), QStringLiteral("@"), QStringLiteral("Null"),
         QStringLiteral("NULL")},
        {QStringLiteral("Alta"), QStringLiteral("GETDATE()"), QString(), QStringLiteral("GETDATE()"),
         QStringLiteral("GETDATE()")},
        {QStringLiteral("Id"), QStringLiteral("1'2"), QStringLiteral("#"), QStringLiteral("12"),
         QStringLiteral("12")},
        {QStringLiteral("Total"), QStringLiteral("1'000,5"), QStringLiteral("@"), QStringLiteral("1000.5"),
         QStringLiteral("1000,5")},
    };
    // Only the first call starts a list; every later call appends, so the list ends with one entry
    // per case.
    bool nuevo = true;
    for (const Case& c : cases) {
        QString valor = c.valor;
        AgregaCampoValor(c.campo, valor, c.tipo, nuevo);
        nuevo = false;
        EXPECT_EQ(gCamposSQL.back().CampoNombre, c.campo);
        EXPECT_EQ(gCamposSQL.back().CampoDato, c.dato) << c.valor.toStdString();
        EXPECT_EQ(valor, c.valorDespues);
    }
    EXPECT_EQ(gCamposSQL.size(), std::size(cases));

    QString valor = QStringLiteral("x");
    AgregaCampoValor(QStringLiteral("Solo"), valor, QStringLiteral("'"), true);
    EXPECT_EQ(gCamposSQL.size(), 1u); // a new statement starts a new list
}

TEST_F(StartupTest, AgregaCampoValorNeedsAStartedList)
{
    QString valor = QStringLiteral("1");
    // Appending with the new-list flag false before any list has been started throws instead of
    // adding an entry.
    EXPECT_THROW(AgregaCampoValor(QStringLiteral("A"), valor, QStringLiteral("@"), false), vb::VbError);
}

TEST_F(StartupTest, AgregaSentenciaBuildsInsertsAndUpdatesInCallOrder)
{
    // The list starts with one empty statement, so the statements built below land at indexes 1 to
    // 3.
    gSentencias = QStringList{QString()}; // as the access log starts it
    QString pc = QStringLiteral("PC1"), ana = QStringLiteral("ANA");
    AgregaCampoValor(QStringLiteral("Maquina"), pc, QStringLiteral("'"), true);
    AgregaCampoValor(QStringLiteral("Usuario"), ana, QStringLiteral("'"), false);
    QString sinCondicion;
    // An INSERT that does not keep its fields leaves the list as a single empty element.
    AgregaSentencia(gCamposSQL, gSentencias, QStringLiteral("Control_Acceso"), false, sinCondicion, false);
    ASSERT_EQ(gCamposSQL.size(), 1u); // one empty element
    EXPECT_TRUE(gCamposSQL[0].CampoNombre.isEmpty());

    QString hora = QStringLiteral("17:05"), uno = QStringLiteral("1");
    AgregaCampoValor(QStringLiteral("HoraSalida"), hora, QStringLiteral("'"), true);
    AgregaCampoValor(QStringLiteral("Cerrado"), uno, QStringLiteral("@"), false);
    QString condicion = QStringLiteral("ID = 5");
    // An UPDATE rewrites the caller's condition to " WHERE ID = 5". It is appended after a joining
    // blank, hence the double space in the statement, and the last argument true keeps both
    // fields.
    AgregaSentencia(gCamposSQL, gSentencias, QStringLiteral("Control_Acceso"), true, condicion, true);
    EXPECT_EQ(condicion, QStringLiteral(" WHERE ID = 5"));
    EXPECT_EQ(gCamposSQL.size(), 2u); // kept

    QString conWhere = QStringLiteral("x.id = 1 where y = 2");
    // A condition that already contains "where" is used exactly as given, so the text has no WHERE
    // of its own before "x.id".
    AgregaSentencia(gCamposSQL, gSentencias, QStringLiteral("T"), true, conWhere, false);
    EXPECT_EQ(conWhere, QStringLiteral("x.id = 1 where y = 2"));

    EXPECT_EQ(gSentencias,
              (QStringList{QString(),
                           QStringLiteral("INSERT INTO Control_Acceso (Maquina,Usuario) VALUES ('PC1','ANA')"),
                           QStringLiteral("UPDATE Control_Acceso SET HoraSalida = '17:05',Cerrado = 1  WHERE ID = 5"),
                           QStringLiteral("UPDATE T SET HoraSalida = '17:05',Cerrado = 1 x.id = 1 where y = 2")}));
}

TEST_F(StartupTest, AgregaColumnasValoresAppendsAndEmpties)
{
    QString a = QStringLiteral("A'1"), b = QStringLiteral("2,5");
    AgregaCampoValor(QStringLiteral("Codigo"), a, QStringLiteral("'"), true);
    AgregaCampoValor(QStringLiteral("Cantidad"), b, QStringLiteral("@"), false);
    QString texto = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
    // " (columns) VALUES (values)" is appended straight to the given text. Quotes are doubled and
    // the decimal comma becomes ".", and false keeps the list.
    AgregaColumnasValores(texto, gCamposSQL, false);
    EXPECT_EQ(texto, QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES (Codigo,Cantidad) VALUES ('A''1',2.5)"));
    EXPECT_EQ(gCamposSQL.size(), 2u);
    QString otro;
    AgregaColumnasValores(otro, gCamposSQL, true);
    EXPECT_TRUE(gCamposSQL.empty());
    QString nada;
    // Once the list has been emptied, both builders throw rather than write an empty column list.
    EXPECT_THROW(AgregaColumnasValores(nada, gCamposSQL, true), vb::VbError);
    QString condicion;
    EXPECT_THROW(AgregaSentencia(gCamposSQL, gSentencias, QStringLiteral("T"), false, condicion, false),
                 vb::VbError);
}

TEST_F(StartupTest, ArmaCondicionTable)
{
    struct Case {
        QString campo;
        QStringList valores;
        QString conector;
        QString comilla;
        QVariant nulos;
        bool omitir;
        QString esperado;
    };
    const QString id = QStringLiteral(" idarticulo ");
    const QString OR = QStringLiteral(" OR ");
    const QString q = QStringLiteral("'");
    // Traced: the field is used verbatim with its blanks, and each comparison is joined by the
    // connector. A nulls flag of true or "True" adds the connector and "c is null " with a
    // trailing blank. An empty QVariant adds nothing. With the skip flag false, a blank value "  "
    // is kept and quoted.
    const Case cases[] = {
        {id, {QStringLiteral("A1"), QStringLiteral("B2")}, OR, q, false, false,
         QStringLiteral(" idarticulo ='A1' OR  idarticulo ='B2'")},
        {QStringLiteral("nombre"), {QStringLiteral("O'Hara")}, OR, q, false, false,
         QStringLiteral("nombre='O''Hara'")},
        {QStringLiteral("id"), {QStringLiteral("5"), QStringLiteral("6")}, OR, QString(), false, false,
         QStringLiteral("id=5 OR id=6")},
        {QStringLiteral("c"), {QStringLiteral("A"), QString(), QStringLiteral("B")}, OR, q, false, true,
         QStringLiteral("c='A' OR c='B'")},
        {QStringLiteral("c"), {QStringLiteral("A"), QStringLiteral("  "), QStringLiteral("B")}, OR, q, false,
         false, QStringLiteral("c='A' OR c='  ' OR c='B'")},
        {QStringLiteral("c"), {QString(), QStringLiteral("B"), QString()}, OR, q, false, true,
         QStringLiteral("c='' OR c='B'")},
        {QStringLiteral("c"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
         QStringLiteral(" AND "), q, true, false,
         QStringLiteral("c='A' AND c='B' AND c='C' AND c is null ")},
        {QStringLiteral("c"), {QStringLiteral("A")}, OR, q, QVariant(), false, QStringLiteral("c='A'")},
        {QStringLiteral("c"), {QStringLiteral("A")}, OR, q, QStringLiteral("True"), false,
         QStringLiteral("c='A' OR c is null ")},
        // What cannot be built selects nothing.
        {QStringLiteral("c"), {QStringLiteral("A")}, OR, q, QStringLiteral("quizas"), false,
         QStringLiteral("1=0")},
        {QStringLiteral("c"), {}, OR, q, false, false, QStringLiteral("1=0")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArmaCondicion(c.campo, QStringLiteral("="), c.valores, c.conector, c.comilla, c.nulos,
                                c.omitir),
                  c.esperado)
            << c.valores.join(QLatin1Char('|')).toStdString();
}

TEST_F(StartupTest, AdaptaSQLOracleOnlyOnOracleConnections)
{
    const QString top = QStringLiteral("Select TOP 1 * from Control_Acceso  with(nolock) ");
    // Only the provider counts. The second connection string mentions the word in its data source
    // and password, and still nothing is rewritten.
    gDB().gConnString = QStringLiteral("Provider=SQLOLEDB;Data Source=srv");
    EXPECT_EQ(AdaptaSQLOracle(QStringLiteral("LEN")), QStringLiteral("LEN"));
    EXPECT_EQ(AdaptaSQLOracle(top), top);
    // a value holding the word is no Oracle connection
    gDB().gConnString = QStringLiteral("Provider=SQLOLEDB;Data Source=oracle1;Password=oracle2024");
    EXPECT_EQ(AdaptaSQLOracle(QStringLiteral("LEN")), QStringLiteral("LEN"));
    EXPECT_EQ(AdaptaSQLOracle(top), top);

    gDB().gConnString = QStringLiteral("Provider=OraOLEDB.Oracle;Data Source=srv");
    // A bare "len" in any case becomes LENGTH, but the same word inside a full statement is left
    // untouched.
    EXPECT_EQ(AdaptaSQLOracle(QStringLiteral("len")), QStringLiteral("LENGTH"));
    EXPECT_EQ(AdaptaSQLOracle(QStringLiteral("select len(x) from t")), QStringLiteral("select len(x) from t"));
    // TOP 1 is removed, leaving its blanks, and " WHERE ROWNUM <=  1 " is appended because the
    // statement has no WHERE.
    EXPECT_EQ(AdaptaSQLOracle(top),
              QStringLiteral("Select  *  from Control_Acceso  with(nolock)  WHERE ROWNUM <=  1 "));
    EXPECT_EQ(AdaptaSQLOracle(QStringLiteral("select a from t")), QStringLiteral("select a from t"));
    // This TOP form is refused with a VbError, not passed through unchanged.
    EXPECT_THROW(AdaptaSQLOracle(QStringLiteral("select top 5 a from t")), vb::VbError);
}

// A TOP statement with a WHERE of its own gets the row limit joined with AND.
TEST_F(StartupTest, AdaptaSQLOracleJoinsTheRowLimitToAWhere)
{
    gDB().gConnString = QStringLiteral("Provider=OraOLEDB.Oracle;Data Source=srv");
    const struct {
        const char* sql;
        const char* oracle;
    } casos[] = {
        {"SELECT TOP 1 * FROM T WHERE A = 1", "SELECT  *  FROM T WHERE ( A = 1) AND ROWNUM <=  1 "},
        {"SELECT TOP 1 * FROM T where A = 1 OR B = 2", "SELECT  *  FROM T where ( A = 1 OR B = 2) AND ROWNUM <=  1 "},
        {"SELECT TOP 2 * FROM T WHERE A = 1 ORDER BY B", "SELECT  *  FROM T WHERE ( A = 1 ) AND ROWNUM <=  2  ORDER BY B"},
        // A WHERE inside parentheses or a literal is not the statement's own.
        {"SELECT TOP 1 * FROM (SELECT * FROM T WHERE A = 1) X",
         "SELECT  *  FROM (SELECT * FROM T WHERE A = 1) X WHERE ROWNUM <=  1 "},
        {"SELECT TOP 1 * FROM T WHERE N = ' where ' AND (B = 1 OR C = 2)",
         "SELECT  *  FROM T WHERE ( N = ' where ' AND (B = 1 OR C = 2)) AND ROWNUM <=  1 "},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AdaptaSQLOracle(QString::fromLatin1(c.sql)), QString::fromLatin1(c.oracle)) << c.sql;
}

} // namespace
