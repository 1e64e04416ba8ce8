// Choosing the receipt book a new voucher takes its number from.
#include "numbering/fixture/NumberingFixture.h"

#include "platform/ui/Prompter.h"
#include "platform/vb/Strings.h"

#include <vector>

namespace {

// One V_TA_CPTE row: the type, the book number, the letters it offers, and the per-letter columns
// built with group and with.
struct Book {
    QString codigo;
    int talonario;
    QString letras;
    QVariantMap columns;
};

struct SelectionCase {
    const char* name;
    std::vector<Book> books;
    QString tc, sucursal, letra, unegocio, fecha;
    QString sucot, letot;            // the logged user's defaults; no user row when both are empty
    QString wantSucursal, wantNumero, wantLetra;
    short wantTalonario;             // the book in use for the type and the branch given back (0001 when
                                     // none is); 7 = left as it was
    bool exhausted;
};

// Seeded into the number before each call, so a case can show that the number was left as it was.
const QString kUntouched = QStringLiteral("UNTOUCHED");

void PrintTo(const SelectionCase& c, std::ostream* os)
{
    *os << c.name;
}

// First case traced: the user's defaults are branch 0002 and letter B. Book 1 is on branch 1, and
// book 2 offers B only on branch 3, so book 3, with B on branch 2, gives 0002, 00000010 and B and
// becomes the book in use.
std::vector<SelectionCase> selectionCases()
{
    const QString fc = QStringLiteral("FC"), rm = QStringLiteral("RM"), ot = QStringLiteral("OT");
    // Across the cases a group's last argument comes back as the number, and 0 comes back as 1. A
    // group whose last argument equals its upper bound (100 of 1 to 100) is passed over, so the
    // next book gives 150.
    return {
        {"UserDefaultsFilterByBranchAndSkipOtherLetterBranch",
         {{fc, 1, "AB", with(group("A", 1, 1, 100, 5), group("B", 1, 1, 100, 6))},
          {fc, 2, "AB", with(group("A", 2, 1, 100, 7), group("B", 3, 1, 100, 8))},
          {fc, 3, "AB", with(group("A", 2, 1, 100, 9), group("B", 2, 1, 100, 10))}},
         fc, "", "", "", "", "0002", "B", "0002", "00000010", "B", 3, false},
        {"UserBranch0000GivesNoDefaults",
         {{fc, 1, "AB", with(group("A", 1, 1, 100, 5), group("B", 1, 1, 100, 6))}},
         fc, "", "", "", "", "0000", "B", "0001", "00000005", "A", 1, false},
        {"OtherTypesLeaveTheUsersDefaultsAside",
         {{rm, 1, "AB", with(group("A", 1, 1, 100, 5), group("B", 1, 1, 100, 6))},
          {rm, 2, "AB", with(group("A", 2, 1, 100, 7), group("B", 2, 1, 100, 8))}},
         rm, "", "", "", "", "0002", "B", "0001", "00000005", "A", 1, false},
        {"OtherTypesTakeTheBooksBranch",
         {{rm, 1, "R", group("R", 1, 1, 100, 12)}},
         rm, "0002", "R", "", "", "", "", "0001", "00000012", "R", 1, false},
        {"StarBranchReplacesStarLetter",
         {{rm, 1, "A", group("A", 2, 1, 100, 3)}, {rm, 2, "A", group("A", 1, 1, 100, 4)}},
         rm, "*0001", "*A", "", "", "", "", "0001", "00000004", "A", 2, false},
        {"StarBranchNoBookMeetsItIsDropped",
         {{rm, 1, "A", group("A", 2, 1, 100, 3)}},
         rm, "*0009", "A", "", "", "", "", "0002", "00000003", "A", 1, false},
        {"BusinessUnitBooksAndBooksWithoutUnitInOrder",
         {{rm, 1, "X", with(group("X", 1, 1, 100, 3), {{"UNEGOCIO", "   2"}})},
          {rm, 2, "X", with(group("X", 1, 1, 100, 4), {{"UNEGOCIO", "   1"}})}},
         rm, "", "", "   1", "", "", "", "0001", "00000004", "X", 2, false},
        {"NoBookOfTheUnitReadsAllBooks",
         {{rm, 1, "X", with(group("X", 1, 1, 100, 3), {{"UNEGOCIO", "   2"}})}},
         rm, "", "", "   1", "", "", "", "0001", "00000003", "X", 1, false},
        {"UsedUpBookIsPassedOver",
         {{rm, 1, "X", group("X", 1, 1, 100, 100)}, {rm, 2, "X", group("X", 1, 101, 200, 150)}},
         rm, "", "", "", "", "", "", "0001", "00000150", "X", 2, false},
        {"UsedUpThenExpiredGivesTheMessage",
         {{rm, 1, "X", group("X", 1, 1, 100, 100)},
          {rm, 2, "X", with(group("X", 1, 101, 200, 150), {{"VENCEX", "2024-05-16 00:00:00"}})}},
         rm, "", "", "", "17/05/2024", "", "", "", kUntouched, "X", 7, true},
        {"ExpiredOnlyGivesNoMessage",
         {{rm, 1, "X", with(group("X", 1, 1, 100, 50), {{"VENCEX", "2024-05-16 00:00:00"}})}},
         rm, "", "", "", "17/05/2024", "", "", "", kUntouched, "X", 7, false},
        {"ExpiringTodayIsStillValid",
         {{rm, 1, "X", with(group("X", 1, 1, 100, 50), {{"VENCEX", "2024-05-17 00:00:00"}})}},
         rm, "", "", "", "17/05/2024", "", "", "0001", "00000050", "X", 1, false},
        {"NextNumberZeroGivesOne",
         {{rm, 1, "X", group("X", 1, 1, 100, 0)}},
         rm, "", "", "", "", "", "", "0001", "00000001", "X", 1, false},
        {"WantedLetterNotOfferedTakesTheFirst",
         {{rm, 1, "AB", with(group("A", 1, 1, 100, 21), group("C", 1, 1, 100, 31))}},
         rm, "", "C", "", "", "", "", "0001", "00000021", "A", 1, false},
        {"OtKeepsTheWantedLetter",
         {{ot, 1, "AB", with(group("A", 1, 1, 100, 21), group("C", 1, 1, 100, 31))}},
         ot, "", "C", "", "", "", "", "0001", "00000031", "C", 1, false},
        {"NoBookAtAll", {}, rm, "", "", "", "", "", "", "1", "1", "X", 7, false},
    };
}

class SelectionTest : public NumberingTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionTest, ChoosesTheBookAndHandsBackItsNumbers)
{
    const SelectionCase& c = GetParam();
    // Each book's fixed columns are added over its group columns before the row is written.
    for (const Book& b : c.books) {
        QVariantMap row = b.columns;
        row.insert({{"CODIGO", b.codigo}, {"TALONARIO", b.talonario}, {"LETRAS", b.letras}});
        insert(QStringLiteral("V_TA_CPTE"), row);
    }
    // The user row exists only when the case gives a branch, so an empty sucot leaves the user
    // with no defaults.
    if (!c.sucot.isEmpty())
        insert(QStringLiteral("TA_USUARIOS"), {{"NOMBRE", "JUAN"}, {"SUCOT", c.sucot}, {"LETOT", c.letot}});
    testkit::ScriptedPrompter prompts;
    // Only cases that use up every book expect the message, answered OK; a book that has merely
    // expired gives none.
    if (c.exhausted)
        prompts.expect(QStringLiteral("Todos los talonarios del comprobante ") + c.tc
                           + QStringLiteral(" se encuentran utilizados, debe dar de alta un nuevo talonario para el "
                                            "comprobante ")
                           + c.tc,
                       ui::answer::vbOK);
    // Book 7 is set for the type on branch 0001 before the call, so an expected 7 means the
    // selection assigned no book.
    numbering::gTalonario.Asigna(c.tc, QStringLiteral("0001"), 7);
    QString sucursal = c.sucursal, numero = kUntouched, letra = c.letra, hasta;
    short modifica = 0;
    numbering::Obtener_Nro_Comprobante_Contable(c.tc, sucursal, numero, letra, modifica, c.fecha, c.unegocio, hasta);

