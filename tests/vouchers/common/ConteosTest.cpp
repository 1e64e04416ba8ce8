/*
 * Tests the line counting and status-bar helpers of ClsCmnCptes on filled FlexGrids.
 * ValidaCantidadLineasCpte compares the items in use plus those to add against the line limit of
 * the printed form in TA_CONFIG_IMP_CPTE, or against a limit the caller gives. CuentaItems counts
 * the rows with a code in each grid and adds up the article quantities. The MuestraDetalle family
 * writes the current row into status-bar panels.
 */
#include "GridFixture.h"

#include "vouchers/common/ColumnasGrilla.h"

#include "platform/controls/StatusBar.h"
#include "platform/vb/VbError.h"

using namespace vouchers;

namespace {

class ConteosTest : public GridTest {
protected:
    ConteosTest()
    {
        // FC/A has two rows. The expected limit of 10 shows that the row with ID 1 is used, not
        // the earlier-inserted ID 2. FC/B has 0 lines.
        run({QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (ID, TC, LETRA, CANTLINEAS) VALUES "
                            "(2, 'FC', 'A', 3), (1, 'FC', 'A', 10), (3, 'FC', 'B', 0)")});
        // 6 tasks have a code (one is blank) and 3 articles have a code, so 9 lines are in use.
        // Column 7 holds comma-decimal quantities.
        fill(tareas, ColumnasTareas, {"0=T1", "0=T2", "0=T3", "0=   ", "0=T4", "0=T5", "0=T6"});
        fill(articulos, ColumnasArticulos, {"0=A1;7=1,5", "0=  ;7=9", "0=A2;7=2,25", "0=A3"});
    }

    controls::FlexGrid tareas, articulos;
};

