/*
 * Drives the position-and-lot dialog over a small set of positions and balances. It checks the
 * rows the dialog lists, the quantities it proposes, the layout of each mode, what accepting
 * writes back, and how earlier lists, typed quantities and refused reads are handled. Each test
 * opens the dialog through abre, which copies a Pedido into the public fields and then calls
 * CargaDatos, so every field must be set before that call. Quantities are typed through confirma,
 * which goes through the cell editor. Message boxes are matched or answered through m_prompts.
 */
#include "LotesFixture.h"

#include "vouchers/dialogs/EditorCeldas.h"
#include "vouchers/dialogs/FrmLoteyPosicion.h"

#include "platform/controls/AlignmentSettings.h"

#include "support/FaultTableRunner.h"

#include <QLineEdit>

using vouchers::dialogs::FrmLoteyPosicion;

// Cases name only the fields they change; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// In depot '   1', ORDENINGRESO puts B first, then A, C and D, and that is the order rows appear
// in. Z lies in depot '   2'. D's zero balance, X's lack of a master row and Z's other depot keep
// all three out of the grid.
class PosicionesTest : public LotesTest {
protected:
    PosicionesTest()
    {
        // The depot is stored padded to four characters while abre passes "1", and the rows still
        // appear, so the lookup matches across that padding.
        run({QStringLiteral("INSERT INTO MA_POSICIONES (IDPOSICION, IDDEPOSITO, ORDENINGRESO) VALUES "
                            "('A', '   1', 2), ('B', '   1', 1), ('C', '   1', 3), ('D', '   1', 4), ('Z', '   2', 1)"),
             // ART: five in each of A, B and C, three without a position.
             QStringLiteral("INSERT INTO AC_SALDOSLAYOUT (IDDEPOSITO, IDARTICULO, IDPOSICION, NROLOTE, IDUNIDADBASE, SALDO) VALUES "
                            "('   1', 'ART', 'A', NULL, 'UN', 5), ('   1', 'ART', 'B', NULL, 'UN', 5),"
                            "('   1', 'ART', 'C', NULL, 'UN', 5), ('   1', 'ART', 'D', NULL, 'UN', 0),"
                            "('   1', 'ART', NULL, NULL, 'UN', 3), ('   1', 'ART', 'X', NULL, 'UN', 9),"
                            "('   2', 'ART', 'Z', NULL, 'UN', 7),"
                            // LOT: two lots at A, one at B; no stock without a position.
                            "('   1', 'LOT', 'A', 'L2', 'UN', 4), ('   1', 'LOT', 'A', 'L1', 'UN', 2),"
                            "('   1', 'LOT', 'B', 'L1', 'UN', 1),"
                            // CAJ: kept in units, sold by the dozen.
                            "('   1', 'CAJ', 'A', NULL, 'UN', 24), ('   1', 'CAJ', NULL, NULL, 'UN', 36),"
                            "('   1', 'DEC', 'A', NULL, 'UN', 2.5), ('   1', 'CERO', NULL, NULL, 'UN', 0),"
                            // Balances without their unit: in the article's own
                            // unit, or as stored for an article the master lacks.
                            "('   1', 'DOCE', 'A', NULL, NULL, 24), ('   1', 'FANT', 'A', NULL, NULL, 4),"
                            "('   1', 'FANT', NULL, NULL, '', 1)"),
             QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) VALUES "
                            "('CAJ', 'UN', 'DOC', 12), ('DOCE', 'UN', 'DOC', 12)"),
             QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, IDUNIDAD) VALUES ('DOCE', 'UN')")});
    }

    // The defaults are a plain ART line of 12 in UN, with positions and without lots. posiciones
    // and lotes are earlier lists, and either one being non-empty opens the dialog as a
    // consultation.
    struct Pedido {
        QString articulo = QStringLiteral("ART");
        double cantidad = 12;
        bool posicion = true, lote = false;
        QString posiciones, lotes;
        QString unidad = QStringLiteral("UN");
    };
    std::unique_ptr<FrmLoteyPosicion> abre(const Pedido& p)
    {
        auto d = std::make_unique<FrmLoteyPosicion>(nullptr, medida());
        d->Cantidad1 = p.cantidad;
        // A consultation loads the earlier quantities instead of a fresh proposal, as
        // EarlierEntriesComeBack shows.
        d->EsConsultaDePosicionLote = !p.posiciones.isEmpty() || !p.lotes.isEmpty();
        d->EsPosicion = p.posicion;
        d->EsLote = p.lote;
        d->IUNIDAD = p.unidad;
        d->Articulo = p.articulo;
        d->Deposito = QStringLiteral("1");
        d->PosicionesAnteriores = p.posiciones;
        d->LotesAnteriores = p.lotes;
        d->CargaDatos();
        return d;
    }
    // Selects the quantity column (4) of the row, opens the editor on it, types the text and
    // presses Enter (13). The result is whether the editor stayed open, which is true when the
    // entry was refused and false when it was committed.
    static bool confirma(FrmLoteyPosicion& d, int fila, const QString& texto)
    {
        d.MSFlexGrid1->setRow(fila);
        d.MSFlexGrid1->setCol(4);
        d.Editor().MsflexGridEdt(*d.MSFlexGrid1, *d.TxtEdit, 8);
        d.TxtEdit->setText(texto);
        d.Editor().TxtEdit_KeyDown(13);
        return d.Editor().Abierto();
    }
};

