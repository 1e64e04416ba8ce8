/*
 * Tests the in-grid cell editor shared by the position dialog and the serial and lot dialog. The
 * fixture seeds three positions and one lot, then builds either dialog by setting its fields and
 * calling CargaDatos. Each test drives the grid and its edit box with simulated keys and toolbar
 * actions, then reads the cells, the current cell and whether the editor is open. The checks cover
 * which column opens the editor and with what text, how each confirming key commits and moves the
 * current cell, how a refused value keeps the box open, and the fill buttons. Each case builds a
 * fresh dialog, so no editor state carries from one case to the next.
 */
#include "LotesFixture.h"

#include "vouchers/dialogs/EditorCeldas.h"
#include "vouchers/dialogs/FrmCargaLotesySeries.h"
#include "vouchers/dialogs/FrmLoteyPosicion.h"
#include "vouchers/dialogs/Toolbar.h"

#include "platform/dravont2/Controles.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

using vouchers::dialogs::DialogoLotes;
using vouchers::dialogs::FrmCargaLotesySeries;
using vouchers::dialogs::FrmLoteyPosicion;

namespace {

class EditorTest : public LotesTest {
protected:
    EditorTest()
    {
        // Positions A, B and C of deposit '   1' get ORDENINGRESO 1 to 3 and 5 units of ART each,
        // so every position row has an availability of 5. Lot L1 holds 4 units of the same article
        // for the serial and lot dialog.
        run({QStringLiteral("INSERT INTO MA_POSICIONES (IDPOSICION, IDDEPOSITO, ORDENINGRESO) VALUES "
                            "('A', '   1', 1), ('B', '   1', 2), ('C', '   1', 3)"),
             QStringLiteral("INSERT INTO AC_SALDOSLAYOUT (IDDEPOSITO, IDARTICULO, IDPOSICION, IDUNIDADBASE, SALDO) VALUES "
                            "('   1', 'ART', 'A', 'UN', 5), ('   1', 'ART', 'B', 'UN', 5), ('   1', 'ART', 'C', 'UN', 5)"),
             QStringLiteral("INSERT INTO STK_SERIES_Y_LOTES (IDARTICULO, IDDEPOSITO, NROLOTE, CANTIDAD) VALUES "
                            "('ART', '   1', 'L1', 4)")});
    }