    // An empty expected branch skips the branch check, as in the cases where the number is left
    // untouched.
    if (!c.wantSucursal.isEmpty()) {
        EXPECT_EQ(sucursal, c.wantSucursal);
    }
    EXPECT_EQ(numero, c.wantNumero);
    EXPECT_EQ(letra, c.wantLetra);
    // The book in use is read for the branch handed back, or for 0001 when it came back blank.
    EXPECT_EQ(numbering::gTalonario.De(c.tc, vb::Trim(sucursal).isEmpty() ? QStringLiteral("0001") : sucursal),
              c.wantTalonario);
}

INSTANTIATE_TEST_SUITE_P(Books, SelectionTest, ::testing::ValuesIn(selectionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NumberingTest, ChosenBookGivesItsLastNumberAndRenumberingFlag)
{
    // One RM book on branch 3, with range 1 to 500 and the renumbering flag set.
    book(QStringLiteral("RM"), 1, QStringLiteral("R"), 3, 1, 500, 42, {{"MODIFICANUMERACION", 1}});
    // hasta starts with a value that the call must overwrite with the book's upper bound.
    QString sucursal, numero, letra, hasta = QStringLiteral("99999999");
    short modifica = 0;
    numbering::Obtener_Nro_Comprobante_Contable(QStringLiteral("RM"), sucursal, numero, letra, modifica, {}, {}, hasta);
    EXPECT_EQ(sucursal, QStringLiteral("0003"));
    EXPECT_EQ(hasta, QStringLiteral("00000500"));
    // The set flag comes back as -1, and the upper bound 500 comes back padded to eight digits.
    EXPECT_EQ(modifica, -1);
}

// A filter letter of two characters that a book offers would name no column:
// it is refused through the error box instead of becoming part of a name.
TEST_F(NumberingTest, LetterOutsideTheSetIsRefusedBeforeNamingAColumn)
{
    insert(QStringLiteral("V_TA_CPTE"), with(group("A", 1, 1, 100, 5), {{"CODIGO", "RM"}, {"TALONARIO", 1},
                                                                       {"LETRAS", "AB"}}));
    testkit::ScriptedPrompter prompts;
    // Abort on the refusal box leaves the number empty.
    prompts.expect(QStringLiteral("no es una letra de comprobante"), ui::answer::vbAbort);
    QString sucursal, numero, letra = QStringLiteral("*AB"), hasta;
    short modifica = 0;
    numbering::Obtener_Nro_Comprobante_Contable(QStringLiteral("RM"), sucursal, numero, letra, modifica, {}, {}, hasta);
    EXPECT_TRUE(numero.isEmpty());
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_TRUE(prompts.boxes()[0].title.contains(QStringLiteral("Obtener_Nro_Comprobante_Contable")));
}

} // namespace

// Books that cannot be read, answered Ignore: the walk has nothing to walk
// and ends instead of asking again about the closed list.
TEST_F(NumberingTest, UnreadableBooksAnsweredIgnoreEndTheWalk)
{
    book(QStringLiteral("RM"), 1, QStringLiteral("R"), 3, 1, 500, 42);
    // Renaming the table makes every read of the books fail while keeping the book row for
    // afterwards.
    run(QStringLiteral("ALTER TABLE V_TA_CPTE RENAME TO V_TA_CPTE_FUERA"));
    testkit::ScriptedPrompter operador;
    operador.answerEvery(ui::answer::vbIgnore, 2);
    QString sucursal, numero, letra, hasta;
    short modifica = 0;
    numbering::Obtener_Nro_Comprobante_Contable(QStringLiteral("RM"), sucursal, numero, letra, modifica, {}, {}, hasta);
    EXPECT_TRUE(numero.isEmpty());
    // Puts the table back under its name after the call.
    run(QStringLiteral("ALTER TABLE V_TA_CPTE_FUERA RENAME TO V_TA_CPTE"));
}