TEST_F(ConteosTest, LinesFitThePrintedForm)
{
    struct Caso {
        const char* nombre;
        QString TC, letra;
        int agregar;
        int lineasAnteriores;
        int cantLineasDada;
        bool caben;
        int cantLineas, usadas;
    };
    // 9 used + 1 = 10 fits the limit of 10, and 9 + 2 = 11 does not. A 0-line form or a missing
    // row means no limit and no count (usadas stays -1). A previous-lines value of -1 with a given
    // limit of 5 skips the query, and 9 > 5 fails.
    const Caso casos[] = {
        {"one more fits", QStringLiteral("FC"), QStringLiteral("A"), 1, 0, 0, true, 10, 9},
        {"two more do not", QStringLiteral("FC"), QStringLiteral("A"), 2, 0, 0, false, 10, 9},
        {"a form of 0 lines has no limit", QStringLiteral("FC"), QStringLiteral("B"), 50, 0, 0, true, 0, -1},
        {"no row: no limit", QStringLiteral("ND"), QStringLiteral("A"), 50, 0, 0, true, 0, -1},
        {"a quote stays a value", QStringLiteral("F'C"), QStringLiteral("A' OR '1'='1"), 50, 0, 0, true, 0, -1},
        {"the caller's limit", QStringLiteral("FC"), QStringLiteral("A"), 0, -1, 5, false, 5, 9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        int lineas = c.cantLineasDada;
        int usadas = -1;
        plan().statements.clear();
        EXPECT_EQ(cmn.ValidaCantidadLineasCpte(c.TC, c.letra, &tareas, &articulos, nullptr, &lineas, &usadas,
                                               c.agregar, c.lineasAnteriores),
                  c.caben);
        EXPECT_EQ(lineas, c.cantLineas);
        EXPECT_EQ(usadas, c.usadas);
        // The configuration is queried in every case except when previous lines are -1.
        EXPECT_EQ(plan().statements.isEmpty(), c.lineasAnteriores == -1);
    }
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(ConteosTest, ElectronicVouchersHaveNoLimit)
{
    cmn.esElectronica = true;
    int lineas = 7;
    plan().statements.clear();
    // An electronic voucher passes any count, sets the limit to 0 and runs no query.
    EXPECT_TRUE(cmn.ValidaCantidadLineasCpte(QStringLiteral("FC"), QStringLiteral("A"), &tareas, &articulos, nullptr,
                                             &lineas, nullptr, 100));
    EXPECT_EQ(lineas, 0);
    EXPECT_TRUE(plan().statements.isEmpty());
}

TEST_F(ConteosTest, AMissingConfigurationTableIsReported)
{
    run({QStringLiteral("DROP TABLE TA_CONFIG_IMP_CPTE")});
    // The box is answered Abort, so the call returns false.
    m_prompts.answer(ui::answer::vbAbort);
    EXPECT_FALSE(cmn.ValidaCantidadLineasCpte(QStringLiteral("FC"), QStringLiteral("A"), &tareas, &articulos, nullptr));
    // One failure, one box: the closed result is not read again.
    EXPECT_EQ(m_prompts.boxes().size(), 1u);
}

TEST_F(ConteosTest, ItemsAndUnitsOfTheThreeGrids)
{
    controls::FlexGrid otros;
    fill(otros, ColumnasOtrosConceptos, {"0=Flete", "0=", "0=Seguro"});
    int cantTareas = -1, cantArticulos = -1, cantOtros = -1;
    double unidades = -1;
    // 6 tasks + 3 articles + 2 concepts = 11. Units are 1,5 + 2,25 = 3.75: the 9 on the blank-code
    // row is skipped, and A3 has no quantity.
    EXPECT_EQ(cmn.CuentaItems(&tareas, &articulos, &otros, &cantTareas, &cantArticulos, &cantOtros, &unidades), 11);
    EXPECT_EQ(cantTareas, 6);
    EXPECT_EQ(cantArticulos, 3);
    EXPECT_EQ(cantOtros, 2);
    EXPECT_DOUBLE_EQ(unidades, 3.75);

    // Missing grids count 0 and reset their output counts to 0.
    EXPECT_EQ(cmn.CuentaItems(nullptr, &articulos, nullptr, &cantTareas, nullptr, &cantOtros), 3);
    EXPECT_EQ(cantTareas, 0);
    EXPECT_EQ(cantOtros, 0);
}

TEST_F(ConteosTest, CountsAndUnitsOfAFiveThousandLineVoucher)
{
    QStringList filas;
    for (int i = 0; i < 5000; ++i)
        filas << QStringLiteral("0=ART%1;7=0,1").arg(i);
    fill(articulos, ColumnasArticulos, filas);
    double unidades = 0;
    EXPECT_EQ(cmn.CuentaItems(nullptr, &articulos, nullptr, nullptr, nullptr, nullptr, &unidades), 5000);
    // Added as amounts: no drift from 0.1 in binary.
    EXPECT_EQ(unidades, 500.0);
}

// Four panels are added, numbered from 1.
TEST_F(ConteosTest, StatusBarDetailOfTheCurrentRow)
{
    controls::StatusBar barra;
    barra.AddPanel();
    barra.AddPanel(QStringLiteral("Otro"));
    barra.AddPanel(QStringLiteral("STOCK"));
    barra.AddPanel();
    articulos.setTextMatrix(3, ColDescripcion, QStringLiteral(" Tornillo "));
    articulos.setTextMatrix(3, ColStockDisponible, QStringLiteral("12,5"));
    // Row 3 holds A2, so panel 4 shows the code and the trimmed description, and panel 3 shows the
    // stock text.
    articulos.setRow(3);
    cmn.MuestraDetalleArticulos(articulos, barra);
    EXPECT_EQ(barra.PanelText(4), QStringLiteral("A2 - Tornillo"));
    EXPECT_EQ(barra.PanelText(3), QStringLiteral("Stock: 12,5"));
    EXPECT_EQ(barra.PanelText(2), QString());

    // A bar without those panels shows what it can, without an error.
    controls::StatusBar corta;
    corta.AddPanel();
    // With only one panel, the articles detail writes nothing and raises no error.
    cmn.MuestraDetalleArticulos(articulos, corta);
    EXPECT_EQ(corta.PanelText(1), QString());

    tareas.setTextMatrix(2, 1, QStringLiteral("Armado"));
    tareas.setRow(2);
    cmn.MuestraDetalleTareas(tareas, barra);
    EXPECT_EQ(barra.PanelText(4), QStringLiteral("T2 - Armado"));
    // Unlike the articles detail, the tasks detail lets the missing-panel error (35600) reach the
    // caller.
    try {
        cmn.MuestraDetalleTareas(tareas, corta);
        ADD_FAILURE() << "a missing panel 4 must reach the caller";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 35600);
    }
    cmn.MuestraDetalle(QStringLiteral("listo"), barra, 2);
    EXPECT_EQ(barra.PanelText(2), QStringLiteral("listo"));
}

} // namespace
