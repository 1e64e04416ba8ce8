/*
 * Tests how cmn.TotalizadorControl fills a totals grid from the tasks, articles and other-concepts
 * grids, depending on which tabs of an SSTab are visible and on the two breakdown flags. The
 * fixture builds three tabs and passes the measure and the totals grid to InicializaGrids once. It
 * also seeds the category and type rows that breakdown labels are looked up in. Each test sets tab
 * visibility, fills the source grids through fill and runs totaliza. It then reads the totals back
 * as "text|items|total" strings and as the back colors of column 2.
 */
#include "GridFixture.h"

#include "vouchers/common/ColumnasGrilla.h"

#include "platform/controls/SSTab.h"

using namespace vouchers;

namespace {

// These are the back colors the tests expect. kAmarillo is on a section's summary row, kNaranja on
// breakdown rows and kAzul on the closing row.
constexpr long kAmarillo = 12648447;
constexpr long kNaranja = 12640511;
constexpr long kAzul = 16711680;

class TotalizadorControlTest : public GridTest {
protected:
    TotalizadorControlTest()
    {
        // The tab order is the one visibles toggles by index. The summary rows in the tests carry
        // these same captions, such as "Artículos".
        for (const char* titulo : {"Tareas", "Artículos", "Otros"})
            tab.addTab(QString::fromUtf8(titulo));
        // The source grids stay null here because each TotalizadorControl call is given them
        // instead.
        cmn.InicializaGrids(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &medidor, QString(), &totales);
        // These are the rows breakdown labels are read from. 'A' gives "A-Alfa", 'B' gives
        // "B-Beta" and 'T1' gives "T1-Tipo uno". A key with no row shows as the key and a dash, as
        // in "R0-".
        run({QStringLiteral("INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('A', 'Alfa'), ('B', 'Beta')"),
             QStringLiteral("INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('T1', 'Tipo uno')")});
    }

    void visibles(bool t0, bool t1, bool t2)
    {
        tab.setTabVisible(0, t0);
        tab.setTabVisible(1, t1);
        tab.setTabVisible(2, t2);
    }

    void totaliza(bool porRubro = false, bool porTipo = false)
    {
        // All three source grids are passed every time, so what gets summed depends only on the
        // tab visibility set beforehand.
        cmn.TotalizadorControl(&tareas, &articulos, &otros, totales, tab, porRubro, porTipo);
    }

    // Rows 1.. of the totals grid as "text|items|total".
    QStringList filas()
    {
        QStringList out;
        // Row 0 is the header, so reading starts at 1. The last row read is the closing row, which
        // comes out as "||".
        for (int r = 1; r < totales.Rows(); ++r)
            out << totales.TextMatrix(r, 0) + QLatin1Char('|') + totales.TextMatrix(r, 1) + QLatin1Char('|')
                    + totales.TextMatrix(r, 2);
        return out;
    }

    std::vector<long> colores()
    {
        std::vector<long> out;
        for (int r = 1; r < totales.Rows(); ++r) {
            // CellBackColor reads the current cell, so row and column are moved first. This leaves
            // the grid's current cell on the last row.
            totales.setRow(r);
            totales.setCol(2);
            out.push_back(totales.CellBackColor());
        }
        return out;
    }

