// Saving, re-saving and cancelling quote requests, checked row by row in the
// database.
#include "GuardadoFixture.h"

#include "support/TempDatabase.h"

#include "platform/ado/Connection.h"
#include "platform/controls/ListView.h"

#include <QLabel>
#include <QPushButton>

namespace cotizacion_test {
namespace {

using namespace ui::answer;

// Answers the first error box with `respuesta` after lifting the failure that
// raised it, so the statement fails once only.
class UnaFalla : public ui::Prompter {
public:
    // The constructor installs this object as the prompter and keeps the one setPrompter hands
    // back, which the destructor restores, so an instance must live inside one block and be
    // destroyed before the next one is made.
    UnaFalla(testkit::RecordingState& estado, int respuesta)
        : m_estado(estado), m_respuesta(respuesta), m_previo(ui::setPrompter(this))
    {
    }
    ~UnaFalla() override { ui::setPrompter(m_previo); }
    // Every box, not only the error, gets the same fixed answer, so the "no se grabó" notice that
    // follows an Abort or Ignore is answered too and recorded as a second message.
    int MsgBox(const QString& prompt, int, const QString&) override
    {
        mensajes << prompt;
        // Clearing the whole map lifts every injected failure, not just the one that raised this
        // box, so a retried statement and every later one run normally.
        m_estado.failuresByText.clear();
        return m_respuesta;
    }
    // No input box is expected during a save; any request gets no value back.
    std::optional<QString> InputBox(const QString&, const QString&, const QString&, bool) override { return {}; }
    // Each prompt shown while this object is installed, in order; the tests count them to tell one
    // box from two.
    QStringList mensajes;

private:
    // Refers to the fixture's recording state, which must outlive this object.
    testkit::RecordingState& m_estado;
    int m_respuesta;
    // The prompter that was active before, restored on destruction.
    ui::Prompter* m_previo;
};

// A save by articles for P1: one header, one row per ticked article, the request lines it took
// marked with the quote, and the book moved on by one.
TEST_F(Guardado, ANewQuoteWritesItsRowsTakesExactlyTheLinesItQuotesAndMovesToTheNextNumber)
{
    // Ticks the MT cable row and the lamp row, sets cost centre ADM and picks provider P1.
    preparaPorArticulos();
    w().cmdGuardar_Click();

    // FECHA is today as a date, without time.
    EXPECT_EQ(q("SELECT TC, IDCOMPROBANTE, CUENTA, NOMBRE, FECHA, CCOSTO, CAST(ANULADA AS INTEGER), "
                "CAST(FINALIZADO AS INTEGER) FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'"),
              (QStringList{"SCOT|000100000007X|P1|O'Hara SA|2024-12-16T00:00:00.000|ADM|0|0"}));
    // Ordering by ID follows the insert order, cable before lamp; the cable's 9 is the sum of its
    // three MT lines.
    EXPECT_EQ(q("SELECT CUENTA, IDARTICULO, DESCRIPCION, CANTIDAD FROM C_MV_CPTEINSUMOS "
                "WHERE IDCOMPROBANTE = '000100000007X' ORDER BY ID"),
              (QStringList{"P1|ART1|Cable|9", "P1|ART2|Lámpara d'oro|10"}));
    // Every MT line of the cable (also the ordered request's) and the lamp;
    // DIEGO's cable in KG was never ticked and stays pending.
    EXPECT_EQ(lineasDe(kId), (QStringList{"ANA|ART1|MT", "ANA|ART2|UN", "BETO|ART1|MT", "CARLA|ART1|MT"}));
    // ESTADO 1 is still pending, so DIEGO's KG line was not taken although it is the same article.
    EXPECT_EQ(q("SELECT ESTADO FROM SOLICITUDCPRADET WHERE USUARIO = 'DIEGO' AND IDARTICULO = 'ART1'"),
              (QStringList{"1"}));
    // Exactly one action row of type A is logged for the new quote.
    EXPECT_EQ(q("SELECT TC, IDCOMPROBANTE, TIPO_ACCION FROM V_MV_CPTEACCIONES"),
              (QStringList{"SCOT|000100000007X|A"}));
    // The counter moves from 7 to 8, the number the header proposes next.
    EXPECT_EQ(q("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'SCOT'"), (QStringList{"8"}));

    // After a save the header shows the next number, the provider field is emptied and no article
    // rows remain.
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000008"));
    EXPECT_TRUE(w().TxtFields[4]->text().isEmpty());
    EXPECT_TRUE(filas(w().LvwArt).isEmpty());
    // The new quote joins the pending list, date shown as dd/mm/yyyy and account and name in one
    // column.
    EXPECT_TRUE(filas(w().LvwPen).contains(QStringLiteral("16/12/2024|000100000007X|P1   O'Hara SA|ADM")));
    // The unticked rows stay: DIEGO's 2 KG of cable and the nut, which belongs to P2.
    EXPECT_EQ(filas(w().LvwCab), (QStringList{"ART1|CABLE|Luminar|ROLLO|2|KG", "ART3|Tuerca|Luminar|BOLSA|7|UN"}));
    // With nothing ticked the view can be switched again.
    EXPECT_TRUE(w().optUsuarios->isEnabled());
}

// In the users view the save with P1 takes the ticked requests' P1 lines and leaves their P2 nut
// for a later quote.
TEST_F(Guardado, ByUsersTheSaveTakesTheTickedRequestsLinesOnlyAndKeepsTheOtherProvidersRows)
{
    // Switches the upper list to one row per request.
    porUsuarios();
    tilda(w().LvwCab, filaCon(kColUsuario, QStringLiteral("ANA")));
    tilda(w().LvwCab, filaCon(kColUsuario, QStringLiteral("DIEGO")));
    eligeProveedor(QStringLiteral("P1"));
    w().cmdGuardar_Click();

    // The lamp comes first here; the cable's 6 is ANA's MT cable plus DIEGO's 2 KG, summed into
    // one row although the units differ.
    EXPECT_EQ(q("SELECT IDARTICULO, DESCRIPCION, CANTIDAD FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000007X' "
                "ORDER BY ID"),
              (QStringList{"ART2|Lámpara d'oro|10", "ART1|CABLE|6"}));
    // BETO's cable is the same article of the same user-less key but was not ticked.
    EXPECT_EQ(lineasDe(kId), (QStringList{"ANA|ART1|MT", "ANA|ART2|UN", "DIEGO|ART1|KG"}));
    // P2's nut stays for the next quote, and so does DIEGO's tick that fed it.
    EXPECT_EQ(filas(w().LvwArt), (QStringList{"ART3|Tuerca|Luminar|BOLSA|7,00|UN"}));
    // The leading x is DIEGO's tick, kept because its nut is still unquoted; BETO's request was
    // never ticked.
    EXPECT_EQ(filas(w().LvwCab), (QStringList{"BETO|4|Taller|14/12/2024|21/12/2024|000100000002X|P1|1",
                                              "xDIEGO|7|Depósito|15/12/2024|22/12/2024|000100000004X|P2|1"}));
    // While a request stays ticked the article view cannot be chosen.
    EXPECT_FALSE(w().optArticulos->isEnabled());

    // The next quote takes the nut from the request still ticked.
    eligeProveedor(QStringLiteral("P2"));
    // The second save goes to number 8 and takes only the nut.
    w().cmdGuardar_Click();
    EXPECT_EQ(lineasDe(QStringLiteral("000100000008X")), (QStringList{"DIEGO|ART3|UN"}));
    // Once no tick remains the article view is offered again.
    EXPECT_TRUE(w().optArticulos->isEnabled());
}

// A line another station adds after the tick was never quoted: the save
// leaves it pending, in both views.
TEST_F(Guardado, ALineAddedAfterTheTickStaysPending)
{
    // Both views run on the same database in turn, so the users pass sees the quote the articles
    // pass stored.
    for (const bool porUsuario : {false, true}) {
        SCOPED_TRACE(porUsuario ? "by users" : "by articles");
        if (porUsuario) {
            porUsuarios();
            tilda(w().LvwCab, filaCon(kColUsuario, QStringLiteral("DIEGO")));
            eligeProveedor(QStringLiteral("P1"));
        } else {
            // Ticks the MT cable and lamp rows, sets ADM and P1.
            preparaPorArticulos();
        }
        // Articles view: request 1 gets a new MT cable line for EVA; users view: DIEGO's ticked
        // request 4 gets one in KG.
        const QString nro = porUsuario ? QStringLiteral("000100000004X") : QStringLiteral("000100000001X");
        // ESTADO 1 makes the line pending, and quantity 50 marks it for the checks below.
        cnn().Execute(QStringLiteral("INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, USUARIO, IDARTICULO, DESCRIPCION, "
                                     "CANTIDAD, UNIMED, ESTADO) VALUES (?, ?, 'ART1', 'cable ', 50, ?, 1)"),
                      QVariantList{nro, porUsuario ? QStringLiteral("DIEGO") : QStringLiteral("EVA"), porUsuario ? QStringLiteral("KG") : QStringLiteral("MT")});
        // The articles pass used number 7, so the users pass stores under 8.
        const QString id = porUsuario ? QStringLiteral("000100000008X") : kId;
        w().cmdGuardar_Click();

        // The quantities stay what was ticked, 9 and 2; the 50 was not added.
        EXPECT_EQ(consulta(cnn(), QStringLiteral("SELECT CANTIDAD FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '") + id
                                      + QStringLiteral("' AND IDARTICULO = 'ART1'")),
                  (QStringList{porUsuario ? "2" : "9"}));
        // The added line is still pending after the save.
        EXPECT_EQ(consulta(cnn(), QStringLiteral("SELECT ESTADO FROM SOLICITUDCPRADET WHERE CANTIDAD = 50 AND "
                                                 "NROSOLICITUD = '") + nro + QStringLiteral("'")),
                  (QStringList{"1"}));
    }
}

// The lines of a quote are taken in batches of 500: a quote of 601 lines
// (600 of one request and DIEGO's one, all of the nut) takes every one of
// them and is stored.
TEST_F(Guardado, AQuoteOfMoreThanFiveHundredRequestLinesIsStoredWithAllItsLines)
{
    // Six inserts of 100 rows each put 600 pending nut lines of quantity 1 on request 9.
    for (int lote = 0; lote < 6; ++lote) {
        QStringList valores;
        for (int i = 0; i < 100; ++i)
            valores << QStringLiteral("('000100000009X', 'EVA', 'ART3', 'Tuerca', 1, 'UN', 1)");
        cnn().Execute(QStringLiteral("INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, USUARIO, IDARTICULO, DESCRIPCION, "
                                     "CANTIDAD, UNIMED, ESTADO) VALUES ")
                      + valores.join(QLatin1Char(',')));
    }
    // Rebuilds the lists so the new lines show in the nut row.
    w().ArmaVistas();
    tilda(w().LvwCab, filaCon(kColDescripcion, QStringLiteral("Tuerca")));
    eligeProveedor(QStringLiteral("P2"));
    // Clicking the button goes through the signal connection rather than calling the slot
    // directly.
    w().cmdGuardar->click();

    // 600 lines of 1 plus DIEGO's 7 give 607 in a single row.
    EXPECT_EQ(q("SELECT IDARTICULO, CANTIDAD FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000007X'"),
              (QStringList{"ART3|607"}));
    // All 601 lines are marked, more than one batch of 500 (500 plus 101).
    EXPECT_EQ(q("SELECT COUNT(*) FROM SOLICITUDCPRADET WHERE SCOT = '000100000007X' AND ESTADO = 0"),
              (QStringList{"601"}));
    // No nut line is left pending.
    EXPECT_EQ(q("SELECT COUNT(*) FROM SOLICITUDCPRADET WHERE IDARTICULO = 'ART3' AND ESTADO = 1"), (QStringList{"0"}));
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000008"));
}

// Two refusals in order: no ticked article, then no provider; neither writes anything.
TEST_F(Guardado, NothingIsWrittenWithoutTickedRowsOrWithAnInvalidHeader)
{
    // Ticks the MT request row only; no article row is ticked and no provider is chosen.
    tilda(w().LvwCab, filaCon(kColUniMed, QStringLiteral("MT")));
    // The log is emptied here so the check below sees only statements from the save.
    grabacion.state().statements.clear();
    prompts.expect(QStringLiteral("Acción cancelada!!!\r\nNo se encontraron artículos seleccionados"), vbOK);
    w().cmdGuardar_Click();
    EXPECT_TRUE(grabacion.statements().isEmpty());
    // The refusal box carries this title.
    EXPECT_EQ(prompts.boxes().back().title, QStringLiteral("Aviso al Usuario"));

    // With an article ticked, the next check that fails is the missing provider.
    fila(w().LvwArt, 1)->setChecked(true);
    prompts.expect(QStringLiteral("Debe informar el proveedor"), vbOK);
    w().cmdGuardar_Click();
    EXPECT_TRUE(escrituras().isEmpty());
    // The refusal keeps the article's tick.
    EXPECT_TRUE(fila(w().LvwArt, 1)->Checked());
}

// Each case fails the article insert once and answers the error box differently; only Retry ends
// with a stored quote.
TEST_F(Guardado, AFailedArticleInsertAnsweredAbortRetryOrIgnore)
{
    struct Caso {
        int respuesta;
        QStringList insumos;
        QStringList tomadas;
    };
    // Each case pairs the answer with the article rows and taken request lines expected
    // afterwards; empty lists mean nothing was stored.
    const Caso casos[] = {
        {vbAbort, {}, {}},
        {vbRetry, {"ART1|9", "ART2|10"}, {"ANA|ART1|MT", "ANA|ART2|UN", "BETO|ART1|MT", "CARLA|ART1|MT"}},
        // A row that cannot be written stops the save as Abort does.
        {vbIgnore, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        // Puts every taken line back to pending, undoing the Retry case's save, so each case
        // starts from the same requests.
        cnn().Execute(QStringLiteral("UPDATE SOLICITUDCPRADET SET ESTADO = 1, SCOT = NULL WHERE SCOT IS NOT NULL"));
        // Resets the window between cases.
        w().Inicializa();
        preparaPorArticulos();
        // The id is read from the header because the Retry case uses up a number and later cases
        // get the next one.
        const QString id = w().TxtFields[0]->text() + w().TxtFields[1]->text() + w().TxtFields[2]->text();
        // The first insert into the article table fails with a truncation error until the box
        // lifts it.
        grabacion.state().failuresByText.insert(QStringLiteral("INSERT INTO C_MV_CPTEINSUMOS"),
                                               {testkit::serverError(8152, QStringLiteral("22001"),
                                                                     QStringLiteral("String or binary data would be truncated"))});
        const bool grabada = c.respuesta == vbRetry;
        {
            // The inner block restores the previous prompter before the checks below.
            UnaFalla falla(grabacion.state(), c.respuesta);
            w().cmdGuardar_Click();
            // Retry shows only the error box; Abort and Ignore add the notice that the quote was
            // not saved.
            ASSERT_EQ(falla.mensajes.size(), grabada ? 1 : 2);
            if (!grabada) {
                EXPECT_TRUE(falla.mensajes.back().contains(QStringLiteral(" no se grabó.\r\nSigue en pantalla sin grabar.")));
            }
        }
        EXPECT_EQ(consulta(cnn(), QStringLiteral("SELECT IDARTICULO, CANTIDAD FROM C_MV_CPTEINSUMOS WHERE "
                                                 "IDCOMPROBANTE = '") + id + QStringLiteral("' ORDER BY ID")),
                  c.insumos);
        EXPECT_EQ(lineasDe(id), c.tomadas);
        // Without Retry the header row is gone too, so the failure undoes the whole save.
        EXPECT_EQ(consulta(cnn(), QStringLiteral("SELECT COUNT(*) FROM C_MV_CPTE WHERE IDCOMPROBANTE = '") + id
                                      + QStringLiteral("'")),
                  QStringList{grabada ? "1" : "0"});
        // A save that did not happen leaves the window as it was: header and ticked rows.
        EXPECT_EQ(w().TxtFields[4]->text().isEmpty(), grabada);
        EXPECT_EQ(filas(w().LvwArt).size(), grabada ? 0 : 2);
        if (!grabada) {
            // The last transaction call recorded is a rollback.
            EXPECT_EQ(grabacion.state().transactions.back(), QStringLiteral("RollbackTrans"));
        }
    }
}

// A request line with NULL description and unit is still matched and taken.
TEST_F(Guardado, ALineWithoutDescriptionOrUnitIsTakenWithItsQuote)
{
    cnn().Execute(QStringLiteral("INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, USUARIO, IDARTICULO, DESCRIPCION, "
                                 "CANTIDAD, UNIMED, ESTADO) VALUES ('000100000001X', 'ANA', 'ART3', NULL, 6, NULL, 1)"));
    w().ArmaVistas();
    // An empty QString selects the row whose description is blank.
    tilda(w().LvwCab, filaCon(kColDescripcion, QString()));
    eligeProveedor(QStringLiteral("P2"));
    w().cmdGuardar_Click();
    // The NULL unit reads back as an empty last field.
    EXPECT_EQ(lineasDe(kId), (QStringList{"ANA|ART3|"}));
}

TEST_F(Guardado, ApostrophesAndALongDescriptionAreStoredIntactAndMatchTheirLines)
{
    // 17 characters of text plus 183 x give 200.
    const QString larga = QStringLiteral("Tornillo d'acero ") + QString(183, QLatin1Char('x'));
    ASSERT_EQ(larga.size(), 200);
    // The insert binds the values, so the apostrophe needs no quoting.
    db.insert(QStringLiteral("SOLICITUDCPRADET"), {{"NROSOLICITUD", "000100000001X"}, {"USUARIO", "ANA"},
                                                   {"IDARTICULO", "ART1"}, {"DESCRIPCION", larga},
                                                   {"CANTIDAD", 5}, {"UNIMED", "UN"}, {"ESTADO", 1}});
    w().ArmaVistas();
    // The row is found by its full 200-character description.
    tilda(w().LvwCab, filaCon(kColDescripcion, larga));
    eligeProveedor(QStringLiteral("P1"));
    w().cmdGuardar_Click();
    // Binding the id keeps the query free of string splicing.
    ado::Recordset rs = cnn().Execute(QStringLiteral("SELECT DESCRIPCION FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = ?"),
                                      QVariantList{kId});
    ASSERT_FALSE(rs.Eof());
    // The quote line keeps only the first 99 characters of the description.
    EXPECT_EQ(rs.value(QStringLiteral("DESCRIPCION")).toString(), larga.left(99));
    // The cut description still takes its request line.
    EXPECT_EQ(lineasDe(kId), (QStringList{"ANA|ART1|UN"}));
    // The apostrophe in the provider's name is stored as typed.
    EXPECT_EQ(q("SELECT NOMBRE FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'"), (QStringList{"O'Hara SA"}));
}

// The book is advanced after the commit; refused there, it still names the
// number just stored. The clerk is told the quote is stored, the header
// keeps no number, and the next save, asking for one, goes through under
// the next free number past the stored quotes.
TEST_F(Guardado, AProposalSkipsTheQuotesStoredWhenTheBookWasNotAdvanced)
{
    preparaPorArticulos();
    // The trigger aborts every update of the book, so the advance after the commit fails.
    cnn().Execute(QStringLiteral("CREATE TRIGGER NO_AVANZA BEFORE UPDATE ON V_TA_CPTE "
                                 "BEGIN SELECT RAISE(ABORT, 'numeracion rechazada'); END"));
    // Abort answers the error raised by the refused advance.
    prompts.answerEvery(vbAbort);
    w().cmdGuardar_Click();
    ASSERT_EQ(q("SELECT CUENTA FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'"), (QStringList{"P1"}));
    // The quote is stored under 7 while the book still says 7.
    ASSERT_EQ(q("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'SCOT'"), (QStringList{"7"}));
    EXPECT_TRUE(prompts.boxes().back().prompt.contains(QStringLiteral("000100000007X se grabó.")));
    // The header shows no number after a refused advance.
    EXPECT_EQ(w().TxtFields[1]->text(), QString());

    // With the trigger gone, the next save must ask for a number of its own.
    cnn().Execute(QStringLiteral("DROP TRIGGER NO_AVANZA"));
    tilda(w().LvwCab, filaCon(kColDescripcion, QStringLiteral("Tuerca")));
    w().TxtFields[3]->setText(QStringLiteral("ADM"));
    eligeProveedor(QStringLiteral("P2"));
    // 7 is taken in the file although the book still names it, so the proposal skips to 8.
    w().cmdGuardar_Click();
    EXPECT_EQ(q("SELECT CUENTA FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000008X'"), (QStringList{"P2"}));
    // The skip is not reported as another station's save.
    for (const auto& caja : prompts.boxes())
        EXPECT_FALSE(caja.prompt.contains(QStringLiteral("otro puesto"))) << caja.prompt.toStdString();
}

// The book ends at 8 and 8 is already stored (an earlier save whose advance
// was refused): once the advance after 7 is refused too, the book is used
// up. The header holds no number, a save stores nothing past the book and
// says why, and a new book gives the next number.
TEST_F(Guardado, AProposalNeverLeavesItsBook)
{
    // The book now ends at 8.
    cnn().Execute(QStringLiteral("UPDATE V_TA_CPTE SET X_NRO_HASTA = 8"));
    // Number 8 is already stored, as if by an earlier save whose advance was refused.
    cnn().Execute(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, CUENTA, "
                                 "ANULADA, FINALIZADO) VALUES ('SCOT', '000100000008X', '0001', '00000008', 'X', "
                                 "'P2', 0, 0)"));
    cnn().Execute(QStringLiteral("CREATE TRIGGER NO_AVANZA BEFORE UPDATE ON V_TA_CPTE "
                                 "BEGIN SELECT RAISE(ABORT, 'numeracion rechazada'); END"));
    prompts.answerEvery(vbAbort);
    preparaPorArticulos();
    // The save stores 7; its advance is refused and the book stays at 7.
    w().cmdGuardar_Click();
    ASSERT_EQ(q("SELECT CUENTA FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'"), (QStringList{"P1"}));
    EXPECT_EQ(w().TxtFields[1]->text(), QString());
    EXPECT_TRUE(prompts.boxes().back().prompt.contains(QStringLiteral("000100000007X se grabó.")));

    cnn().Execute(QStringLiteral("DROP TRIGGER NO_AVANZA"));
    tilda(w().LvwCab, filaCon(kColDescripcion, QStringLiteral("Tuerca")));
    w().TxtFields[3]->setText(QStringLiteral("ADM"));
    eligeProveedor(QStringLiteral("P2"));
    // 7 and 8 are both stored, so the next free number, 9, lies past the book's end and nothing is
    // stored.
    w().cmdGuardar_Click();
    EXPECT_EQ(q("SELECT COUNT(*) FROM C_MV_CPTE WHERE TC = 'SCOT' AND NUMERO > '00000008'"), (QStringList{"0"}));
    EXPECT_EQ(q("SELECT X_ULTIMO_NRO FROM V_TA_CPTE"), (QStringList{"7"}));
    EXPECT_TRUE(prompts.boxes().back().prompt.startsWith(QStringLiteral("No se pudo obtener el número")));

    // A second SCOT book, branch 2, numbers 1 to 100, counter at 9.
    cnn().Execute(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, LETRAS, X_SUC_DEFAULT, "
                                 "X_NRO_DESDE, X_NRO_HASTA, X_ULTIMO_NRO) VALUES ('SCOT', 2, 'COMPRAS', 'X', 2, 1, "
                                 "100, 9)"));
    // The save takes 9 from the new book, giving branch 0002 in the id.
    w().cmdGuardar_Click();
    EXPECT_EQ(q("SELECT CUENTA FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000200000009X'"), (QStringList{"P2"}));
    // The first book stays at 7 and the new one moves to 10.
    EXPECT_EQ(q("SELECT X_ULTIMO_NRO FROM V_TA_CPTE ORDER BY TALONARIO"), (QStringList{"7", "10"}));
}

// The proposal's check of the accounting entries is refused and answered
// Abort: the book's number was never checked, so the header holds none and
// Guardar stores nothing until a proposal stands.
TEST_F(Guardado, AProposalLeftUncheckedGivesTheHeaderNoNumber)
{
    // Any statement mentioning MV_ASIENTOS fails with a lock time-out, and Abort answers every
    // box.
    grabacion.state().failuresByText.insert(QStringLiteral("MV_ASIENTOS"), {testkit::lockTimeOut()});
    prompts.answerEvery(vbAbort);
    // Clearing the quote asks for a proposal, which fails, so the header number stays empty.
    w().LimpiaCotizacion();
    EXPECT_EQ(w().TxtFields[1]->text(), QString());
    preparaPorArticulos();
    // The save asks for a number again, fails the same way and stores nothing.
    w().cmdGuardar_Click();
    EXPECT_EQ(q("SELECT COUNT(*) FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'"), (QStringList{"0"}));
    EXPECT_TRUE(prompts.boxes().back().prompt.startsWith(QStringLiteral("No se pudo obtener el número")));

    // With the failure lifted, the same save goes through under 7.
    grabacion.state().failuresByText.clear();
    w().cmdGuardar_Click();
    EXPECT_EQ(q("SELECT CUENTA FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'"), (QStringList{"P1"}));
}

// Another station stored number 7 first: the save refuses, proposes 8 and keeps the quote being
// built.
TEST_F(Guardado, ANumberAnotherStationSavedFirstIsRefusedAndANewOneProposed)
{
    preparaPorArticulos();
    // The other station writes through a connection of its own on the same file.
    cnn().Execute(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, NOMBRE) "
                                 "VALUES ('SCOT', '000100000007X', 'P9', 'Otro puesto')"));
    // The refusal box must name the collision.
    prompts.expect(QStringLiteral("ya fue grabada en otro puesto"), vbOK);
    w().cmdGuardar_Click();
    // The box names the new proposal, 8.
    EXPECT_TRUE(prompts.boxes().back().prompt.contains(QStringLiteral("000100000008X")));
    // The other station's header is left as it was.
    EXPECT_EQ(q("SELECT CUENTA, NOMBRE FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'"),
              (QStringList{"P9|Otro puesto"}));
    EXPECT_EQ(q("SELECT COUNT(*) FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000007X'"), (QStringList{"0"}));
    EXPECT_TRUE(lineasDe(kId).isEmpty());
    // The refusal deletes no C_MV_CPTE row.
    EXPECT_TRUE(escrituras().filter(QStringLiteral("DELETE")).filter(QStringLiteral("C_MV_CPTE")).isEmpty());
    // The number stays used, the quote being built stays for the next save.
    EXPECT_EQ(q("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'SCOT'"), (QStringList{"8"}));
    // The window keeps the new number, both article rows and provider P1.
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000008"));
    EXPECT_EQ(filas(w().LvwArt).size(), 2);
    EXPECT_EQ(w().TxtFields[4]->text(), QStringLiteral("P1"));
    // The other station's quote shows among the pending ones.
    EXPECT_EQ(filas(w().LvwPen).filter(QStringLiteral("000100000007X")).size(), 1);

    // Saving again stores under 8 and takes the four request lines.
    w().cmdGuardar_Click();
    EXPECT_EQ(lineasDe(QStringLiteral("000100000008X")).size(), 4);
}

