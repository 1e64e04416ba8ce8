// Checking a number against the receipt book whose range holds it.
#include "numbering/fixture/NumberingFixture.h"

#include <vector>

namespace {

// Appended after each range or expiry failure, following the incoming message or the expiry text.
const QString kVerifique =
    QStringLiteral("\r\rVerifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo");
// Replaces the incoming message, so a bad letter drops "previo". Z, a comma and "A,B" all fail,
// and the book in use stays as seeded.
const QString kLetraInvalida =
    QStringLiteral(" La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M");

// talonarioBefore seeds the book in use before the call, and talonario is the book expected in use
// afterwards.
struct ValidationCase {
    const char* name;
    std::vector<QVariantMap> books;   // rows of V_TA_CPTE for "RM"
    QString numero, letra, fecha;
    short talonarioBefore;
    bool ok;
    QString mensaje;                  // expected; the incoming text is "previo"
    short talonario;
    QString letraAfter;
};

void PrintTo(const ValidationCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each row is of type RM and offers letters A, R and X, over the given group columns.
QVariantMap rm(int talonario, const QVariantMap& columns)
{
    return with(columns, {{"CODIGO", "RM"}, {"TALONARIO", talonario}, {"LETRAS", "ARX"}});
}

std::vector<ValidationCase> validationCases()
{
    // Group A on branch 1 holding 10 to 100. The number 5 fails on the lower bound and 101 on the
    // upper, while 10 and 100 pass, so both bounds are included.
    const QVariantMap a = group("A", 1, 10, 100, 50);
    const QString desde5 = QStringLiteral("\rEl Número de comprobante (5) no respeta el parametro NRO DESDE del "
                                          "comprobante (10) , Nro de Control: 1");
    const QString hasta101 = QStringLiteral("\rEl Número de comprobante (101) no respeta el parametro NRO HASTA del "
                                            "comprobante (100) , Nro de Control: 1");
    const QString vencida = QStringLiteral("El rango de numeracion del comprobante RM Control nro: 1 se encuenta "
                                           "vencida...! Debe dar de alta un nuevo talonario para el comprobante RM");
    // Zero and text add only the two verify lines after "previo", with no bound line. An expired
    // book replaces the message with the expiry text but still becomes the book in use. With two
    // books holding 50, book 2 (40 to 200) wins. When no book on the branch holds the number, the
    // message is replaced and the book in use stays 0.
    return {
        {"LowerCaseLetterPasses", {rm(1, a)}, "50", "a", "", 0, true, "", 1, "a"},
        {"UnknownLetterFails", {rm(1, a)}, "50", "Z", "", 0, false, kLetraInvalida, 0, "Z"},
        {"TwoLettersFail", {rm(1, a)}, "50", "A,B", "", 0, false, kLetraInvalida, 0, "A,B"},
        {"CommaFails", {rm(1, a)}, "50", ",", "", 0, false, kLetraInvalida, 0, ","},
        {"EmptyLetterReadsTheXColumns", {rm(1, group("X", 1, 1, 100, 50))}, "50", "", "", 0, true, "", 1, "X"},
        {"ExternalTypePassesAtOnce", {rm(1, with(a, {{"EXTERNO", 1}}))}, "5000", "A", "", 3, true, "", 3, "A"},
        {"FreeBookAcceptsZero", {rm(1, with(group("A", 1, 0, 0, 0), {{"MODIFICANUMERACION", 1}}))}, "0", "A", "",
         1, true, "", 1, "A"},
        {"BoundsAreIncluded", {rm(1, a)}, "100", "A", "", 0, true, "", 1, "A"},
        {"FirstNumberIncluded", {rm(1, a)}, "10", "A", "", 0, true, "", 1, "A"},
        {"BelowRangeReportsTheLowerBoundOnly", {rm(1, a)}, "5", "A", "", 1, false, "previo" + desde5 + kVerifique, 1,
         "A"},
        {"AboveRangeReportsTheUpperBound", {rm(1, a)}, "101", "A", "", 1, false, "previo" + hasta101 + kVerifique, 1,
         "A"},
        {"ZeroFailsWithTheTwoLinesOnly", {rm(1, a)}, "0", "A", "", 1, false, "previo" + kVerifique, 1, "A"},
        {"TextFailsWithTheTwoLinesOnly", {rm(1, a)}, "abc", "A", "", 1, false, "previo" + kVerifique, 1, "A"},
        {"ExpiredTheDayBefore", {rm(1, with(a, {{"VENCEA", "2024-05-16 00:00:00"}}))}, "50", "A", "17/05/2024", 0,
         false, vencida + kVerifique, 1, "A"},
        {"ExpiringThatDayIsValid", {rm(1, with(a, {{"VENCEA", "2024-05-17 00:00:00"}}))}, "50", "A", "17/05/2024", 0,
         true, "", 1, "A"},
        {"BlankDateSkipsExpiry", {rm(1, with(a, {{"VENCEA", "2024-05-16 00:00:00"}}))}, "50", "A", "", 0, true, "",
         1, "A"},
        {"LaterOfTwoBooksHoldingTheNumberWins", {rm(1, a), rm(2, group("A", 1, 40, 200, 40))}, "50", "A", "", 0,
         true, "", 2, "A"},
        {"NoBookHoldsItAndNoneInUse", {rm(1, a)}, "500", "A", "", 0, false,
         "Debe configurar la numeracióN de Comprobantes", 0, "A"},
        {"OtherBranchLeavesTheBookInUse", {rm(1, group("A", 2, 10, 100, 50))}, "50", "A", "", 0, false,
         "Debe configurar la numeracióN de Comprobantes", 0, "A"},
    };
}

class ValidationTest : public NumberingTest, public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(ValidationTest, ChecksTheNumberAgainstItsBook)
{
    const ValidationCase& c = GetParam();
    for (const QVariantMap& row : c.books)
        insert(QStringLiteral("V_TA_CPTE"), row);
    // Seeding the book in use lets cases show whether the check replaced it; the external type
    // keeps its 3.
    numbering::gTalonario.Asigna(QStringLiteral("RM"), QStringLiteral("0001"), c.talonarioBefore);
    // Starts as "previo" so the cases can tell appended messages from replaced ones.
    QString letra = c.letra, mensaje = QStringLiteral("previo");
    EXPECT_EQ(numbering::ValidaTalonario(QStringLiteral("RM"), QStringLiteral("0001"), c.numero, letra, mensaje,
                                         c.fecha),
              c.ok);
    EXPECT_EQ(mensaje, c.mensaje);
    EXPECT_EQ(numbering::gTalonario.De(QStringLiteral("RM"), QStringLiteral("0001")), c.talonario);
    // The letter comes back as checked: lower case is kept, and an empty letter comes back as X.
    EXPECT_EQ(letra, c.letraAfter);
}

INSTANTIATE_TEST_SUITE_P(Books, ValidationTest, ::testing::ValuesIn(validationCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
