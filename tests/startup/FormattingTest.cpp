/*
 * Table-driven checks of the start-up module's text helpers, each run under the StartupTest
 * fixture. Money formatting is parameterised over the input, the decimal count, the thousands flag
 * and the global gCantidadDecimales, which each case writes before it calls FmtMoneda. The other
 * tests cover boolean words, hours and minutes in both directions, lookup in gTotalesControl, text
 * cleaning, file existence and array search. They expect vb::VbError for a rejected count, an
 * unfilled list, a negative index or a null value.
 */
#include "StartupFixture.h"

#include "startup/Formatting.h"

#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace startup;

namespace {

struct MonedaCase {
    const char* texto;
    int decimales;
    bool miles;
    const char* configurados; // gCantidadDecimales
    const char* esperado;
};

class FmtMonedaTest : public StartupTest, public ::testing::WithParamInterface<MonedaCase> {};

TEST_P(FmtMonedaTest, FormatsInTheRegionalProfile)
{
    const MonedaCase& c = GetParam();
    // Written before each call because a count of -1 takes gCantidadDecimales. As the table shows,
    // "3" gives 1.234,500, "-2" means no decimals, and a blank value falls back to the regional
    // 1234,50.
    gCantidadDecimales = QString::fromUtf8(c.configurados);
    EXPECT_EQ(FmtMoneda(QString::fromUtf8(c.texto), c.decimales, c.miles), QString::fromUtf8(c.esperado))
        << c.texto << " decimals " << c.decimales;
}

// Positive counts pad or round half to even (0,125 -> 0,12 and 0,135 -> 0,14). A count of -2
// rounds to a whole number (1235,5 -> 1.236), and -3 returns the text unchanged even when it is
// not a number. A count of 0 takes the regional currency decimals, and empty text formats as 0,00.
INSTANTIATE_TEST_SUITE_P(
    Cases, FmtMonedaTest,
    ::testing::Values(
        MonedaCase{"1234,5", 2, true, " ", "1.234,50"},
        MonedaCase{"1234,5", 2, false, " ", "1234,50"},
        MonedaCase{"1234,5", -2, true, " ", "1.234"},      // 1234,5 rounds to the even 1234
        MonedaCase{"1235,5", -2, true, " ", "1.236"},      // and 1235,5 to the even 1236
        MonedaCase{"1234,5", -3, true, " ", "1234,5"},     // unchanged
        MonedaCase{"x1,5y", -3, false, " ", "x1,5y"},
        MonedaCase{"1234,5", 0, true, " ", "1.234,50"},    // regional currency decimals
        MonedaCase{"1234,5", -1, true, "3", "1.234,500"},  // configured decimals
        MonedaCase{"1234,5", -1, false, " ", "1234,50"},   // blank setting: regional
        MonedaCase{"1234,5", -1, false, "-2", "1234"},     // configured "none"; 1234,5 -> even
        MonedaCase{"0,125", 2, false, " ", "0,12"},        // halves to even
        MonedaCase{"0,135", 2, false, " ", "0,14"},
        MonedaCase{"-1234567,125", 2, true, " ", "-1.234.567,12"},
        MonedaCase{"1.234.567,5", 6, true, " ", "1.234.567,500000"},
        MonedaCase{"", 2, true, " ", "0,00"},
        MonedaCase{"999", 2, true, " ", "999,00"}));

TEST_F(StartupTest, FmtMonedaRejectsOtherNegativeCounts)
{
    EXPECT_THROW(FmtMoneda(QStringLiteral("1"), -4, true), vb::VbError);
}

TEST_F(StartupTest, TextoABooleanoReadsOnlyTheWordsOfTheOtherSide)
{
    struct Case {
        const char* texto;
        bool porDefecto;
        bool esperado;
    };
    // With a false default only si, S, verdadero and 1 give true. With a true default only no,
    // Falso, 0 and n give false. The leading blank in " SI" and " NO" is not trimmed, so those two
    // fall back to the default.
    const Case cases[] = {
        {"si", false, true},       {"S", false, true},     {"verdadero", false, true},
        {"1", false, true},        {" SI", false, false},  {"X", false, false},
        {"", false, false},        {"no", true, false},    {"Falso", true, false},
        {"0", true, false},        {"n", true, false},     {" NO", true, true},
        {"", true, true},          {"whatever", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextoABooleano(QString::fromUtf8(c.texto), c.porDefecto), c.esperado)
            << '"' << c.texto << "\" default " << c.porDefecto;
}

TEST_F(StartupTest, DateAndTimePatterns)
{
    EXPECT_EQ(FmtFechaHora(), QStringLiteral("dd/mm/yy hh:mm"));
    EXPECT_EQ(FmtFecha(), QStringLiteral("dd/mm/yy"));
    EXPECT_EQ(FmtHora(), QStringLiteral("hh:mm"));
}

TEST_F(StartupTest, HoraAMinutosReadsTimesAndSplitsTheRest)
{
    struct Case {
        const char* hora;
        const char* horas;
        const char* minutos;
        bool soloDosPuntos;
        double esperado;
    };
    // Non-blank hora text is read first: 1:30 gives 60+30 = 90, 25:10 is no time of day and is
    // split to 25*60+10 = 1510, and 10:05:59 drops its seconds to 10*60+5 = 605. When hora is
    // blank, the horas and minutos pair is added instead (2*60+15 = 135), and non-numeric hours
    // give 0.
    const Case cases[] = {
        {"1:30", "", "", false, 90},
        {"1:30", "", "", true, 90},
        {"25:10", "", "", false, 1510},   // no time of day: split
        {"1.5", "", "", true, 90},        // hours alone, with a point
        {"2", "", "", false, 120},
        {"10:05:59", "", "", false, 605}, // a time of day drops the seconds
        {"14/03/2024", "", "", false, 0}, // a date alone has no time
        {"14/03/2024 08:15", "", "", false, 495},
        {"  ", "2", "15", false, 135},
        {"", "0", "45", false, 45},
        {"", "abc", "", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(HoraAMinutos(QString::fromUtf8(c.hora), QString::fromUtf8(c.horas),
                                      QString::fromUtf8(c.minutos), c.soloDosPuntos),
                         c.esperado)
            << c.hora;
}

TEST_F(StartupTest, MinutosAHoraWithoutConnectionUsesTheColon)
{
    struct Case {
        double minutos;
        const char* esperado;
        long horas;
        long resto;
    };
    // Minutes are rounded half to even before the split, so 90.6 -> 91 -> 01:31 and 90.5 -> 90 ->
    // 01:30. Hours do not wrap at any limit, so 6005 gives 100:05.
    const Case cases[] = {{90, "01:30", 1, 30}, {1500, "25:00", 25, 0}, {0, "00:00", 0, 0},
                          {6005, "100:05", 100, 5},
                          {90.6, "01:31", 1, 31},   // rounded to a whole minute, not truncated
                          {90.5, "01:30", 1, 30}};  // halves to even
    for (const Case& c : cases) {
        // Preset to -1 so the checks prove both out parameters were written.
        long horas = -1, resto = -1;
        EXPECT_EQ(MinutosAHora(c.minutos, horas, resto, false), QString::fromUtf8(c.esperado));
        EXPECT_EQ(horas, c.horas);
        EXPECT_EQ(resto, c.resto);
    }
    long horas = 0, resto = 0;
    EXPECT_THROW(MinutosAHora(QVariant(), horas, resto, true), vb::VbError);
}

TEST_F(StartupTest, IndiceTotalControlIgnoresPaddingCharactersBlanksAndCase)
{
    EXPECT_THROW(IndiceTotalControl(QStringLiteral("A")), vb::VbError); // list never filled
    const QChar c0(0), c255(0xFF);
    // NUL, 0xFF and blank padding is stripped from the keys and case is ignored, so "mad" finds 0
    // and "  HERR" finds 1. Of ELEC and elec the first, index 2, wins, and the prefix "MA" answers
    // -1.
    gTotalesControl = {
        {QStringLiteral("MAD") + c255 + c255, QStringLiteral("10")},
        {QString(c0) + QStringLiteral(" herr ") + c0, QStringLiteral("2")},
        {QStringLiteral("ELEC"), QStringLiteral("1")},
        {QStringLiteral("elec"), QStringLiteral("5")},
    };
    EXPECT_EQ(IndiceTotalControl(QStringLiteral("mad")), 0);
    EXPECT_EQ(IndiceTotalControl(QStringLiteral("  HERR")), 1);
    EXPECT_EQ(IndiceTotalControl(QStringLiteral("Elec")), 2); // the first match
    EXPECT_EQ(IndiceTotalControl(QStringLiteral("MA")), -1);
}

TEST_F(StartupTest, LimpiaTextoDropsNulHighAndLineFeedButKeepsCarriageReturn)
{
    // NUL, 0xFF and the line feed are dropped wherever they occur and the outer blanks are
    // trimmed, which leaves ab followed by the kept carriage return.
    const QString valor = QString(QChar(0)) + QStringLiteral(" a") + QChar(0xFF)
        + QStringLiteral("b\n\r ");
    EXPECT_EQ(LimpiaTexto(valor), QStringLiteral("ab\r"));
    EXPECT_EQ(LimpiaTexto(QStringLiteral("\tx ")), QStringLiteral("\tx")); // blanks only
    EXPECT_THROW(LimpiaTexto(QVariant()), vb::VbError);
}

TEST_F(StartupTest, ExisteArchivoTellsFilesFromFoldersAndMissingPaths)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("datos.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_TRUE(ExisteArchivo(file));
    // A path wrapped in double quotes counts as the same file. A folder, a missing file and an
    // empty string all answer false.
    EXPECT_TRUE(ExisteArchivo(QLatin1Char('"') + file + QLatin1Char('"')));
    EXPECT_FALSE(ExisteArchivo(dir.path()));
    EXPECT_FALSE(ExisteArchivo(dir.filePath(QStringLiteral("falta.txt"))));
    EXPECT_FALSE(ExisteArchivo(QString()));
}

TEST_F(StartupTest, BuscaEnArregloComparesWithoutCaseFromTheStartIndex)
{
    // Case is ignored but the blank in " abc" is not, so from 0 the hit is ABC at 1 and from 2 it
    // is abc at 3. A start past the end answers -1, and a negative start throws.
    const QStringList arreglo = {QStringLiteral(" abc"), QStringLiteral("ABC"),
                                 QStringLiteral("x"), QStringLiteral("abc")};
    EXPECT_EQ(BuscaEnArreglo(arreglo, QStringLiteral("abc"), 0), 1);
    EXPECT_EQ(BuscaEnArreglo(arreglo, QStringLiteral("abc"), 2), 3);
    EXPECT_EQ(BuscaEnArreglo(arreglo, QStringLiteral("y"), 0), -1);
    EXPECT_EQ(BuscaEnArreglo(arreglo, QStringLiteral("x"), 4), -1); // beyond the end
    EXPECT_THROW(BuscaEnArreglo(arreglo, QStringLiteral("x"), -1), vb::VbError);
}

} // namespace
