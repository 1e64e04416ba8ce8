/*
 * Tests the two files behind the lookups. The masks file holds fixed records of a title, a table,
 * a field list and a condition, padded to 100, 100, 500 and 500 bytes and ended by CR LF. The
 * width file holds one quoted table and width list per line. MaskFilesTest gives each test a
 * temporary program folder and resets the lookup service before and after it. FullDiskTest moves
 * that folder onto a 16 KiB tmpfs so writes can fail. Files are written through AgregaMascara,
 * CreaMascarasDefault, CreaMascarasTropa and GrabaAnchosConsulta, then checked as raw bytes or
 * through LeeMascaras, BuscaMascara and LeeAnchosConsulta.
 */
#include "lookups/AnchosConsulta.h"
#include "lookups/ArmaCamposMascara.h"
#include "lookups/CreaMascarasDefault.h"
#include "lookups/CreaMascarasTropa.h"
#include "lookups/Lib_ClsCons3.h"
#include "lookups/MascaraConsulta.h"

#include "startup/AjustesCargados.h"

#include "platform/vb/Cp1252.h"
#include "platform/vb/VbError.h"
#include "platform/win/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace lookups;

namespace {

// A program folder of its own and a fresh lookup service.
class MaskFilesTest : public ::testing::Test {
protected:
    // Saves the program folder in force, points it at the temporary directory and resets the
    // lookup service, so no path or setting from another test reaches this one.
    MaskFilesTest()
    {
        previo = win::programFolder();
        win::setProgramFolder(carpeta.path());
        resetConsulta();
    }
    ~MaskFilesTest() override
    {
        // Undoes the constructor in reverse order: the service is reset first, then the saved
        // program folder is put back.
        resetConsulta();
        win::setProgramFolder(previo);
    }

