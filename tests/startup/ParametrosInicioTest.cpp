/*
 * These tests check how start-up text is read and how the launch line is built. LeeParametro pulls
 * named values out of a command text, LimpiaServidor cuts a server name, LimpiaValorCarga cleans a
 * payload and RutaPrograma resolves a program path. ArmaParametrosLanzamiento builds the line from
 * a DatosLanzamiento and a marker it reads from avrelon.ini in the program folder. The
 * LaunchLineTest fixture points that folder at a temporary directory and puts it back afterwards.
 * The round-trip test reads each built line back through the same lee helper the parsing cases
 * use, so the writer and the reader are checked against each other.
 */
#include "StartupFixture.h"

#include "startup/IniciaSesion.h"
#include "startup/MenuExes.h"
#include "startup/ParametrosInicio.h"

#include "platform/vb/VbError.h"
#include "platform/win/ProgramFolder.h"
#include "support/LoggedIn.h"

#include <QFile>
#include <QTemporaryDir>

using namespace startup;

namespace {

// The parameters the start-up reads, with their defaults.
struct Leidos {
    // Each field holds LeeParametro's result for one name. Only caja has an explicit default, so
    // an empty text gives "" for server but "1" for caja.
    QString parametroAdicional, menu, server, dbName, usuario, password, usuarioLogeado, caja;
};

// Every name is looked up separately in the whole text, so the order of pairs does not matter.
// Only "@Caja" passes a default, which is why a missing cash box reads "1" while "@Caja=;" reads
// "".
Leidos lee(const QString& texto)
{
    return {LeeParametro(texto, QStringLiteral("@ParametroAdicional")),
            LeeParametro(texto, QStringLiteral("@Menu")),
            LeeParametro(texto, QStringLiteral("@Server")),
            LeeParametro(texto, QStringLiteral("@DbName")),
            LeeParametro(texto, QStringLiteral("@Usuario")),
            LeeParametro(texto, QStringLiteral("@Password")),
            LeeParametro(texto, QStringLiteral("@UsuarioLogeado")),
            LeeParametro(texto, QStringLiteral("@Caja"), QStringLiteral("1"))};
}

// One parsing case: the command text, a short key that campo maps to a Leidos field, and the value
// expected there.
struct ComandoCase {
    const char* texto;
    const char* campo;   // which value to check
    const char* esperado;
};

// Maps a short key to its field by a linear search. An unknown key records a non-fatal failure and
// returns an empty string, so a misspelt key fails the test instead of crashing it.
QString campo(const Leidos& l, const QString& nombre)
{
    const std::pair<const char*, QString> todos[] = {
        {"adicional", l.parametroAdicional}, {"menu", l.menu}, {"server", l.server},
        {"db", l.dbName}, {"usuario", l.usuario}, {"password", l.password},
        {"logeado", l.usuarioLogeado}, {"caja", l.caja}};
    for (const auto& [n, v] : todos)
        if (nombre == QLatin1String(n))
            return v;
    ADD_FAILURE() << "unknown field " << nombre.toStdString();
    return {};
}

class CommandTextTest : public ::testing::TestWithParam<ComandoCase> {};

TEST_P(CommandTextTest, ReadsTheParameter)
{
    const ComandoCase& c = GetParam();
    const Leidos l = lee(QString::fromUtf8(c.texto));
    // The command text is streamed with the failure, because many cases share one text and differ
    // only in the field they check.
    EXPECT_EQ(campo(l, QString::fromLatin1(c.campo)), QString::fromUtf8(c.esperado)) << c.texto;
}

// Traced examples: "@UsuarioLogeado=ana;@Usuario=bob;" gives usuario "bob", because a name must
// match whole. "@Password=  a\tb ;" keeps the inner tab, because only the outer spaces are
// trimmed. In the last case "@Caja=9" sits inside the value of @ParametroAdicional, so @Caja reads
// "2".
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandTextTest,
    ::testing::Values(
        ComandoCase{"@Server=SRV1;@DbName=GESTION;@Usuario=ana;@Password=pw;", "server", "SRV1"},
        ComandoCase{"@Server=SRV1;@DbName=GESTION;@Usuario=ana;@Password=pw;", "db", "GESTION"},
        ComandoCase{"@Server=SRV1;@DbName=GESTION;@Usuario=ana;@Password=pw;", "usuario", "ana"},
        ComandoCase{"@Server=SRV1;@DbName=GESTION;@Usuario=ana;@Password=pw;", "password", "pw"},
        ComandoCase{"@Server=SRV1;@DbName=GESTION;@Usuario=ana;@Password=pw;", "caja", "1"},
        ComandoCase{"@Server=SRV1;@DbName=GESTION;@Usuario=ana;@Password=pw;", "adicional", ""},
        ComandoCase{"@SERVER=SRV1;", "server", "SRV1"},                 // names in any case
        ComandoCase{"@Usuario=  ana ;", "usuario", "ana"},              // blanks trimmed
        ComandoCase{"@Password=  a\tb ;", "password", "a\tb"},          // only blanks
        // Mended: an "=" inside a value stays.
        ComandoCase{"@DbName=GES=TION;", "db", "GES=TION"},
        ComandoCase{"@Password=ab==;", "password", "ab=="},
        // Mended: names are whole, "@Usuario" is not inside "@UsuarioLogeado".
        ComandoCase{"@UsuarioLogeado=ana;@Usuario=bob;", "usuario", "bob"},
        ComandoCase{"@UsuarioLogeado=ana;@Usuario=bob;", "logeado", "ana"},
        ComandoCase{"@UsuarioLogeado=ana;", "usuario", ""},
        ComandoCase{"@Caja=;", "caja", ""},                             // present but empty
        // Mended: a last pair without ";" keeps its value.
        ComandoCase{"@Usuario=ana;@Caja=7", "caja", "7"},
        ComandoCase{"@ParametroAdicional=ABCDEFGHIJKLMNOPQRSTUVW", "adicional", "ABCDEFGHIJKLMNOPQRSTUVW"},
        ComandoCase{"@Menu=M1;", "menu", "M1"},
        ComandoCase{"", "server", ""},
        ComandoCase{"", "caja", "1"},
        // A name inside another pair's value is not a pair of its own.
        ComandoCase{"@ParametroAdicional=x @Caja=9;@Caja=2;", "caja", "2"}));

