// The next number proposal: alias, stored numbers, accounting entries, letter rule.
#include "numbering/fixture/NumberingFixture.h"

#include "db/Confidencialidad.h"
#include "db/DB_Dll.h"
#include "platform/ui/Prompter.h"
#include "startup/GlobalModule.h"

#include <vector>

namespace {

// An MV_ASIENTOS row; month and entry number default to 1 where the test does not care.
QVariantMap entry(const QString& tc, const QString& suc, const QString& num, const QString& letra, int mes = 1,
                  int asiento = 1)
{
    return {{"TC", tc}, {"SUCURSAL", suc}, {"NUMERO", num}, {"LETRA", letra}, {"MES_OPERATIVO", mes},
            {"[NUMERO ASIENTO]", asiento}};
}

// Adds account 1.1.1 so that a lookup filtered on that account can find the entry.
QVariantMap with_account(QVariantMap row)
{
    row.insert(QStringLiteral("CUENTA"), QStringLiteral("1.1.1"));
    return row;
}

TEST_F(NumberingTest, EmptyTypeChangesNothing)
{
    // Sentinel values show that an empty type leaves every output, including `modifica`,
    // unchanged.
    QString sucursal = QStringLiteral("S"), numero = QStringLiteral("N"), letra = QStringLiteral("L");
    short modifica = 5;
    numbering::Obtener_Nro_Comprobante(QString(), sucursal, numero, letra, modifica, true, {}, {});
    EXPECT_EQ(sucursal + numero + letra, QStringLiteral("SNL"));
    EXPECT_EQ(modifica, 5);
}

TEST_F(NumberingTest, AliasIsTheTrimmedSettingOrTheTypeAsPassed)
{
    // A NUM_ setting gives the alias with its blanks trimmed. A type with no setting comes back
    // exactly as passed, leading blank included.
    setting(QStringLiteral("NUM_FC"), QStringLiteral("  FCA "));
    EXPECT_EQ(numbering::AliasNumeracion(QStringLiteral("FC")), QStringLiteral("FCA"));
    EXPECT_EQ(numbering::AliasNumeracion(QStringLiteral(" RM")), QStringLiteral(" RM"));
}

TEST_F(NumberingTest, TypeTakesTheBooksOfItsAliasButChecksItsOwnNumbers)
{
    // SCOX borrows SCOT's book, which proposes 4. Only SCOX's control row is removed; SCOT's row
    // for the same number stays.
    setting(QStringLiteral("NUM_SCOX"), QStringLiteral("SCOT"));
    book(QStringLiteral("SCOT"), 1, QStringLiteral("X"), 1, 1, 99999999, 4);
    insert(QStringLiteral("V_MV_CTROL_CPTE"), {{"TC", "SCOX"}, {"SUCURSAL", "0001"}, {"NUMERO", "00000004"}, {"LETRA", "X"}});
    insert(QStringLiteral("V_MV_CTROL_CPTE"), {{"TC", "SCOT"}, {"SUCURSAL", "0001"}, {"NUMERO", "00000004"}, {"LETRA", "X"}});
    const Proposal p = propose(QStringLiteral("SCOX"));
    EXPECT_EQ(p.sucursal + p.numero + p.letra, QStringLiteral("000100000004X"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = 'SCOX'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = 'SCOT'")).toInt(), 1);
}

struct StoredCase {
    const char* name;
    // Empty means verification off: the test then asks for the book's own type with verificaUsados
    // false.
    QString tc;        // type asked for
    QString book;      // type of the book row
    QString letra;
    int next;          // the book's proposal
    QString table;     // where identifiers are stored
    // Full 13-character identifiers: branch, number, letter.
    QStringList ids;   // stored identifiers of the type
    QString want;
};

void PrintTo(const StoredCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<StoredCase> storedCases()
{
    // For branch 0001 and letter A the highest number is 150, so 151. The branch-0002 and letter-B
    // identifiers do not count.
    const QStringList trips = {"000100000100A", "000100000150A", "000200000999A", "000100000990B"};
    // The purchase-order case expects 8: the identifier at 99999999, the book's last number, and
    // the branch-0002 one are passed over, leaving 7 as the highest.
    return {
        {"TripStoredMovesPastHighestOfBranchAndLetter", "VJ", "VJ", "A", 100, "MV_VIAJES", trips, "00000151"},
        {"TripTypeCaseIgnored", "vj", "VJ", "A", 100, "MV_VIAJES", trips, "00000151"},
        {"TripNotStoredStays", "VJ", "VJ", "A", 101, "MV_VIAJES", trips, "00000101"},
        {"StockMovementStoredMovesPast", "IR", "IR", "A", 100, "V_MV_STOCK", trips, "00000151"},
        {"PurchaseOrderStoredTakesHighestBelowLimit", "OC", "OC", "X", 5, "C_MV_CPTE",
         {"000100000005X", "000100000007X", "000199999999X", "000200000900X"}, "00000008"},
        {"PurchaseOrderNotStoredStays", "OC", "OC", "X", 6, "C_MV_CPTE", {"000100000005X"}, "00000006"},
        {"VerificationOffKeepsTheProposal", "", "VJ", "A", 100, "MV_VIAJES", trips, "00000100"},
    };
}

class StoredNumbersTest : public NumberingTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredNumbersTest, ProposalMovesPastStoredNumbers)
{
    const StoredCase& c = GetParam();
    book(c.book, 1, c.letra, 1, 1, 99999999, c.next);
    for (const QString& id : c.ids)
        stored(c.table, c.book, id);
    // With no type to check, the book's proposal stands; that case expects 100 despite 150 being
    // stored.
    const bool verifica = !c.tc.isEmpty();
    const Proposal p = propose(verifica ? c.tc : c.book, {}, c.letra, verifica);
    EXPECT_EQ(p.numero, c.want);
    // The book is at branch 1, so every case proposes branch 0001.
    EXPECT_EQ(p.sucursal, QStringLiteral("0001"));
}

INSTANTIATE_TEST_SUITE_P(Numbers, StoredNumbersTest, ::testing::ValuesIn(storedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NumberingTest, PurchaseOrderNotStoredKeepsItsControlRow)
{
    // The book proposes 6, which is not stored, and its control row is kept, unlike SCOT's in the
    // tests above.
    book(QStringLiteral("OC"), 1, QStringLiteral("X"), 1, 1, 99999999, 6);
    insert(QStringLiteral("V_MV_CTROL_CPTE"), {{"TC", "OC"}, {"SUCURSAL", "0001"}, {"NUMERO", "00000006"}, {"LETRA", "X"}});
    propose(QStringLiteral("OC"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE")).toInt(), 1);
}

TEST_F(NumberingTest, PostedVoucherTakesTheNumberAfterTheHighestEntry)
{
    // The book's 30 is taken by an entry. The highest entry for NP, 0001 and A is 41, so 42; the
    // letter-B and branch-0002 entries are ignored.
    book(QStringLiteral("NP"), 1, QStringLiteral("A"), 1, 1, 99999999, 30);
    insert(QStringLiteral("MV_ASIENTOS"), entry("NP", "0001", "00000030", "A"));
    insert(QStringLiteral("MV_ASIENTOS"), entry("NP", "0001", "00000041", "A"));
    insert(QStringLiteral("MV_ASIENTOS"), entry("NP", "0001", "00000077", "B"));
    insert(QStringLiteral("MV_ASIENTOS"), entry("NP", "0002", "00000088", "A"));
    EXPECT_EQ(propose(QStringLiteral("NP")).numero, QStringLiteral("00000042"));
}

// Only CBFP moves past its stored vouchers as well; every other posted type
// keeps the number after its highest entry, whatever V_MV_CPTE holds.
TEST_F(NumberingTest, OnlyPostedCbfpAlsoMovesPastItsStoredVouchers)
{
    struct Case {
        const char* tc;
        const char* stored;
        const char* want;
    };
    // For CBFP, a stored 42 gives 43, while a stored 40 below the entry-based 42 leaves 42. Every
    // other type gives 42 either way.
    for (const Case& c : {Case{"CBFP", "000100000042A", "00000043"}, Case{"CBFP", "000100000040A", "00000042"},
                          Case{"NP", "000100000042A", "00000042"}, Case{"FC", "000100000042A", "00000042"},
                          Case{"SCOT", "000100000042A", "00000042"}, Case{"RM", "000100000042A", "00000042"}}) {
        // All cases share one database, so the three tables are emptied before each case.
        run(QStringLiteral("DELETE FROM V_TA_CPTE"));
        run(QStringLiteral("DELETE FROM MV_ASIENTOS"));
        run(QStringLiteral("DELETE FROM V_MV_CPTE"));
        const QString tc = QString::fromLatin1(c.tc);
        book(tc, 1, QStringLiteral("A"), 1, 1, 99999999, 10);
        insert(QStringLiteral("MV_ASIENTOS"), entry(tc, "0001", "00000010", "A"));
        insert(QStringLiteral("MV_ASIENTOS"), entry(tc, "0001", "00000041", "A"));
        insert(QStringLiteral("V_MV_CPTE"), {{"TC", tc}, {"IDCOMPROBANTE", c.stored}});
        EXPECT_EQ(propose(tc).numero, QString::fromLatin1(c.want)) << c.tc << " " << c.stored;
    }
}

TEST_F(NumberingTest, QuoteWithoutEntryRemovesOnlyItsControlRow)
{
    // Only the row for the proposed 4 is removed; the row for 3 stays.
    book(QStringLiteral("SCOT"), 1, QStringLiteral("X"), 1, 1, 99999999, 4);
    insert(QStringLiteral("V_MV_CTROL_CPTE"), {{"TC", "SCOT"}, {"SUCURSAL", "0001"}, {"NUMERO", "00000004"}, {"LETRA", "X"}});
    insert(QStringLiteral("V_MV_CTROL_CPTE"), {{"TC", "SCOT"}, {"SUCURSAL", "0001"}, {"NUMERO", "00000003"}, {"LETRA", "X"}});
    const Proposal p = propose(QStringLiteral("SCOT"));
    EXPECT_EQ(p.sucursal + p.numero + p.letra, QStringLiteral("000100000004X"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT NUMERO FROM V_MV_CTROL_CPTE")), QVariant(QStringLiteral("00000003")));
}

// A user whose confidentiality view hides the entries still gets a free number.
TEST_F(NumberingTest, EntriesHiddenFromTheUserStillTakeTheirNumbers)
{
    // Keeps the previous reader so that it can be put back before the expectation, leaving later
    // tests unaffected.
    const auto previous = db::setLectorConfidencialidad([] { return true; });
    startup::gDB().gEsAdmin = false;
    // Replaces the view with one that shows no entries. Entries 4 and 6 still lead to 7, so the
    // proposal sees entries beyond the user's view.
    run(QStringLiteral("DROP VIEW SS_MV_ASIENTOS"));
    run(QStringLiteral("CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS WHERE 1 = 0"));
    book(QStringLiteral("SCOT"), 1, QStringLiteral("X"), 1, 1, 99999999, 4);
    insert(QStringLiteral("MV_ASIENTOS"), entry("SCOT", "0001", "00000004", "X"));
    insert(QStringLiteral("MV_ASIENTOS"), entry("SCOT", "0001", "00000006", "X"));
    const QString numero = propose(QStringLiteral("SCOT")).numero;
    db::setLectorConfidencialidad(previous);
    EXPECT_EQ(numero, QStringLiteral("00000007"));
}

TEST_F(NumberingTest, AccountingEntryOfAVoucher)
{
    // Only the FC entry has account 1.1.1; the OC entry, number 124, shares branch, number and
    // letter.
    insert(QStringLiteral("MV_ASIENTOS"), with_account(entry("FC", "0001", "00000009", "A", 7, 123)));
    insert(QStringLiteral("MV_ASIENTOS"), entry("OC", "0001", "00000009", "A", 7, 124));
    // A failed lookup must leave this text untouched; that is checked after three failing calls.
    QString asiento = QStringLiteral("antes");
    EXPECT_EQ(numbering::ExisteAsientoComprobante("FC", "0001", "00000009", "A", asiento, {}, true), true);
    EXPECT_EQ(asiento, QStringLiteral("07 - 000123"));
    asiento = QStringLiteral("antes");
    // Filtering on account 2.1.1, which the entry lacks, finds nothing.
    EXPECT_EQ(numbering::ExisteAsientoComprobante("FC", "0001", "00000009", "A", asiento, "2.1.1", false), false);
    EXPECT_EQ(numbering::ExisteAsientoComprobante("FC", "0001", "00000008", "A", asiento, {}, true), false);
    EXPECT_EQ(numbering::ExisteAsientoComprobante("OC", "0001", "00000009", "A", asiento, {}, true), false);
    EXPECT_EQ(asiento, QStringLiteral("antes"));
    EXPECT_EQ(numbering::ExisteAsientoComprobante("FC", "0001", "00000009", "A", asiento, "1.1.1", true), true);
}

TEST(ObtieneLetraComprobante, FollowsTheTwoVatConditions)
{
    const struct {
        const char* empresa;
        const char* cliente;
        const char* letra;
    } cases[] = {{"1", "1", "A"}, {"1", "3", "B"}, {"1", "7", "B"}, {"1", "", "A"}, {"1", "2", "A"},
                 {"2", "1", "C"}, {"", "1", "C"},  {"1x", "3y", "B"}};
    for (const auto& c : cases)
        EXPECT_EQ(numbering::ObtieneLetraComprobante(c.empresa, c.cliente), QString::fromLatin1(c.letra))
            << c.empresa << " / " << c.cliente;
}

} // namespace

namespace {

// The proposal's control row cannot be removed: the failure is shown, and
// no number is proposed over the row that stays, whether the box was
// answered Abort or Ignore.
TEST_F(NumberingTest, ControlRowThatCannotBeRemovedStopsTheProposal)
{
    book(QStringLiteral("SCOT"), 1, QStringLiteral("X"), 1, 1, 99999999, 4);
    insert(QStringLiteral("V_MV_CTROL_CPTE"), {{"TC", "SCOT"}, {"SUCURSAL", "0001"}, {"NUMERO", "00000004"}, {"LETRA", "X"}});
    // The trigger makes every delete on the control table fail with the text that the box must
    // show.
    run(QStringLiteral("CREATE TRIGGER NO_BORRA BEFORE DELETE ON V_MV_CTROL_CPTE BEGIN SELECT RAISE(ABORT, 'borrado "
                       "rechazado'); END"));
    // The row survives each pass, so both answers face the same refused delete.
    for (const int respuesta : {ui::answer::vbAbort, ui::answer::vbIgnore}) {
        SCOPED_TRACE(respuesta);
        // A new prompter per answer, so the box count covers only this pass.
        testkit::ScriptedPrompter prompts;
        prompts.expect(QStringLiteral("borrado rechazado"), respuesta);
        const Proposal p = propose(QStringLiteral("SCOT"));
        EXPECT_TRUE(p.numero.isEmpty());
        EXPECT_EQ(p.resultado, numbering::ResultadoPropuesta::NoObtenido);
        EXPECT_EQ(prompts.boxes().size(), 1u);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE")).toInt(), 1);
    }
}

// A book left behind by refused advances: the proposal moves past the
// vouchers of the type stored under it, never past the book's last number.
// A book whose numbers are all stored is used up: the next book answers, or
// the used-up message.
TEST_F(NumberingTest, StoredVouchersMoveTheProposalInsideItsBook)
{
    using numbering::ResultadoPropuesta;
    struct Caso {
        const char* nombre;
        QStringList guardados;   // "TC IDCOMPROBANTE" in C_MV_CPTE
        // Book 2 proposes 9, the first number after book 1's last, 8.
        bool otroLibro;          // book 2, branch 2, numbers 9 to 20
        QString propuesta;
        ResultadoPropuesta resultado;
        // 0 stands for no book remembered, as after a used-up result.
        short libro;             // the book in use for the branch proposed (0: none)
    };
    const Caso casos[] = {
        {"FreeNumberStands", {"SCOT 000100000006X"}, false, "000100000007X", ResultadoPropuesta::Propuesto, 1},
        {"OthersTypesAndLettersDoNotCount", {"OC 000100000007X", "SCOT 000100000007A", "SCOT 000200000007X"}, false,
         "000100000007X", ResultadoPropuesta::Propuesto, 1},
        {"StoredMovesUpToTheLastNumber", {"SCOT 000100000007X"}, false, "000100000008X",
         ResultadoPropuesta::Propuesto, 1},
        {"AllStoredTakesTheNextBook", {"SCOT 000100000007X", "SCOT 000100000008X"}, true, "000200000009X",
         ResultadoPropuesta::Propuesto, 2},
        {"AllStoredWithoutAnotherBookIsUsedUp", {"SCOT 000100000007X", "SCOT 000100000008X"}, false, "X",
         ResultadoPropuesta::TalonariosAgotados, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        run(QStringLiteral("DELETE FROM V_TA_CPTE"));
        run(QStringLiteral("DELETE FROM C_MV_CPTE"));
        numbering::gTalonario.Olvida();
        // Range 1 to 8 proposing 7: a stored 7 moves the proposal to 8, and storing both 7 and 8
        // leaves nothing in the book.
        book(QStringLiteral("SCOT"), 1, QStringLiteral("X"), 1, 1, 8, 7);
        if (c.otroLibro)
            book(QStringLiteral("SCOT"), 2, QStringLiteral("X"), 2, 9, 20, 9);
        // Each entry splits at its first blank into type and identifier.
        for (const QString& guardado : c.guardados)
            stored(QStringLiteral("C_MV_CPTE"), guardado.section(u' ', 0, 0), guardado.section(u' ', 1));
        testkit::ScriptedPrompter prompts;
        if (c.resultado == ResultadoPropuesta::TalonariosAgotados)
            prompts.expect(QStringLiteral("Todos los talonarios del comprobante SCOT"), ui::answer::vbOK);
        // Names C_MV_CPTE as the table holding the stored vouchers.
        const Proposal p = propose(QStringLiteral("SCOT"), {}, {}, true, {}, QStringLiteral("C_MV_CPTE"));
        // A used-up result leaves branch and number empty and only the letter, so "X".
        EXPECT_EQ(p.sucursal + p.numero + p.letra, c.propuesta);
        EXPECT_EQ(p.resultado, c.resultado);
        // The book in use for the proposed branch, or 0 after a used-up result.
        EXPECT_EQ(numbering::gTalonario.De(QStringLiteral("SCOT"), p.sucursal), c.libro);
    }
}

// The proposal says whether it gave a number: every book used up, or
// without a next number, gives none (and the user is told so).
TEST_F(NumberingTest, TheProposalSaysWhetherItsBooksAreUsedUp)
{
    // The book runs 1 to 100. A next number of 4 proposes, while 100 (its last) or Null give
    // TalonariosAgotados.
    const std::pair<QVariant, numbering::ResultadoPropuesta> casos[] = {
        {4, numbering::ResultadoPropuesta::Propuesto},
        {100, numbering::ResultadoPropuesta::TalonariosAgotados},
        {QVariant(), numbering::ResultadoPropuesta::TalonariosAgotados},
    };
    for (const auto& [ultimo, resultado] : casos) {
        SCOPED_TRACE(ultimo.toString().toStdString());
        run(QStringLiteral("DELETE FROM V_TA_CPTE"));
        // Only the book row changes between cases.
        book(QStringLiteral("RM"), 1, QStringLiteral("X"), 1, 1, 100, ultimo);
        testkit::ScriptedPrompter prompts;
        if (resultado == numbering::ResultadoPropuesta::TalonariosAgotados)
            prompts.expect(QStringLiteral("Todos los talonarios del comprobante RM"), ui::answer::vbOK);
        // Verification is off, so only the book decides.
        EXPECT_EQ(propose(QStringLiteral("RM"), {}, {}, false).resultado, resultado);
    }
}

} // namespace
