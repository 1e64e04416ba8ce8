/*
 * Tests the dravont2 routines that read amounts, numbers and integers written in the regional
 * format, pad codes and amounts, edit texts and encode stored strings. Also tests the INI reader
 * and the system folder helper. The number tests first create a Spanish regional profile; in the
 * cases shown, dots group thousands and a comma marks decimals. ValorMoneda results are compared
 * as integers scaled by four decimals, so 1,5 reads as 15000. The INI and Sistema tests point the
 * program folder or XDG_STATE_HOME at a temporary directory and put the previous value back.
 */
#include "platform/dravont2/Ini.h"
#include "platform/dravont2/Sistema.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/VbError.h"
#include "platform/win/ProgramFolder.h"
#include "support/RegionalProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <sys/stat.h>

using dravont2::Util;

namespace {

TEST(Util, ValorMonedaReadsTheRegionalFormat)
{
    testkit::SpanishRegional spanish;
    const Util util;
    // Text after the digits is ignored (12,5 kg reads as 12,5), and text with no leading number
    // reads 0. The fourth decimal is rounded half to even: 0,00005 gives 0, 0,00015 gives 2,
    // 0,000051 gives 1, 1,23456 gives 12346 and -1,00025 gives -10002.
    struct Case {
        QVariant text;
        qint64 scaled;
    } cases[] = {
        {QStringLiteral("1.234,50"), 12345000}, {QStringLiteral("0002"), 20000}, {QStringLiteral(" 13"), 130000},
        {QStringLiteral(""), 0},                {QStringLiteral("   "), 0},     {QStringLiteral("abc"), 0},
        {QStringLiteral("-0,25"), -2500},       {QStringLiteral("12,5 kg"), 125000},
        {QStringLiteral("0,00005"), 0},         {QStringLiteral("0,00015"), 2}, {QStringLiteral("0,000051"), 1},
        {QVariant(2.5), 25000},                 {QVariant(), 0},
        {QStringLiteral("0000000000000000000000001,5"), 15000}, {QStringLiteral("+7"), 70000},
        {QStringLiteral("1,23456"), 12346},     {QStringLiteral("-1,00025"), -10002},
    };
    // Non-text variants are read too: a double 2.5 gives 25000 and a null variant gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(util.ValorMoneda(c.text).scaled(), c.scaled) << c.text.toString().toStdString();
}

// The whole currency range reads; one unit of the last decimal past either
// end is an Overflow.
TEST(Util, ValorMonedaReachesTheCurrencyLimits)
{
    testkit::SpanishRegional spanish;
    const Util util;
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    // 922.337.203.685.477,5807 scales exactly to the qint64 maximum. A fifth decimal is rounded
    // first, so ,58069 becomes ,5807 and still fits.
    const std::pair<const char*, qint64> inRange[] = {
        {"100.000.000.000.000", 1000000000000000000LL},
        {"922.337.203.685.477,5807", max},
        {"922337203685477,58069", max},
        {"-922.337.203.685.477,5808", min},
    };
    for (const auto& [text, scaled] : inRange)
        EXPECT_EQ(util.ValorMoneda(QString::fromLatin1(text)).scaled(), scaled) << text;
    // Each of these goes past qint64. The ,58075 case is halfway and rounds to the even ,5808, one
    // over the maximum. 1.000.000.000.000.000 scales to 10^19.
    for (const char* text : {"922.337.203.685.477,5808", "922337203685477,58075", "-922.337.203.685.477,5809",
                             "1.000.000.000.000.000"}) {
        // Overflow comes out as a thrown vb::VbError carrying the Overflow number, not as a
        // clamped value.
        try {
            util.ValorMoneda(QString::fromLatin1(text));
            ADD_FAILURE() << text << " must overflow";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), vb::errnum::Overflow) << text;
        }
    }
}

TEST(Util, ValorDobleAndValorEntero)
{
    testkit::SpanishRegional spanish;
    const Util util;
    EXPECT_DOUBLE_EQ(util.ValorDoble(QStringLiteral("1.234,5")), 1234.5);
    EXPECT_DOUBLE_EQ(util.ValorDoble(QStringLiteral("-0,125")), -0.125);
    EXPECT_DOUBLE_EQ(util.ValorDoble(QStringLiteral("x")), 0.0);
    // EXPECT_EQ, not a near comparison: the decimal text must give exactly the double of the
    // literal. The same holds for 1e80 written with eighty zeros and 3e-71 written after seventy
    // zeros.
    EXPECT_EQ(util.ValorDoble(QStringLiteral("-0,1")), -0.1);
    EXPECT_EQ(util.ValorDoble(QStringLiteral("1") + QString(80, QLatin1Char('0'))), 1e80);
    EXPECT_EQ(util.ValorDoble(QStringLiteral("0,") + QString(70, QLatin1Char('0')) + QStringLiteral("3")), 3e-71);
    // Leading spaces are skipped before the integer is read.
    EXPECT_EQ(util.ValorEntero(QStringLiteral(" 7")), 7);
    EXPECT_EQ(util.ValorEntero(QStringLiteral("2,5")), 2);    // halves to even
    EXPECT_EQ(util.ValorEntero(QStringLiteral("3,5")), 4);
}