// Pending lines of the very articles the loaded quote holds stay pending,
// and the stored quantities come back unrounded (the list shows 1,13).
TEST_F(Cargada, ReSavingReplacesHeaderAndLinesAndTakesNoFurtherRequestLines)
{
    // Adds two pending lines of articles the loaded quote already holds.
    cnn().Execute(QStringLiteral(
        "INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, USUARIO, IDARTICULO, DESCRIPCION, CANTIDAD, UNIMED, ESTADO) "
        "VALUES ('000100000004X', 'DIEGO', 'ART2', 'Lámpara', 8, 'UN', 1), "
        "('000100000004X', 'DIEGO', 'ZZ9', 'Sin ficha', 2, 'UN', 1)"));
    // Adds a ZZ9 row of 0.1255 to stored quote 1.
    cnn().Execute(QStringLiteral("INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, CUENTA, IDARTICULO, DESCRIPCION, "
                                 "CANTIDAD) VALUES ('SCOT', '000100000001X', 'P1', 'ZZ9', 'Sin ficha', 0.1255)"));
    // Loading answers Yes to making this quote the active one.
    carga(QStringLiteral("000100000001X"));
    // The list rounds ZZ9's quantity to two decimals and shows its row ticked.
    ASSERT_TRUE(filas(w().LvwArt).contains(QStringLiteral("xZZ9|Sin ficha|||1,13|")));
    // Snapshot of the pending lines before the resave.
    const QStringList pendientes = q("SELECT ID FROM SOLICITUDCPRADET WHERE ESTADO = 1 ORDER BY ID");
    w().cmdGuardar_Click();
    EXPECT_EQ(q("SELECT CUENTA, NOMBRE, FECHA, CAST(ANULADA AS INTEGER) FROM C_MV_CPTE WHERE IDCOMPROBANTE = "
                "'000100000001X'"),
              (QStringList{"P1|O'Hara SA|2024-12-16T00:00:00.000|0"}));
    // The stored lines are replaced by one row per article, ZZ9 written back unrounded.
    EXPECT_EQ(q("SELECT IDARTICULO, DESCRIPCION, CANTIDAD FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000001X' "
                "ORDER BY ID"),
              (QStringList{"ART2|Lámpara|5", "ZZ9|Sin ficha|1.1255"}));
    // The resave takes no pending line, not even those of its own articles.
    EXPECT_EQ(q("SELECT ID FROM SOLICITUDCPRADET WHERE ESTADO = 1 ORDER BY ID"), pendientes);
    EXPECT_EQ(q("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE IDCOMPROBANTE = '000100000001X'"), (QStringList{"1"}));
    // A resave uses no new number; the header keeps proposing 7.
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000007"));
}

