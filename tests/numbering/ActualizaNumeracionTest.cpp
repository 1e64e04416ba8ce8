// Recording a used number on its receipt book, directly or as statements.
#include "numbering/fixture/NumberingFixture.h"

#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Prompter.h"
#include "platform/win/Clock.h"
#include "startup/GlobalModule.h"

#include <vector>

namespace {

// Statement mode wraps every statement it returns in CRLFs, so the expected scripts below start
// and end with this pair.
const QString kCrLf = QStringLiteral("\r\n");

// Passes a local copy of the letter and seeds the statements with `previas`, so tests can see
// whether a call keeps, clears or extends statements built before it; the returned string is that
// buffer after the call.
QString record(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
               bool devuelveSQL, const QString& sistema = QStringLiteral("COMPRAS"), bool soloControl = false,
               const QString& previas = {})
{
    QString l = letra, sentencias = previas;
    numbering::ActualizaNumeracion(tc, sistema, sucursal, numero, l, devuelveSQL, sentencias, false, soloControl);
    return sentencias;
}

// `before` and `after` are QVariant so a NULL counter can be set up; `stamped` says whether the
// row's modification time must be the fixture clock's moment.
struct DirectCase {
    const char* name;
    QVariant before;
    QString sucursal, numero;
    QVariant after;
    bool stamped;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const DirectCase& c, std::ostream* os)
{
    *os << c.name;
}

class DirectModeTest : public NumberingTest, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(DirectModeTest, BookRowBeforeAndAfter)
{
    const DirectCase& c = GetParam();
    // One V_TA_CPTE row for SCOT whose letter-X counter starts at the case's `before` value.
    book(QStringLiteral("SCOT"), 1, QStringLiteral("X"), 1, 1, 99999999, c.before);
    numbering::gTalonario.Asigna(QStringLiteral("SCOT"), c.sucursal, 1); // the proposal's book
    // Direct mode writes through the connection and hands back no statements, so the result must
    // stay empty.
    EXPECT_TRUE(record(QStringLiteral("SCOT"), c.sucursal, c.numero, QStringLiteral("X"), false).isEmpty());
    // Traces: counter 10 with "10" or "9" stays 10; "11" writes 11; a NULL counter with " 5"
    // becomes 5, the leading space being accepted; branch 0002 leaves 10.
    EXPECT_EQ(scalar(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE")), c.after);
    // Stored as a date value, whatever the regional date format says.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM V_TA_CPTE WHERE FECHAHORA_MODIFICACION = "
                                    "'2024-05-17 10:30:00'"))
                  .toInt(),
              c.stamped ? 1 : 0);
}