    // Positions A, B and C with 5 each; 7 proposed as 5, 2, 0.
    std::unique_ptr<FrmLoteyPosicion> posiciones()
    {
        // Every field that CargaDatos reads is set before it is called. Deposito is unpadded here,
        // while series() passes the padded code that the seeded rows store.
        auto d = std::make_unique<FrmLoteyPosicion>(nullptr, medida());
        d->Cantidad1 = 7;
        d->EsPosicion = true;
        d->IUNIDAD = QStringLiteral("UN");
        d->Articulo = QStringLiteral("ART");
        d->Deposito = QStringLiteral("1");
        d->CargaDatos();
        return d;
    }
    // salida true builds the outflow grid that lists stock, and false builds the entry grid. With
    // the default quantity of 3, the entry grid has rows 1 to 3.
    std::unique_ptr<FrmCargaLotesySeries> series(bool salida, double cantidad = 3)
    {
        auto d = std::make_unique<FrmCargaLotesySeries>(nullptr, medida());
        d->Cantidad = cantidad;
        d->EsLote = true;
        d->EsConsultaDeSerieLote = salida;
        d->Articulo = QStringLiteral("ART");
        d->Deposito = QStringLiteral("   1");
        d->CargaDatos();
        return d;
    }
    static void celda(DialogoLotes& d, int fila, int col)
    {
        // Row is set before column. The key events that follow reach whichever cell is current.
        d.MSFlexGrid1->setRow(fila);
        d.MSFlexGrid1->setCol(col);
    }
};

// A typed digit opens the box only on the quantity column (4 for positions, 3 for outflow) or on
// entry column 1. Quantity boxes keep QLineEdit's default length of 32767 and the "Cantidad" data
// field. The entry box is capped at 25 characters and has no data field.
TEST_F(EditorTest, OpensOnlyOnTheEditableColumn)
{
    struct Caso {
        const char* nombre;
        int dialogo; // 0 positions, 1 serial entry, 2 serial outflow
        int col;
        bool abre;
        int largo;
    };
    const Caso casos[] = {
        {"quantity of the positions", 0, 4, true, 32767}, {"availability", 0, 3, false, 0},
        {"entry column", 1, 1, true, 25},                 {"entry key column", 1, 0, false, 0},
        {"outflow quantity", 2, 3, true, 32767},          {"outflow stock", 2, 2, false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::unique_ptr<DialogoLotes> d;
        if (c.dialogo == 0)
            d = posiciones();
        else
            d = series(c.dialogo == 2);
        celda(*d, 1, c.col);
        const QString antes = d->MSFlexGrid1->Text();
        QTest::keyClick(d->MSFlexGrid1, Qt::Key_7);
        EXPECT_EQ(d->Editor().Abierto(), c.abre);
        // The digit goes into the box, not the cell, so the cell still holds its proposal until
        // the edit is confirmed.
        EXPECT_EQ(d->MSFlexGrid1->Text(), antes);
        if (!c.abre)
            continue;
        EXPECT_EQ(d->TxtEdit->text(), QStringLiteral("7"));
        // The cursor sits after the single typed character, ready for the next one.
        EXPECT_EQ(d->TxtEdit->cursorPosition(), 1);
        EXPECT_EQ(d->TxtEdit->maxLength(), c.largo);
        EXPECT_EQ(d->TxtEdit->property(dravont2::Controles::kDataField).toString(),
                  c.largo == 25 ? QString() : QStringLiteral("Cantidad"));
    }
}

// These keys open the box on the cell's current text instead of replacing it. Row 1 holds the
// proposal "5", so the cursor ends at 1, the length of that text.
TEST_F(EditorTest, BackspaceSpaceAndEnterOpenOnTheCellText)
{
    for (Qt::Key tecla : {Qt::Key_Backspace, Qt::Key_Space, Qt::Key_Return}) {
        auto d = posiciones();
        celda(*d, 1, 4);
        QTest::keyClick(d->MSFlexGrid1, tecla);
        EXPECT_TRUE(d->Editor().Abierto());
        EXPECT_EQ(d->TxtEdit->text(), QStringLiteral("5"));
        EXPECT_EQ(d->TxtEdit->cursorPosition(), 1);
    }
}

TEST_F(EditorTest, ConfirmingKeys)
{
    struct Caso {
        const char* nombre;
        bool posicion;
        int fila;
        Qt::Key tecla;
        int filaFinal, colFinal;
        QString escrito; // what the edited cell holds after
    };
    // Positions: rows 1-3 quantity column 4; serial entry: rows 1-3, column 1.
    const Caso casos[] = {
        {"Enter moves down", true, 1, Qt::Key_Return, 2, 4, "1"},
        {"Enter on the last row", true, 3, Qt::Key_Return, 3, 4, "1"},
        {"Enter on the last entry row", false, 3, Qt::Key_Return, 3, 1, "1"},
        {"Up on the first row", true, 1, Qt::Key_Up, 1, 4, "1"},
        {"Up", true, 2, Qt::Key_Up, 1, 4, "1"},
        {"Down goes to column 0", true, 1, Qt::Key_Down, 2, 0, "1"},
        {"Down on the last row", true, 3, Qt::Key_Down, 3, 4, "1"},
        {"Esc keeps the old text", true, 2, Qt::Key_Escape, 2, 4, "2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::unique_ptr<DialogoLotes> d;
        if (c.posicion)
            d = posiciones();
        else
            d = series(false);
        // Column 4 is the position quantity column and column 1 is the entry column, as in the
        // comment above.
        const int col = c.posicion ? 4 : 1;
        celda(*d, c.fila, col);
        // The entry cell starts as "2" so that Escape has an old value to keep and the other keys
        // visibly replace it.
        if (!c.posicion)
            d->MSFlexGrid1->setTextMatrix(c.fila, col, QStringLiteral("2"));
        // Typing 1 opens the box, and the confirming key then goes to the box rather than the
        // grid.
        QTest::keyClick(d->MSFlexGrid1, Qt::Key_1);
        QTest::keyClick(d->TxtEdit, c.tecla);
        EXPECT_FALSE(d->Editor().Abierto());
        EXPECT_EQ(d->MSFlexGrid1->TextMatrix(c.fila, col), c.escrito);
        EXPECT_EQ(d->MSFlexGrid1->Row(), c.filaFinal);
        EXPECT_EQ(d->MSFlexGrid1->Col(), c.colFinal);
    }
    // Writing 1 into any position row stays within its availability of 5, so no case raises a box.
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(EditorTest, TypedCharactersPassTheLibraryFilter)
{
    auto d = series(false);
    celda(*d, 1, 1);
    // The opening "a" and the later "b" both come out upper-case in "AB1", and the commit keeps
    // that text as it is.
    QTest::keyClick(d->MSFlexGrid1, Qt::Key_A);
    QTest::keyClicks(d->TxtEdit, QStringLiteral("b1"));
    // The opening character passes the filter like the rest: one case rule
    // for the whole cell.
    EXPECT_EQ(d->TxtEdit->text(), QStringLiteral("AB1"));
    QTest::keyClick(d->TxtEdit, Qt::Key_Return);
    EXPECT_EQ(d->MSFlexGrid1->TextMatrix(1, 1), QStringLiteral("AB1"));
}

TEST_F(EditorTest, ARefusalKeepsTheBoxOpenWhateverEndsTheEdit)
{
    // Enter, a move of the current cell, and the acceptance.
    for (int via = 0; via < 3; ++via) {
        SCOPED_TRACE(via);
        auto d = posiciones();
        celda(*d, 1, 4);
        // 9 exceeds the availability of 5 at position A, so each way of ending the edit must meet
        // the refusal.
        QTest::keyClick(d->MSFlexGrid1, Qt::Key_9);
        // One refusal box is expected per way, answered with 1.
        m_prompts.expect(QStringLiteral("No hay disponible para esa posicion"), 1);
        if (via == 0)
            QTest::keyClick(d->TxtEdit, Qt::Key_Return);
        else if (via == 1)
            d->MSFlexGrid1->setRow(3);
        else
            d->CmdAceptar_Click();
        // Queued events run before the checks, so a move that happened later would still show up
        // here.
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->Editor().Abierto());
        EXPECT_FALSE(d->Aceptado());
        EXPECT_EQ(d->MSFlexGrid1->TextMatrix(1, 4), QStringLiteral("5"));
        // Back on the edited cell, so the next check reads its row.
        EXPECT_EQ(d->MSFlexGrid1->Row(), 1);
        d->TxtEdit->setText(QStringLiteral("4"));
        QTest::keyClick(d->TxtEdit, Qt::Key_Return);
        // The corrected 4 is within availability and commits through the same box that stayed
        // open.
        EXPECT_EQ(d->MSFlexGrid1->TextMatrix(1, 4), QStringLiteral("4"));
    }
}

TEST_F(EditorTest, AcceptingCommitsAnOpenEdit)
{
    auto d = posiciones();
    celda(*d, 2, 4);
    QTest::keyClick(d->MSFlexGrid1, Qt::Key_0);
    // Accepting first commits the open "0" to row 2. The total 5 is then below the requested 7, so
    // acceptance is refused with one box, and the committed 0 stays.
    m_prompts.expect(QStringLiteral("es Menor a la cantidad solicitada"), 1);
    d->CmdAceptar_Click();
    EXPECT_FALSE(d->Editor().Abierto());
    EXPECT_EQ(d->MSFlexGrid1->TextMatrix(2, 4), QStringLiteral("0"));
    celda(*d, 2, 4);
    QTest::keyClick(d->MSFlexGrid1, Qt::Key_2);
    d->CmdAceptar_Click();
    EXPECT_TRUE(d->Aceptado());
    // Row C holds 0 and is left out of Posiciones; only the rows with a quantity are written as
    // position*quantity.
    EXPECT_EQ(d->Posiciones, QStringLiteral("|A*5|B*2|"));
}

// Button 1 copies the current cell into the rows below it in the same column, and from the last
// row it changes nothing. Button 2 blanks the rows below, writing "0" on positions and nothing on
// entries. On non-editable column 3 it does nothing.
TEST_F(EditorTest, Toolbar)
{
    struct Caso {
        const char* nombre;
        bool posicion;
        int boton, fila, col;
        QStringList columnaFinal;
    };
    const Caso casos[] = {
        {"fill down", true, 1, 1, 4, {"5", "5", "5"}},
        {"fill down from the last row", true, 1, 3, 4, {"5", "2", "0"}},
        {"blank below writes 0", true, 2, 1, 4, {"5", "0", "0"}},
        {"not on another column", true, 2, 1, 3, {"5", "2", "0"}},
        {"blank below writes nothing", false, 2, 1, 1, {"X", "", ""}},
        {"fill down the entry", false, 1, 1, 1, {"X", "X", "X"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::unique_ptr<DialogoLotes> d;
        if (c.posicion) {
            d = posiciones();
        } else {
            d = series(false);
            // Rows 1 to 3 of the entry column get distinct texts, so a copy shows where it came
            // from.
            escribe(*d->MSFlexGrid1, 1, {" X ", "Y", "Z"});
        }
        celda(*d, c.fila, c.col);
        d->Toolbar1->Boton(c.boton)->trigger();
        QStringList esperado = c.columnaFinal;
        // Row 1 keeps its spaces, while the copies written below it are trimmed to "X".
        if (!c.posicion)
            esperado[0] = QStringLiteral(" X ");
        EXPECT_EQ(columna(*d->MSFlexGrid1, c.posicion ? 4 : 1), esperado);
    }
}

TEST_F(EditorTest, ProposeAgain)
{
    auto d = posiciones();
    escribe(*d->MSFlexGrid1, 4, {"1", "1", "1"});
    celda(*d, 1, 2);
    // Button 3 is triggered from column 2, restores the 5, 2, 0 proposal over the typed 1s, and
    // leaves the cursor on row 3 of quantity column 4. The entry dialog has no button 3 at all.
    d->Toolbar1->Boton(3)->trigger();
    EXPECT_EQ(columna(*d->MSFlexGrid1, 4), (QStringList{"5", "2", "0"}));
    EXPECT_EQ(d->MSFlexGrid1->Row(), 3);
    EXPECT_EQ(d->MSFlexGrid1->Col(), 4);
    EXPECT_EQ(series(false)->Toolbar1->Boton(3), nullptr);
}

TEST_F(EditorTest, CompletaTodoIgualFillsOnlyEmptyCells)
{
    auto d = series(false);
    escribe(*d->MSFlexGrid1, 1, {" A ", "  ", "B"});
    // Blank row 2 ("  ") takes "A", trimmed from " A ". Row 3 already holds "B" and keeps it.
    d->Editor().CompletaTodoIgual();
    EXPECT_EQ(columna(*d->MSFlexGrid1, 1), (QStringList{" A ", "A", "B"}));
}

} // namespace
