/*
 * Tests FrmCargaLotesySeries in outflow mode, where the deposit's stock of an article is listed
 * per lot or serial and quantities are proposed, and in entry mode, where one row is built per
 * unit for new serials or lots. The fixture seeds stock rows. salida and entrada set the dialog's
 * fields before calling CargaDatos, and confirma drives the shared cell editor directly. Results
 * are read back from the grid columns and from the bar-separated Lotes and Series strings that
 * acceptance writes. Message boxes are scripted through m_prompts, each with the answer it
 * returns, so each refusal path can be checked.
 */
#include "LotesFixture.h"

#include "vouchers/dialogs/EditorCeldas.h"
#include "vouchers/dialogs/FrmCargaLotesySeries.h"

#include "platform/controls/AlignmentSettings.h"

#include "vouchers/common/ClsCmnCptes.h"
#include "support/PlayedDialogs.h"

#include "platform/dravont2/Controles.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using vouchers::dialogs::FrmCargaLotesySeries;

// Cases name only the fields they change; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

class SeriesTest : public LotesTest {
protected:
    SeriesTest()
    {
        // LOTE has L2 with 6 and L1 with 4 in deposit 1, L0 with no stock, and L3 with 50 in
        // deposit 2. The tests list only L1 then L2, so zero stock and the other deposit are left
        // out and the rows are ordered by lot. SERIE has two serials and MEDIO has a fractional
        // stock.
        run({QStringLiteral("INSERT INTO STK_SERIES_Y_LOTES (IDARTICULO, IDDEPOSITO, NROLOTE, NROSERIE, CANTIDAD) VALUES "
                            "('LOTE', '   1', 'L2', NULL, 6), ('LOTE', '   1', 'L1', NULL, 4),"
                            "('LOTE', '   2', 'L3', NULL, 50), ('LOTE', '   1', 'L0', NULL, 0),"
                            "('SERIE', '   1', NULL, 'S2', 1), ('SERIE', '   1', NULL, 'S1', 1),"
                            "('MEDIO', '   1', 'M1', NULL, 2.5)")});
    }

    // The defaults ask for 7 of LOTE by lot. lotes and series are lists handed back from an
    // earlier acceptance. usados and usadas are what other lines already took, paired item by
    // item.
    struct Salida {
        QString articulo = QStringLiteral("LOTE");
        double cantidad = 7;
        QString lotes, series, usados, usadas;
        bool lote = true, serie = false;
    };
    std::unique_ptr<FrmCargaLotesySeries> salida(const Salida& s)
    {
        auto d = std::make_unique<FrmCargaLotesySeries>(nullptr, medida());
        d->Cantidad = s.cantidad;
        d->Articulo = s.articulo;
        d->EsConsultaDeSerieLote = true;
        d->EsLote = s.lote;
        d->EsSerie = s.serie;
        d->Deposito = QStringLiteral("   1");
        d->Lotes = s.lotes;
        d->Series = s.series;
        d->LotesExistentes = s.usados;
        d->SeriesExistentes = s.usadas;
        d->CargaDatos();
        return d;
    }
    // Entry mode sets neither Articulo nor Deposito; only the quantity, the flags and the earlier
    // lists shape its rows.
    std::unique_ptr<FrmCargaLotesySeries> entrada(double cantidad, bool serie, bool lote, const QString& series = {},
                                                  const QString& lotes = {})
    {
        auto d = std::make_unique<FrmCargaLotesySeries>(nullptr, medida());
        d->Cantidad = cantidad;
        d->EsSerie = serie;
        d->EsLote = lote;
        d->SeriesAnteriores = series;
        d->LotesAnteriores = lotes;
        d->CargaDatos();
        return d;
    }
    // Types `texto` in the quantity (or entry) cell of `fila` and confirms it.
    static bool confirma(FrmCargaLotesySeries& d, int fila, const QString& texto)
    {
        d.MSFlexGrid1->setRow(fila);
        // The column is 3 for an outflow quantity and 1 for an entry.
        d.MSFlexGrid1->setCol(d.EsConsultaDeSerieLote ? 3 : 1);
        // The editor is opened directly instead of through a key event, so the test sets the whole
        // text itself.
        d.Editor().MsflexGridEdt(*d.MSFlexGrid1, *d.TxtEdit, 8);
        d.TxtEdit->setText(texto);
        d.Editor().TxtEdit_KeyDown(13);
        // true means the box stayed open, which means the value was refused.
        return d.Editor().Abierto();
    }
};