// The last lambda turns each case's name into the test's suffix, so failures read as
// Books/DirectModeTest.OneAboveIsWritten.
INSTANTIATE_TEST_SUITE_P(Books, DirectModeTest,
                         ::testing::Values(DirectCase{"EqualNumberChangesNothing", 10, "0001", "10", 10, false},
                                           DirectCase{"LowerNumberChangesNothing", 10, "0001", "9", 10, false},
                                           DirectCase{"OneAboveIsWritten", 10, "0001", "11", 11, true},
                                           DirectCase{"NullCounterIsWritten", QVariant(), "0001", " 5", 5, true},
                                           DirectCase{"OtherBranchRecordsNothing", 10, "0002", "11", 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NumberingTest, StatementModeStatementsRunOnTheBook)
{
    book(QStringLiteral("RM"), 1, QStringLiteral("R"), 1, 1, 99999999, 120, {{"SISTEMA", "Contable"}});
    // The book's SISTEMA is "Contable" while the call passes "STOCK": the statements are still
    // built for this book.
    const QString script = record(QStringLiteral("RM"), QStringLiteral("0001"), QStringLiteral(" 124"),
                                  QStringLiteral("R"), true, QStringLiteral("STOCK"));
    // Building the script touches nothing; only executing it moves the counter from 120 to 124.
    EXPECT_EQ(scalar(QStringLiteral("SELECT R_ULTIMO_NRO FROM V_TA_CPTE")).toInt(), 120);
    database.gestion().Execute(script);
    EXPECT_EQ(scalar(QStringLiteral("SELECT R_ULTIMO_NRO FROM V_TA_CPTE")).toInt(), 124);
    // The control row keeps the number minus one, zero-padded to eight digits: " 124" gives
    // "00000123". `||` is SQL string concatenation.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TC || SUCURSAL || NUMERO || LETRA FROM V_MV_CTROL_CPTE")),
              QVariant(QStringLiteral("RM000100000123R")));
}

TEST_F(NumberingTest, StatementModeControlRowWithoutUpdate)
{
    book(QStringLiteral("RM"), 1, QStringLiteral("R"), 1, 1, 99999999, 120, {{"SISTEMA", "Contable"}});
    // 120 equals the counter, so no UPDATE is produced, only the control INSERT with 119.
    EXPECT_EQ(record(QStringLiteral("RM"), QStringLiteral("0001"), QStringLiteral("120"), QStringLiteral("R"), true),
              kCrLf + QStringLiteral(" INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES "
                                     "('RM','0001','00000119','R')")
                  + kCrLf);
}

TEST_F(NumberingTest, StatementModeOnlyControlForAPurchaseOrder)
{
    book(QStringLiteral("OC"), 1, QStringLiteral("A"), 2, 1, 99999999, 1);
    // With `soloControl` set, number 2 above counter 1 still yields just the control row, holding
    // 00000001.
    EXPECT_EQ(record(QStringLiteral("OC"), QStringLiteral("0002"), QStringLiteral(" 2"), QStringLiteral("A"), true,
                     QStringLiteral("COMPRAS"), true),
              kCrLf + QStringLiteral(" INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES "
                                     "('OC','0002','00000001','A')")
                  + kCrLf);
}

TEST_F(NumberingTest, StatementModeOtherBranchGivesNothing)
{
    book(QStringLiteral("OC"), 1, QStringLiteral("A"), 1, 1, 99999999, 1);
    // Branch 0002 is pointed at book 1, which the row set up here does not cover for that branch,
    // so no statements come back.
    numbering::gTalonario.Asigna(QStringLiteral("OC"), QStringLiteral("0002"), 1);
    EXPECT_TRUE(record(QStringLiteral("OC"), QStringLiteral("0002"), QStringLiteral("5"), QStringLiteral("A"), true)
                    .isEmpty());
}

TEST_F(NumberingTest, ExternalTypeWithoutBookHandsBackNothing)
{
    book(QStringLiteral("FC"), 1, QStringLiteral("A"), 1, 1, 99999999, 1, {{"EXTERNO", 1}});
    numbering::gTalonario.Asigna(QStringLiteral("FC"), QStringLiteral("0001"), 9);
    // The buffer started as "previa" and comes back empty: in this case earlier statements are
    // dropped, not kept.
    EXPECT_TRUE(record(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("5"), QStringLiteral("A"), true,
                       QStringLiteral("COMPRAS"), false, QStringLiteral("previa"))
                    .isEmpty());
}

TEST_F(NumberingTest, UnknownTypeIsReportedAndNothingWritten)
{
    testkit::ScriptedPrompter prompts;
    prompts.expect(QStringLiteral("Error en grabación del Comprobante, no se ha encontrado el comprobante configurado"),
                   ui::answer::vbOK);
    // Unlike the external type above, an unknown type leaves the incoming statements untouched and
    // raises one critical box.
    EXPECT_EQ(record(QStringLiteral("ZZ"), QStringLiteral("0001"), QStringLiteral("5"), QStringLiteral("A"), true,
                     QStringLiteral("COMPRAS"), false, QStringLiteral("previa")),
              QStringLiteral("previa"));
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].title, QStringLiteral("ATENCION"));
    EXPECT_EQ(prompts.boxes()[0].style, ui::style::vbCritical);
}