// The refusal says why, and the quote stops being the active one.
TEST_F(Cargada, ReSavingAQuoteAnotherStationCancelledOrFinishedIsRefused)
{
    const QString id = QStringLiteral("000100000001X");
    // One pass per change another station can make, each restored at the end of the pass.
    for (const auto& [cambio, motivo] : kCambiosDeOtroPuesto) {
        SCOPED_TRACE(cambio);
        // Resets the window so each pass loads the quote afresh.
        w().Inicializa();
        carga(id);
        otroPuestoCambia(id, cambio);
        // The refusal names the quote, the reason and that it was not saved.
        prompts.expect(id + QLatin1Char(' ') + QString::fromUtf8(motivo) + QStringLiteral("; no se grabó."), vbOK);
        w().cmdGuardar_Click();
        // The stored quote keeps its three lines and its old date.
        EXPECT_EQ(q("SELECT COUNT(*) FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000001X'"), (QStringList{"3"}));
        EXPECT_EQ(q("SELECT FECHA FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000001X'"),
                  (QStringList{"2024-12-10T00:00:00.000"}));
        // The refused quote is dropped from the window and its order and cancel buttons are
        // disabled.
        EXPECT_TRUE(filas(w().LvwArt).isEmpty());
        EXPECT_FALSE(w().cmdOC->isEnabled());
        EXPECT_FALSE(w().cmdAnular->isEnabled());
        EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000007"));
        // A null change puts the quote back to pending for the next pass.
        otroPuestoCambia(id, nullptr);
    }
}