TEST_F(SeriesTest, StockRowsTheUsedQuantitiesAndTheProposal)
{
    struct Caso {
        const char* nombre;
        Salida salida;
        QStringList lotes, stock, tomado;
    };
    const QString sin;
    // Default case: 7 takes L1's 4 whole and then 3 of L2. Used quantities reduce stock before the
    // proposal, for example 4 - 3 leaves 1 of L1, and "l1" matches L1 regardless of case. Earlier
    // lists replace the proposal: L1 gets 0, and L9, absent from stock, is appended with stock 0.
    // A trailing row without a lot follows whenever any row exists.
    const Caso casos[] = {
        {"first lots whole, the last in part", {},
         {"L1", "L2", sin}, {"4", "6", sin}, {"4", "3", "0"}},
        {"stock short of the quantity", {.cantidad = 12},
         {"L1", "L2", sin}, {"4", "6", sin}, {"4", "6", "0"}},
        {"other lines take 3 of L1", {.usados = "|L1" + Y + "|", .usadas = "|3|"},
         {"L1", "L2", sin}, {"1", "6", sin}, {"1", "6", "0"}},
        {"a used lot that no row has", {.usados = "|L9" + Y + "|", .usadas = "|3|"},
         {"L1", "L2", sin}, {"4", "6", sin}, {"4", "3", "0"}},
        // Other lines took more than the stock: nothing is proposed from it.
        {"a negative stock offers nothing", {.usados = "|l1" + Y + "|", .usadas = "|10|"},
         {"L1", "L2", sin}, {"-6", "6", sin}, {"0", "6", "0"}},
        {"earlier entries come back", {.lotes = "|L2" + Y + "|L9" + Y + "|", .series = "|5|2|"},
         {"L1", "L2", "L9", sin}, {"4", "6", "0", sin}, {"0", "5", "2", "0"}},
        {"stock with decimals in the regional form", {.articulo = "MEDIO", .cantidad = 2},
         {"M1", sin}, {"2,5", sin}, {"2", "0"}},
        {"no stock, an earlier lot", {.articulo = "NADA", .lotes = "|L9" + Y + "|", .series = "|2|"},
         {"L9"}, {"0"}, {"0"}},
        {"no stock and nothing earlier", {.articulo = "NADA"}, {}, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto d = salida(c.salida);
        EXPECT_EQ(columna(*d->MSFlexGrid1, 0), c.lotes);
        EXPECT_EQ(columna(*d->MSFlexGrid1, 2), c.stock);
        EXPECT_EQ(columna(*d->MSFlexGrid1, 3), c.tomado);
    }
    // Falling short of stock raises no box while loading.
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(SeriesTest, OutflowLayoutCaptionAndWidths)
{
    const auto d = salida({});
    // The caption shows the deposit code padded, exactly as it was given.
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Números de Lote (Deposito:    1)"));
    EXPECT_EQ(d->MSFlexGrid1->FixedCols(), 2);
    // The header of column 3 keeps its trailing space.
    EXPECT_EQ(d->MSFlexGrid1->TextMatrix(0, 3), QStringLiteral("CANT. "));
    // By content: "CANT. STOCK" is the longest text of column 2, "SERIE" of 1,
    // each with the room the grid keeps around a text.
    const int margenes = d->MSFlexGrid1->TextMargins();
    // Column widths come from their longest text plus the grid's margins, not from fixed sizes.
    EXPECT_EQ(d->MSFlexGrid1->ColWidth(2), X(11) + margenes);
    EXPECT_EQ(d->MSFlexGrid1->ColWidth(1), X(5) + margenes);
    EXPECT_EQ(d->MSFlexGrid1->ColWidth(0), X(4) + margenes);
    // Lot and serial read centred; the quantities keep the grid's own alignment.
    const int alineaciones[] = {controls::flexAlignCenterTop, controls::flexAlignCenterTop,
                                controls::flexAlignGeneral, controls::flexAlignGeneral};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(d->MSFlexGrid1->ColAlignment(c), alineaciones[c]) << "column " << c;

    const auto serie = salida({.articulo = "SERIE", .cantidad = 1, .lote = false, .serie = true});
    EXPECT_EQ(serie->windowTitle(), QStringLiteral("Números de Serie (Deposito:    1)"));
    // For a serial article, column 1 holds the serials sorted, and the stock column stays blank.
    EXPECT_EQ(columna(*serie->MSFlexGrid1, 1), (QStringList{"S1", "S2", ""}));
    EXPECT_EQ(columna(*serie->MSFlexGrid1, 2), (QStringList{"", "", ""}));
}

TEST_F(SeriesTest, OutflowAcceptance)
{
    struct Caso {
        const char* nombre;
        double cantidad;
        bool mostrar;
        QStringList tomado;
        std::vector<std::pair<const char*, int>> cajas; // prompt part, answer
        bool aceptado;
        double cantidadFinal;
        QString lotes, series;
    };
    // All three rows are written, including the trailing row with no lot.
    const QString lotes = "|L1" + Y + "|L2" + Y + "|" + Y + "|";
    const Caso casos[] = {
        {"the sum matches", 7, true, {"4", "3", ""}, {}, true, 7, lotes, "|4|3|-|"},
        {"above, adjusted", 5, true, {"4", "3", "0"}, {{"supera a la solicitada", 6}}, true, 7, lotes, "|4|3|0|"},
        {"above, not adjusted", 5, true, {"4", "3", "0"},
         {{"supera a la solicitada", 7}, {"Debe Ajustar la suma de las cantidades a :5", 1}}, false, 5, "|L1" + Y + "|", "|0|"},
        {"below, without the window", 9, false, {"4", "3", "0"},
         {{"El Stock es Menor a la cantidad solicitada ", 1}}, false, 9, "|L1" + Y + "|", "|0|"},
        {"below, shown and adjusted", 9, true, {"4", "3", "0"}, {{"Es Menor a la solicitada", 6}}, true, 7, lotes,
         "|4|3|0|"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // With earlier lists nothing is proposed: the quantities are the test's.
        auto d = salida({.cantidad = c.cantidad, .lotes = "|L1" + Y + "|", .series = "|0|"});
        d->MostrarForm = c.mostrar;
        escribe(*d->MSFlexGrid1, 3, c.tomado);
        for (const auto& [parte, respuesta] : c.cajas)
            m_prompts.expect(QString::fromUtf8(parte), respuesta);
        d->CmdAceptar_Click();
        EXPECT_EQ(d->Aceptado(), c.aceptado);
        // Cantidad changes only when the adjustment is accepted; otherwise the requested quantity
        // stays.
        EXPECT_DOUBLE_EQ(d->Cantidad, c.cantidadFinal);
        EXPECT_EQ(d->Lotes, c.lotes);
        EXPECT_EQ(d->Series, c.series);
    }
}

TEST_F(SeriesTest, QuantityChecks)
{
    struct Caso {
        int fila;
        QString texto;
        QString mensaje; // empty: accepted
    };
    // Rows: L1 (stock 4), L2 (stock 6), the row without lot.
    const Caso casos[] = {
        {1, "4", {}},
        {1, "5", "La Cantidad supera a la cantidad disponible en Stock"},
        {1, "2,5", "No Puede Informase Cantidades que no Sean Enteras"},
        {1, "-1", "La Cantidad no puede ser Menor a Cero"},
        {3, "100", {}},
        // No 16-bit limit on a whole number.
        {3, "40000", {}},
        {2, "", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        auto d = salida({});
        const QString antes = d->MSFlexGrid1->TextMatrix(c.fila, 3);
        if (!c.mensaje.isEmpty())
            m_prompts.expect(c.mensaje, 1);
        const bool abierto = confirma(*d, c.fila, c.texto);
        EXPECT_EQ(abierto, !c.mensaje.isEmpty());
        // A refused value leaves the cell with its earlier text.
        EXPECT_EQ(d->MSFlexGrid1->TextMatrix(c.fila, 3), c.mensaje.isEmpty() ? c.texto : antes);
        if (!c.mensaje.isEmpty()) {
            // Every refusal uses the same box style, 16.
            EXPECT_EQ(m_prompts.boxes().back().style, 16);
        }
    }
}

TEST_F(SeriesTest, ANonNumberIsNeverCommitted)
{
    for (int respuesta : {3, 5}) {
        SCOPED_TRACE(respuesta);
        auto d = salida({});
        // Answering the mismatch box with 4 brings it a second time. Whether the second answer is
        // 3 or 5, the box stays open and row 1 keeps its proposal of 4.
        m_prompts.expect(QStringLiteral("Type mismatch"), 4).expect(QStringLiteral("Type mismatch"), respuesta);
        EXPECT_TRUE(confirma(*d, 1, QStringLiteral("abc")));
        EXPECT_EQ(d->MSFlexGrid1->TextMatrix(1, 3), QStringLiteral("4"));
    }
}

TEST_F(SeriesTest, EntryMode)
{
    struct Caso {
        const char* nombre;
        double cantidad;
        bool serie, lote;
        QString tipeado; // in row 1
        QString series, lotes;
    };
    // Serials copy the first typed one into every unit row. Empty lots become one "-" per unit.
    // With both flags only serials are written, and with neither flag a serial list is written as
    // well.
    const Caso casos[] = {
        {"serials copy the first one down", 3, true, false, "S1", "|S1|S1|S1|", ""},
        {"lots left empty", 3, false, true, "", "", "|-|-|-|"},
        {"serials and lots give serials only", 2, true, true, "X", "|X|X|", ""},
        {"no flags", 1, false, false, "Z", "|Z|", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto d = entrada(c.cantidad, c.serie, c.lote);
        if (!c.tipeado.isEmpty()) {
            EXPECT_FALSE(confirma(*d, 1, c.tipeado));
        }
        d->CmdAceptar_Click();
        EXPECT_TRUE(d->Aceptado());
        EXPECT_EQ(d->Series, c.series);
        EXPECT_EQ(d->Lotes, c.lotes);
    }
    // The entry header names serials when EsSerie is set.
    EXPECT_EQ(entrada(3, true, false)->MSFlexGrid1->TextMatrix(0, 1), QStringLiteral("Número de Serie"));
    // Rows for the units, halves to even.
    EXPECT_EQ(entrada(2.5, true, false)->MSFlexGrid1->Rows(), 4);
    EXPECT_EQ(entrada(1.5, true, false)->MSFlexGrid1->Rows(), 2);
}

// A "|" typed into a serial would split one unit into two items.
TEST_F(SeriesTest, ABarInASerialIsRefused)
{
    struct Caso {
        const char* teclas;
        QString celda;   // what the cell holds after Enter
        QString mensaje; // the refusal; empty: accepted
    };
    const Caso casos[] = {
        {"a|b", "", "El Número de Serie o Lote no puede contener el caracter |"},
        {"|", "", "El Número de Serie o Lote no puede contener el caracter |"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teclas);
        auto d = entrada(1, true, false);
        d->MSFlexGrid1->setRow(1);
        d->MSFlexGrid1->setCol(1);
        const QString teclas = QString::fromUtf8(c.teclas);
        // The first character goes to the grid to open the box, and the rest are typed into the
        // box.
        QTest::keyClicks(d->MSFlexGrid1, teclas.left(1));
        QTest::keyClicks(d->TxtEdit, teclas.mid(1));
        if (!c.mensaje.isEmpty())
            m_prompts.expect(c.mensaje, 1);
        QTest::keyClick(d->TxtEdit, Qt::Key_Return);
        // A refused serial never reaches the cell, so row 1 stays empty.
        EXPECT_EQ(d->MSFlexGrid1->TextMatrix(1, 1), c.celda);
        EXPECT_EQ(d->Editor().Abierto(), !c.mensaje.isEmpty());
    }
}

// One entry row per unit: a quantity of more units than the grid is let
// hold is refused, naming the limit, before any row is built; the request
// neither shows the dialog nor changes the line.
TEST_F(SeriesTest, AQuantityBeyondTheEntryGridsLimitIsRefused)
{
    // Registering the dialog lets PideSerieLote build a FrmCargaLotesySeries. PlayedDialogs fails
    // the test if any dialog is actually shown.
    vouchers::dialogs::RegistraCargaLotesySeries();
    testkit::PlayedDialogs jugadas([](QDialog&) {
        ADD_FAILURE() << "the dialog was shown";
        return 0;
    });
    // 1000000.6 is refused like the larger quantities, even though it is below 1000001.
    for (const double cantidad : {2e9, 1000001.0, 1000000.6}) {
        SCOPED_TRACE(cantidad);
        m_prompts.expect(QStringLiteral("supera el máximo de 1000000 unidades"), 1);
        auto d = entrada(cantidad, true, false);
        // The grid is left at two rows instead of growing toward the refused quantity.
        EXPECT_EQ(d->MSFlexGrid1->Rows(), 2);
        m_prompts.expect(QStringLiteral("supera el máximo de 1000000 unidades"), 1);
        QString series, lotes;
        vouchers::ClsCmnCptes().PideSerieLote(QStringLiteral("SERIE"), cantidad, QStringLiteral("|S1|"), {}, series,
                                              lotes, true, false, false);
        // The refused request hands back the earlier series unchanged and the lots empty.
        EXPECT_EQ(series, QStringLiteral("|S1|"));
        EXPECT_EQ(lotes, QString());
    }
    // Clears the registration so later tests do not build this dialog through the common class.
    vouchers::RegistraCargaLotesySeries({});
}

// The limit itself is a quantity a clerk may enter: one entry row per unit.
TEST_F(SeriesTest, TheLimitItselfIsAccepted)
{
    for (const double cantidad : {1000000.0, 1000000.4}) {
        SCOPED_TRACE(cantidad);
        auto d = entrada(cantidad, true, false);
        // A header row plus one row per unit: both quantities give exactly 1000000 unit rows.
        EXPECT_EQ(d->MSFlexGrid1->Rows(), 1000001);
    }
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(SeriesTest, EntryEarlierListsComeBackForEveryArticle)
{
    struct Caso {
        const char* nombre;
        double cantidad;
        bool serie, lote;
        QString series, lotes;
        QStringList filas;
    };
    // Extra earlier serials beyond the units are dropped, and a "-" lot is shown as it came. An
    // item not closed by a bar is lost, so "|S1|S2" fills only S1.
    const Caso casos[] = {
        {"serials", 2, true, false, "|S1|S2|", "", {"S1", "S2"}},
        {"more serials than units", 2, true, false, "|S1|S2|S3|", "", {"S1", "S2"}},
        {"lots", 2, false, true, "", "|A|B|", {"A", "B"}},
        {"a dash stays a dash", 2, false, true, "", "|A|-|", {"A", "-"}},
        {"the last item without its bar", 2, true, false, "|S1|S2", "", {"S1", ""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto d = entrada(c.cantidad, c.serie, c.lote, c.series, c.lotes);
        EXPECT_EQ(columna(*d->MSFlexGrid1, 1), c.filas);
    }
    // Reopened and accepted, a lot line keeps its lots.
    auto d = entrada(2, false, true, {}, QStringLiteral("|A|B|"));
    d->CmdAceptar_Click();
    // The reopened lot list comes back from acceptance unchanged.
    EXPECT_EQ(d->Lotes, QStringLiteral("|A|B|"));
}

TEST_F(SeriesTest, SerialsWithQuantityUnderTheSetting)
{
    ajuste(QStringLiteral("ART_FormatoSerieAsterisco"), QStringLiteral("si"));
    auto d = entrada(2, true, false, QStringLiteral("|S1*2|S2|"));
    // Under the setting, each serial needs "serial*quantity". "S2" without it is refused,
    // acceptance fails and Series is cleared.
    m_prompts.expect(QStringLiteral("debe informar NRODESERIE * CANTIDAD"), 1);
    d->CmdAceptar_Click();
    EXPECT_FALSE(d->Aceptado());
    EXPECT_EQ(d->Series, QString());
    d->MSFlexGrid1->setTextMatrix(2, 1, QStringLiteral("S2*1"));
    d->CmdAceptar_Click();
    // Once row 2 is fixed, both items follow the required form and are accepted.
    EXPECT_EQ(d->Series, QStringLiteral("|S1*2|S2*1|"));
}

// Accepted, reopened with what it gave and accepted again, a line gives the
// same lists: each earlier item shows once, in its own row.
TEST_F(SeriesTest, OutflowRoundTrip)
{
    struct Caso {
        const char* nombre;
        Salida salida;
        QStringList tomado; // typed over the proposal; empty: the proposal
        QString lotes, series;
    };
    // Lots: other lines used 1 of L1, so the proposal of 7 is 3 then 4, and the empty row gives 0.
    // A serial missing from stock gets its own row after the stock rows and keeps its quantity 1.
    const Caso casos[] = {
        {"lots", {.usados = "|L1" + Y + "|", .usadas = "|1|"}, {}, "|L1" + Y + "|L2" + Y + "|" + Y + "|", "|3|4|0|"},
        {"serials", {.articulo = "SERIE", .cantidad = 1, .lote = false, .serie = true}, {"1", "0", "0"},
         "|" + Y + "S1|" + Y + "S2|" + Y + "|", "|1|0|0|"},
        {"a serial no longer in stock",
         {.articulo = "SERIE", .cantidad = 1, .lotes = "|" + Y + "S9|", .series = "|1|", .lote = false, .serie = true},
         {}, "|" + Y + "S1|" + Y + "S2|" + Y + "S9|" + Y + "|", "|0|0|1|0|"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto primera = salida(c.salida);
        if (!c.tomado.isEmpty())
            escribe(*primera->MSFlexGrid1, 3, c.tomado);
        primera->CmdAceptar_Click();
        ASSERT_TRUE(primera->Aceptado());
        EXPECT_EQ(primera->Lotes, c.lotes);
        EXPECT_EQ(primera->Series, c.series);
        Salida otra = c.salida;
        // Reopening feeds back exactly what the first acceptance wrote.
        otra.lotes = primera->Lotes;
        otra.series = primera->Series;
        auto segunda = salida(otra);
        // The reopened grid shows each item once and in the same rows, with no duplicates added
        // for the earlier lists.
        EXPECT_EQ(columna(*segunda->MSFlexGrid1, 1), columna(*primera->MSFlexGrid1, 1));
        segunda->CmdAceptar_Click();
        EXPECT_EQ(segunda->Lotes, primera->Lotes);
        EXPECT_EQ(segunda->Series, primera->Series);
    }

    // Cancelled, the earlier lists stay as they came.
    const QString lotes = "|L1" + Y + "|L2" + Y + "|" + Y + "|", series = QStringLiteral("|3|4|0|");
    auto tercera = salida({.lotes = lotes, .series = series});
    // Cancelling leaves Lotes and Series exactly as they were passed in.
    tercera->CmdCancelar_Click();
    EXPECT_FALSE(tercera->Aceptado());
    EXPECT_EQ(tercera->Lotes, lotes);
    EXPECT_EQ(tercera->Series, series);
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(SeriesTest, AStockQueryThatFailsIsShownOnceAndTheRestLoads)
{
    // Any statement whose text names STK_SERIES_Y_LOTES fails with this server error.
    plan().failuresByText.insert(QStringLiteral("STK_SERIES_Y_LOTES"),
                                 {testkit::serverError(208, QStringLiteral("42S02"), QStringLiteral("sin tabla"))});
    m_prompts.answer(3);
    const auto d = salida({.lotes = "|L9" + Y + "|", .series = "|2|"});
    // A single box reports the failure, and that box is answered with 3.
    EXPECT_EQ(m_prompts.boxes().size(), 1u);
    // Only the header row is left: even the earlier lot L9 gets no row. The caption is still set.
    EXPECT_EQ(d->MSFlexGrid1->Rows(), 1);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Números de Lote (Deposito:    1)"));
}

TEST_F(SeriesTest, SumsAsAmounts)
{
    auto d = salida({.cantidad = 0.3, .lotes = "|L1" + Y + "|", .series = "|0|"});
    // Rows 1 and 2 hold amounts in the regional form, and row 3 is left empty.
    escribe(*d->MSFlexGrid1, 3, {"0,1", "0,2", ""});
    // 0,1 plus 0,2 matches the requested 0.3, so the quantities are summed without the drift that
    // binary addition would show.
    EXPECT_TRUE(d->ValidaCantidadCantidadPedida());
    EXPECT_DOUBLE_EQ(d->SumaFilas(-1), 0.1 + 0.2);
    // The argument names a row left out of the sum, and -1 leaves none out. Leaving out row 2
    // leaves 0.1.
    EXPECT_DOUBLE_EQ(d->SumaFilas(2), 0.1);
}

} // namespace
