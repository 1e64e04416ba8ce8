/*
 * Tests how start-up reads and writes settings in TA_CONFIGURACION and copies them into globals.
 * `SetUp` starts a session from the launch line, and `guarda` stores rows. Each test then reads
 * rows back through `Cfg` or `CfgTQ`, writes them through `GrabaCfgTQ`, or runs
 * `CargaConfiguracion` and checks the globals it fills, including the defaults for missing keys.
 * The last test shows a loaded setting changing how the global database object rewrites a query.
 */
#include "SesionFixture.h"

#include "startup/Cfg.h"
#include "startup/Configuracion.h"

#include "db/DB_Dll.h"

using namespace startup;

namespace {

class ConfiguracionTest : public SesionTest {
protected:
    // ASSERT in SetUp ends the test when the session fails to start, so no case reads settings
    // without an open database.
    void SetUp() override { ASSERT_TRUE(inicia(lineaDeLanzamiento())); }

    void guarda(const char* clave, const char* valor, const char* aux = nullptr)
    {
        // The values are bound as parameters; a null `aux` binds an empty QVariant, which stores
        // VALORAUX as NULL rather than as text.
        base.gestion().Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, VALORAUX) VALUES (?, ?, ?)"),
                               {QString::fromUtf8(clave), QString::fromUtf8(valor),
                                aux ? QVariant(QString::fromUtf8(aux)) : QVariant()});
    }
};

TEST_F(ConfiguracionTest, CfgReadsValueAndAuxiliaryValue)
{
    guarda("CLAVE1", "valor", "aux");
    guarda("O'HARA", "con apostrofe");
    QString aux = QStringLiteral("previo");
    // The key is matched regardless of case and surrounding blanks, so "  clave1 " finds the row
    // stored as CLAVE1.
    EXPECT_EQ(Cfg(QStringLiteral("  clave1 "), &aux), QStringLiteral("valor"));
    EXPECT_EQ(aux, QStringLiteral("aux"));
    // A missing key reads one blank and empties the auxiliary value.
    EXPECT_EQ(Cfg(QStringLiteral("NOESTA"), &aux), QStringLiteral(" "));
    EXPECT_TRUE(aux.isEmpty());
    // The key reaches the statement as a literal: a quote in it is only a character.
    EXPECT_EQ(Cfg(QStringLiteral("O'HARA")), QStringLiteral("con apostrofe"));
    // This key matches no row and reads the missing-key blank, so its quote does not end the
    // literal early.
    EXPECT_EQ(Cfg(QStringLiteral("X' OR CLAVE<>'")), QStringLiteral(" "));
    EXPECT_TRUE(prompts.boxes().empty());
}

TEST_F(ConfiguracionTest, ThemeRule)
{
    EXPECT_EQ(Cfg(QStringLiteral("THEME")), QStringLiteral("1"));
    EXPECT_EQ(Cfg(QStringLiteral("theme")), QStringLiteral("1"));
    EXPECT_EQ(Cfg(QStringLiteral(" THEME")), QStringLiteral(" ")); // only the key without blanks
    // A stored THEME row takes the place of the "1" that is answered without one.
    guarda("THEME", "3");
    EXPECT_EQ(Cfg(QStringLiteral("Theme")), QStringLiteral("3"));
}

TEST_F(ConfiguracionTest, ClosedMainDatabaseReadsEmpty)
{
    // With the open flag cleared, `Cfg` reads an empty string, not the single blank of a missing
    // key.
    gDB().gOpenFlag = false;
    EXPECT_EQ(Cfg(QStringLiteral("THEME")), QString());
}

TEST_F(ConfiguracionTest, CfgTQAndGrabaCfgTQ)
{
    // With the trim flag set, "  15 " and " a " are stored as "15" and "a"; the last argument sets
    // POLITICANEGOCIO, which the second call, passing false, turns to 0.
    GrabaCfgTQ(QStringLiteral("Intervalo"), QStringLiteral("  15 "), QStringLiteral(" a "), true,
               QStringLiteral("Grupo1"), true);
    QString aux;
    EXPECT_EQ(CfgTQ(QStringLiteral("INTERVALO"), &aux), QStringLiteral("15"));
    EXPECT_EQ(aux, QStringLiteral("a"));
    // An empty auxiliary value keeps the stored one; without trimming the value stays as given.
    GrabaCfgTQ(QStringLiteral("INTERVALO"), QStringLiteral(" 20"), QString(), false, QStringLiteral("G2"), false);
    EXPECT_EQ(CfgTQ(QStringLiteral("INTERVALO"), &aux), QStringLiteral(" 20"));
    EXPECT_EQ(aux, QStringLiteral("a"));
    // One row after two writes: "INTERVALO" updates the row first written as "Intervalo" instead
    // of adding a second one.
    const auto fila = filas(base.estadisticas(), QStringLiteral(
        "SELECT CLAVE, GRUPO, POLITICANEGOCIO FROM TA_CONFIGURACION WHERE CLAVE = 'INTERVALO'"));
    ASSERT_EQ(fila.size(), 1u);
    EXPECT_EQ(fila[0][1].toString(), QStringLiteral("G2"));
    EXPECT_EQ(fila[0][2].toInt(), 0);
    // A key with a quote is written and read as itself.
    GrabaCfgTQ(QStringLiteral("D'Ar"), 7, QString(), false, QString(), true);
    EXPECT_EQ(CfgTQ(QStringLiteral("D'AR")), QStringLiteral("7"));
}

