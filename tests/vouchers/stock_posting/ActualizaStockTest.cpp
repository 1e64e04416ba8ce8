/*
 * Exercises ActualizaStock, which posts a voucher's grid rows as stock movements, through the
 * StockFixture helpers. filas fills the grid, and postea runs the posting and returns the
 * ParametrosStock it filled. movimientos and asientos read the stored stock and entry rows. With
 * GeneraSentenciaSQL set, the posting only returns its statements in SqlTemp for the caller to
 * run; otherwise it writes at once. Failures show up as prompts, which the tests expect by text
 * and answer, and as HayError.
 */
#include "StockFixture.h"

#include "support/RecordingBackend.h"
#include "ui_shared/Dll_Display.h"
#include "ui_shared/ProgressSign.h"

#include "db/DB_Dll.h"

using vouchers::ParametrosStock;

namespace {

// Lot 1 as read back from V_MV_STOCK: the number right-aligned in 25 characters.
const QString kLote1 = QString(24, QLatin1Char(' ')) + QLatin1Char('1');

class ActualizaStockTest : public StockTest {
protected:
    // Accumulates, runs SqlTemp, and gives the stock rows.
    QStringList acumulado(const QString& tc, ParametrosStock p = {})
    {
        // Forced on, so the statements come back in SqlTemp and are run here only after the
        // no-error check.
        p.GeneraSentenciaSQL = true;
        p = postea(tc, p);
        EXPECT_FALSE(p.HayError);
        ejecuta(p.SqlTemp);
        return movimientos();
    }
};

TEST_F(ActualizaStockTest, UserWithoutBusinessUnitPostsNothing)
{
    // Two spaces count as no business unit. Clearing statements lets the last check see only this
    // posting's statements.
    startup::gUNegocio = QStringLiteral("  ");
    filas({QStringLiteral("0=A1;7=3")});
    plan().statements.clear();
    m_prompts.expect(QStringLiteral("ERROR EN ASIGNACION DE UNIDAD DE NEGOCIO\r\n"
                                    "Verifique si el usuario tiene asignado una unidad de negocio"),
                     ui::answer::vbOK);
    ParametrosStock p;
    p.MuestraCartel = true;
    p = postea(QStringLiteral("RM"), p);
    EXPECT_TRUE(p.HayError);
    EXPECT_EQ(m_prompts.boxes().at(0).title, QStringLiteral("Atencion!"));
    EXPECT_TRUE(plan().statements.isEmpty());
    // No progress window is left open after the refusal.
    EXPECT_EQ(ui_shared::gDisplay().ventana(), nullptr);
}

TEST_F(ActualizaStockTest, OnlyRowsWithArticleAndQuantityOrPackagesArePosted)
{
    filas({QStringLiteral("7=3"), QStringLiteral("0=A1;7=0;63=0"), QStringLiteral("0=A2;7=0;63=2"),
           QStringLiteral("0=A3;7=3")});
    // The row without an article is left out, and so is the A1 row with 7=0 and 63=0. A2, with
    // only 63=2, posts quantity 0. Sequences count posted rows, so A2 gets 1 and A3 gets 2.
    EXPECT_EQ(acumulado(QStringLiteral("AJP")),
              (QStringList{QStringLiteral("AJP|000100000001X|1|A2|NULL|NULL|0001|NULL|0|0"),
                           QStringLiteral("AJP|000100000001X|2|A3|NULL|NULL|0001|NULL|3|3")}));
}

TEST_F(ActualizaStockTest, TransferLeavesTheOriginAndEntersTheDestination)
{
    filas({QStringLiteral("0=A1;7=3;19=0;20=0;61=0")});
    ParametrosStock p;
    p.IdDeposito = QStringLiteral("1");
    p.IdDepositoDestino = QStringLiteral("2");
    p.EsTransferencia = true;
    // Each line gives two rows: -3 leaving depot 1 toward depot 2, and +3 entering depot 2 from
    // depot 1.
    EXPECT_EQ(acumulado(QStringLiteral("TR"), p),
              (QStringList{QStringLiteral("TR|000100000001X|1|A1|NULL|NULL|   1|   2|-3|-3"),
                           QStringLiteral("TR|000100000001X|2|A1|NULL|NULL|   2|   1|3|3")}));
}

TEST_F(ActualizaStockTest, TransferWithoutDestinationIsRefused)
{
    filas({QStringLiteral("0=A1;7=3")});
    ParametrosStock p;
    p.EsTransferencia = true;
    m_prompts.expect(QStringLiteral("La transferencia no tiene depósito de destino"), ui::answer::vbOK);
    p = postea(QStringLiteral("TR"), p);
    EXPECT_TRUE(p.HayError);
    EXPECT_TRUE(movimientos().isEmpty());
}

TEST_F(ActualizaStockTest, ProductionOrderPassesAndSequences)
{
    ajuste(QStringLiteral("AsientosXStock"), QStringLiteral("NO"));
    nuevaClase();
    const QStringList grilla = {QStringLiteral("0=A1;7=2;28=-1;19=0;20=0;61=0"),
                                QStringLiteral("0=A2;7=3;19=0;20=0;61=0")};
    filas(grilla);
    // The row with 28=-1 (A1) enters at +2, while A2 leaves at -3.
    EXPECT_EQ(acumulado(QStringLiteral("OP")),
              (QStringList{QStringLiteral("OP|000100000001X|1|A1|NULL|NULL|0001|NULL|2|2"),
                           QStringLiteral("OP|000100000001X|2|A2|NULL|NULL|0001|NULL|-3|-3")}));

    // Posted again: numbered after the stored maximum (2).
    filas(grilla);
    acumulado(QStringLiteral("OP"));
    EXPECT_EQ(rows(QStringLiteral("SELECT MIN(SECUENCIA) FROM V_MV_STOCK WHERE ID > 2")), QStringList{"4"});

    // With 'spnl' rows only the produced articles are posted, in one pass.
    run({QStringLiteral("DELETE FROM V_MV_STOCK"),
         QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, TC_ORIGEN, IDCOMPROBANTE_ORIGEN) VALUES "
                        "('spnl', '000100000005X', 'OP', '000100000001X')")});
    filas(grilla);
    // The first row read back is the inserted spnl row, so after it only A1's movement follows.
    EXPECT_EQ(acumulado(QStringLiteral("OP")).mid(1),
              QStringList{QStringLiteral("OP|000100000001X|1|A1|NULL|NULL|0001|NULL|2|2")});
}

