// Accounting-entry numbers per month, registration type and period, and the
// subledger of a voucher type.
#include "numbering/fixture/NumberingFixture.h"

#include "platform/ui/Prompter.h"

#include <vector>

namespace {

// A registration type stored next to the empty one; when the type asked for is empty or missing,
// entries under this value and under "" are both counted.
const QString kDefecto = QChar(0xFF) + QStringLiteral("RS");

class RegistracionesTest : public NumberingTest {
protected:
    // Writes one entry row with only the four columns the numbering filters on and reads; the
    // bracketed name is the column as stored, space included.
    void entry(const QString& table, int mes, int periodo, const QString& tipo, int numero)
    {
        insert(table, {{"MES_OPERATIVO", mes}, {"PERIODO", periodo}, {"TIPO_REG", tipo}, {"[NUMERO ASIENTO]", numero}});
    }

    // Entries of month 5 of 2024 under several types, and neighbours that
    // must not count.
    void entries()
    {
        // The plain entries and the cost-centre entries sit in two tables that are read one after
        // the other.
        const QString asientos = QStringLiteral("MV_ASIENTOS"), ccosto = QStringLiteral("MV_ASIENTOSCCOSTO");
        entry(asientos, 5, 2024, "CV", 12);
        entry(asientos, 5, 2024, "CV", 57);
        entry(ccosto, 5, 2024, "CV", 58);
        entry(ccosto, 5, 2024, "CV", 60);
        // Month 5 of 2024 under the default types: 30 and 33 among plain entries and 34 among
        // cost-centre entries, so an empty or missing type gives 35.
        entry(asientos, 5, 2024, kDefecto, 30);
        entry(asientos, 5, 2024, "", 33);
        entry(ccosto, 5, 2024, kDefecto, 34);
        entry(asientos, 5, 2024, "VT", 95);
        entry(ccosto, 5, 2024, "VT", 97);
        // Another month, another year and another type, each numbered higher than any counted
        // entry, so a wrong filter shows up in the result.
        entry(asientos, 6, 2024, "CV", 90);
        entry(asientos, 5, 2023, "CV", 91);
        entry(asientos, 5, 2024, "OT", 99);
    }
};

// Month, period and type are QVariant so cases can pass numbers, text, padded text and a null
// type.
struct EntryCase {
    const char* name;
    QVariant mes, periodo, tipo;
    long want;
};

void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << c.name;
}

class NextEntry : public RegistracionesTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(NextEntry, NumberFollowsEntriesAndCostCentreEntries)
{
    entries();
    const EntryCase& c = GetParam();
    EXPECT_EQ(numbering::ValidaTCRegistraciones(c.mes, c.periodo, c.tipo), c.want);
}

// Cost-centre entries count only when their table holds the number right after the highest plain
// entry: CV has 57, then 58 and 60, so 61; VT has 95, then 97, so 96. A quote in the type and text
// after the month match no row and give 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextEntry,
    ::testing::Values(
        EntryCase{"CostCentreTakesTheNextSoItsHighestIsPassed", 5, QStringLiteral("2024"), QStringLiteral("CV"), 61},
        EntryCase{"TypeIsTrimmed", 5, QStringLiteral("2024"), QStringLiteral("  CV "), 61},
        EntryCase{"CostCentreNumberNotTheNextIsIgnored", QStringLiteral("5"), 2024, QStringLiteral("VT"), 96},
        EntryCase{"EmptyTypeCountsTheDefaultTypes", 5, QStringLiteral(" 2024"), QStringLiteral(""), 35},
        EntryCase{"MissingTypeCountsTheDefaultTypes", 5, 2024, QVariant(), 35},
        EntryCase{"OtherMonth", 6, 2024, QStringLiteral("CV"), 91},
        EntryCase{"NoEntryGivesOne", 7, 2024, QStringLiteral("CV"), 1},
        EntryCase{"QuoteInTypeIsOnlyAValue", 5, 2024, QStringLiteral("C'V"), 1},
        EntryCase{"TextAfterTheMonthAddsNothing", QStringLiteral("7 OR 1=1"), 2024, QStringLiteral("CV"), 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the cost-centre table the second read fails: leaving answers 0,
// going on keeps the number found so far.
// The cost-centre entries could not be read: whatever the answer to that
// read's one box, no number is taken unchecked.
TEST_F(RegistracionesTest, FailedCostCentreReadLeavesWithZero)
{
    entries();
    run(QStringLiteral("DROP TABLE MV_ASIENTOSCCOSTO"));
    for (const int respuesta : {ui::answer::vbAbort, ui::answer::vbIgnore}) {
        // A new prompter on each pass, so the box count covers only that pass's call.
        testkit::ScriptedPrompter prompts;
        prompts.answer(respuesta);
        EXPECT_EQ(numbering::ValidaTCRegistraciones(5, 2024, QStringLiteral("CV")), 0L);
        EXPECT_EQ(prompts.boxes().size(), 1u);
    }
}

// Maps FC to a known subledger, a right-aligned "   7" to ST, RM to XX that MA_SUBDIARIOS lacks,
// and IR to null.
class SubledgerTest : public RegistracionesTest {
protected:
    SubledgerTest()
    {
        insert(QStringLiteral("MA_SUBDIARIOS"), {{"CODIGO", "VT"}});
        insert(QStringLiteral("MA_SUBDIARIOS"), {{"CODIGO", "ST"}});
        insert(QStringLiteral("MA_SUBDIARIOSCOMPROBANTES"), {{"TC", "FC"}, {"SUBDIARIO", "VT"}});
        insert(QStringLiteral("MA_SUBDIARIOSCOMPROBANTES"), {{"TC", "   7"}, {"SUBDIARIO", "ST"}});
        insert(QStringLiteral("MA_SUBDIARIOSCOMPROBANTES"), {{"TC", "RM"}, {"SUBDIARIO", "XX"}});
        insert(QStringLiteral("MA_SUBDIARIOSCOMPROBANTES"), {{"TC", "IR"}, {"SUBDIARIO", QVariant()}});
    }
};

TEST_F(SubledgerTest, SubledgerOfTheTypeOrFourBlanks)
{
    // The type is trimmed and compared without case, and a numeric type is padded to four places.
    // A type with no row, one whose subledger is unknown, or one with a quote gives four blanks.
    const std::vector<std::pair<QString, QString>> cases = {
        {"FC", "VT"},     {" fc ", "VT"},   {"7", "ST"},       // numeric type brought to its width
        {"AJP", "    "},  {"RM", "    "},   {"O'X", "    "},   // no row / subledger unknown / quote
    };
    for (const auto& [tc, want] : cases)
        EXPECT_EQ(numbering::ObtieneTipoRegCont(tc), want) << tc.toStdString();
}

TEST_F(SubledgerTest, NullSubledgerIsAnErrorAndLeavingAnswersEmpty)
{
    testkit::ScriptedPrompter prompts;
    // The null subledger raises a box whose text holds "(94)"; answering Abort makes the call give
    // no value at all.
    prompts.expect(QStringLiteral("(94)"), ui::answer::vbAbort);
    EXPECT_EQ(numbering::ObtieneTipoRegCont(QStringLiteral("IR")), std::nullopt);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_TRUE(prompts.boxes()[0].title.contains(QStringLiteral("ObtieneTipoRegCont$")));
}

} // namespace
