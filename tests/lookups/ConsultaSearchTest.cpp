/*
 * Exercises the lookup service's ConsultaSearch through the ConsultaTest fixture. Each test writes
 * the default or its own masks and sets request fields on consulta() and on an ArgumentosConsulta.
 * It then plays the list window through juegaLista and checks the statement, the returned values
 * and how the request fields are left afterwards. The later tests make the recording opener refuse
 * or fail statements. They expect each failure to raise one prompt box, show no window where
 * stated, and return no value.
 */
#include "ConsultaFixture.h"

#include "lookups/CreaMascarasDefault.h"
#include "lookups/Lib_FrmCons3.h"
#include "platform/controls/RowListView.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/Strings.h"

#include <QComboBox>

using namespace lookups;

namespace {

using ui::answer::vbAbort;
using ui::answer::vbOK;

// The rows' values in column `columna` (from 1).
QStringList columna(const Lib_FrmCons3& w, int columna)
{
    QStringList valores;
    // Rows are counted from 1 here, as TextoCelda takes them.
    for (int r = 1; r <= w.ListView1->rows().rows(); ++r)
        valores.append(w.TextoCelda(r, columna));
    return valores;
}

void eligeFila(Lib_FrmCons3& w, const QString& primeraColumna)
{
    // Busqueda answers a row counted from 1; a result of 0 or less means the text was not found.
    // setSelectedRow counts from 0, hence the minus one.
    const long fila = w.Busqueda(0, primeraColumna);
    ASSERT_GT(fila, 0) << primeraColumna.toStdString();
    w.ListView1->setSelectedRow(static_cast<int>(fila) - 1);
}

QStringList cuentasDeProveedores(testkit::TempDatabase& database)
{
    ado::Recordset rs;
    // Reads the supplier codes straight from GESTION, sorted by code, so the list can be compared
    // with the table itself.
    rs.Open(QStringLiteral("SELECT CODIGO FROM VT_PROVEEDORES ORDER BY CODIGO"), database.gestion());
    QStringList codigos;
    for (; !rs.Eof(); rs.MoveNext())
        codigos.append(rs[0].Value().toString());
    return codigos;
}

TEST_F(ConsultaTest, CostCentreOfTheQuoteHeaderByTheTablesOwnColumns)
{
    CreaMascarasDefault();
    // CampoDevuelto is set before the call and must be empty afterwards, because the service
    // clears it once the lookup ends.
    consulta().CampoDevuelto = QStringLiteral("CODIGO");
    QString sentencia;
    const int ventanas = juegaLista([&](Lib_FrmCons3& w) {
        sentencia = w.sql;
        EXPECT_EQ(w.ListView1->rows().rows(), 12);
        EXPECT_EQ(w.ListView1->rows().caption(0), QStringLiteral("DESCRIPCION"));
        eligeFila(w, QStringLiteral("compras"));
        w.CmdAceptar_Click();
    }, [&] { consulta().ConsultaSearch(QStringLiteral("TA_CCOSTO")); });
    EXPECT_EQ(ventanas, 1);
    // The trailing blank belongs to the expected statement.
    EXPECT_EQ(sentencia, QStringLiteral("SELECT TOP 1000 DESCRIPCION,CODIGO FROM TA_CCOSTO  ORDER BY DESCRIPCION "));
    // Codes come back as stored, with their leading blanks: the "compras" row's code is "   2".
    EXPECT_EQ(consulta().ValorDevuelto.toString(), QStringLiteral("   2"));
    EXPECT_EQ(consulta().Valores, QStringList());
    EXPECT_EQ(consulta().Cantidades, QVariantList());
    EXPECT_TRUE(consulta().CampoDevuelto.isEmpty());
}

TEST_F(ConsultaTest, ProviderAccountOfTheQuoteHeaderListsOnlyProviders)
{
    CreaMascarasDefault();
    consulta().CampoDevuelto = QStringLiteral("CODIGO");
    ArgumentosConsulta a;
    a.Where = QStringLiteral(" TIPOVISTA= 'PR'");
    QStringList codigos;
    juegaLista([&](Lib_FrmCons3& w) {
        codigos = columna(w, 2);
        w.ListView1->setSelectedRow(0);
        w.CmdAceptar_Click();
    }, [&] { consulta().ConsultaSearch(QStringLiteral("MA_CUENTAS"), a); });
    // The list is sorted by description and the reference codes by code, so both are sorted before
    // comparing.
    codigos.sort();
    EXPECT_EQ(codigos, cuentasDeProveedores(database));
    EXPECT_TRUE(codigos.contains(consulta().ValorDevuelto.toString()));
    // The caller's Where comes back rewritten, wrapped in parentheses with a blank on each side.
    EXPECT_EQ(a.Where, QStringLiteral(" ( TIPOVISTA= 'PR') "));
    EXPECT_EQ(a.CampoBusqueda, QStringLiteral("DESCRIPCION"));
}

TEST_F(ConsultaTest, CancelLeavesNoListAndResetsTheRequest)
{
    CreaMascarasDefault();
    consulta().CampoDevuelto = QStringLiteral("CODIGO");
    // Checks and CmpsDevueltos are set only to show that a cancelled lookup resets them too.
    consulta().Checks = true;
    ArgumentosConsulta a;
    a.CmpsDevueltos = QStringList{QStringLiteral("CODIGO")};
    juegaLista([&](Lib_FrmCons3& w) {
        w.ListView1->setSelectedRow(0);
        w.show();
        w.close(); // the frame's close box cancels
    }, [&] { consulta().ConsultaSearch(QStringLiteral("TA_CCOSTO"), a); });
    EXPECT_EQ(consulta().ValorDevuelto.toString(), QString());
    EXPECT_FALSE(consulta().Valores.has_value());
    EXPECT_TRUE(consulta().CampoDevuelto.isEmpty());
    EXPECT_FALSE(consulta().Checks);
    EXPECT_FALSE(a.CmpsDevueltos.has_value());
}

TEST_F(ConsultaTest, ChecksReturnTheCheckedRowsAndStartUnchecked)
{
    CreaMascarasDefault();
    consulta().CampoDevuelto = QStringLiteral("CODIGO");
    consulta().Checks = true;
    ArgumentosConsulta a;
    // Default values are given, yet the test expects every row to start unchecked.
    a.ValoresDefault = QStringLiteral("   1,   2");
    bool algunaMarcada = true;
    juegaLista([&](Lib_FrmCons3& w) {
        EXPECT_TRUE(w.ListView1->checkboxes());
        algunaMarcada = false;
        for (int r = 0; r < w.ListView1->rows().rows(); ++r)
            algunaMarcada = algunaMarcada || w.ListView1->rows().checked(r);
        // Ventas is checked before Calidad, but Calidad sorts first, so its code "   9" comes
        // before Ventas' "   6".
        w.ListView1->rows().setChecked(static_cast<int>(w.Busqueda(0, QStringLiteral("Ventas"))) - 1, true);
        w.ListView1->rows().setChecked(static_cast<int>(w.Busqueda(0, QStringLiteral("Calidad"))) - 1, true);
        w.CmdAceptar_Click();
    }, [&] { consulta().ConsultaSearch(QStringLiteral("TA_CCOSTO"), a); });
    EXPECT_FALSE(algunaMarcada);
    // In list order: the list is sorted by description.
    EXPECT_EQ(consulta().Valores, (QStringList{QStringLiteral("   9"), QStringLiteral("   6")}));
    EXPECT_FALSE(consulta().Checks);
}

TEST_F(ConsultaTest, SeveralReturnedColumnsAndUnknownNames)
{
    CreaMascarasDefault();
    ArgumentosConsulta a;
    // Names are matched without regard to case. Here NO_EXISTE comes back as "   8", the same
    // value as codigo.
    a.CmpsDevueltos = QStringList{QStringLiteral("codigo"), QStringLiteral("NO_EXISTE"), QStringLiteral("Descripcion")};
    juegaLista([&](Lib_FrmCons3& w) {
        eligeFila(w, QStringLiteral("Sistemas"));
        w.CmdAceptar_Click();
    }, [&] { consulta().ConsultaSearch(QStringLiteral("TA_CCOSTO"), a); });
    EXPECT_EQ(consulta().Valores,
              (QStringList{QStringLiteral("   8"), QStringLiteral("   8"), QStringLiteral("Sistemas")}));
    // No return column named: the value taken last.
    EXPECT_EQ(consulta().ValorDevuelto.toString(), QStringLiteral("Sistemas"));
    EXPECT_FALSE(a.CmpsDevueltos.has_value());
}

TEST_F(ConsultaTest, EveryLookupGetsAFreshWindow)
{
    CreaMascarasDefault();
    std::vector<int> filas;
    const int ventanas = juegaLista([&](Lib_FrmCons3& w) {
        filas.push_back(w.ListView1->rows().rows());
        // A filter typed into the first window must not carry over: the second lookup again lists
        // all 12 rows.
        w.CmbSearch[0]->setEditText(QStringLiteral("Com"));
        w.NuevaBusqueda(0);
        w.CmdCancelar_Click();
    }, [&] {
        consulta().ConsultaSearch(QStringLiteral("TA_CCOSTO"));
        consulta().ConsultaSearch(QStringLiteral("TA_CCOSTO"));
    });
    EXPECT_EQ(ventanas, 2);
    EXPECT_EQ(filas, (std::vector<int>{12, 12}));
}

TEST_F(ConsultaTest, MaskWithOneColumnAndNoSearchColumnAsksForConfiguration)
{
    // A mask with one column and no search column is refused before any list is built.
    agregaMascara(QStringLiteral("TA_CCOSTO"), QStringLiteral("|CODIGO|"));
    consulta().ValorDevuelto = QStringLiteral("anterior");
    consulta().Valores = QStringList{QStringLiteral("anterior")};
    consulta().CampoDevuelto = QStringLiteral("CODIGO");
    prompts.expect(QStringLiteral("Debe configurar la consulta para esta tabla"), vbOK);
    ArgumentosConsulta a;
    a.CmpsDevueltos = QStringList{QStringLiteral("CODIGO")};
    const int ventanas = juegaLista([](Lib_FrmCons3&) {}, [&] {
        consulta().ConsultaSearch(QStringLiteral("TA_CCOSTO"), a);
    });
    EXPECT_EQ(ventanas, 0);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].title, QStringLiteral("Aviso al operador"));
    // Unlike a list that fails to load, this refusal leaves the previous values, CampoDevuelto and
    // CmpsDevueltos untouched.
    EXPECT_EQ(consulta().ValorDevuelto.toString(), QStringLiteral("anterior"));
    EXPECT_EQ(consulta().Valores, QStringList{QStringLiteral("anterior")});
    EXPECT_EQ(consulta().CampoDevuelto, QStringLiteral("CODIGO"));
    EXPECT_TRUE(a.CmpsDevueltos.has_value());
}

