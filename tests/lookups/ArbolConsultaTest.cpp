#include "ConsultaFixture.h"

#include "lookups/Lib_FrmCons3Tree.h"
#include "lookups/ModeloArbol.h"
#include "platform/vb/VbError.h"

#include <QComboBox>
#include <QTreeView>

using namespace lookups;

namespace {

using ui::answer::vbIgnore;

// Rows (code, description) of a statement that needs no table.
QString filas(const QStringList& codigos)
{
    QStringList partes;
    for (const QString& c : codigos)
        partes.append(QStringLiteral("SELECT '%1' AS CODIGO, 'D%1' AS DESCRIPCION").arg(c));
    return partes.join(QStringLiteral(" UNION ALL "));
}

// Each node's code and its parent's code, in the order added ("" is the root).
std::vector<std::pair<QString, QString>> padres(const Lib_FrmCons3Tree& w)
{
    const ModeloArbol& m = w.Nodos();
    std::vector<std::pair<QString, QString>> v;
    for (int n = 0; n < m.cantidad(); ++n)
        if (m.padre(n) >= 0)
            v.emplace_back(m.codigo(n), m.codigo(m.padre(n)));
    return v;
}

// A check box ticked or cleared as the user does it, through the view's model.
void marcaComoUsuario(Lib_FrmCons3Tree& w, int nodo, Qt::CheckState estado)
{
    w.TreeV->model()->setData(w.Nodos().indice(nodo), estado, Qt::CheckStateRole);
}

void selecciona(Lib_FrmCons3Tree& w, int nodo)
{
    w.TreeV->setCurrentIndex(w.Nodos().indice(nodo));
}

int seleccionado(const Lib_FrmCons3Tree& w)
{
    return ModeloArbol::nodo(w.TreeV->currentIndex());
}

class ArbolTest : public ConsultaTest {
protected:
    void carga(const QString& sql)
    {
        w.sql = sql;
        w.Cargar();
    }
    Lib_FrmCons3Tree w;
};

using Padres = std::vector<std::pair<QString, QString>>;

TEST_F(ArbolTest, AutomaticTreeHangsEachCodeUnderItsLongestLeadingCode)
{
    struct Caso {
        const char* nombre;
        QStringList codigos;
        Padres esperado;
    };
    const std::vector<Caso> casos{
        {"levels", {"1", "11", "111", "12", "2"}, {{"1", ""}, {"11", "1"}, {"111", "11"}, {"12", "1"}, {"2", ""}}},
        {"a missing level goes to the nearest one", {"01", "0201"}, {{"01", ""}, {"0201", ""}}},
        {"letter case ignored", {"AB", "abc"}, {{"AB", ""}, {"abc", "AB"}}},
        {"blank-padded codes begin no other", {"  1", " 11", "111"}, {{"  1", ""}, {" 11", ""}, {"111", ""}}},
        {"back up several levels", {"1", "10", "100", "1000", "101", "2"},
         {{"1", ""}, {"10", "1"}, {"100", "10"}, {"1000", "100"}, {"101", "10"}, {"2", ""}}},
        {"rows out of order", {"2", "1", "21", "11", "111", "12"},
         {{"2", ""}, {"1", ""}, {"21", "2"}, {"11", "1"}, {"111", "11"}, {"12", "1"}}},
        {"order broken after a run", {"1", "11", "2", "111", "12"},
         {{"1", ""}, {"11", "1"}, {"2", ""}, {"111", "11"}, {"12", "1"}}},
        {"folded beyond ASCII", {"Ñ", "ñA"}, {{"Ñ", ""}, {"ñA", "Ñ"}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Lib_FrmCons3Tree arbol;
        arbol.sql = filas(caso.codigos);
        arbol.Cargar();
        EXPECT_EQ(padres(arbol), caso.esperado);
        EXPECT_EQ(arbol.Nodos().texto(0), QStringLiteral("Consulta..."));
        EXPECT_EQ(arbol.TreeV->model()->index(0, 0).data().toString(), QStringLiteral("Consulta..."));
    }
}

// The families' own statement (TOP 100 PERCENT, the parent computed by the
// database) replaces any statement that names the families; a parent level
// that is missing gives the last shorter code before it.
TEST_F(ArbolTest, FamiliesTreeTakesEachParentFromTheDatabase)
{
    insert(QStringLiteral("V_TA_FAMILIAS"), {{"IDFAMILIA", "0401"}, {"DESCRIPCION", "Sin rubro propio"}});
    const Padres esperado{{"01", ""},   {"0101", "01"}, {"0102", "01"}, {"02", ""},  {"0201", "02"},
                          {"0202", "02"}, {"03", ""},   {"0301", "03"}, {"0401", "03"}};
    w.CampoDevuelto = QStringLiteral("IdFamilia");
    carga(QStringLiteral("SELECT CODIGO FROM XV_TA_FAMILIASX"));
    EXPECT_EQ(padres(w), esperado);
    EXPECT_TRUE(w.sql.contains(QStringLiteral("100 PERCENT"), Qt::CaseInsensitive)) << w.sql.toStdString();
    EXPECT_EQ(w.Nodos().texto(5), QStringLiteral("0201 - Cables"));

    // A search by description rebuilds the whole families tree.
    w.CmbSearch->setEditText(QStringLiteral("cab"));
    w.NuevaBusqueda();
    EXPECT_EQ(padres(w), esperado);
    EXPECT_TRUE(w.CmbSearch->currentText().isEmpty());

    selecciona(w, 5);
    w.CmdAceptar_Click();
    EXPECT_EQ(w.ValorDevuelto.toString(), QStringLiteral("0201"));
}

// A code or description the database keeps as a number reads as the lists
// write it: the regional decimal comma, a small number in exponent form.
TEST_F(ArbolTest, NumbersReadAsTheListsWriteThem)
{
    carga(QStringLiteral("SELECT 1 AS CODIGO, 2.5 AS DESCRIPCION UNION ALL SELECT 12, 0.00005"));
    ASSERT_EQ(w.Nodos().cantidad(), 3);
    EXPECT_EQ(w.Nodos().texto(1), QStringLiteral("1 - 2,5"));
    EXPECT_EQ(w.Nodos().texto(2), QStringLiteral("12 - 5E-05"));
}

TEST_F(ArbolTest, EmptyResultLeavesTheRootAlone)
{
    carga(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO WHERE 1=0"));
    ASSERT_EQ(w.Nodos().cantidad(), 1);
    EXPECT_TRUE(w.TreeV->isExpanded(w.Nodos().indice(0)));
}

TEST_F(ArbolTest, ACheckFollowsSixLevelsDown)
{
    w.CheckBoxes = true;
    carga(filas({"1", "12", "123", "1234", "12345", "123456", "1234567", "12345678"}));
    marcaComoUsuario(w, 1, Qt::Checked);
    std::vector<bool> marcados;
    for (int n = 0; n < w.Nodos().cantidad(); ++n)
        marcados.push_back(w.Nodos().marca(n) == Qt::Checked);
    EXPECT_EQ(marcados, (std::vector<bool>{false, true, true, true, true, true, true, true, false}));
}

TEST_F(ArbolTest, SingleChoiceOfACodeLooksInCostCentresFirst)
{
    insert(QStringLiteral("MA_CUENTAS"), {{"CODIGO", "   3"}, {"DESCRIPCION", "Cuenta con código de centro"}});
    insert(QStringLiteral("MA_CUENTAS"), {{"CODIGO", "9.9"}, {"DESCRIPCION", "Solo cuenta"}});
    w.CampoDevuelto = QStringLiteral("codigo");
    carga(filas({"   3", "9.9", "X"}));
    struct Caso {
        int nodo;
        QString valor;
    };
    for (const Caso& caso : {Caso{1, QStringLiteral("   3")}, Caso{2, QStringLiteral("9.9")}, Caso{3, QString()}}) {
        w.ValorDevuelto = QStringLiteral("antes");
        selecciona(w, caso.nodo);
        w.CmdAceptar_Click();
        EXPECT_EQ(w.ValorDevuelto.toString(), caso.valor);
    }
}

TEST_F(ArbolTest, MultipleChoiceReturnsCheckedCodesInTreeOrder)
{
    w.CheckBoxes = true;
    w.CampoDevuelto = QStringLiteral("IDFAMILIA");
    carga(filas({"2", "1", "11"}));
    marcaComoUsuario(w, 0, Qt::Checked); // the root, and all below it
    marcaComoUsuario(w, 1, Qt::Unchecked);
    w.CmdAceptar_Click();
    EXPECT_EQ(w.Valores, (QStringList{QString(), QStringLiteral("1"), QStringLiteral("11")}));
}

TEST_F(ArbolTest, TypingFindsACodeOrADescription)
{
    carga(filas({"1", "11", "2"}));
    w.CmbSearch->setEditText(QStringLiteral("d11"));
    EXPECT_EQ(w.Nodos().codigo(seleccionado(w)), QStringLiteral("11"));
    EXPECT_TRUE(w.TreeV->isExpanded(w.Nodos().indice(1))) << "the found node is scrolled into view";
    w.CmbSearch->setEditText(QStringLiteral("2"));
    EXPECT_EQ(w.Nodos().codigo(seleccionado(w)), QStringLiteral("2"));
    w.CmbSearch->setEditText(QStringLiteral("zz"));
    EXPECT_EQ(w.Nodos().codigo(seleccionado(w)), QStringLiteral("2"));
    w.CmbSearch->setEditText(QString());
    EXPECT_EQ(seleccionado(w), 0);
}

TEST_F(ArbolTest, NewSearchNarrowsTheStatementAndCancelAnswersNothing)
{
    carga(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO ORDER BY CODIGO"));
    EXPECT_EQ(w.Nodos().cantidad(), 13);
    w.CmbSearch->setEditText(QStringLiteral("o'c"));
    w.NuevaBusqueda();
    EXPECT_EQ(w.sql, QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO  where Descripcion like '%o''c%' ORDER BY CODIGO"));
    EXPECT_EQ(w.Nodos().cantidad(), 1);
    w.CmdNueva_Click();
    EXPECT_EQ(w.Nodos().cantidad(), 1); // keeps the narrowed statement
    w.CmdCancelar_Click();
    EXPECT_EQ(w.ValorDevuelto.toString(), QString());
    EXPECT_FALSE(w.Valores.has_value());
}

TEST_F(ArbolTest, DuplicateCodeIsReportedAndSkipped)
{
    prompts.expect(QStringLiteral("A1"), vbIgnore);
    carga(filas({"1", "1", "2"}));
    EXPECT_EQ(padres(w), (Padres{{"1", ""}, {"2", ""}}));
    EXPECT_EQ(w.Nodos().texto(1), QStringLiteral("1 - D1"));
    EXPECT_EQ(w.Nodos().texto(2), QStringLiteral("2 - D2"));
}

// A refused row is tried again under Retry; any answer but Retry and Ignore
// ends the reading and keeps the tree built so far.
TEST_F(ArbolTest, ARefusedRowIsRetriedAndAnAbortKeepsTheRowsBefore)
{
    prompts.expect(QStringLiteral("A1"), ui::answer::vbRetry).expect(QStringLiteral("A1"), ui::answer::vbAbort);
    carga(filas({"1", "1", "2"}));
    EXPECT_EQ(prompts.boxes().size(), 2u);
    EXPECT_EQ(w.Nodos().cantidad(), 2); // the root and "1"
    EXPECT_EQ(w.Nodos().nodoDeCodigo(QStringLiteral("2")), -1);
}

// Keys ignore letter case: "1A" repeats the key of "1a" and is reported and
// skipped as any repeated key is, never hung under "1".
TEST_F(ArbolTest, ACodeEqualButForCaseIsARepeatedKey)
{
    prompts.expect(QStringLiteral("A1A"), vbIgnore);
    carga(filas({"1", "1a", "1A", "1ab"}));
    EXPECT_EQ(padres(w), (Padres{{"1", ""}, {"1a", "1"}, {"1ab", "1a"}}));
    EXPECT_EQ(w.Nodos().nodoDeCodigo(QStringLiteral("1A")), 2);
}

// Codes the database gives as numbers are read as their text.
TEST_F(ArbolTest, NumericCodesAreReadAsText)
{
    carga(QStringLiteral("SELECT 1 AS CODIGO, 'Uno' AS DESCRIPCION UNION ALL SELECT 12, 'Doce'"));
    EXPECT_EQ(padres(w), (Padres{{"1", ""}, {"12", "1"}}));
    EXPECT_EQ(w.Nodos().texto(2), QStringLiteral("12 - Doce"));
}

TEST_F(ArbolTest, ServiceShowsTheTreeAndCopiesItsAnswer)
{
    consulta().CampoDevuelto = QStringLiteral("CODIGO");
    ArgumentosConsulta a;
    a.TreeView = true;
    const int ventanas = juegaArbol([](Lib_FrmCons3Tree& arbol) {
        selecciona(arbol, 2);
        arbol.CmdAceptar_Click();
    }, [&] { consulta().ConsultaSearch(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO ORDER BY CODIGO"), a); });
    EXPECT_EQ(ventanas, 1);
    EXPECT_EQ(consulta().ValorDevuelto.toString(), QStringLiteral("   2"));
    EXPECT_TRUE(consulta().CampoDevuelto.isEmpty());
}

// Each statement of a tree lookup refused once (the row limit setting, the
// tree, the chosen codes read back on accepting): one box. Retry ends as the
// clean run; Ignore and Abort answer nothing: a tree that could not be read
// is not shown, and a code that could not be read back is no choice (nor
// is a refused cost centre looked for among the accounts).
TEST_F(ArbolTest, EveryRefusedStatementOfATreeEndsInOneBox)
{
    const struct {
        const char* nombre;
        const char* sql;
        const char* campo;
        bool checks;
    } casos[] = {
        {"a cost centre", "SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO ORDER BY CODIGO", "CODIGO", false},
        {"checked positions", "SELECT TOP 2 IDPOSICION, DESCRIPCION FROM MA_POSICIONES ORDER BY IDPOSICION",
         "IDPOSICION", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QStringList posiciones; // the tree's two codes
        testkit::runRefusalTable(caminoDeConsulta(
            [&] {
                consulta().CampoDevuelto = QString::fromLatin1(c.campo);
                consulta().Checks = c.checks;
                ArgumentosConsulta a;
                a.TreeView = true;
                bool aceptada = false;
                juegaArbol([&](Lib_FrmCons3Tree& arbol) {
                    if (arbol.Nodos().cantidad() > 2)
                        posiciones = {arbol.Nodos().codigo(1), arbol.Nodos().codigo(2)};
                    if (c.checks)
                        marcaComoUsuario(arbol, 0, Qt::Checked);
                    else
                        selecciona(arbol, 2);
                    arbol.CmdAceptar_Click();
                    aceptada = arbol.result() == QDialog::Accepted;
                }, [&] { consulta().ConsultaSearch(QString::fromLatin1(c.sql), a); });
                return aceptada;
            },
            [&] {
                if (c.checks)
                    EXPECT_EQ(consulta().Valores, posiciones);
                else
                    EXPECT_EQ(consulta().ValorDevuelto.toString(), QStringLiteral("   2"));
            }));
    }
}

// Codes in descending order: every parent is found among the codes added
// before, however they came.
TEST(ModeloArbolTest, CodesOutOfOrderFindTheirParents)
{
    ModeloArbol m;
    m.comienza(false, QStringLiteral("Consulta..."));
    const auto agrega = [&](const QString& codigo) { return m.agregaBajoPrefijo(codigo, codigo); };
    for (int a = 9; a >= 0; --a) {
        agrega(QString::number(a));
        for (int b = 9; b >= 0; --b)
            agrega(QString::number(a) + QString::number(b));
    }
    EXPECT_THROW(agrega(QStringLiteral("55")), vb::VbError);
    m.termina();
    ASSERT_EQ(m.cantidad(), 111);
    for (int n = 1; n < m.cantidad(); ++n) {
        const QString codigo = m.codigo(n);
        EXPECT_EQ(m.nodoDeCodigo(codigo), n);
        EXPECT_EQ(m.codigo(m.padre(n)), codigo.left(codigo.size() - 1)) << codigo.toStdString();
    }
}

// Codes in order once their letter case is folded, but not as written, each
// under its longest leading code whatever its case; a letter beyond the
// basic plane (U+10400, folded U+10428) folds as one character.
TEST(ModeloArbolTest, CodesInOrderButForCaseFindTheirParents)
{
    const std::vector<std::pair<QString, QString>> casos{
        {QStringLiteral("a"), QString()},
        {QStringLiteral("A1"), QStringLiteral("a")},
        {QStringLiteral("a1Ñ"), QStringLiteral("A1")},
        {QStringLiteral("A1ñb"), QStringLiteral("a1Ñ")},
        {QString::fromStdU16String(u"x\U00010400"), QString()},
        {QString::fromStdU16String(u"X\U00010428" u"1"), QString::fromStdU16String(u"x\U00010400")},
        {QStringLiteral("Z"), QString()},
    };
    ModeloArbol m;
    m.comienza(false, QStringLiteral("Consulta..."));
    for (const auto& caso : casos)
        m.agregaBajoPrefijo(caso.first, caso.first);
    for (int n = 1; n <= static_cast<int>(casos.size()); ++n) {
        EXPECT_EQ(m.codigo(m.padre(n)), casos[n - 1].second) << casos[n - 1].first.toStdString();
        EXPECT_EQ(m.nodoDeCodigo(casos[n - 1].first.toUpper()), n) << casos[n - 1].first.toStdString();
    }
    EXPECT_THROW(m.agregaBajoPrefijo(QStringLiteral("A1Ñ"), QString()), vb::VbError);
}

} // namespace