// Stored values and the global each one gives.
struct AjusteCase {
    const char* clave;
    const char* valor;  // nullptr: the key is missing
    // The global is read through a lambda after the load, since its value only exists once
    // `CargaConfiguracion` has run.
    std::function<QVariant()> global;
    QVariant esperado;
};

TEST_F(ConfiguracionTest, LoadsTheSettingsIntoTheGlobals)
{
    // Each setting has its own rule for reading values. " SI" gives false for SS_CONFIDENCIALIDAD
    // but true for RazonSocialPorUneg, and "X" turns MADERERA on. "12,5" reads as 12.5 with the
    // decimal comma. A missing CantidadDecimales keeps the missing-key blank, while other missing
    // keys take defaults: 16776960, 0, true, 1 and "1000".
    const AjusteCase casos[] = {
        {"MostrarStockenConsultas", "si", [] { return QVariant(gMostrarStockenConsultas); }, true},
        {"SS_CONFIDENCIALIDAD", " SI", [] { return QVariant(gSSConfidencialidad); }, false},
        {"RazonSocialPorUneg", " SI", [] { return QVariant(gRazonSocialPorUneg); }, true},
        {"EXIGECLAVECONSULTALIKEARTICULOS", "SI", [] { return QVariant(gExigeClaveConsultaLikeArticulos); }, true},
        {"USA_STK_STOCK_UDKG", "NO", [] { return QVariant(gUsaStkStockUdKg); }, false},
        {"TituloClientes", "  Clientes ", [] { return QVariant(gTituloClientes); }, QStringLiteral("Clientes")},
        {"CantidadDecimales", nullptr, [] { return QVariant(gCantidadDecimales); }, QStringLiteral(" ")},
        {"UNIDADDEMEDIDA_KG", " KG ", [] { return QVariant(gUnidadKG); }, QStringLiteral("KG")},
        {"PERIODO", "2024", [] { return QVariant(gPeriodo); }, 2024},
        {"MADERERA", "X", [] { return QVariant(gMaderera); }, true},
        {"MAD_TIRAS", " 12 ", [] { return QVariant(gMadTiras); }, QStringLiteral("12")},
        {"CFondo", nullptr, [] { return QVariant(qlonglong(gCFondo)); }, qlonglong(16776960)},
        {"CLetra", nullptr, [] { return QVariant(qlonglong(gCLetra)); }, qlonglong(0)},
        {"AsignacionAutomaticaDeLoteING", "Si", [] { return QVariant(gAsignacionAutomaticaDeLoteING); }, true},
        {"AsignacionAutomaticaDeLoteINGOP", "", [] { return QVariant(gAsignacionAutomaticaDeLoteINGOP); }, false},
        {"ModuloOrdenDeTrabajo", nullptr, [] { return QVariant(gModuloOrdenDeTrabajo); }, true},
        {"V_ModificaCPrecio", "no", [] { return QVariant(gVModificaCPrecio); }, false},
        {"MaxDto", "12,5", [] { return QVariant(gMaxDto.toDouble()); }, 12.5},
        {"CONDIVAEMPRESA", nullptr, [] { return QVariant(gCondIvaEmpresa); }, 1},
        {"Top_Default", nullptr, [] { return QVariant(gTopDefault); }, QStringLiteral("1000")},
    };
    for (const AjusteCase& c : casos) {
        if (c.valor)
            guarda(c.clave, c.valor);
    }
    // The argument is a prefix: `gRutaDocTareas` becomes the folder followed by
    // "/TQDOCTareas.tqf".
    CargaConfiguracion(base.folder() + QLatin1Char('/'));
    for (const AjusteCase& c : casos)
        EXPECT_EQ(c.global(), c.esperado) << c.clave << " = " << (c.valor ? c.valor : "(missing)");
    EXPECT_EQ(gRutaDocTareas, base.folder() + QStringLiteral("/TQDOCTareas.tqf"));
}