// A list whose statement the database refuses (a mask naming a missing
// table or column, a given statement) is reported and answers nothing: the
// choice of the lookup before it must not reach the caller's field.
TEST_F(ConsultaTest, AListThatCannotBeLoadedAnswersNothing)
{
    // The three sources are a mask on a missing table, a mask on a missing column and a raw
    // statement on that column. Each one is refused by the database.
    agregaMascara(QStringLiteral("MA_INEXISTENTE"), QStringLiteral("|CODIGO|DESCRIPCION|"));
    agregaMascara(QStringLiteral("TA_CCOSTO"), QStringLiteral("|CODIGO|NO_HAY|"));
    for (const char* sql : {"MA_INEXISTENTE", "TA_CCOSTO", "SELECT CODIGO, NO_HAY FROM TA_CCOSTO"}) {
        SCOPED_TRACE(sql);
        consulta().ValorDevuelto = QStringLiteral("   1");
        consulta().Valores = QStringList{QStringLiteral("   1")};
        // Abort answers the error box each source raises, which the final count expects to be one
        // per source.
        prompts.answer(vbAbort);
        const int ventanas = juegaLista([](Lib_FrmCons3&) {}, [&] {
            consulta().ConsultaSearch(QString::fromLatin1(sql));
        });
        EXPECT_EQ(ventanas, 0);
        EXPECT_EQ(consulta().ValorDevuelto.toString(), QString());
        EXPECT_FALSE(consulta().Valores.has_value());
    }
    EXPECT_EQ(prompts.boxes().size(), 3u);
}

