/*
 * Checks how BuscaArticulo reads a quantity prefix ("3*"), a lot prefix (digits, the letter A,
 * digits) and scale bar codes out of the typed text before it finds the article. The fixture seeds
 * ABC in unit UN and PESO in kg. lee runs one lookup starting from quantity 7, amount 9 and lot
 * "L0", so a value a case expects unchanged shows the text did not set it. Each test first sets
 * the globals the lookup reads (automatic lots, scale mask and decimals, weight unit), then
 * compares the results.
 */
#include "ResolucionFixture.h"

#include "support/Lecturas.h"

#include "lookups/BuscaArticulo.h"
#include "lookups/FormasCodigoArticulo.h"

#include "platform/ado/Recordset.h"
#include "platform/ui/Prompter.h"
#include "platform/win/ProgramFolder.h"
#include "startup/AjustesCargados.h"

using namespace lookups;

namespace {

// What a resolution read out of the typed text.
struct Lectura {
    // True only when BuscaArticulo answered db::Lectura::ConFilas; comprueba never looks at it.
    bool hallado = false;
    QString codigo;
    double cantidad = 7;
    double importe = 9;
    QString lote = QStringLiteral("L0");
};

class FormasCodigoArticuloTest : public ResolucionTest {
protected:
    FormasCodigoArticuloTest()
    {
        insert(QStringLiteral("V_MA_ARTICULOS"), {{QStringLiteral("IDARTICULO"), QStringLiteral("ABC")},
                                                  {QStringLiteral("IDUNIDAD"), QStringLiteral("UN")},
                                                  {QStringLiteral("DESCRIPCION"), QStringLiteral("Por unidad")}});
        insert(QStringLiteral("V_MA_ARTICULOS"), {{QStringLiteral("IDARTICULO"), QStringLiteral("PESO")},
                                                  {QStringLiteral("IDUNIDAD"), QStringLiteral("kg")},
                                                  {QStringLiteral("DESCRIPCION"), QStringLiteral("Por peso")}});
        agregaIni("[ProgramasMaestroArticulos]\r\nARTICULOS=\r\n");
    }