TEST_F(ActualizaStockTest, FixedSequenceNumbersAfterIt)
{
    filas({QStringLiteral("0=A1;7=1;19=0;20=0;61=0")});
    ParametrosStock p;
    p.SecuenciaFija = 10;
    // Numbering starts after SecuenciaFija, so 10 gives 11.
    EXPECT_EQ(acumulado(QStringLiteral("AJP"), p),
              QStringList{QStringLiteral("AJP|000100000001X|11|A1|NULL|NULL|0001|NULL|1|1")});
}

TEST_F(ActualizaStockTest, RemoteSignReplacesTheTypeSign)
{
    const std::pair<short, const char*> casos[] = {{-1, "-2"}, {2, "2"}, {-7, "-2"}};
    for (const auto& [remota, cantidad] : casos) {
        run({QStringLiteral("DELETE FROM V_MV_STOCK")});
        filas({QStringLiteral("0=A1;7=2;19=0;20=0;61=0")});
        ParametrosStock p;
        p.SignoRemota = remota;
        // Field 8 is the quantity. Only the sign of SignoRemota counts: -1 and -7 both give -2 and
        // 2 gives 2, in place of the sign that FCC would give.
        EXPECT_EQ(acumulado(QStringLiteral("FCC"), p).value(0).section(QLatin1Char('|'), 8, 8),
                  QString::fromLatin1(cantidad))
            << remota;
    }
}