// Columns 0, 1, 3 and 4 are position, lot, available and proposed quantity over the data rows.
TEST_F(PosicionesTest, RowsAndProposal)
{
    struct Caso {
        const char* nombre;
        Pedido pedido;
        QStringList posiciones, lotes, disponible, cantidad;
    };
    const QString dep = QStringLiteral("DEPOSITO 1");
    // With 12 units, the proposal fills rows in order: B 5, A 5, then C the remaining 2 and the
    // depot row 0. At 20, every row is full (5+5+5+3 = 18). CAJ at 4 dozen reads A's 24 units as 2
    // and the depot's 36 as 3, giving 2 and 2. A lone row takes the whole quantity, even 9 against
    // 2,5 or 1 against 0.
    const Caso casos[] = {
        {"fill order of the positions", {}, {"B", "A", "C", dep}, {"", "", "", ""}, {"5", "5", "5", "3"},
         {"5", "5", "2", "0"}},
        {"more than every row holds", {.cantidad = 20}, {"B", "A", "C", dep}, {"", "", "", ""}, {"5", "5", "5", "3"},
         {"5", "5", "5", "3"}},
        {"lot by lot, with lots", {.articulo = "LOT", .cantidad = 3, .lote = true}, {"B", "A", "A"},
         {"L1", "L1", "L2"}, {"1", "2", "4"}, {"1", "2", "0"}},
        // Without lots a position holding two lots still gives a row per lot.
        {"lots not asked for", {.articulo = "LOT", .cantidad = 3}, {"B", "A", "A"}, {"", "", ""}, {"1", "2", "4"},
         {"1", "2", "0"}},
        {"the depot row in the line's unit too", {.articulo = "CAJ", .cantidad = 4, .unidad = "DOC"}, {"A", dep},
         {"", ""}, {"2", "3"}, {"2", "2"}},
        {"a single row takes everything", {.articulo = "DEC", .cantidad = 9}, {"A"}, {""}, {"2,5"}, {"9"}},
        {"a depot row of nothing", {.articulo = "CERO", .cantidad = 1}, {dep}, {""}, {"0"}, {"1"}},
        {"nothing in the depot", {.articulo = "NADA"}, {}, {}, {}, {}},
        {"no unit on the balance: the article's own", {.articulo = "DOCE", .cantidad = 1, .unidad = "DOC"}, {"A"},
         {""}, {"2"}, {"1"}},
        {"no unit and no article: as stored, no error", {.articulo = "FANT", .cantidad = 2}, {"A", dep}, {"", ""},
         {"4", "1"}, {"2", "0"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto d = abre(c.pedido);
        const controls::FlexGrid& g = *d->MSFlexGrid1;
        EXPECT_EQ(columna(g, 0), c.posiciones);
        EXPECT_EQ(columna(g, 1), c.lotes);
        EXPECT_EQ(columna(g, 3), c.disponible);
        EXPECT_EQ(columna(g, 4), c.cantidad);
        // A position row shows the line's unit in column 2, and the cursor is left on the last
        // row's quantity cell.
        if (g.Rows() > 1) {
            if (g.TextMatrix(1, 0) != dep) {
                EXPECT_EQ(g.TextMatrix(1, 2), c.pedido.unidad);
            }
            EXPECT_EQ(g.Row(), g.Rows() - 1);
            EXPECT_EQ(g.Col(), 4);
        }
    }
    // Not even the unknown article or the balances without a unit raise a box.
    EXPECT_TRUE(m_prompts.boxes().empty());
}

// For LOT, positions list B L1, A L1 and A L2, which with the header makes four rows. Without
// positions there is a single data row.
TEST_F(PosicionesTest, ModesLayout)
{
    struct Caso {
        bool posicion, lote;
        QString titulo, lote0;
        int anchoLote, filas;
    };
    const Caso casos[] = {
        {true, true, "Posiciones y Lotes (Deposito: 1)", "LOTE", X(4), 4},
        {true, false, "Posiciones (Deposito: 1)", "", 0, 4},
        {false, true, "Números de Lote (Deposito: 1)", "", 960, 2},
        {false, false, "Posiciones", "", 960, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo.toStdString());
        const auto d = abre({.articulo = "LOT", .cantidad = 1, .posicion = c.posicion, .lote = c.lote});
        EXPECT_EQ(d->windowTitle(), c.titulo);
        EXPECT_EQ(d->MSFlexGrid1->TextMatrix(0, 1), c.lote0);
        // A column with a text gets the room the grid keeps around it.
        EXPECT_EQ(d->MSFlexGrid1->ColWidth(1), c.lote0.isEmpty() ? c.anchoLote : c.anchoLote + d->MSFlexGrid1->TextMargins());
        EXPECT_EQ(d->MSFlexGrid1->Rows(), c.filas);
        // With positions, position and lot read centred.
        const int centrada = c.posicion ? controls::flexAlignCenterTop : controls::flexAlignGeneral;
        EXPECT_EQ(d->MSFlexGrid1->ColAlignment(0), centrada);
        EXPECT_EQ(d->MSFlexGrid1->ColAlignment(1), centrada);
        EXPECT_EQ(d->MSFlexGrid1->ColAlignment(2), controls::flexAlignGeneral);
    }
}

// Lotes is preset to |previo|, so a refusal, or a mode without lots, shows that it was left alone.
TEST_F(PosicionesTest, Acceptance)
{
    struct Caso {
        const char* nombre;
        bool lote, mostrar;
        double cantidad;
        QStringList tomado;
        std::vector<std::pair<const char*, int>> cajas;
        bool aceptado;
        double cantidadFinal;
        QString posiciones, lotes;
    };
    // Rows: B L1 (1), A L1 (2), A L2 (4) with lots; B, A, C and the depot row without.
    const Caso casos[] = {
        {"the sum matches", true, false, 3, {"2", "", "1"}, {}, true, 3, "|B*2|A*1|", "|L1|L2|"},
        {"quantities that add up as amounts", true, false, 0.3, {"0,1", "0", "0,2"}, {}, true, 0.3,
         "|B*0,1|A*0,2|", "|L1|L2|"},
        {"the depot row", false, false, 4, {"1", "0", "0", "3"}, {}, true, 4, "|B*1|*3|", "|previo|"},
        {"above, adjusted", true, false, 2, {"2", "1", "0"}, {{"supera a la solicitada", 6}}, true, 3, "|B*2|A*1|",
         "|L1|L1|"},
        {"above, not adjusted", true, false, 2, {"2", "1", "0"},
         {{"supera a la solicitada", 7}, {"Debe Ajustar la suma de las cantidades a :2", 1}}, false, 2, "", "|previo|"},
        {"below", true, false, 5, {"2", "1", "0"},
         {{"La suma de cantidades informadas es Menor a la cantidad solicitada ", 1}}, false, 5, "", "|previo|"},
        {"below, asked", true, true, 5, {"2", "1", "0"}, {{"Es Menor a la solicitada", 6}}, true, 3, "|B*2|A*1|",
         "|L1|L1|"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto d = abre({.articulo = c.lote ? "LOT" : "ART", .cantidad = c.cantidad, .lote = c.lote});
        d->Lotes = QStringLiteral("|previo|");
        d->MostrarForm = c.mostrar;
        escribe(*d->MSFlexGrid1, 4, c.tomado);
        for (const auto& [parte, respuesta] : c.cajas)
            m_prompts.expect(QString::fromUtf8(parte), respuesta);
        d->CmdAceptar_Click();
        EXPECT_EQ(d->Aceptado(), c.aceptado);
        EXPECT_DOUBLE_EQ(d->Cantidad1, c.cantidadFinal);
        EXPECT_EQ(d->Posiciones, c.posiciones);
        EXPECT_EQ(d->Lotes, c.lotes);
    }
}

TEST_F(PosicionesTest, EarlierEntriesComeBack)
{
    struct Caso {
        const char* nombre;
        Pedido pedido;
        QStringList cantidad;
    };
    // Items read position*quantity between bars. Q has no row and is dropped, and the item without
    // a position fills the depot row. With lots, positions and lots pair by index, so A*3 goes to
    // A L2. Without lots, a repeated position moves to its next row (A*2, then A*3), while a
    // position with one row takes the later value (B*2).
    const Caso casos[] = {
        {"by position, the unknown dropped, the empty one to the depot row",
         {.posiciones = "|C*4|Q*9|*2|"}, {"0", "0", "4", "2"}},
        {"by position and lot", {.articulo = "LOT", .lote = true, .posiciones = "|A*3|B*1|", .lotes = "|L2|L1|"},
         {"1", "0", "3"}},
        // Without lots, a position that holds two lots keeps both quantities.
        {"one position, two rows", {.articulo = "LOT", .posiciones = "|A*2|B*1|A*3|"}, {"1", "2", "3"}},
        {"a later item for a taken row replaces", {.posiciones = "|B*1|B*2|"}, {"2", "0", "0", "0"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(columna(*abre(c.pedido)->MSFlexGrid1, 4), c.cantidad);
    }
    EXPECT_TRUE(m_prompts.boxes().empty());
}

// Q carries no quantity, so the splitting fails. After vbAbort the opening still finishes, with
// C's 4 already placed.
TEST_F(PosicionesTest, AMalformedEarlierListIsReportedUnderTheDialogsRoutine)
{
    m_prompts.answer(ui::answer::vbAbort);
    const auto d = abre({.posiciones = "|C*4|Q|"});
    ASSERT_EQ(m_prompts.boxes().size(), 1u);
    EXPECT_TRUE(m_prompts.boxes()[0].title.contains(QLatin1String("DescomponePosicionLote")));
    // The splitting ended at the bad item; what it had split comes back.
    EXPECT_EQ(columna(*d->MSFlexGrid1, 4), (QStringList{"0", "0", "4", "0"}));
}

// In both lot modes, accepting 2, 3 and 4 and reopening with the resulting lists must give the
// same quantities back and, on a second accept, the same lists.
TEST_F(PosicionesTest, RoundTrip)
{
    for (bool lote : {false, true}) {
        SCOPED_TRACE(lote);
        auto primera = abre({.articulo = "LOT", .cantidad = 9, .lote = lote});
        escribe(*primera->MSFlexGrid1, 4, {"2", "3", "4"});
        primera->CmdAceptar_Click();
        ASSERT_TRUE(primera->Aceptado());
        auto segunda =
            abre({.articulo = "LOT", .cantidad = 9, .lote = lote, .posiciones = primera->Posiciones, .lotes = primera->Lotes});
        EXPECT_EQ(columna(*segunda->MSFlexGrid1, 4), (QStringList{"2", "3", "4"}));
        segunda->CmdAceptar_Click();
        EXPECT_EQ(segunda->Posiciones, primera->Posiciones);
        EXPECT_EQ(segunda->Lotes, primera->Lotes);
    }
}

// Row 1 is B with 5 available, and row 4 is the depot row with 3. A refused entry keeps the editor
// open and the cell unchanged. An accepted one writes the text as typed.
TEST_F(PosicionesTest, QuantityChecks)
{
    struct Caso {
        const char* texto;
        int fila;
        const char* mensaje; // empty: accepted
    };
    const Caso casos[] = {
        {"5", 1, ""},
        {"6", 1, "No hay disponible para esa posicion"},
        {"-1", 1, "La Cantidad no puede ser Menor a Cero"},
        {"2,5", 4, ""},
        {"3,5", 4, "No hay disponible para esa posicion"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        auto d = abre({.cantidad = 1});
        const QString antes = d->MSFlexGrid1->TextMatrix(c.fila, 4);
        const QString mensaje = QString::fromUtf8(c.mensaje);
        if (!mensaje.isEmpty())
            m_prompts.expect(mensaje, 1);
        EXPECT_EQ(confirma(*d, c.fila, QString::fromUtf8(c.texto)), !mensaje.isEmpty());
        EXPECT_EQ(d->MSFlexGrid1->TextMatrix(c.fila, 4), mensaje.isEmpty() ? QString::fromUtf8(c.texto) : antes);
    }
    // The availability as written is the limit, decimals included.
    auto d = abre({.articulo = "DEC", .cantidad = 1});
    EXPECT_FALSE(confirma(*d, 1, QStringLiteral("2,5")));
}

// Answered 4, the Type mismatch box comes back, and the second answer decides what follows. With 3
// it ends there; with 5 it goes on to the availability check, which refuses. Either way the cell
// keeps its text.
TEST_F(PosicionesTest, ANonNumberIsNeverCommitted)
{
    struct Caso {
        int respuesta;
        const char* mensaje;
    };
    for (const Caso& c : {Caso{3, nullptr}, Caso{5, "No hay disponible para esa posicion"}}) {
        SCOPED_TRACE(c.respuesta);
        auto d = abre({.cantidad = 1});
        const QString antes = d->MSFlexGrid1->TextMatrix(1, 4);
        m_prompts.expect(QStringLiteral("Type mismatch"), 4).expect(QStringLiteral("Type mismatch"), c.respuesta);
        if (c.mensaje)
            m_prompts.expect(QString::fromUtf8(c.mensaje), 1);
        EXPECT_TRUE(confirma(*d, 1, QStringLiteral("abc")));
        EXPECT_EQ(d->MSFlexGrid1->TextMatrix(1, 4), antes);
    }
}

// Each read of the dialog refused once: one box; under Retry the rows and
// the proposal of a clean opening, otherwise no proposal.
TEST_F(PosicionesTest, EveryReadRefusedOnce)
{
    // Both columns have one entry per data row, so the second half of the list is always the
    // quantities.
    auto filas = [&] {
        const auto d = abre({});
        return columna(*d->MSFlexGrid1, 0) + columna(*d->MSFlexGrid1, 4);
    };
    const QStringList limpia = filas();
    ASSERT_FALSE(limpia.isEmpty());
    // An opening identical to the clean one passes. Any other opening must show every quantity as
    // 0 and is then reported as different.
    testkit::RefusedPath path{plan(), [&] {
                                  const QStringList leidas = filas();
                                  if (leidas == limpia)
                                      return true;
                                  for (const QString& texto : leidas.mid(leidas.size() / 2))
                                      EXPECT_EQ(texto, QStringLiteral("0")) << "no proposal after a failed read";
                                  return false;
                              }};
    testkit::runRefusalTable(path);
}

// Every statement containing ma_posiciones fails and the box is answered 3. The grid keeps only
// its header, the title is still set, and the failure shows exactly one box.
TEST_F(PosicionesTest, ABalanceQueryThatFailsIsShownOnce)
{
    plan().failuresByText.insert(QStringLiteral("ma_posiciones"),
                                 {testkit::serverError(208, QStringLiteral("42S02"), QStringLiteral("sin tabla"))});
    m_prompts.answer(3);
    const auto d = abre({});
    EXPECT_EQ(m_prompts.boxes().size(), 1u);
    EXPECT_EQ(d->MSFlexGrid1->Rows(), 1);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Posiciones (Deposito: 1)"));
}

} // namespace

namespace {

// The article's unit, read for a balance stored without one, is refused: the
// read's box is the only one, whatever the answer.
TEST_F(PosicionesTest, AnArticleUnitReadThatFailsIsShownOnce)
{
    // The failure is inserted on each pass and cleared after it, so each answer meets the same
    // refusal. cajas only gathers the boxes to print if the count is wrong.
    for (const int respuesta : {ui::answer::vbAbort, ui::answer::vbIgnore}) {
        SCOPED_TRACE(respuesta);
        plan().failuresByText.insert(QStringLiteral("SELECT IDUNIDAD FROM V_MA_ARTICULOS"),
                                     {testkit::serverError(1222, QStringLiteral("HYT00"), QStringLiteral("Lock time out"))});
        testkit::ScriptedPrompter operador;
        operador.answerEvery(respuesta);
        // DOCE's balance has no unit, so opening it in DOC has to read the article's unit.
        const auto d = abre({.articulo = QStringLiteral("DOCE"), .unidad = QStringLiteral("DOC")});
        QString cajas;
        for (const auto& caja : operador.boxes())
            cajas += caja.title + QStringLiteral(": ") + caja.prompt + QLatin1Char('\n');
        EXPECT_EQ(operador.boxes().size(), 1u) << cajas.toStdString();
        plan().failuresByText.clear();
    }
}

} // namespace