    // Resolves `tecleado` starting from quantity 7, amount 9 and lot "L0".
    Lectura lee(const char* tecleado)
    {
        Lectura l;
        // BuscaArticulo rewrites the code in place, so it starts as the typed text and ends as
        // what is left once prefixes or a scale mask come off.
        l.codigo = QString::fromLatin1(tecleado);
        std::unique_ptr<ado::Recordset> rs;
        bool porBarra = false;
        QString descripcion, unidad;
        vb::Currency importe = vb::Currency::fromDouble(l.importe);
        short aviso = 0;
        l.hallado = BuscaArticulo(l.codigo, rs, true, porBarra, descripcion, QString(), unidad, QString(), l.cantidad,
                                  importe, l.lote, QString(), aviso)
            == db::Lectura::ConFilas;
        l.importe = importe.toDouble();
        return l;
    }
    void lotes(bool activos) { startup::gAsignacionAutomaticaDeLoteINGOP = activos; }
    // The scale test sets both globals on every row, so no mask or decimals carry over from the
    // row before.
    void balanza(const char* mascara, const char* decimales = "")
    {
        gMascaraBalanza = QString::fromLatin1(mascara);
        gDecimalesBalanza = QString::fromLatin1(decimales);
    }
};

struct Caso {
    const char* tecleado;
    const char* codigo;
    double cantidad;
    double importe;
    const char* lote;
};

// Compares code, quantity, amount and lot, but not whether the article was found.
void comprueba(const Lectura& l, const Caso& c)
{
    EXPECT_EQ(l.codigo, QString::fromLatin1(c.codigo));
    EXPECT_DOUBLE_EQ(l.cantidad, c.cantidad);
    EXPECT_DOUBLE_EQ(l.importe, c.importe);
    EXPECT_EQ(l.lote, QString::fromLatin1(c.lote));
}

TEST_F(FormasCodigoArticuloTest, QuantityAndLotPrefixes)
{
    lotes(true);
    // From 3*ABC only the quantity 3 comes off. A zero or missing quantity keeps the text whole
    // yet sets the quantity to 0, and "2*" changes nothing. 12A345 (A in either case) gives code
    // 345 and lot 12, and A345 gives an empty lot. Two letters, or a letter after the code, leave
    // the text alone.
    const Caso casos[] = {
        {"3*ABC", "ABC", 3, 9, "L0"},
        {"0*ABC", "0*ABC", 0, 9, "L0"},
        {"*ABC", "*ABC", 0, 9, "L0"},
        {"2*", "2*", 7, 9, "L0"},
        {"12A345", "345", 7, 9, "12"},
        {"12a345", "345", 7, 9, "12"},
        {"A345", "345", 7, 9, ""},
        {"AB345", "AB345", 7, 9, "L0"},
        {"12A34B", "12A34B", 7, 9, "L0"},
        {"3*12A345", "345", 3, 9, "12"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        comprueba(lee(c.tecleado), c);
    }
    // Only ABC exists among these codes, so only this lookup is checked as found.
    EXPECT_TRUE(lee("3*ABC").hallado);
}

TEST_F(FormasCodigoArticuloTest, PrefixesStayPartOfTheCodeWhenOffOrInTheArticleMaster)
{
    // With automatic lots off, and again with the program named Articulos, no prefix is taken off
    // the text.
    lotes(false);
    comprueba(lee("12A345"), {"12A345", "12A345", 7, 9, "L0"});

    lotes(true);
    win::setExecutableName(QStringLiteral("Articulos"));
    comprueba(lee("12A345"), {"12A345", "12A345", 7, 9, "L0"});
    comprueba(lee("3*ABC"), {"3*ABC", "3*ABC", 7, 9, "L0"});
}

struct CasoBalanza {
    const char* mascara;
    const char* decimales;
    Caso caso;
};

TEST_F(FormasCodigoArticuloTest, ScaleBarCodes)
{
    // In the first row the mask lines up after the leading 2: its 0 matches, CCCCC reads code
    // 12345, PPPPP reads 01250 as thousandths, 1.25, and the last digit 6 stays outside. A T field
    // is an amount scaled by the decimals: 01234 with 2 gives 12.34, with 0 gives 1234. The last
    // row repeats the first row's digits led by 3, and is left as typed.
    const CasoBalanza casos[] = {
        {"0CCCCCPPPPP", "", {"2012345012506", "12345", 1.25, 9, "L0"}},
        {"0cccccppppp", "", {"-2012345012506", "12345", -1.25, 9, "L0"}},
        {"CCCCCCTTTTT", "2", {"2123456012345", "123456", 1, 12.34, "L0"}},
        // the scale row replaces the prefix's quantity
        {"CCCCCCTTTTT", "2", {"3*2123456012345", "123456", 1, 12.34, "L0"}},
        // no mask: only the sign comes off
        {"", "", {"-2012345012506", "2012345012506", 7, 9, "L0"}},
        // twelve digits: the mask starts at the first one
        {"CCCCCTTTTTT", "2", {"012345678905", "01234", 1, 5678.90, "L0"}},
        // "-0" and thirteen characters: negative, mask from the first digit left
        {"0CCCCCTTTTT", "0", {"-012345678905", "12345", -1, -67890, "L0"}},
        // a decimals setting that is not a number counts as 0
        {"CCCCCCTTTTT", "dos", {"2123456012345", "123456", 1, 1234, "L0"}},
        // amounts of these rows keep their sign off
        {"CCCCCCTTTTT", "2", {"-2123456012345", "123456", -1, 12.34, "L0"}},
        // not a scale bar code: the mask is not applied
        {"0CCCCCPPPPP", "", {"3012345012506", "3012345012506", 7, 9, "L0"}},
    };
    for (const CasoBalanza& c : casos) {
        SCOPED_TRACE(std::string(c.mascara) + " " + c.caso.tecleado);
        balanza(c.mascara, c.decimales);
        comprueba(lee(c.caso.tecleado), c.caso);
    }
}

TEST_F(FormasCodigoArticuloTest, QuantityMaskKeepsOnlyTheSignOutsideTheWeightUnit)
{
    balanza("0CCCCCQQQQQ");
    // The weight unit carries a trailing space. PESO, in kg, still keeps the prefix's 5, while ABC
    // and an unknown code drop to 1. Once the unit is cleared, the unknown code keeps 5.
    startup::gUnidadKG = QStringLiteral("KG ");
    EXPECT_DOUBLE_EQ(lee("5*ABC").cantidad, 1);
    EXPECT_DOUBLE_EQ(lee("5*PESO").cantidad, 5);
    const Lectura noHallado = lee("5*NADA");
    EXPECT_FALSE(noHallado.hallado);
    EXPECT_DOUBLE_EQ(noHallado.cantidad, 1);

    startup::gUnidadKG.clear();
    EXPECT_DOUBLE_EQ(lee("5*NADA").cantidad, 5);
}

TEST_F(FormasCodigoArticuloTest, DecimalsOutOfRangeFailOnTheValuesThatNeedThem)
{
    balanza("CCCCCCTTTTT", "7");
    // Seven decimals raise a box whose text holds "(11)". Answered Ignore, code 123456 and
    // quantity 1 still come out, but the amount stays 9.
    prompts.expect(QStringLiteral("(11)"), ui::answer::vbIgnore);
    comprueba(lee("2123456012345"), {"", "123456", 1, 9, "L0"});

    // Answered Abort, the lookup is not found even with article 123456 now in the master.
    prompts.expect(QStringLiteral("(11)"), ui::answer::vbAbort);
    insert(QStringLiteral("V_MA_ARTICULOS"), {{QStringLiteral("IDARTICULO"), QStringLiteral("123456")},
                                              {QStringLiteral("DESCRIPCION"), QStringLiteral("De balanza")}});
    EXPECT_FALSE(lee("2123456012345").hallado);

    // Weights divide by 1000 whatever the decimals.
    balanza("CCCCCCPPPPP", "7");
    const Lectura peso = lee("2123456012505");
    EXPECT_TRUE(peso.hallado);
    comprueba(peso, {"", "123456", 1.25, 9, "L0"});
}

} // namespace