TEST_F(ActualizaStockTest, UnknownVoucherTypeStopsThePosting)
{
    filas({QStringLiteral("0=A1;7=2")});
    m_prompts.expect(QStringLiteral("no existe en la tabla de comprobantes"), ui::answer::vbOK);
    ParametrosStock p;
    p.MuestraCartel = true;
    // ZZ is not a stored voucher type, so the posting stops with nothing written and no progress
    // window left.
    p = postea(QStringLiteral("ZZ"), p);
    EXPECT_TRUE(p.HayError);
    EXPECT_TRUE(movimientos().isEmpty());
    EXPECT_EQ(ui_shared::gDisplay().ventana(), nullptr);
}

TEST_F(ActualizaStockTest, AutomaticLotReplacesTheFixedLot)
{
    ajuste(QStringLiteral("AsignacionAutomaticaDeLoteING"), QStringLiteral("si"));
    filas({QStringLiteral("0=A1;7=2;19=0;20=0;61=0"), QStringLiteral("0=A2;7=1;19=0;20=0;61=0")});
    ParametrosStock p;
    p.LoteFijo = QStringLiteral("XX");
    p.GeneraSentenciaSQL = true;
    p = postea(QStringLiteral("AJP"), p);
    // LoteFijo is overwritten with the next automatic number and handed back, and both rows of the
    // posting take it.
    EXPECT_EQ(p.LoteFijo, QStringLiteral("1"));
    ejecuta(p.SqlTemp);
    EXPECT_EQ(rows(QStringLiteral("SELECT NROLOTE FROM V_MV_STOCK ORDER BY ID")), (QStringList{kLote1, kLote1}));

    // The next posting takes the next number; an egress takes none.
    p = ParametrosStock{};
    p = postea(QStringLiteral("AJP"), p, QStringLiteral("000100000002X"));
    // A later posting of the same incoming type takes the next number, 2. RM takes none, since it
    // moves goods out.
    EXPECT_EQ(p.LoteFijo, QStringLiteral("2"));
    p = ParametrosStock{};
    p = postea(QStringLiteral("RM"), p, QStringLiteral("000100000003X"));
    EXPECT_TRUE(p.LoteFijo.isEmpty());
}

TEST_F(ActualizaStockTest, ReceptionDateOfThePurchaseOrderTravelsWithTheStatements)
{
    filas({QStringLiteral("0=A1;7=2;19=0;20=0;61=0")});
    ParametrosStock p;
    p.TcOrigen = QStringLiteral("OC");
    p.ComprobanteOrigen = QStringLiteral("000100000007X");
    p.GeneraSentenciaSQL = true;
    p = postea(QStringLiteral("FCC"), p);
    const QString fecha = QStringLiteral("SELECT COALESCE(FECHARECEPCION, 'NULL') FROM C_MV_CPTE");
    // Nothing is written until the caller runs the statements.
    EXPECT_EQ(rows(fecha), QStringList{QStringLiteral("NULL")});
    // The update comes first in SqlTemp, after a carriage return, and carries the voucher date as
    // an ISO timestamp.
    EXPECT_TRUE(p.SqlTemp.startsWith(QStringLiteral("\rUPDATE C_MV_CPTE SET FechaRecepcion='2024-03-09T00:00:00'")));
    ejecuta(p.SqlTemp);
    EXPECT_TRUE(rows(fecha).value(0).startsWith(QLatin1String("2024-03-09")));

    // A date already set stays.
    run({QStringLiteral("UPDATE C_MV_CPTE SET FECHARECEPCION = '2024-01-02 00:00:00'")});
    p = ParametrosStock{};
    p.TcOrigen = QStringLiteral("OC");
    p.ComprobanteOrigen = QStringLiteral("000100000007X");
    // Immediate this time: the reception date set just before is not overwritten.
    postea(QStringLiteral("FCC"), p, QStringLiteral("000100000002X"));
    EXPECT_TRUE(rows(fecha).value(0).startsWith(QLatin1String("2024-01-02")));
}