TEST_F(ConfiguracionTest, ColoursAndMadereraRules)
{
    const struct {
        const char* fondo;
        const char* letra;
        const char* maderera;
        long cFondo, cLetra;
        bool esMaderera;
    } casos[] = {
        {"0", "0", "NO", 16776960, 0, false},
        {"255", "65535", " ", 255, 65535, false},
        {"16711680", "abc", "si", 16711680, 0, true},
    };
    for (const auto& c : casos) {
        // Emptying the table each round makes `guarda` insert fresh keys instead of a second row
        // for the same key.
        base.gestion().Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        guarda("CFondo", c.fondo);
        guarda("CLetra", c.letra);
        guarda("MADERERA", c.maderera);
        CargaConfiguracion(base.folder() + QLatin1Char('/'));
        EXPECT_EQ(gCFondo, c.cFondo) << c.fondo;
        EXPECT_EQ(gCLetra, c.cLetra) << c.letra;
        EXPECT_EQ(gMaderera, c.esMaderera) << c.maderera;
    }
}

TEST_F(ConfiguracionTest, OverflowingNumberLeavesItsVariable)
{
    gPeriodo = 7;
    // "70000" is outside what PERIODO accepts, so the load keeps the 7 set above and goes on to
    // the next settings.
    guarda("PERIODO", "70000");
    guarda("TituloProveedores", "Proveedores");
    CargaConfiguracion(base.folder() + QLatin1Char('/'));
    EXPECT_EQ(gPeriodo, 7);
    EXPECT_EQ(gTituloProveedores, QStringLiteral("Proveedores")); // the load went on
}

TEST_F(ConfiguracionTest, BusinessUnitOfTheLoggedUser)
{
    base.gestion().Execute(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, UNEGOCIO, VERPROFORMA) VALUES ('compras', '   2', 1)"));
    base.gestion().Execute(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, UNEGOCIO) VALUES ('O''Hara', '')"));
    guarda("UsaFacturaProforma", "SI");
    CargaConfiguracion(base.folder() + QLatin1Char('/'));
    // The unit is taken as stored, leading blanks included.
    EXPECT_EQ(gUNegocio, QStringLiteral("   2"));
    EXPECT_TRUE(gUsaFacturaProforma);

    gUNegocio.clear();
    // A user with an apostrophe is still found, and their empty unit gives "   1", the same
    // four-character width as "   2".
    gUsuarioLogeado = QStringLiteral("O'Hara");  // empty business unit
    CargaConfiguracion(base.folder() + QLatin1Char('/'));
    EXPECT_EQ(gUNegocio, QStringLiteral("   1"));
}

TEST_F(ConfiguracionTest, SalesProgramsTakeTheirDecimals)
{
    guarda("CantidadDecimales", "2");
    guarda("CantidadDecimalesVentas", "3");
    CargaConfiguracion(base.folder() + QLatin1Char('/'));
    EXPECT_EQ(gCantidadDecimales, QStringLiteral("2")); // this program is no sales program

    // Once this program's name appears under [ProgramasVentas], even with an empty value,
    // CantidadDecimalesVentas takes the place of CantidadDecimales.
    agregaIni("[ProgramasVentas]\r\nAVRELON=\r\n");
    CargaConfiguracion(base.folder() + QLatin1Char('/'));
    EXPECT_EQ(gCantidadDecimales, QStringLiteral("3"));
}

} // namespace

// The loaded confidentiality setting decides whether a user without
// administrator rights reads the accounting entries through their view.
TEST_F(ConfiguracionTest, ConfidentialitySettingReachesTheDatabaseClass)
{
    const QString sql = QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE 1=1");
    for (const char* valor : {"NO", "SI"}) {
        // Removing the key first leaves the current round's value as the only stored row.
        base.gestion().Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'SS_CONFIDENCIALIDAD'"));
        guarda("SS_CONFIDENCIALIDAD", valor);
        CargaConfiguracion(base.folder() + QLatin1Char('/'));
        // Cleared after the load, so the rewrite is judged for a non-administrator whatever the
        // load left in the flag.
        gDB().gEsAdmin = false;
        const bool estricta = QLatin1String(valor) == QLatin1String("SI");
        EXPECT_EQ(gDB().SS_TSinonimos(sql).contains(QStringLiteral("SS_MV_ASIENTOS")), estricta) << valor;
    }
}