// Answering No leaves the quote as it is; answering Yes cancels it.
TEST_F(Cargada, CancellingAsksThenCancelsOnlyAPendingQuote)
{
    carga(QStringLiteral("000100000001X"));
    prompts.expect(QStringLiteral("¿Confirma la anulación de la solicitud de cotización número: 000100000001X ?"), vbNo);
    w().cmdAnular_Click();
    // No leaves ANULADA at 0 and the cancel button enabled.
    EXPECT_EQ(q("SELECT CAST(ANULADA AS INTEGER) FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000001X'"), (QStringList{"0"}));
    EXPECT_EQ(prompts.boxes().back().title, QStringLiteral("ATENCIÓN"));
    EXPECT_TRUE(w().cmdAnular->isEnabled());

    prompts.expect(QStringLiteral("¿Confirma la anulación"), vbYes);
    w().cmdAnular_Click();
    EXPECT_EQ(q("SELECT CAST(ANULADA AS INTEGER) FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000001X'"), (QStringList{"1"}));
    // After Yes the quote moves from the pending list to the cancelled one.
    EXPECT_FALSE(filas(w().LvwPen).join(' ').contains(QStringLiteral("000100000001X")));
    EXPECT_TRUE(filas(w().LvwAnul).join(' ').contains(QStringLiteral("000100000001X")));
    EXPECT_TRUE(filas(w().LvwArt).isEmpty());
    EXPECT_FALSE(w().cmdAnular->isEnabled());
}