TEST_F(ActualizaStockTest, RunTimeErrorAnsweredAbortOrIgnore)
{
    // Packages beyond a whole number overflow while the row is built.
    const QStringList grilla = {QStringLiteral("0=A1;7=2;63=9999999999;19=0;20=0;61=0"),
                                QStringLiteral("0=A3;7=1;19=0;20=0;61=0")};
    filas(grilla);
    // Abort ends the posting with HayError and nothing written, and the prompt's title names
    // ActualizaStock.
    m_prompts.expect(QStringLiteral("Overflow"), ui::answer::vbAbort);
    ParametrosStock p;
    p.MuestraCartel = true;
    p = postea(QStringLiteral("RM"), p);
    EXPECT_TRUE(p.HayError);
    EXPECT_TRUE(m_prompts.boxes().at(0).title.contains(QLatin1String(" - ActualizaStock")));
    EXPECT_EQ(ui_shared::gDisplay().ventana(), nullptr);
    EXPECT_TRUE(movimientos().isEmpty());

    // Ignore leaves the row out and goes on with the next.
    filas(grilla);
    m_prompts.expect(QStringLiteral("Overflow"), ui::answer::vbIgnore);
    p = postea(QStringLiteral("RM"), ParametrosStock{});
    EXPECT_FALSE(p.HayError);
    // The ignored A1 row still used sequence 1, so A3 gets 2.
    EXPECT_EQ(movimientos(), QStringList{QStringLiteral("RM|000100000001X|2|A3|NULL|NULL|0001|NULL|-1|-1")});
}

TEST_F(ActualizaStockTest, ComplementThatIsNotAWholeNumberIsRefused)
{
    filas({QStringLiteral("0=A1;7=2")});
    // A complement that does not parse as a whole number is refused with its text in the prompt,
    // and nothing is written.
    m_prompts.expect(QStringLiteral("El complemento del comprobante no es un número entero: 1 OR 1=1"),
                     ui::answer::vbOK);
    ParametrosStock p;
    vouchers::ActualizaStock(*cmn, grid, QStringLiteral("RM"), QStringLiteral("000100000001X"),
                             QStringLiteral("1 OR 1=1"), QStringLiteral("09/03/2024"), p);
    EXPECT_TRUE(p.HayError);
    EXPECT_TRUE(movimientos().isEmpty());
}

TEST_F(ActualizaStockTest, DateThatIsNotADateIsRefused)
{
    filas({QStringLiteral("0=A1;7=2")});
    // A day that the month does not have makes the date invalid, and the posting writes nothing.
    m_prompts.expect(QStringLiteral("La fecha del comprobante no es válida: 31/02/2024"), ui::answer::vbOK);
    ParametrosStock p;
    vouchers::ActualizaStock(*cmn, grid, QStringLiteral("RM"), QStringLiteral("000100000001X"), QStringLiteral("0"),
                             QStringLiteral("31/02/2024"), p);
    EXPECT_TRUE(p.HayError);
    EXPECT_TRUE(movimientos().isEmpty());
}

TEST_F(ActualizaStockTest, FailureInTheMiddleOfAnImmediatePostingLeavesNothing)
{
    filas({QStringLiteral("0=A1;7=2;19=0;20=0;61=0"), QStringLiteral("0=A3;1=Falla;7=1;19=0;20=0;61=0")});
    // Any statement whose text holds 'Falla' (here the second row's description) fails with server
    // error 547 and SQLSTATE 23000.
    plan().failuresByText.insert(QStringLiteral("'Falla'"),
                                 {testkit::serverError(547, QStringLiteral("23000"), QStringLiteral("Conflicto"))});
    m_prompts.expect(QStringLiteral("Conflicto"), ui::answer::vbOK);
    ParametrosStock p;
    p = postea(QStringLiteral("RM"), p);
    EXPECT_TRUE(p.HayError);
    EXPECT_EQ(m_prompts.boxes().at(0).title, QStringLiteral("Aviso al operador"));
    EXPECT_TRUE(movimientos().isEmpty());
    EXPECT_TRUE(asientos().isEmpty());
    // The first row's movement and the entries roll back with the failure, and no transaction is
    // left open.
    EXPECT_FALSE(startup::gDB().gCnn().InTransaction());
}

