/*
 * Tests the vouchers::listas helpers for bar-separated lists of serials, lots, quantities and
 * positions, such as "|A|B|". They split, count, pick by 1-based position, search, list and count
 * distinct items without regard to case, add and remove U+00FF end marks, and split
 * "position*quantity" items. An item left unclosed or malformed raises a prompt box through
 * m_prompts, and its answer decides the result.
 */
#include "VoucherFixture.h"

#include "vouchers/common/ListaPipe.h"

#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"

namespace listas = vouchers::listas;

namespace {

class ListaPipeTest : public VoucherTest {};

// The U+00FF end mark that InsertaCHR255 places before each closing bar.
const QString kFF = QString(QChar(0xFF));

QStringList split(const char* lista)
{
    return listas::DescomponeSerieLote(QString::fromUtf8(lista));
}

TEST_F(ListaPipeTest, SplitHasTheCountAsUpperBound)
{
    // A leading bar is dropped, items are trimmed, and a final empty slot is always added. The
    // count is therefore the size minus one: "|A||B|" gives A, empty, B and 3 items.
    const std::pair<const char*, QStringList> casos[] = {
        {"", {""}},
        {"   ", {""}},
        {"|", {""}},
        {"||", {"", ""}},
        {"A", {"A", ""}},
        {"A|B", {"A", "B", ""}},
        {"|A|B", {"A", "B", ""}},
        {"|A||B|", {"A", "", "B", ""}},
        {"| a |b|", {"a", "b", ""}},
        {"|A|-|B|", {"A", "-", "B", ""}}, // as the dialogs write a blank entry
    };
    for (const auto& [lista, items] : casos) {
        EXPECT_EQ(split(lista), items) << lista;
        const int cuenta = *lista ? static_cast<int>(items.size()) - 1 : 0;
        EXPECT_EQ(listas::Cantidad_Series_Lotes(QString::fromUtf8(lista)), cuenta) << lista;
    }
    EXPECT_EQ(listas::Cantidad_Series_Lotes(QStringLiteral("|X||Y|")), 3);
}

TEST_F(ListaPipeTest, ItemsByPositionKeepTheirInnerBlanks)
{
    // Positions start at 1. Position 0 or one past the end gives "", inner blanks are kept, a list
    // with no bar is its own item 1, and the unclosed B of "|A|B" is not an item.
    const std::tuple<const char*, int, const char*> casos[] = {
        {"|A|B|C|", 2, "B"}, {"|A|B|C|", 0, ""}, {"|A|B|C|", 4, ""}, {"A", 1, "A"},
        {"|A|B", 2, ""},     {"|A| B |", 2, " B "}, {"", 1, ""},     {"||", 1, ""},
    };
    for (const auto& [lista, posicion, item] : casos)
        EXPECT_EQ(listas::ExtraeSerieLote(QString::fromUtf8(lista), posicion), QString::fromUtf8(item))
            << lista << " @" << posicion;
}

TEST_F(ListaPipeTest, SearchGivesThePositionOrOnePastTheEnd)
{
    // The match is trimmed and ignores case. A miss returns the count plus one ("|A|B|" and " C "
    // give 3), and an empty list or a list with no bar gives 0.
    const std::tuple<const char*, const char*, int> casos[] = {
        {"|A|B|", "b", 2}, {"|A|B|", " C ", 3}, {"", "A", 0}, {"A", "A", 0}, {"|A|B", "A", 1}, {"| a |", "A", 1},
    };
    for (const auto& [lista, buscado, posicion] : casos)
        EXPECT_EQ(listas::Busca_Lotes_Series(QString::fromUtf8(lista), QString::fromUtf8(buscado)), posicion)
            << lista << " ? " << buscado;
    EXPECT_TRUE(m_prompts.boxes().empty());
}

TEST_F(ListaPipeTest, AnUnclosedItemReachedIsReported)
{
    m_prompts.answer(ui::answer::vbAbort);
    // Reaching the unclosed B raises a box titled with the function name, and Abort makes the
    // result 0.
    EXPECT_EQ(listas::Busca_Lotes_Series(QStringLiteral("|A|B"), QStringLiteral("B")), 0);
    ASSERT_EQ(m_prompts.boxes().size(), 1u);
    EXPECT_TRUE(m_prompts.boxes()[0].title.contains(QLatin1String("Busca_Lotes_Series")));

    // Ignore goes on with what was counted.
    m_prompts.answer(ui::answer::vbIgnore);
    // With Ignore, the search for C carries on and returns one past the one closed item, 2.
    EXPECT_EQ(listas::Busca_Lotes_Series(QStringLiteral("|A|B"), QStringLiteral("C")), 2);
}

TEST_F(ListaPipeTest, DistinctItemsAndCounts)
{
    // Each distinct non-blank closed item appears once, with a leading blank and its first
    // spelling, whatever its case. The unclosed B of "|A|B" is left out.
    const std::pair<const char*, const char*> textos[] = {
        {"|L1|l1|L2||", " L1 L2"}, {"|A|B", " A"}, {"A", ""}, {"|A|B|a|B|", " A B"}, {"", ""},
        // letters beyond the basic plane fold like the rest (U+10400 is the capital of U+10428)
        {"|\xF0\x90\x90\x80|\xF0\x90\x90\xA8|", " \xF0\x90\x90\x80"}, {"|Ñ1|ñ1|", " Ñ1"},
    };
    for (const auto& [lista, texto] : textos)
        EXPECT_EQ(listas::StrSerieLote(QString::fromUtf8(lista)), QString::fromUtf8(texto)) << lista;

    // The series list is used whenever it is not empty, even when it is only a blank. An empty
    // series list falls back to the lots. The flag set to true counts every item, while false
    // counts distinct ones, so "|S1|s1| |" gives 1.
    const std::tuple<const char*, const char*, bool, int> cuentas[] = {
        {"|S1|S2|S1|", "|L1|L2|L3|", false, 2}, {"|S1|S2|S1|", "|L1|L2|L3|", true, 3},
        {"", "|L1|L1|L2|", false, 2},           {"", "|L1|L1|L2|", true, 3},
        {"", "", false, 0},                     {" ", "|L1|", false, 0},
        {"|S1|s1| |", "", false, 1},
        {"|S\xF0\x90\x90\x80|s\xF0\x90\x90\xA8|", "", false, 1},
    };
    for (const auto& [series, lotes, sinConsolidar, cuenta] : cuentas)
        EXPECT_EQ(listas::Cuenta_Series_Lotes(QString::fromUtf8(series), QString::fromUtf8(lotes), sinConsolidar),
                  cuenta)
            << series << " / " << lotes << " / " << sinConsolidar;
}

TEST_F(ListaPipeTest, EndMarksGoOnAndComeOffAgain)
{
    // A mark goes before each bar but the first. An empty list or a lone bar becomes "|", and a
    // list with no leading bar gets one.
    EXPECT_EQ(listas::InsertaCHR255(QStringLiteral("|A|B|")), QStringLiteral("|A") + kFF + QStringLiteral("|B") + kFF + QStringLiteral("|"));
    EXPECT_EQ(listas::InsertaCHR255(QString()), QStringLiteral("|"));
    EXPECT_EQ(listas::InsertaCHR255(QStringLiteral("|")), QStringLiteral("|"));
    // Only a leading bar is taken for the opening one: X is kept.
    EXPECT_EQ(listas::InsertaCHR255(QStringLiteral("X|Y|")), QStringLiteral("|X") + kFF + QStringLiteral("|Y") + kFF + QStringLiteral("|"));

    QString cantidades = listas::InsertaCHR255(QStringLiteral("|0|2,5|1|"));
    QString lotes = listas::InsertaCHR255(QStringLiteral("|L1|L2|L3|"));
    // Quantities 0, 2,5 and 1: the first above zero is at position 2, so the lot is L2. Both lists
    // come back without their marks.
    EXPECT_EQ(listas::ExtraeSerieLoteConValor(cantidades, lotes), QStringLiteral("L2"));
    EXPECT_EQ(cantidades, QStringLiteral("|0|2,5|1|"));
    EXPECT_EQ(lotes, QStringLiteral("|L1|L2|L3|"));
}

TEST_F(ListaPipeTest, LotOfTheFirstQuantityAboveZero)
{
    // A blank quantity is skipped, and 0,0001 counts as above zero. Quantity 5 at position 2 meets
    // the empty last slot of "|A|", so the result is "".
    const std::tuple<const char*, const char*, const char*> casos[] = {
        {"|0|3|2|", "|A|B|C|", "B"}, {"|0|0|", "|A|B|", ""}, {"|0| |0,0001|", "|A|B|C|", "C"}, {"|0|5|", "|A|", ""},
    };
    for (const auto& [serie, lote, resultado] : casos) {
        QString s = QString::fromUtf8(serie);
        QString l = QString::fromUtf8(lote);
        EXPECT_EQ(listas::ExtraeSerieLoteConValor(s, l), QString::fromUtf8(resultado)) << serie;
    }
    // Quantity 5 at position 3 is past the two slots of "|A|", so the call throws VB error 9.
    QString s = QStringLiteral("|0|0|5|");
    QString l = QStringLiteral("|A|");
    try {
        listas::ExtraeSerieLoteConValor(s, l);
        ADD_FAILURE() << "a lot list too short must fail";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST_F(ListaPipeTest, PositionsSplitIntoPositionsQuantitiesAndLots)
{
    QStringList posiciones, cantidades, lotes;
    // Each item is split at its first '*' into position and quantity, and each list ends with an
    // empty slot.
    listas::DescomponePosicionCantidadLote(QStringLiteral("|P1*2|P2*4|"), QStringLiteral("|L1|L2|"), posiciones,
                                           cantidades, lotes);
    EXPECT_EQ(posiciones, (QStringList{"P1", "P2", ""}));
    EXPECT_EQ(cantidades, (QStringList{"2", "4", ""}));
    EXPECT_EQ(lotes, (QStringList{"L1", "L2", ""}));

    listas::DescomponePosicionCantidadLote(QStringLiteral("P1*2"), QString(), posiciones, cantidades, lotes);
    EXPECT_EQ(posiciones, QStringList{""});
    EXPECT_EQ(cantidades, QStringList{""});

    // Only the first '*' splits, so the quantity keeps "2*3".
    listas::DescomponePosicionCantidadLote(QStringLiteral("|P1*2*3|"), QString(), posiciones, cantidades, lotes);
    EXPECT_EQ(posiciones, (QStringList{"P1", ""}));
    EXPECT_EQ(cantidades, (QStringList{"2*3", ""}));
    EXPECT_TRUE(m_prompts.boxes().empty());

    m_prompts.answer(ui::answer::vbAbort);
    // An item without '*' raises a box. After Abort the positions keep P1, while the quantities
    // and lots hold only the empty slot.
    listas::DescomponePosicionCantidadLote(QStringLiteral("|P1|"), QStringLiteral("|L1|"), posiciones, cantidades,
                                           lotes);
    ASSERT_EQ(m_prompts.boxes().size(), 1u);
    EXPECT_TRUE(m_prompts.boxes()[0].title.contains(QLatin1String("DescomponePosicionCantidadLote")));
    EXPECT_EQ(posiciones, (QStringList{"P1", ""}));
    EXPECT_EQ(cantidades, QStringList{""});
    EXPECT_EQ(lotes, QStringList{""});
}

// 40000 items, more than a 16-bit count holds. Position 33000 is the item written at i = 32999.
TEST_F(ListaPipeTest, ListsBeyondTheOldLimitsAreCounted)
{
    QString lista = QStringLiteral("|");
    for (int i = 0; i < 40000; ++i)
        lista += QString::number(i) + QLatin1Char('|');
    EXPECT_EQ(listas::Cantidad_Series_Lotes(lista), 40000);
    EXPECT_EQ(listas::Cuenta_Series_Lotes(lista, QString()), 40000);
    EXPECT_EQ(listas::Busca_Lotes_Series(lista, QStringLiteral("39999")), 40000);
    EXPECT_EQ(listas::ExtraeSerieLote(lista, 33000), QStringLiteral("32999"));
}

} // namespace