// Every lookup the program's own default masks define, and the deposits by
// their own columns, open on the embedded demo database and list its rows.
TEST_F(ConsultaTest, TheDefaultMasksLookupsOpenOnTheDemoData)
{
    CreaMascarasDefault();
    const struct {
        const char* tabla;
        bool porMascara;
    } casos[] = {
        {"V_MA_ARTICULOS", true},  {"VT_CLIENTES", true},         {"VT_PROVEEDORES", true},
        {"MA_CONTACTOS", true},    {"V_TA_VENDEDORES", true},     {"V_TA_TECNICOS", true},
        {"V_MA_MANTENIMIENTOS", true}, {"MA_CUENTAS", true},     {"V_TA_Tareas", true},
        {"V_TA_UnidadNegocio", true}, {"V_TA_DEPOSITO", true},    {"V_TA_DEPOSITO", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        // V_TA_DEPOSITO appears twice, so it is listed both through its mask and by its own
        // columns.
        consulta().gUsarMascarasConsultas = c.porMascara;
        int filas = -1;
        const int ventanas = juegaLista([&](Lib_FrmCons3& w) { filas = w.ListView1->rows().rows(); }, [&] {
            consulta().ConsultaSearch(QString::fromLatin1(c.tabla));
        });
        EXPECT_EQ(ventanas, 1);
        EXPECT_GT(filas, 0);
    }
    // None of these lookups may raise any box.
    EXPECT_TRUE(prompts.boxes().empty());
}

// Each statement of a lookup refused once (the row limit setting, the
// table's own columns, the list): one box. Retry ends as the clean run, the
// chosen row's code handed back; Ignore and Abort show no window and answer
// nothing, whatever the lookup before it chose.
TEST_F(ConsultaTest, EveryRefusedStatementOfAListEndsInOneBox)
{
    CreaMascarasDefault();
    const struct {
        const char* tabla;
        const char* where;
    } casos[] = {{"TA_CCOSTO", ""}, {"MA_CUENTAS", " TIPOVISTA= 'PR'"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        QString elegido;
        testkit::runRefusalTable(caminoDeConsulta(
            [&] {
                // Set on every run, because the service clears CampoDevuelto after each lookup.
                consulta().CampoDevuelto = QStringLiteral("CODIGO");
                ArgumentosConsulta a;
                a.Where = QString::fromLatin1(c.where);
                bool aceptada = false;
                const int ventanas = juegaLista([&](Lib_FrmCons3& w) {
                    w.ListView1->setSelectedRow(0);
                    // Records the CODIGO of the first row before accepting, for the clean-run
                    // check.
                    elegido = w.TextoCelda(1, w.IndiceColumna(QStringLiteral("CODIGO")));
                    w.CmdAceptar_Click();
                    aceptada = w.result() == QDialog::Accepted;
                }, [&] { consulta().ConsultaSearch(QString::fromLatin1(c.tabla), a); });
                // A run that was not accepted must not have shown a window at all.
                EXPECT_TRUE(aceptada || ventanas == 0) << "a list that failed is not shown";
                return aceptada;
            },
            [&] {
                // The clean run must hand back exactly the non-blank code that was chosen.
                EXPECT_FALSE(vb::Trim(elegido).isEmpty());
                EXPECT_EQ(consulta().ValorDevuelto.toString(), elegido);
            }));
    }
}

// The table's columns could not be read: no statement is built from them,
// so the refusal is the only box and the list is never asked for.
TEST_F(ConsultaTest, ColumnsThatCouldNotBeReadBuildNoStatement)
{
    CreaMascarasDefault();
    for (const int respuesta : {ui::answer::vbIgnore, vbAbort}) {
        SCOPED_TRACE(respuesta);
        // Only the column probe of TA_CCOSTO is refused, and only once. Both Ignore and Abort are
        // tried.
        recorder.state().refusedOnce = QStringList{QStringLiteral("select top 1 * from TA_CCOSTO")};
        const qsizetype antes = recorder.statements().size();
        const std::size_t cajas = prompts.boxes().size();
        prompts.answer(respuesta);
        const int ventanas = juegaLista([](Lib_FrmCons3&) {}, [&] {
            consulta().ConsultaSearch(QStringLiteral("TA_CCOSTO"));
        });
        EXPECT_EQ(ventanas, 0);
        EXPECT_EQ(prompts.boxes().size() - cajas, 1u);
        // After the refusal, the probe must be the only statement naming TA_CCOSTO; no list
        // statement follows it.
        EXPECT_EQ(recorder.statements().mid(antes).filter(QStringLiteral("TA_CCOSTO")),
                  QStringList{QStringLiteral("select top 1 * from TA_CCOSTO")});
    }
}

// Settings the service cannot read (every read of them refused): the first
// refusal is the only box, the settings after it are not asked for.
TEST_F(ConsultaTest, TheServiceStopsReadingItsSettingsAtTheFirstFailure)
{
    // Every statement naming TA_CONFIGURACION fails with a lock time-out.
    recorder.state().failuresByText.insert(QStringLiteral("TA_CONFIGURACION"), {testkit::lockTimeOut()});
    for (const int respuesta : {ui::answer::vbIgnore, vbAbort}) {
        SCOPED_TRACE(respuesta);
        // Each pass starts with a new service, so the settings are read again under the failure.
        resetConsulta();
        const std::size_t cajas = prompts.boxes().size();
        prompts.answer(respuesta);
        // Reading MuestraStock yields an empty value, and each pass adds exactly one box.
        EXPECT_TRUE(consulta().MuestraStock.isEmpty());
        EXPECT_EQ(prompts.boxes().size() - cajas, 1u);
    }
}

} // namespace