    // Builds paths from programa rather than carpeta, so the helpers follow FullDiskTest when it
    // moves the folder onto the tmpfs.
    QString ruta(const char* nombre) const { return programa + QLatin1Char('/') + QString::fromLatin1(nombre); }
    QByteArray bytes(const char* nombre) const
    {
        QFile f(ruta(nombre));
        // A file that is absent or cannot be opened reads as an empty array, so tests that must
        // tell absent from empty use QFile::exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void escribe(const char* nombre, const QByteArray& contenido) const
    {
        QFile f(ruta(nombre));
        // ASSERT in a void helper ends only this helper, not the calling test, and the test then
        // goes on without the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }

    QTemporaryDir carpeta;
    // Declared after carpeta, so the temporary directory already exists when its path is copied
    // here.
    QString programa = carpeta.path(); // the program folder
    // The program folder in force before the test, restored by the destructor.
    QString previo;
};

// A program folder on a 16 KiB tmpfs, so that a write can meet a full disk.
// Mounting needs root; without it the test says why it did not run.
class FullDiskTest : public MaskFilesTest {
protected:
    // Runs after the base constructor, so the program folder already points at carpeta. It is
    // moved to the mount point only once the mount succeeds, and a skipped test leaves it on
    // carpeta.
    void SetUp() override
    {
        punto = carpeta.filePath(QStringLiteral("disco"));
        QDir().mkpath(punto);
        // The size=16k option caps the disk, so llena can take all of its space with about 32
        // writes of 512 bytes.
        if (::mount("tmpfs", QFile::encodeName(punto).constData(), "tmpfs", 0, "size=16k") != 0)
            GTEST_SKIP() << "a 16 KiB tmpfs cannot be mounted here (" << qPrintable(qt_error_string(errno))
                         << "): the full-disk case needs root";
        // TearDown unmounts only when this flag is set, so a skipped test never unmounts anything.
        montado = true;
        programa = punto;
        win::setProgramFolder(punto);
    }
    void TearDown() override
    {
        // MNT_DETACH lets the unmount go through even if something still holds the mount. TearDown
        // runs before the base destructor, so the mount is gone before carpeta deletes the folder.
        if (montado)
            ::umount2(QFile::encodeName(punto).constData(), MNT_DETACH);
    }

    // Takes every free block of the disk.
    void llena() const
    {
        // A separate file takes the space, so the files under test keep exactly the blocks they
        // held before.
        const int fd = ::open(QFile::encodeName(ruta("relleno")).constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray bloque(512, 'r');
        // Each write takes 512 bytes until write returns 0 or -1, which happens once no free block
        // is left.
        while (::write(fd, bloque.constData(), size_t(bloque.size())) > 0) {
        }
        ::close(fd);
    }

    QString punto;
    bool montado = false;
};

// Builds a record whose title and table are both the given name, with the given field list and an
// empty condition.
MascaraConsulta mascara(const char* tabla, const char* campos)
{
    MascaraConsulta m;
    m.MascaraTitulo = QString::fromLatin1(tabla);
    m.MascaraTabla = QString::fromLatin1(tabla);
    m.MascaraCampos = QString::fromLatin1(campos);
    return m;
}

TEST_F(MaskFilesTest, DefaultMasksFileHasElevenFixedRecords)
{
    // CreaMascarasDefault writes to the path held by the lookup service, so that path is set
    // first.
    gConsulta().gRutaMascaraConsultas = ruta("consultas.tqf");
    CreaMascarasDefault();

    const QByteArray archivo = bytes("consultas.tqf");
    // Each record is 100 + 100 + 500 + 500 padded bytes plus CR LF, which makes 1202 bytes, and
    // the defaults are eleven records.
    ASSERT_EQ(archivo.size(), 13222); // 11 x 1202
    const QByteArray primero = archivo.left(1202);
    EXPECT_EQ(primero.left(100), QByteArray("ARTICULOS").leftJustified(100, ' '));
    EXPECT_EQ(primero.mid(100, 100), QByteArray("V_MA_ARTICULOS").leftJustified(100, ' '));
    // The field list starts at byte 200 and the condition at byte 700; the condition of the first
    // record is all blanks.
    EXPECT_EQ(primero.mid(200, 500), QByteArray("|DESCRIPCION|IDARTICULO|").leftJustified(500, ' '));
    EXPECT_EQ(primero.mid(700, 500), QByteArray(500, ' '));
    // Record n ends at byte n * 1202, so its CR LF takes the two bytes before that; for n = 1
    // these are bytes 1200 and 1201.
    for (int n = 1; n <= 11; ++n)
        EXPECT_EQ(archivo.mid(n * 1202 - 2, 2), QByteArray("\r\n")) << "record " << n;

    const auto mascaras = LeeMascaras(ruta("consultas.tqf"));
    ASSERT_EQ(mascaras.size(), 11u);
    const char* tablas[] = {"V_MA_ARTICULOS", "VT_CLIENTES", "VT_PROVEEDORES", "MA_CONTACTOS",
                            "V_TA_VENDEDORES", "V_TA_TECNICOS", "V_MA_MANTENIMIENTOS", "MA_CUENTAS",
                            "V_TA_Tareas", "V_TA_UnidadNegocio", "V_TA_DEPOSITO"};
    // tablaLimpia gives each table without padding, in the order the defaults are written.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(mascaras[i].tablaLimpia(), QString::fromLatin1(tablas[i]));
    EXPECT_EQ(mascaras[3].MascaraCampos.trimmed(),
              QStringLiteral("|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"));
    EXPECT_EQ(mascaras[9].MascaraTitulo.trimmed(), QStringLiteral("UnidadNegocio"));

    // A second call appends a second copy; the first copy still serves.
    CreaMascarasDefault();
    EXPECT_EQ(bytes("consultas.tqf").size(), 2 * 13222);
}

TEST_F(MaskFilesTest, RecordsAreFoundByCleanedTableInAnyCase)
{
    const QString archivo = ruta("consultas.tqf");
    MascaraConsulta m;
    m.MascaraTitulo = QStringLiteral("CLIENTES");
    // The table name has a NUL and a 0xFF after it; the lookup below still finds it by the bare
    // name, so such trailing characters are dropped before comparing.
    m.MascaraTabla = QStringLiteral("VT_CLIENTES") + QChar(0) + QChar(0xFF);
    m.MascaraCampos = QStringLiteral("|RAZÓN|CODIGO|");
    m.MascaraCondicion = QStringLiteral("ACTIVO = 'SÍ'") + QChar(0xFF);
    AgregaMascara(archivo, m);
    // A second record for the same table in lower case, placed after the first, to show which one
    // a lookup returns.
    m.MascaraTabla = QStringLiteral("vt_clientes");
    m.MascaraCampos = QStringLiteral("|SEGUNDO|");
    AgregaMascara(archivo, m);

    // Windows-1252, one byte per character.
    EXPECT_EQ(bytes("consultas.tqf").mid(200, 14), vb::toCp1252(QStringLiteral("|RAZÓN|CODIGO|")));

    MascaraConsulta hallada;
    // Blanks around the name and mixed letter case still match.
    ASSERT_TRUE(BuscaMascara(archivo, QStringLiteral(" Vt_Clientes "), hallada));
    EXPECT_EQ(hallada.MascaraCampos.trimmed(), QStringLiteral("|RAZÓN|CODIGO|")); // the first one serves
    // condicionLimpia strips the trailing 0xFF as well as the padding.
    EXPECT_EQ(hallada.condicionLimpia(), QStringLiteral("ACTIVO = 'SÍ'"));
    EXPECT_FALSE(BuscaMascara(archivo, QStringLiteral("MA_CUENTAS"), hallada));
    // A masks file that does not exist gives false, not an error.
    EXPECT_FALSE(BuscaMascara(ruta("otro.tqf"), QStringLiteral("VT_CLIENTES"), hallada));
}

TEST_F(MaskFilesTest, LongTextsAreCutAndAnIncompleteRecordIsOverwritten)
{
    // One whole record followed by 300 stray bytes. The new record starts at byte 1202, where the
    // last whole record ends, so the file ends at 2 * 1202 = 2404 bytes and the stray bytes are
    // overwritten.
    escribe("consultas.tqf", QByteArray(1202 + 300, 'x'));
    MascaraConsulta m;
    // 150 characters go into a 100-byte slot, and only the first 100 are kept.
    m.MascaraTitulo = QString(150, QLatin1Char('T'));
    m.MascaraTabla = QStringLiteral("MA_CUENTAS");
    AgregaMascara(ruta("consultas.tqf"), m);

    const QByteArray archivo = bytes("consultas.tqf");
    ASSERT_EQ(archivo.size(), 2 * 1202);
    EXPECT_EQ(archivo.mid(1202, 100), QByteArray(100, 'T'));
    // The table slot of the new record starts 100 bytes into it, at byte 1202 + 100 = 1302.
    EXPECT_EQ(archivo.mid(1302, 10), QByteArray("MA_CUENTAS"));
}

TEST_F(MaskFilesTest, AMasksFileInOtherLetterCaseIsTheSameFile)
{
    gConsulta().gRutaMascaraConsultas = ruta("CONSULTAS.TQF");
    CreaMascarasDefault();
    // The folder is given with a trailing slash. PreparaConsultas finds the upper-case file that
    // already exists and does not write the defaults again.
    PreparaConsultas(QStringLiteral("Provider=SQLOLEDB;"), carpeta.path() + QLatin1Char('/'));

    EXPECT_EQ(gConsulta().gConnString, QStringLiteral("Provider=SQLOLEDB;"));
    EXPECT_TRUE(gConsulta().gUsarMascarasConsultas);
    // The stored path keeps the lower-case name, and the reads below resolve it to the upper-case
    // file.
    EXPECT_EQ(gConsulta().gRutaMascaraConsultas, ruta("consultas.tqf"));
    EXPECT_FALSE(QFile::exists(ruta("consultas.tqf")));           // not created a second time
    EXPECT_EQ(bytes("CONSULTAS.TQF").size(), 13222);
    // Reading by the lower-case path gives the eleven records of the upper-case file.
    EXPECT_EQ(LeeMascaras(ruta("consultas.tqf")).size(), 11u);
}

TEST_F(MaskFilesTest, PreparaConsultasCreatesTheDefaultsOnlyWhenMissing)
{
    const QString barra = carpeta.path() + QLatin1Char('/');
    // The first call finds no masks file and writes the defaults. After a reset, the second call
    // finds the file, so the size stays 13222 and does not double.
    PreparaConsultas(QStringLiteral("cs"), barra);
    EXPECT_EQ(bytes("consultas.tqf").size(), 13222);
    resetConsulta();
    PreparaConsultas(QStringLiteral("cs"), barra);
    EXPECT_EQ(bytes("consultas.tqf").size(), 13222);
}

TEST_F(MaskFilesTest, WidthFileRoundTrips)
{
    // Width lists are stored as given, decimal commas included. Each line is a quoted table, a
    // comma and a quoted list, ended by CR LF.
    GrabaAnchosConsulta(QStringLiteral("VT_CLIENTES"), QStringLiteral("1529,188|1575,081|"));
    GrabaAnchosConsulta(QStringLiteral("MA_CUENTAS"), QStringLiteral("1000|2000|3000|"));
    EXPECT_EQ(bytes("CONSULTASLEN.TQF"),
              QByteArray("\"VT_CLIENTES\",\"1529,188|1575,081|\"\r\n\"MA_CUENTAS\",\"1000|2000|3000|\"\r\n"));

    // Saving a table again replaces its line, now last; the other stays.
    GrabaAnchosConsulta(QStringLiteral("vt_clientes"), QStringLiteral("900|"));
    const auto lineas = LeeAnchosConsulta();
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0].tabla, QStringLiteral("MA_CUENTAS"));
    EXPECT_EQ(lineas[0].anchos, QStringLiteral("1000|2000|3000|"));
    // The line that replaces the old one keeps the letter case of the new call.
    EXPECT_EQ(lineas[1].tabla, QStringLiteral("vt_clientes"));
    EXPECT_EQ(lineas[1].anchos, QStringLiteral("900|"));
    // The save goes through CONSULTASLEN.AUX, which must be gone afterwards.
    EXPECT_FALSE(QFile::exists(ruta("CONSULTASLEN.AUX")));
}

TEST_F(MaskFilesTest, WidthFileOfAnotherToolIsReadAndKept)
{
    // Unquoted fields and a lower-case file name, as another program may leave them.
    escribe("consultaslen.tqf", QByteArray("V_TA_DEPOSITO,500|600|\r\n\"MA_CUENTAS\",\"1|\"\r\n"));
    // The existing lower-case file is rewritten instead of an upper-case one being created, and
    // its unquoted line comes back quoted.
    GrabaAnchosConsulta(QStringLiteral("MA_CUENTAS"), QStringLiteral("2|"));
    EXPECT_EQ(bytes("consultaslen.tqf"),
              QByteArray("\"V_TA_DEPOSITO\",\"500|600|\"\r\n\"MA_CUENTAS\",\"2|\"\r\n"));
    EXPECT_FALSE(QFile::exists(ruta("CONSULTASLEN.TQF")));
}

TEST_F(MaskFilesTest, ArmaCamposMascaraByTable)
{
    const QString archivo = ruta("consultas.tqf");
    gConsulta().gRutaMascaraConsultas = archivo;
    struct Caso {
        const char* nombre;
        std::vector<MascaraConsulta> registros; // none: no mask file at all
        const char* tabla;
        bool stock;
        const char* campos;   // what the caller passes
        const char* lista;
        const char* primero;
    };
    const MascaraConsulta stk = mascara("STK_MA_ARTICULOS", "|CODIGO|DESCRIPCION|");
    const MascaraConsulta art = mascara("V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|");
    const MascaraConsulta cli = mascara("VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|");
    MascaraConsulta marcada = mascara("MA_CUENTAS", "|DESCRIPCION|");
    // Lower case plus a trailing 0xFF and NUL must still match a request for MA_CUENTAS.
    marcada.MascaraTabla = QStringLiteral("ma_cuentas") + QChar(0xFF) + QChar(0);
    // Records are scanned in file order and the first match wins. A V_MA_ARTICULOS record serves
    // STK_MA_ARTICULOS: each column gets the stock table as prefix, Deposito is appended, and
    // Stock and PuntoPedido follow when gMostrarStockenConsultas is on. The article table asked by
    // its own name gets none of these. With no masks file, an empty caller list becomes *.
    const Caso casos[] = {
        {"no mask file", {}, "VT_CLIENTES", false, "", "*", ""},
        {"no mask file keeps the caller's list", {}, "VT_CLIENTES", false, "A,B", "A,B", ""},
        {"no record keeps the caller's list", {cli}, "MA_CUENTAS", false, "A", "A", ""},
        {"plain table", {cli}, " vt_clientes ", false, "", "RAZON_SOCIAL,CODIGO,CONTACTO", "RAZON_SOCIAL"},
        {"one column, marked table", {marcada}, "MA_CUENTAS", false, "", "DESCRIPCION", "DESCRIPCION"},
        {"article record serves the stock table", {cli, art}, "STK_MA_ARTICULOS", false, "",
         "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito", "STK_MA_ARTICULOS.DESCRIPCION"},
        {"with stock columns", {art}, "STK_MA_ARTICULOS", true, "",
         "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito,Stock,PuntoPedido",
         "STK_MA_ARTICULOS.DESCRIPCION"},
        {"article table's own record: no depot", {art}, "V_MA_ARTICULOS", true, "",
         "V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO", "V_MA_ARTICULOS.DESCRIPCION"},
        {"stock record first serves itself", {stk, art}, "STK_MA_ARTICULOS", true, "",
         "STK_MA_ARTICULOS.CODIGO,STK_MA_ARTICULOS.DESCRIPCION", "STK_MA_ARTICULOS.CODIGO"},
        {"stock record after the article one is never reached", {art, stk}, "STK_MA_ARTICULOS", false, "",
         "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito", "STK_MA_ARTICULOS.DESCRIPCION"},
    };
    for (const Caso& c : casos) {
        // Each case starts from no file; a case with no records writes nothing, which the
        // no-mask-file cases rely on.
        QFile::remove(archivo);
        for (const MascaraConsulta& m : c.registros)
            AgregaMascara(archivo, m);
        startup::gMostrarStockenConsultas = c.stock;
        QString campos = QString::fromLatin1(c.campos);
        // Starts non-empty, so a case that expects an empty first column shows that
        // ArmaCamposMascara cleared it.
        QString primero = QStringLiteral("viejo");
        ArmaCamposMascara(QString::fromLatin1(c.tabla), campos, primero);
        EXPECT_EQ(campos, QString::fromLatin1(c.lista)) << c.nombre;
        EXPECT_EQ(primero, QString::fromLatin1(c.primero)) << c.nombre;
    }
    // The stock setting is global, so it is put back for the tests that follow.
    startup::gMostrarStockenConsultas = false;
}

TEST_F(MaskFilesTest, CreaMascarasTropaWritesMaskAndWidthsOfTheTwoViews)
{
    const struct {
        const char* tabla;
        const char* titulo;
        const char* campos;
        const char* anchos;
    } casos[] = {
        {"V_MV_TROPA", "TROPA", "|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|",
         "1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|"},
        {"v_mv_tropa_stock", "TROPA_STOCK", "|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|",
         "1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|419.8328|419.8328|"},
    };
    // A table other than the two views writes neither file.
    CreaMascarasTropa(QStringLiteral("VT_CLIENTES"));
    EXPECT_FALSE(QFile::exists(ruta("CONSULTAS.TQF")));
    EXPECT_FALSE(QFile::exists(ruta("CONSULTASLEN.TQF")));

    for (const auto& c : casos)
        CreaMascarasTropa(QString::fromLatin1(c.tabla));
    const auto mascaras = LeeMascaras(ruta("CONSULTAS.TQF"));
    const auto anchos = LeeAnchosConsulta();
    ASSERT_EQ(mascaras.size(), 2u);
    ASSERT_EQ(anchos.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(mascaras[i].MascaraTitulo.trimmed(), QString::fromLatin1(casos[i].titulo));
        EXPECT_EQ(mascaras[i].tablaLimpia(), QString::fromLatin1(casos[i].tabla)); // the caller's case
        EXPECT_EQ(mascaras[i].MascaraCampos.trimmed(), QString::fromLatin1(casos[i].campos));
        EXPECT_EQ(mascaras[i].condicionLimpia(), QString());
        EXPECT_EQ(anchos[i].tabla, QString::fromLatin1(casos[i].tabla));
        // Widths are stored with decimal points, exactly as the expected text shows.
        EXPECT_EQ(anchos[i].anchos, QString::fromLatin1(casos[i].anchos));
    }
    // A second call appends again; the width line stays one.
    CreaMascarasTropa(QStringLiteral("V_MV_TROPA"));
    EXPECT_EQ(LeeMascaras(ruta("CONSULTAS.TQF")).size(), 3u);
    EXPECT_EQ(LeeAnchosConsulta().size(), 2u);
}

// Something under the width file's name that is not a regular file: reading
// it fails at once (a FIFO never blocks), and a save leaves it alone.
TEST_F(MaskFilesTest, WidthFileThatIsNoRegularFileIsReportedAndLeftAlone)
{
    const QString anchos = ruta("CONSULTASLEN.TQF");
    const struct {
        const char* nombre;
        // Creates the object that blocks the width file and returns false if it could not.
        std::function<bool()> crea;
    } casos[] = {
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(anchos).constData(), 0600) == 0; }},
        {"folder", [&] { return QDir().mkdir(anchos); }},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(c.crea()) << c.nombre;
        // Should the FIFO block a reader, writers opened late end each wait.
        std::atomic<bool> hecho{false};
        std::atomic<bool> bloqueado{false};
        // The watchdog waits up to 300 x 10 ms = 3 s for both calls. After that it keeps opening
        // the path for writing, which releases a reader stuck opening a FIFO, and it records that
        // it had to.
        std::thread vigia([&] {
            for (int i = 0; i < 300 && !hecho; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            while (!hecho) {
                bloqueado = true;
                // O_NONBLOCK keeps the watchdog itself from waiting. With no reader, or on a
                // folder, the open fails and is tried again 10 ms later.
                const int fd = ::open(QFile::encodeName(anchos).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        // Reading and saving must both throw VbError for either kind of object.
        EXPECT_THROW(LeeAnchosConsulta(), vb::VbError) << c.nombre;
        EXPECT_THROW(GrabaAnchosConsulta(QStringLiteral("MA_CUENTAS"), QStringLiteral("1|")), vb::VbError)
            << c.nombre;
        hecho = true;
        vigia.join();
        // Stays false only if both calls returned within the first three seconds.
        EXPECT_FALSE(bloqueado) << c.nombre;
        const QFileInfo info(anchos);
        EXPECT_TRUE(info.exists() && !info.isFile()) << c.nombre;
        EXPECT_FALSE(QFile::exists(ruta("CONSULTASLEN.AUX"))) << c.nombre;
        // remove clears the FIFO and rmdir clears the folder; each simply fails on the other kind,
        // so the next case starts with a free name.
        QFile::remove(anchos);
        QDir().rmdir(anchos);
    }
}

TEST_F(MaskFilesTest, WidthSaveNeverFollowsALinkAtTheTemporaryName)
{
    escribe("victima", "intacta");
    // A symbolic link at the temporary name points to another file. The save must not write
    // through the link, and the link must be gone afterwards.
    ASSERT_TRUE(QFile::link(ruta("victima"), ruta("CONSULTASLEN.AUX")));
    escribe("CONSULTASLEN.TQF", "\"MA_CUENTAS\",\"1|\"\r\n");

    GrabaAnchosConsulta(QStringLiteral("VT_CLIENTES"), QStringLiteral("2|"));
    EXPECT_EQ(bytes("victima"), QByteArray("intacta"));
    // The new table's line is appended after the one already there.
    EXPECT_EQ(bytes("CONSULTASLEN.TQF"), QByteArray("\"MA_CUENTAS\",\"1|\"\r\n\"VT_CLIENTES\",\"2|\"\r\n"));
    EXPECT_FALSE(QFileInfo(ruta("CONSULTASLEN.AUX")).isSymLink());
    EXPECT_FALSE(QFile::exists(ruta("CONSULTASLEN.AUX")));
}

TEST_F(FullDiskTest, WidthSaveOnAFullDiskKeepsTheOldFile)
{
    // Forty lines of 53 or 54 bytes, about 2150 bytes, are written before the disk fills, so the
    // old file already owns its blocks.
    QByteArray viejo;
    for (int i = 0; i < 40; ++i)
        viejo += "\"TABLA" + QByteArray::number(i) + "\",\"1000|2000|3000|4000|5000|6000|7000|8000|\"\r\n";
    escribe("CONSULTASLEN.TQF", viejo);
    llena();
    // The new content cannot be written, so the save throws. The old file stays byte for byte and
    // no temporary file is left.
    EXPECT_THROW(GrabaAnchosConsulta(QStringLiteral("MA_CUENTAS"), QStringLiteral("1|")), vb::VbError);
    EXPECT_EQ(bytes("CONSULTASLEN.TQF"), viejo);
    EXPECT_FALSE(QFile::exists(ruta("CONSULTASLEN.AUX")));
}

TEST_F(FullDiskTest, MaskRecordOnAFullDiskIsAnErrorWithoutAPartialRecord)
{
    // Three records end inside the first 4 KiB page; the fourth needs the next one.
    const QString archivo = ruta("consultas.tqf");
    // Three records are 3 * 1202 = 3606 bytes, inside the first 4096-byte page. A fourth would
    // reach 4808 bytes and need a page the full disk cannot give.
    for (const char* tabla : {"A", "B", "C"})
        AgregaMascara(archivo, mascara(tabla, "|X|"));
    const QByteArray viejo = bytes("consultas.tqf");
    ASSERT_EQ(viejo.size(), 3 * 1202);
    llena();
    // The failed append throws and leaves the file exactly as it was, with no torn record after
    // the three.
    EXPECT_THROW(AgregaMascara(archivo, mascara("D", "|Y|")), vb::VbError);
    EXPECT_EQ(bytes("consultas.tqf"), viejo);
    EXPECT_EQ(LeeMascaras(archivo).size(), 3u);
}

} // namespace