// Cancelled at another station or finished by the purchase-voucher program
// meanwhile: nothing is written and the refusal says which.
TEST_F(Cargada, TheRefusalToCancelGivesItsReason)
{
    // Quote 6 has a cost centre that no longer exists, so loading it shows that warning.
    const QString id = QStringLiteral("000100000006X");
    for (const auto& [cambio, motivo] : kCambiosDeOtroPuesto) {
        SCOPED_TRACE(cambio);
        // Rebuilds the pending list, since the previous pass removed quote 6 from it.
        w().CargaCotizacionesPendientes();
        carga(id, {QStringLiteral("El Centro de costo Informado no Existe!!!")});
        otroPuestoCambia(id, cambio);
        // Snapshot of the whole header row, to check that nothing is written.
        const QStringList antes = q("SELECT * FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000006X'");
        prompts.expect(QStringLiteral("¿Confirma la anulación"), vbYes);
        prompts.expect(id + QLatin1Char(' ') + QString::fromUtf8(motivo) + QStringLiteral("; no se anuló."), vbOK);
        w().cmdAnular_Click();
        EXPECT_EQ(q("SELECT * FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000006X'"), antes);
        // The refused quote leaves the pending list.
        EXPECT_FALSE(filas(w().LvwPen).join(' ').contains(id));
        EXPECT_FALSE(w().cmdAnular->isEnabled());
        otroPuestoCambia(id, nullptr);
    }
}

} // namespace
} // namespace cotizacion_test