struct ServidorCase {
    const char* entrada;
    const char* esperado;
};

class LimpiaServidorTest : public ::testing::TestWithParam<ServidorCase> {};

// LimpiaServidor drops everything up to the first "/" and everything from the first ":" after
// that. For example, "a/b/c:1:2" becomes "b/c:1:2" and then "b/c". A backslash instance name is
// left alone, and a bare port gives an empty name.
TEST_P(LimpiaServidorTest, CutsProtocolAndPort)
{
    EXPECT_EQ(LimpiaServidor(QString::fromUtf8(GetParam().entrada)), QString::fromUtf8(GetParam().esperado));
}

INSTANTIATE_TEST_SUITE_P(Cases, LimpiaServidorTest,
                         ::testing::Values(ServidorCase{"tcp/SRV01:1433", "SRV01"},
                                           ServidorCase{"SRV01\\INST", "SRV01\\INST"},
                                           ServidorCase{":1433", ""},
                                           ServidorCase{"tcp/:1433", ""},
                                           ServidorCase{"tcp/SRV01", "SRV01"},
                                           ServidorCase{"SRV01:1433", "SRV01"},
                                           ServidorCase{"a/b/c:1:2", "b/c"},
                                           ServidorCase{"SRV01", "SRV01"}));

// A program folder of its own with an avrelon.ini holding the launch marker.
class LaunchLineTest : public StartupTest {
protected:
    // The current program folder is saved before redirecting it, so the destructor can restore it
    // for later tests. The QFile closes when it goes out of scope, so the ini is flushed before
    // the test body runs.
    LaunchLineTest()
    {
        previo = win::programFolder();
        win::setProgramFolder(carpeta.path());
        QFile ini(carpeta.filePath(QStringLiteral("avrelon.ini")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Inicio]\r\nMarcaLanzamiento=TQLZ@\r\n");
    }
    ~LaunchLineTest() override { win::setProgramFolder(previo); }

    // Declared before previo and destroyed after the destructor body has restored the folder, so
    // the directory is removed only once nothing points at it.
    QTemporaryDir carpeta;
    QString previo;
};

TEST_F(LaunchLineTest, WritesThePiecesInOrder)
{
    DatosLanzamiento d{QStringLiteral("SRV"), QStringLiteral("GESTION"), QStringLiteral("ana"),
                       QStringLiteral("pw"), QStringLiteral("SCOT|x|"), QStringLiteral("ana"), QStringLiteral("3")};
    // The expected text fixes several details. The names server, dbname and usuario are lower
    // case. The marker stands alone between the payload and @UsuarioLogeado, and only that pair
    // has blanks around "=". The payload's "|" characters pass through unchanged, because this
    // function does not clean them.
    EXPECT_EQ(ArmaParametrosLanzamiento(d),
              QStringLiteral(" ; @server=SRV; @dbname=GESTION; @usuario=ana; @Password=pw; "
                             "@ParametroAdicional=SCOT|x|; TQLZ@ ; @UsuarioLogeado = ana; @Caja=3;"));
}

// A value that would change what the receiver reads, or a missing or
// malformed marker: no line is built, and the message names the cause.
TEST_F(LaunchLineTest, RefusesLinesTheReceiverWouldMisread)
{
    // The base value builds without error. Each case changes one field of a copy through a pointer
    // to member, or, when campo is null, changes only the marker written to the ini.
    const DatosLanzamiento bueno{QStringLiteral("SRV"), QStringLiteral("GESTION"), QStringLiteral("ana"),
                                 QStringLiteral("pw"), QStringLiteral("OC"), QStringLiteral("ana"),
                                 QStringLiteral("3")};
    const struct {
        const char* nombre;
        QString DatosLanzamiento::*campo;
        const char* valor;
        const char* marca;
        const char* mensaje;
    } casos[] = {
        {"payload with ;", &DatosLanzamiento::parametroAdicional, "TORNILLO; @Caja=9", "TQLZ@",
         "el valor de @ParametroAdicional contiene"},
        {"payload with @name=", &DatosLanzamiento::parametroAdicional, "TORNILLO @Caja=9", "TQLZ@",
         "el valor de @ParametroAdicional contiene"},
        {"password with ;", &DatosLanzamiento::password, "se;creta", "TQLZ@", "el valor de @Password contiene"},
        {"server with ;", &DatosLanzamiento::servidor, "SRV;x", "TQLZ@", "el valor de @server contiene"},
        {"user with @name=", &DatosLanzamiento::usuarioLogeado, "ana@Caja = 1", "TQLZ@",
         "el valor de @UsuarioLogeado contiene"},
        {"cash box with ;", &DatosLanzamiento::caja, "1;", "TQLZ@", "el valor de @Caja contiene"},
        {"no marker", nullptr, "", "", "falta la marca de lanzamiento"},
        {"short marker", nullptr, "", "TQL@", "falta la marca de lanzamiento"},
        {"long marker", nullptr, "", "TQLZ@@", "falta la marca de lanzamiento"},
        {"marker without @", nullptr, "", "TQLZX", "falta la marca de lanzamiento"},
    };
    // Each case gets its own temporary program folder whose ini holds that case's marker. The
    // directory is deleted at the end of each loop iteration.
    for (const auto& c : casos) {
        QTemporaryDir otra;
        win::setProgramFolder(otra.path());
        QFile ini(otra.filePath(QStringLiteral("avrelon.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The marker cases cover one character fewer, one character more, and the final "@"
        // replaced. All three are refused exactly like a missing marker.
        ini.write(QByteArray("[Inicio]\r\nMarcaLanzamiento=") + c.marca + "\r\n");
        // Closed before building, so the marker written above is on disk when
        // ArmaParametrosLanzamiento reads the ini.
        ini.close();
        DatosLanzamiento d = bueno;
        if (c.campo)
            d.*c.campo = QString::fromLatin1(c.valor);
        try {
            ArmaParametrosLanzamiento(d);
            // Reaching this line means no VbError was thrown. The failure is recorded and the loop
            // goes on to the remaining cases.
            ADD_FAILURE() << c.nombre << ": the line was built";
        } catch (const vb::VbError& e) {
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(c.mensaje))) << c.nombre;
            // Checked for every case, but it only bites in the password case: the refusal message
            // must name the field, never echo its value.
            EXPECT_FALSE(e.description().contains(QStringLiteral("se;creta"))) << c.nombre;
        }
    }
    // After the loop the folder is set back to the fixture's valid ini, and the base data must
    // build again. This shows the refusals came from each case's data, not from some leftover
    // state.
    win::setProgramFolder(carpeta.path());
    EXPECT_NO_THROW(ArmaParametrosLanzamiento(bueno));
}

TEST_F(LaunchLineTest, PayloadTextsLoseTheLineSeparators)
{
    // Traced: ";" , "@" and "|" are removed and nothing else is touched. So " | " becomes two
    // blanks, and the inch quote and the decimal comma survive.
    EXPECT_EQ(LimpiaValorCarga(QStringLiteral("TORNILLO; @Caja=9 | 3/8\"")), QStringLiteral("TORNILLO Caja=9  3/8\""));
    EXPECT_EQ(LimpiaValorCarga(QStringLiteral("10,00")), QStringLiteral("10,00"));
}

TEST_F(LaunchLineTest, ReadsBackToTheSameValues)
{
    // The first case keeps the protocol and port on the server, "=" and a blank in the password,
    // and "|", "=" and "," in the payload. The second case leaves the password, payload and cash
    // box empty.
    const DatosLanzamiento casos[] = {
        {QStringLiteral("tcp/SRV01:1433"), QStringLiteral("GESTION"), QStringLiteral("Compras"),
         QStringLiteral("p=ss w0rd"), QStringLiteral("SCOT00010000012X|1.1.01|ART 1|DESC = 2|3,5|"),
         QStringLiteral("Compras"), QStringLiteral("1")},
        {QStringLiteral("#ORCL"), QStringLiteral("XE"), QStringLiteral("u"), QString(), QString(),
         QStringLiteral("SUPERVISOR TARQUEL MC"), QString()},
    };
    for (const DatosLanzamiento& d : casos) {
        const Leidos l = lee(ArmaParametrosLanzamiento(d));
        EXPECT_EQ(l.server, d.servidor);
        EXPECT_EQ(l.dbName, d.baseDatos);
        EXPECT_EQ(l.usuario, d.usuario);
        EXPECT_EQ(l.password, d.password);
        EXPECT_EQ(l.parametroAdicional, d.parametroAdicional);
        EXPECT_EQ(l.usuarioLogeado, d.usuarioLogeado);
        // For the second case this passes only if "@Caja=" is written even when empty. An absent
        // pair would read back as the default "1", not as an empty QString.
        EXPECT_EQ(l.caja, d.caja);
        // The launch line never carries @Menu, so it always reads back empty.
        EXPECT_EQ(l.menu, QString());
    }
}

TEST_F(LaunchLineTest, CurrentConnectionGoesOnTheLine)
{
    // The line below gets server, user, password and cash box from this login. Its shape matches
    // WritesThePiecesInOrder, with cash box "2" and the payload taken from the argument.
    testkit::logIn(QStringLiteral("SRV"), QStringLiteral("ana"), QStringLiteral("pw"), QStringLiteral("2"));
    const QString linea = ParametrosLanzamiento(QStringLiteral("OC"));
    EXPECT_EQ(linea, QStringLiteral(" ; @server=SRV; @dbname=GESTION; @usuario=ana; @Password=pw; "
                                    "@ParametroAdicional=OC; TQLZ@ ; @UsuarioLogeado = ana; @Caja=2;"));
}

TEST_F(LaunchLineTest, ProgramTextForms)
{
    const QString carpetaConBarra = carpeta.path() + QLatin1Char('/');
    // The "SHELL:" prefix is accepted in either case, and the bare name resolves the same way. A
    // relative name is joined to the program folder with "/". An absolute path is returned as
    // given, with its backslashes turned into "/".
    EXPECT_EQ(RutaPrograma(QStringLiteral("SHELL:Dorvanel")), carpetaConBarra + QStringLiteral("Dorvanel"));
    EXPECT_EQ(RutaPrograma(QStringLiteral("shell:Dorvanel")), carpetaConBarra + QStringLiteral("Dorvanel"));
    EXPECT_EQ(RutaPrograma(QStringLiteral("Dorvanel")), carpetaConBarra + QStringLiteral("Dorvanel"));
    EXPECT_EQ(RutaPrograma(QStringLiteral("SHELL:/opt/tq/Dorvanel")), QStringLiteral("/opt/tq/Dorvanel"));
    EXPECT_EQ(RutaPrograma(QStringLiteral("SHELL:\\opt\\tq\\Dorvanel")), QStringLiteral("/opt/tq/Dorvanel"));
}

} // namespace