    controls::FlexGrid tareas, articulos, otros, totales;
    controls::SSTab tab;
};

TEST_F(TotalizadorControlTest, ArticlesSummaryThenTheClosingRow)
{
    visibles(false, true, false);
    // Column 0 is the code and 7 the quantity. The row with an empty code is not counted, so there
    // are 3 items totalling 2+3+5 = 10, not 110.
    fill(articulos, ColumnasArticulos, {"0=A1;7=2", "0=A2;7=3", "0=;7=100", "0=A3;7=5"});
    totaliza();
    EXPECT_EQ(filas(), (QStringList{"Artículos|3|10", "||"}));
    EXPECT_EQ(colores(), (std::vector<long>{kAmarillo, kAzul}));
    // The closing row's color reaches column 0 too, not only the total column.
    totales.setRow(2);
    totales.setCol(0);
    EXPECT_EQ(totales.CellBackColor(), kAzul);
}

TEST_F(TotalizadorControlTest, TaskHoursAsHoursAndMinutes)
{
    visibles(true, false, false);
    // Times add up in minutes and come back as h:m. For example, 90+45+120 = 255 minutes gives
    // 4:15, and a bare "2" counts as two hours. Minutes over 59 carry into hours unpadded, so 0:65
    // becomes 1:5.
    const std::pair<QStringList, const char*> casos[] = {
        {{"0=T1;2=1:30", "0=T2;2=0:45", "0=T3;2=2"}, "Tareas|3|4:15"},
        {{"0=T1;2=1:35"}, "Tareas|1|1:35"},
        {{"0=T1;2=0:65"}, "Tareas|1|1:5"},
    };
    for (const auto& [tareasDadas, fila] : casos) {
        // Each case's fill replaces the last case's rows, so every case totals on its own.
        fill(tareas, ColumnasTareas, tareasDadas);
        totaliza();
        EXPECT_EQ(filas().first(), QString::fromUtf8(fila));
    }
}

TEST_F(TotalizadorControlTest, BreakdownByCategoryOrType)
{
    visibles(false, true, false);
    // Column 24 is the type and 25 the category. " a " joins 'A' once trimmed and case folded, so
    // A sums 1+4 = 5 and B sums 2. The uncategorised A4 puts 8 in the "-" row, and the summary is
    // 15.
    fill(articulos, ColumnasArticulos,
         {"0=A1;7=1;24=T1;25=A", "0=A2;7=2;25=B", "0=A3;7=4;24=T1;25= a ", "0=A4;7=8"});
    totaliza(true);
    EXPECT_EQ(filas(), (QStringList{"Artículos|4|15", "-||8", "A-Alfa||5", "B-Beta||2", "||"}));
    EXPECT_EQ(colores(), (std::vector<long>{kAmarillo, kNaranja, kNaranja, kNaranja, kAzul}));

    // With both flags set the category breakdown is used, so row 2 stays "A-Alfa".
    totaliza(true, true); // by category first
    EXPECT_EQ(filas()[2], QStringLiteral("A-Alfa||5"));

    // By type, T1 holds A1 and A3 (1+4 = 5), and the other 2+8 = 10 goes to "-".
    totaliza(false, true);
    EXPECT_EQ(filas(), (QStringList{"Artículos|4|15", "-||10", "T1-Tipo uno||5", "||"}));

    // Every row with a category: the empty key comes first without a total.
    fill(articulos, ColumnasArticulos, {"0=A1;7=1;25=A"});
    totaliza(true);
    EXPECT_EQ(filas(), (QStringList{"Artículos|1|1", "-||", "A-Alfa||1", "||"}));
    // No prompt appears while both description tables exist.
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(TotalizadorControlTest, RegionalQuantitiesAddThroughTheirTexts)
{
    visibles(false, true, false);
    // Quantities use a decimal comma: 1,5 + 1,5 + 0,25 = 3,25. "a1 " is still its own item line,
    // so the summary shows 3 items.
    fill(articulos, ColumnasArticulos, {"0=A1;7=1,5;25=A", "0=a1 ;7=1,5;25=A", "0=A2;7=0,25;25=A"});
    totaliza(true);
    EXPECT_EQ(filas()[0], QStringLiteral("Artículos|3|3,25"));
    EXPECT_EQ(filas()[2], QStringLiteral("A-Alfa||3,25"));
    // Without a breakdown the list is kept per article code, case ignored.
    totaliza();
    // The size is one entry per distinct code plus one, as 5000 codes give 5001 entries below.
    // Entry 1 holds A1 with both 1,5 quantities summed to "3".
    ASSERT_EQ(startup::gTotalesControl.size(), 3u);
    EXPECT_EQ(startup::gTotalesControl[1].CampoNombre, QStringLiteral("A1"));
    EXPECT_EQ(startup::gTotalesControl[1].CampoDato, QStringLiteral("3"));
}

TEST_F(TotalizadorControlTest, NothingVisibleLeavesOneBlueRowWithoutOldTexts)
{
    visibles(true, false, true);
    fill(tareas, ColumnasTareas, {"0=T1;2=4:15"});
    // The other-concepts rows add an item count of 2 but leave the total cell empty.
    fill(otros, ColumnasOtrosConceptos, {"0=Flete", "0=Seguro"});
    totaliza();
    EXPECT_EQ(filas(), (QStringList{"Tareas|1|4:15", "Otros|2|", "||"}));

    // The other concepts write no total: the tasks' time must not stay.
    visibles(false, false, true);
    totaliza();
    EXPECT_EQ(filas(), (QStringList{"Otros|2|", "||"}));

    // The tasks are totalled once more and then every tab is hidden. This shows that a run with
    // nothing visible clears all earlier rows and leaves only the closing row in kAzul.
    visibles(true, false, false);
    totaliza();
    visibles(false, false, false);
    totaliza();
    EXPECT_EQ(filas(), QStringList{"||"});
    EXPECT_EQ(colores(), std::vector<long>{kAzul});
}

TEST_F(TotalizadorControlTest, BlankArticleRowsGiveNoBreakdown)
{
    visibles(false, true, false);
    // A single-blank code trims to empty, so neither row is counted. The first row's category then
    // yields no breakdown rows.
    fill(articulos, ColumnasArticulos, {"0= ;7=3;25=A", "0=;7=2"});
    totaliza(true);
    EXPECT_EQ(filas(), (QStringList{"Artículos|0|0", "||"}));
}

TEST_F(TotalizadorControlTest, AMissingBreakdownTableStillWritesTheRows)
{
    visibles(false, true, false);
    fill(articulos, ColumnasArticulos, {"0=A1;7=1;25=A"});
    run({QStringLiteral("DROP TABLE V_TA_RUBROS")});
    // Per look-up one box, the open's: the closed recordset is not read again.
    for (int i = 0; i < 2; ++i)
        m_prompts.answer(ui::answer::vbAbort);
    // The two look-ups are the empty key and 'A', so each fails once. Their rows are still written
    // as "-" and "A-".
    totaliza(true);
    EXPECT_EQ(filas(), (QStringList{"Artículos|1|1", "-||", "A-||1", "||"}));
    ASSERT_EQ(m_prompts.boxes().size(), 2u);
    for (const auto& caja : m_prompts.boxes())
        EXPECT_TRUE(caja.prompt.contains(QLatin1String("V_ta_Rubros")));
}

TEST_F(TotalizadorControlTest, FiveThousandLines)
{
    visibles(false, true, false);
    QStringList filasDadas;
    for (int i = 0; i < 5000; ++i)
        filasDadas << QStringLiteral("0=ART%1;7=2;25=R%2").arg(i).arg(i % 50);
    fill(articulos, ColumnasArticulos, filasDadas);
    totaliza();
    EXPECT_EQ(filas(), (QStringList{"Artículos|5000|10000", "||"}));
    EXPECT_EQ(startup::gTotalesControl.size(), 5001u);

    totaliza(true);
    // The row count is header + summary + the empty-key row and 50 categories + closing row.
    ASSERT_EQ(totales.Rows(), 1 + 1 + 51 + 1);
    // R0 has no description row, so its label is the key and a dash, and its total is 100 × 2 =
    // 200.
    EXPECT_EQ(filas()[2], QStringLiteral("R0-||200"));
}

} // namespace