// A number is read through its text with ten decimals, whatever the regional
// settings: what lies beyond the tenth decimal is rounded away, and a value
// with no digits (infinity, not a number) reads as 0.
TEST(Util, ValorDobleOfANumberKeepsTenDecimals)
{
    testkit::SpanishRegional spanish;
    const Util util;
    // As a double, 0.1 + 0.2 is 0.30000000000000004; cut to ten decimals it reads back as exactly
    // 0.3. 1e-11 lies past the tenth decimal and reads as 0. A qlonglong past 32 bits comes
    // through whole.
    const struct {
        QVariant valor;
        double esperado;
    } casos[] = {
        {0.1 + 0.2, 0.3},
        {1e-11, 0.0},
        {-2.00000000004, -2.0},
        {1234.5678, 1234.5678},
        {7, 7.0},
        {qlonglong(-9000000000LL), -9e9},
        {std::numeric_limits<double>::infinity(), 0.0},
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {QVariant(QMetaType::fromType<double>()), 0.0},
    };
    // A null double variant reads as 0, the same as infinity and NaN.
    for (const auto& c : casos)
        EXPECT_EQ(util.ValorDoble(c.valor), c.esperado) << c.valor.toString().toStdString();
    EXPECT_TRUE(std::signbit(util.ValorDoble(-1e-12))) << "a negative that rounds to zero keeps its sign";
}