TEST_F(ActualizaStockTest, TruncatedDescriptionIsAnError)
{
    ajuste(QStringLiteral("LenDescripcion"), QStringLiteral("150"));
    nuevaClase();
    // A 150-character description with LenDescripcion at 150 makes the posting fail with a prompt
    // naming DESCRIPCION.
    filas({QStringLiteral("0=A1;7=2;19=0;20=0;61=0;1=") + QString(150, QLatin1Char('d'))});
    // Answers whatever prompt comes with OK, since its text is checked afterwards.
    m_prompts.answer(ui::answer::vbOK);
    ParametrosStock p;
    p = postea(QStringLiteral("RM"), p);
    EXPECT_TRUE(p.HayError);
    EXPECT_TRUE(m_prompts.boxes().at(0).prompt.contains(QLatin1String("DESCRIPCION"), Qt::CaseInsensitive));
    EXPECT_TRUE(movimientos().isEmpty());
}

TEST_F(ActualizaStockTest, ImmediatePostingRunsInsideTheCallersTransaction)
{
    filas({QStringLiteral("0=A1;7=2;19=0;20=0;61=0")});
    ado::Connection& cnn = startup::gDB().gCnn();
    // The posting finds a transaction already open and does not end it. InTransaction stays true,
    // and the rollback below removes the movement it wrote.
    cnn.BeginTrans();
    plan().statements.clear();
    ParametrosStock p;
    p = postea(QStringLiteral("RM"), p);
    EXPECT_FALSE(p.HayError);
    EXPECT_TRUE(cnn.InTransaction());
    // The caller commits: there is no commit of its own whose lost answer
    // the posting's movement row would have to settle.
    EXPECT_FALSE(plan().statements.join(u'\n').contains(QLatin1String("@@IDENTITY")));
    cnn.RollbackTrans();
    EXPECT_TRUE(movimientos().isEmpty());
}

} // namespace

namespace {

// A voucher whose entry is there was posted already: the second posting
// writes nothing more, in either mode, and says why.
TEST_F(ActualizaStockTest, PostedVoucherIsNotPostedAgain)
{
    for (const bool acumula : {true, false}) {
        SCOPED_TRACE(acumula ? "accumulation" : "immediate");
        run({QStringLiteral("DELETE FROM V_MV_STOCK"), QStringLiteral("DELETE FROM MV_ASIENTOS")});
        filas({QStringLiteral("0=A1;7=2;38=10;19=0;20=0;61=0")});
        ParametrosStock p;
        p.GeneraSentenciaSQL = acumula;
        p = postea(QStringLiteral("RM"), p);
        ASSERT_FALSE(p.HayError);
        // In accumulation the returned statements are run here; in immediate mode the posting has
        // already written its rows.
        if (acumula)
            ejecuta(p.SqlTemp);
        const QStringList stock = movimientos();
        const QStringList lineas = asientos();
        ASSERT_FALSE(lineas.isEmpty());

        // The prompt gives the entry number of the first posting. The second posting writes
        // nothing, returns no statements and leaves stock and entries as they were.
        m_prompts.expect(QStringLiteral("El comprobante ya ha Sido Cargado. Asiento 03 - "), ui::answer::vbOK);
        ParametrosStock otra;
        otra.GeneraSentenciaSQL = acumula;
        otra = postea(QStringLiteral("RM"), otra);
        EXPECT_TRUE(otra.HayError);
        EXPECT_TRUE(otra.SqlTemp.isEmpty());
        EXPECT_EQ(movimientos(), stock);
        EXPECT_EQ(asientos(), lineas);
    }
}

// A delivery note whose type says nothing of its direction takes goods out.
TEST_F(ActualizaStockTest, DeliveryNoteWithoutDirectionPostsOutgoing)
{
    // With ES NULL the RM type gives no direction, and the line posts as -3.
    run({QStringLiteral("UPDATE V_TA_CPTE SET ES = NULL WHERE CODIGO = 'RM'")});
    filas({QStringLiteral("0=A1;7=3;19=0;20=0;61=0")});
    EXPECT_EQ(acumulado(QStringLiteral("RM")),
              QStringList{QStringLiteral("RM|000100000001X|1|A1|NULL|NULL|0001|NULL|-3|-3")});
}

} // namespace