// The general voucher-type table takes the number when V_TA_CPTE has no such book.
TEST_F(NumberingTest, GeneralTableNeverMovesBackwardsEither)
{
    // Only TA_COMPROBANTES holds an RM book here (book 3, counter 50), so both modes must fall
    // back to it.
    insert(QStringLiteral("TA_COMPROBANTES"), with(group("R", 1, 1, 999, 50),
                                                   {{"CODIGO", "RM"}, {"SISTEMA", "STOCK"}, {"TALONARIO", 3}}));
    numbering::gTalonario.Asigna(QStringLiteral("RM"), QStringLiteral("0001"), 3);
    // Trace: 40 is below 50 and is ignored; 60 is written directly; 70 arrives as statements and
    // takes effect once executed.
    record(QStringLiteral("RM"), QStringLiteral("0001"), QStringLiteral("40"), QStringLiteral("R"), false,
           QStringLiteral("STOCK"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT R_ULTIMO_NRO FROM TA_COMPROBANTES")).toInt(), 50);
    record(QStringLiteral("RM"), QStringLiteral("0001"), QStringLiteral("60"), QStringLiteral("R"), false,
           QStringLiteral("STOCK"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT R_ULTIMO_NRO FROM TA_COMPROBANTES")).toInt(), 60);
    database.gestion().Execute(record(QStringLiteral("RM"), QStringLiteral("0001"), QStringLiteral("70"),
                                      QStringLiteral("R"), true, QStringLiteral("STOCK")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT R_ULTIMO_NRO FROM TA_COMPROBANTES")).toInt(), 70);
}

// Two stations read the book at 10; the one recording 12 runs first.
TEST_F(NumberingTest, TwoStationsOutOfOrderKeepTheHigherNumber)
{
    book(QStringLiteral("RM"), 1, QStringLiteral("R"), 1, 1, 99999999, 10);
    // Both scripts are built while the counter reads 10, before either runs.
    const QString primera = record(QStringLiteral("RM"), QStringLiteral("0001"), QStringLiteral("12"),
                                   QStringLiteral("R"), true);
    const QString segunda = record(QStringLiteral("RM"), QStringLiteral("0001"), QStringLiteral("11"),
                                   QStringLiteral("R"), true);
    // The 12 script runs on the application's connection and the 11 script afterwards on the
    // test's own connection; the counter must not fall back to 11.
    startup::gDB().gCnn().Execute(primera);
    database.gestion().Execute(segunda);
    EXPECT_EQ(scalar(QStringLiteral("SELECT R_ULTIMO_NRO FROM V_TA_CPTE")).toInt(), 12);

    // The same order in direct mode: 14 is written first, then 13 from a fresh connection leaves
    // 14.
    record(QStringLiteral("RM"), QStringLiteral("0001"), QStringLiteral("14"), QStringLiteral("R"), false);
    connect(); // the other station
    record(QStringLiteral("RM"), QStringLiteral("0001"), QStringLiteral("13"), QStringLiteral("R"), false);
    EXPECT_EQ(scalar(QStringLiteral("SELECT R_ULTIMO_NRO FROM V_TA_CPTE")).toInt(), 14);
}

struct RaceCase {
    const char* name;
    bool devuelveSQL;
    std::vector<int> otraEstacion; // what station B saves, once per save A tries
    int contador;                  // the book's counter at the end
    bool rechazado;                // A's save refused and shown
};

void PrintTo(const RaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class TwoStationRaceTest : public NumberingTest, public ::testing::WithParamInterface<RaceCase> {};

// Station A reads the book at 100 and records 103; station B, on a second
// connection to the same database, saves between A's read and A's save.
TEST_P(TwoStationRaceTest, CounterEndsAtTheHigherNumberOrTheSaveIsShown)
{
    const RaceCase& c = GetParam();
    book(QStringLiteral("SCOT"), 1, QStringLiteral("X"), 1, 1, 99999999, 100);
    ado::Connection& estacionB = database.gestion();
    std::size_t guardados = 0;
    // Each call performs B's next planned save, at most one per listed value; `guardados` later
    // proves every one happened.
    const auto guardaB = [&] {
        if (guardados < c.otraEstacion.size())
            estacionB.Execute(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = %1 WHERE CODIGO = 'SCOT'")
                                  .arg(c.otraEstacion[guardados++]));
    };
    testkit::ScriptedPrompter prompts;
    // Only the case where every try collides expects the refusal box, answered with Abort.
    if (c.rechazado)
        prompts.expect(QStringLiteral("Row cannot be located for updating"), ui::answer::vbAbort);
    if (c.devuelveSQL) {
        const QString script = record(QStringLiteral("SCOT"), QStringLiteral("0001"), QStringLiteral("103"),
                                      QStringLiteral("X"), true);
        // B saves after A built its script from 100 but before the script runs.
        guardaB();
        startup::gDB().gCnn().Execute(script);
    } else {
        // A stamps each save it tries just before it writes: B saves then.
        const QDateTime hora = clock.now();
        // Every clock read by the code under test first runs B's next save, then returns the fixed
        // moment; the previous clock is restored once the call ends.
        const auto previo = win::setClock([&] {
            guardaB();
            return hora;
        });
        record(QStringLiteral("SCOT"), QStringLiteral("0001"), QStringLiteral("103"), QStringLiteral("X"), false);
        win::setClock(previo);
    }
    EXPECT_EQ(guardados, c.otraEstacion.size());
    // Traces: B 105 then A 103 leaves 105; B 102 then A 103 leaves 103; B saving 101, 102 and 101
    // before each of A's three tries ends in the box, and the counter keeps B's last 101.
    EXPECT_EQ(scalar(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE")).toInt(), c.contador);
}

INSTANTIATE_TEST_SUITE_P(
    Books, TwoStationRaceTest,
    ::testing::Values(RaceCase{"StatementsOtherStationHigher", true, {105}, 105, false},
                      RaceCase{"StatementsOtherStationLower", true, {102}, 103, false},
                      RaceCase{"DirectOtherStationHigher", false, {105}, 105, false},
                      RaceCase{"DirectOtherStationLower", false, {102}, 103, false},
                      RaceCase{"DirectOtherStationEverySaveIsShown", false, {101, 102, 101}, 101, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A proposal for one type leaves the other types' books alone: a number typed
// by hand for FC, in no FC book's range, is recorded on FC's own book in use
// (chosen by the selection when FC has none), never on the book a quote
// proposal chose.
TEST_F(NumberingTest, EachTypeRecordsOnItsOwnBook)
{
    // SCOT book 1 spans 1 to 10 and already sits at 10, so its proposals must come from book 2, at
    // 20.
    book(QStringLiteral("SCOT"), 1, QStringLiteral("X"), 1, 1, 10, 10); // used up
    book(QStringLiteral("SCOT"), 2, QStringLiteral("X"), 1, 11, 99999999, 20);
    // FC has book 1 (1 to 1000, at 10) and book 2 (5001 to 6000, at 5001); 7001 lies in neither
    // range.
    book(QStringLiteral("FC"), 1, QStringLiteral("A"), 1, 1, 1000, 10);
    book(QStringLiteral("FC"), 2, QStringLiteral("A"), 1, 5001, 6000, 5001);
    for (const bool propuestaFC : {true, false}) {
        SCOPED_TRACE(propuestaFC ? "after an FC proposal" : "without one");
        // Resets both FC counters so the second pass starts from the same rows the first pass left
        // changed.
        run(QStringLiteral("UPDATE V_TA_CPTE SET A_ULTIMO_NRO = CASE TALONARIO WHEN 1 THEN 10 ELSE 5001 END "
                           "WHERE CODIGO = 'FC'"));
        numbering::gTalonario.Olvida();
        if (propuestaFC) {
            EXPECT_EQ(propose(QStringLiteral("FC")).numero, QStringLiteral("00000010"));
        }
        EXPECT_EQ(propose(QStringLiteral("SCOT")).numero, QStringLiteral("00000020"));
        // Whether or not FC was proposed first, 7001 must land on FC book 1 and leave FC book 2 at
        // 5001.
        record(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("7001"), QStringLiteral("A"), false);
        EXPECT_EQ(scalar(QStringLiteral("SELECT A_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'FC' AND TALONARIO = 2"))
                      .toInt(),
                  5001);
        EXPECT_EQ(scalar(QStringLiteral("SELECT A_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'FC' AND TALONARIO = 1"))
                      .toInt(),
                  7001);
    }
}

// The quote window's road: the proposal, the save recording number + 1, the next proposal.
TEST_F(NumberingTest, QuoteProposeRecordProposeGivesTheNextNumber)
{
    book(QStringLiteral("SCOT"), 1, QStringLiteral("X"), 1, 1, 99999999, 4);
    // With the counter at 4 the proposal is branch 0001, number 00000004, letter X.
    const Proposal first = propose(QStringLiteral("SCOT"));
    ASSERT_EQ(first.sucursal + first.numero + first.letra, QStringLiteral("000100000004X"));
    // Records the proposed number plus one, here 5, as the quote window's save does; the next
    // proposal must then read 00000005.
    record(QStringLiteral("SCOT"), first.sucursal, QString::number(first.numero.toInt() + 1), first.letra, false);
    const Proposal next = propose(QStringLiteral("SCOT"));
    EXPECT_EQ(next.sucursal + next.numero + next.letra, QStringLiteral("000100000005X"));
}

} // namespace

namespace {

// The book row refuses the save: the box tells, the counter stays, and the
// caller hears that nothing was recorded.
TEST_F(NumberingTest, DirectSaveThatFailsReachesTheCaller)
{
    book(QStringLiteral("SCOT"), 1, QStringLiteral("X"), 1, 1, 99999999, 10);
    numbering::gTalonario.Asigna(QStringLiteral("SCOT"), QStringLiteral("0001"), 1);
    // An SQLite trigger aborts every UPDATE on the book table with its own message, which the box
    // must show.
    run(QStringLiteral("CREATE TRIGGER NO_GRABA BEFORE UPDATE ON V_TA_CPTE BEGIN SELECT RAISE(ABORT, 'grabacion "
                       "rechazada'); END"));
    testkit::ScriptedPrompter prompts;
    prompts.expect(QStringLiteral("grabacion rechazada"), ui::answer::vbAbort);
    QString letra = QStringLiteral("X"), sentencias;
    // The failing save returns false, the counter stays 10 and no transaction is left open on the
    // application's connection.
    EXPECT_FALSE(numbering::ActualizaNumeracion(QStringLiteral("SCOT"), QStringLiteral("COMPRAS"),
                                                QStringLiteral("0001"), QStringLiteral("11"), letra, false, sentencias,
                                                false, false));
    EXPECT_EQ(scalar(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE")).toInt(), 10);
    EXPECT_FALSE(startup::gDB().gCnn().InTransaction());

    run(QStringLiteral("DROP TRIGGER NO_GRABA"));
    // With the trigger gone the same call succeeds and writes 11, so the failure left nothing
    // behind that blocks a later save.
    EXPECT_TRUE(numbering::ActualizaNumeracion(QStringLiteral("SCOT"), QStringLiteral("COMPRAS"),
                                               QStringLiteral("0001"), QStringLiteral("11"), letra, false, sentencias,
                                               false, false));
    EXPECT_EQ(scalar(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE")).toInt(), 11);
}

} // namespace