TEST(Util, FormateaCodigoPadsDigitsOnly)
{
    const Util util;
    // Only codes made of digits alone after trimming are right-aligned to the width with spaces,
    // so " 12 " becomes "  12". A code as long as the width or longer, a code with any other
    // character and an empty code come back as given.
    struct Case {
        QString code;
        int width;
        QString expected;
    } cases[] = {
        {"1", 4, "   1"},          {" 12 ", 4, "  12"},     {"0001", 4, "0001"}, {"12345", 4, "12345"},
        {"ART-1", 25, "ART-1"},    {"'0001'", 4, "'0001'"}, {"NULL", 4, "NULL"}, {"OC", 4, "OC"},
        {"", 4, ""},               {"7", 25, QString(24, QLatin1Char(' ')) + "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(util.FormateaCodigo(c.code, c.width), c.expected) << c.code.toStdString();
    // With no width given, the width is 4.
    EXPECT_EQ(util.FormateaCodigo("3"), QStringLiteral("   3"));
}

TEST(Util, TextRoutines)
{
    const Util util;
    // QuitaCaracteres takes any number of strings and removes every occurrence of each one, NUL
    // included.
    EXPECT_EQ(util.QuitaCaracteres("a|b|c", "|"), QStringLiteral("abc"));
    EXPECT_EQ(util.QuitaCaracteres(QString("x") + QChar(0) + "y" + QChar(0xFF) + "z", QString(QChar(0)), QString(QChar(0xFF))),
              QStringLiteral("xyz"));
    EXPECT_EQ(util.QuitaCaracteres("a-b_c.d", "-", "_", "."), QStringLiteral("abcd"));
    EXPECT_EQ(util.CuentaPalabras(""), 0);
    // Words are split by runs of spaces, tabs and line breaks; leading and trailing blanks add no
    // word.
    EXPECT_EQ(util.CuentaPalabras("  uno  dos\ttres\r\ncuatro "), 4);
    EXPECT_EQ(util.LimitaLargo("abcdef", 3), QStringLiteral("abc"));
    EXPECT_EQ(util.LimitaLargo("ab", 5), QStringLiteral("ab"));
    // The text is cut to the length; a shorter text comes back whole, and a length of 0 gives
    // empty text.
    EXPECT_EQ(util.LimitaLargo("ab", 0), QString());
    EXPECT_EQ(util.Reemplaza("1,5,2", ",", "."), QStringLiteral("1.5.2"));
    // Reemplaza matches case exactly and ReemplazaTexto ignores case, so Aa becomes Ax and xx.
    EXPECT_EQ(util.Reemplaza("Aa", "a", "x"), QStringLiteral("Ax"));
    EXPECT_EQ(util.ReemplazaTexto("Aa", "a", "x"), QStringLiteral("xx"));
    // EstaEnLista compares whole entries and ignores case: oc matches OC, and OCX matches nothing.
    EXPECT_TRUE(util.EstaEnLista("oc", {"RM", "OC"}));
    EXPECT_FALSE(util.EstaEnLista("OCX", {"RM", "OC"}));
    // ATexto drops leading blanks only and keeps the trailing space and tab; Recorta below drops
    // the trailing spaces of OC.
    EXPECT_EQ(util.ATexto(QVariant(QStringLiteral("  x \t"))), QStringLiteral("x \t"));
    EXPECT_EQ(util.ATexto(QVariant()), QString());
    EXPECT_EQ(util.Recorta("OC  "), QStringLiteral("OC"));
}

TEST(Util, AlineaDerechaReadsBackToTheSameAmount)
{
    testkit::SpanishRegional spanish;
    const Util util;
    // The text is padded on the left to 15 characters: seven characters plus eight spaces.
    // ValorMoneda skips the spaces, so the padded text reads 1234,56, which is 12345600. A text
    // longer than the width comes back uncut.
    const QString padded = util.AlineaDerecha("1234,56", 15);
    EXPECT_EQ(padded, QStringLiteral("        1234,56"));
    EXPECT_EQ(util.ValorMoneda(padded).scaled(), 12345600);
    EXPECT_EQ(util.AlineaDerecha("12345", 3), QStringLiteral("12345"));
}

TEST(Util, CarpetaConBarraEndsInOneSlash)
{
    const Util util;
    // A trailing backslash becomes a slash rather than adding a second separator, and the root
    // keeps its single slash.
    EXPECT_EQ(util.CarpetaConBarra("/opt/avrelon"), QStringLiteral("/opt/avrelon/"));
    EXPECT_EQ(util.CarpetaConBarra("/opt/avrelon/"), QStringLiteral("/opt/avrelon/"));
    EXPECT_EQ(util.CarpetaConBarra("/opt/avrelon\\"), QStringLiteral("/opt/avrelon/"));
    EXPECT_EQ(util.CarpetaConBarra("/"), QStringLiteral("/"));
}

TEST(Util, CodificaRoundTrip)
{
    const Util util;
    // Even when the text holds commas or line breaks, the stored form must hold no comma or line
    // feed. It must also decode back to the same text, empty text included.
    for (const QString& text : {QStringLiteral("sa"), QStringLiteral("contraseña, ñandú;\r\n"), QString()}) {
        const QString stored = util.Codifica(text);
        EXPECT_FALSE(stored.contains(QLatin1Char(',')) || stored.contains(QLatin1Char('\n')));
        EXPECT_EQ(util.Decodifica(stored), text);
    }
    EXPECT_NE(util.Codifica("sa"), QStringLiteral("sa"));
    // Text that cannot be decoded gives empty text, not an error.
    EXPECT_EQ(util.Decodifica("no es base64!"), QString());
}

TEST(Ini, LeeValorIgnoresCaseOfFileSectionAndKey)
{
    QTemporaryDir dir;
    // Relative INI names are looked up in the program folder, so the folder is pointed at the
    // temporary directory and restored at the end.
    const QString previous = win::programFolder();
    win::setProgramFolder(dir.path());
    QFile file(dir.filePath("Tolvaris.INI"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file has CRLF lines, a comment line, and an OTRA section that holds a key also found in
    // PC1|JUAN. It also has a key and value padded with spaces, a quoted value, an empty value,
    // and a JUANStyles section.
    file.write("; suite\r\n[OTRA]\r\nFlatToolbars=9\r\n[PC1|JUAN]\r\n  FlatToolbars = 0 \r\nNombre=\"Mu\xF1oz\"\r\n"
               "Vacio=\r\n[JUANStyles]\r\nStyles=3\r\n");
    file.close();
    const dravont2::Ini ini;
    // File, section and key names all match without regard to case, and spaces around key and
    // value are dropped. So the PC1|JUAN value 0 is found rather than OTRA's 9.
    EXPECT_EQ(ini.LeeValor("tolvaris.ini", "pc1|juan", "flattoolbars", "1"), QStringLiteral("0"));
    EXPECT_EQ(ini.LeeValor("TOLVARIS.INI", "PC1|JUAN", "Nombre"), QStringLiteral("Muñoz"));
    // An empty value comes back empty and is not replaced by the default; a missing key or a
    // missing file gives the default.
    EXPECT_EQ(ini.LeeValor("tolvaris.ini", "PC1|JUAN", "Vacio", "d"), QString());
    EXPECT_EQ(ini.LeeValor("tolvaris.ini", "PC1|JUAN", "Falta", "1"), QStringLiteral("1"));
    // JUANStyles is matched as a whole name.
    EXPECT_EQ(ini.LeeValor("tolvaris.ini", "juanstyles", "styles", "1"), QStringLiteral("3"));
    EXPECT_EQ(ini.LeeValor("noexiste.ini", "PC1|JUAN", "FlatToolbars", "1"), QStringLiteral("1"));
    // An absolute path is used as given, whatever the program folder.
    EXPECT_EQ(ini.LeeValor(dir.filePath("TOLVARIS.ini"), "OTRA", "flattoolbars"), QStringLiteral("9"));
    win::setProgramFolder(previous);
}

TEST(Sistema, CarpetaSistemaIsAPrivateStateFolder)
{
    QTemporaryDir dir;
    const QByteArray previous = qgetenv("XDG_STATE_HOME");
    // The state folder comes from XDG_STATE_HOME, so that variable is pointed at the temporary
    // directory. The folder must be created with owner-only permissions 0700.
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.path()));
    const QString folder = dravont2::Sistema().CarpetaSistema();
    EXPECT_EQ(folder, dir.path() + QStringLiteral("/avrelon"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    qputenv("XDG_STATE_HOME", previous);
    EXPECT_FALSE(dravont2::Sistema().NombreEquipo().isEmpty());
    EXPECT_FALSE(dravont2::Sistema().UsuarioSesion().isEmpty());
}

} // namespace
