/*
 * Drives the whole start-up with the SesionTest fixture's two databases (base.gestion and
 * base.estadisticas), its folder, the recorded prompts and consultas, and the filas row reader.
 * Each test calls inicia or IniciaSesion with a command text. It then checks the connection
 * globals, the globals the start-up fills, the rows written to CONTROL_ACCESO and
 * TA_CONFIGURACION, and the boxes shown. Failure paths such as an unreadable settings file or
 * table, refused reads, a missing database or a cancelled dialog must end without a login row.
 * Loops call resetGlobalModule before each run so no earlier connection is kept.
 */
#include "SesionFixture.h"

#include "startup/Cfg.h"
#include "startup/Configuracion.h"
#include "startup/ControlAcceso.h"

#include "db/ConnectionAsker.h"
#include "db/DB_Dll.h"
#include "platform/dravont2/Sistema.h"
#include "platform/dravont2/Util.h"
#include "platform/report/Reporte.h"
#include "platform/win/SystemInfo.h"
#include "support/RecordingBackend.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

using namespace startup;

namespace {

// A successful start-up from the standard launch line. Both connections are open and the command
// text's user and cash box reach the globals. Exactly one CONTROL_ACCESO row is written, with its
// EGRESO still null.
TEST_F(SesionTest, LaunchLineOpensBothConnectionsAndLogsTheLogin)
{
    ASSERT_TRUE(inicia(lineaDeLanzamiento()));

    db::DB_Dll& db = gDB();
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gServidor, QStringLiteral("TEST"));
    EXPECT_EQ(db.gDBName, QStringLiteral("GESTION"));
    EXPECT_TRUE(gDBEstadisticas().gOpenFlag);
    EXPECT_EQ(gDBEstadisticas().gDBName, QStringLiteral("TQ_ESTADISTICAS"));
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("compras"));
    EXPECT_EQ(gCaja, QStringLiteral("3"));

    // No "TimeOut" in the statistics database: written as 0 and 360 used.
    EXPECT_EQ(gTimeOut, 360);
    // The time-out of 360 is also set on the main connection's commands, and the isolation level
    // is compared as the raw value 256.
    EXPECT_EQ(db.gCnn().CommandTimeout(), 360);
    EXPECT_EQ(db.gCnn().IsolationLevel(), 256);
    // The absent key is written back as TIMEOUT with value 0 in group BaseDeDatos, while the
    // time-out in use stays 360.
    const auto timeout = filas(base.estadisticas(),
                               QStringLiteral("SELECT CLAVE, VALOR, GRUPO, POLITICANEGOCIO FROM TA_CONFIGURACION"));
    ASSERT_EQ(timeout.size(), 1u);
    EXPECT_EQ(timeout[0][0].toString(), QStringLiteral("TIMEOUT"));
    EXPECT_EQ(timeout[0][1].toString(), QStringLiteral("0"));
    EXPECT_EQ(timeout[0][2].toString(), QStringLiteral("BaseDeDatos"));
    EXPECT_EQ(timeout[0][3].toInt(), 0);

    // Report component, lookups and settings prepared for the known database.
    const QString carpeta = base.folder() + QLatin1Char('/');
    EXPECT_EQ(gDsnReportes, QStringLiteral("DSN=GESTION; UID=compras; PWD="));
    EXPECT_EQ(gReporte().Carpeta, carpeta);
    // One look-up preparation is recorded. It shares the main connection string and gets the
    // database folder with a trailing slash.
    ASSERT_EQ(consultas.size(), 1u);
    EXPECT_EQ(consultas[0].connString, db.gConnString);
    EXPECT_EQ(consultas[0].carpeta, carpeta);
    EXPECT_EQ(gTablaConfiguracion, QStringLiteral("ta_configuracion"));
    EXPECT_EQ(gUNegocio, QStringLiteral("   1"));
    EXPECT_EQ(gArchivoAyuda, carpeta + QStringLiteral("htmlhelp/kestrum.chm"));

    // The login row, and its Id kept for the exit.
    const auto acceso = filas(base.gestion(), QStringLiteral(
        "SELECT ID, MAQUINA, USUARIO, FORMULARIO, TAREA, INGRESO, NOMBREUSUARIO, EGRESO FROM CONTROL_ACCESO"));
    ASSERT_EQ(acceso.size(), 1u);
    // The global must hold this row's Id, because the exit updates that same row.
    EXPECT_EQ(acceso[0][0].toLongLong(), gIdControlAcceso);
    EXPECT_NE(gIdControlAcceso, 0);
    EXPECT_EQ(acceso[0][1].toString(), QStringLiteral("PUESTO-07"));
    EXPECT_EQ(acceso[0][2].toString(), QStringLiteral("COMPRAS"));
    EXPECT_EQ(acceso[0][3].toString(), QStringLiteral("AVRELON"));
    EXPECT_EQ(acceso[0][4].toString(), QString());
    EXPECT_EQ(acceso[0][5].toString(), QStringLiteral("13/12/24 18:05"));
    EXPECT_EQ(acceso[0][6].toString(), QStringLiteral("compras"));
    EXPECT_TRUE(acceso[0][7].isNull());
    EXPECT_TRUE(prompts.boxes().empty());
}

TEST_F(SesionTest, StoredTimeOutValues)
{
    // A stored value is used only when it fits a 16-bit integer and is not negative. 45 is taken,
    // while 99999 and -5 both fall back to 360.
    const struct {
        const char* guardado;
        int timeOut;
    } casos[] = {
        {"45", 45},
        {"99999", 360}, // does not fit a 16-bit integer
        {"-5", 360},    // a negative time-out would mean none at all
    };
    for (const auto& c : casos) {
        // Each round leaves a single TimeOut row, and the reset below makes the start-up read it
        // afresh.
        base.estadisticas().Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        base.estadisticas().Execute(QStringLiteral(
            "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO) VALUES ('TimeOut', '%1', 'BaseDeDatos')")
                                        .arg(QString::fromLatin1(c.guardado)));
        resetGlobalModule();
        ASSERT_TRUE(inicia(lineaDeLanzamiento())) << c.guardado;
        EXPECT_EQ(gTimeOut, c.timeOut) << c.guardado;
        EXPECT_EQ(gDB().gCnn().CommandTimeout(), c.timeOut) << c.guardado;
        // Only a missing or zero value is written back.
        const auto filasTq = filas(base.estadisticas(), QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION"));
        ASSERT_EQ(filasTq.size(), 1u) << c.guardado;
        // Compared with the stored text, which proves that 99999 and -5 were not rewritten as 360.
        EXPECT_EQ(filasTq[0][0].toString(), QString::fromLatin1(c.guardado));
    }
}

// A read of the start-up refused by the server and answered other than
// Retry: one box; the stored time-out is not written over, and an unread
// setting or user row ends the start-up without a login row.
TEST_F(SesionTest, RefusedReadsTakeNoDefault)
{
    // TimeOut 45 and a user row with unit "   2" are stored, so each refused read shows which
    // value it kept.
    base.estadisticas().Execute(QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO) VALUES ('TimeOut', '45', 'BaseDeDatos')"));
    base.gestion().Execute(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, UNEGOCIO) VALUES ('compras', '   2')"));
    testkit::RecordingOpener grabador;
    // Each of three reads is refused with a lock time-out and its single box is answered Ignore,
    // then Abort. A refused TimeOut read lets the start-up go on with 360 and a login row. A
    // refused setting or user read ends it with no row and leaves gUNegocio empty.
    for (const int respuesta : {ui::answer::vbIgnore, ui::answer::vbAbort}) {
        for (const char* negada : {"'TimeOut'", "'USA_STK_STOCK_UDKG'", "ta_usuarios  with(nolock)  where Nombre"}) {
            SCOPED_TRACE(std::string(negada) + ", answered " + std::to_string(respuesta));
            resetGlobalModule();
            // The refusal applies to statements whose text contains this fragment. It is cleared
            // right after the call so the checks' own queries run normally.
            grabador.state().failuresByText.insert(QString::fromLatin1(negada), {testkit::lockTimeOut()});
            testkit::ScriptedPrompter operador;
            operador.answerEvery(respuesta);
            const bool iniciada = inicia(lineaDeLanzamiento());
            grabador.state().failuresByText.clear();
            EXPECT_EQ(operador.boxes().size(), 1u);
            const bool timeOut = QLatin1String(negada) == QLatin1String("'TimeOut'");
            EXPECT_EQ(iniciada, timeOut);
            EXPECT_EQ(filas(base.gestion(), QStringLiteral("SELECT ID FROM CONTROL_ACCESO")).size(), timeOut ? 1u : 0u);
            // The stored 45 survives every case: a read that failed never writes its default back.
            EXPECT_EQ(filas(base.estadisticas(), QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION"))[0][0],
                      QVariant(QStringLiteral("45")));
            EXPECT_EQ(gTimeOut, timeOut ? 360 : 45);
            EXPECT_EQ(gUNegocio, timeOut ? QStringLiteral("   2") : QString());
            // Empties the login table so the next round counts from zero again.
            base.gestion().Execute(QStringLiteral("DELETE FROM CONTROL_ACCESO"));
        }
    }
}

TEST_F(SesionTest, UnreachableStatisticsDatabaseLeaves360)
{
    // Deleting the statistics file makes that connection fail. The start-up goes on without it,
    // keeping the 360 default.
    QFile::remove(base.folder() + QStringLiteral("/TQ_ESTADISTICAS.sqlite"));
    ASSERT_TRUE(inicia(lineaDeLanzamiento()));
    EXPECT_FALSE(gDBEstadisticas().gOpenFlag);
    EXPECT_EQ(gTimeOut, 360);
    EXPECT_TRUE(prompts.boxes().empty()); // no dialog and no message
}

TEST_F(SesionTest, UnreachableMainDatabaseFailsWithoutALoginRow)
{
    // The connection error offers another try; the user declines.
    prompts.answer(ui::answer::vbNo);
    const QString texto = ArmaParametrosLanzamiento({QStringLiteral("TEST"), QStringLiteral("NOEXISTE"),
                                                     QStringLiteral("compras"), QString(), QString(),
                                                     QStringLiteral("compras"), QStringLiteral("1")});
    // The database file is deleted so the open fails and the offered retry is declined. No Id is
    // kept, no look-up is prepared and no login row is written.
    QFile::remove(base.folder() + QStringLiteral("/NOEXISTE.sqlite"));
    EXPECT_FALSE(inicia(texto));
    EXPECT_FALSE(gDB().gOpenFlag);
    EXPECT_EQ(gIdControlAcceso, 0);
    EXPECT_TRUE(consultas.empty());
    EXPECT_TRUE(filas(base.gestion(), QStringLiteral("SELECT ID FROM CONTROL_ACCESO")).empty());
}

// A settings file that cannot be read ends the start-up before any
// connection, with one box that names the file and says why: never taken for
// an empty one, which would send the connection to a server of that name.
TEST_F(SesionTest, UnreadableSettingsFileEndsTheStartUpSayingWhy)
{
    // Each case spoils avrelon.ini in one way. The expected box text is the fixed prefix, the path
    // and the reason, and every round ends by writing the original bytes back.
    const QString ini = base.folder() + QStringLiteral("/avrelon.ini");
    const struct {
        const char* caso;
        std::function<void()> prepara;
        const char* motivo;
    } casos[] = {
        {"oversized", [&] { agregaIni(QByteArray(2 * 1024 * 1024, ';')); }, "mide 2097"},
        {"missing", [&] { QFile::remove(ini); }, "no existe"},
        {"folder",
         [&] {
             QFile::remove(ini);
             // A folder with the file's name, so the path exists but is no file.
             QDir().mkdir(ini);
         },
         "no es un archivo"},
        {"random bytes", [&] { agregaIni(QByteArray("\x00\x93\x07\xfe", 4)); }, "no es un archivo de texto"},
    };
    // opened and written while the file can be read
    ado::Connection& gestion = base.gestion();
    const QString linea = lineaDeLanzamiento();
    QFile original(ini);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        resetGlobalModule();
        c.prepara();
        testkit::ScriptedPrompter operador;
        operador.expect(QStringLiteral("El archivo de configuración ") + ini + QStringLiteral(" no se leyó: ")
                            + QString::fromUtf8(c.motivo),
                        ui::answer::vbOK);
        EXPECT_FALSE(inicia(linea));
        EXPECT_FALSE(gDB().gOpenFlag);
        EXPECT_EQ(operador.boxes().size(), 1u);
        EXPECT_TRUE(filas(gestion, QStringLiteral("SELECT ID FROM CONTROL_ACCESO")).empty());
        // Removes the folder left by that case before the file is rewritten. For the other cases
        // there is no folder to remove.
        QDir().rmdir(ini);
        QFile restaurado(ini);
        ASSERT_TRUE(restaurado.open(QIODevice::WriteOnly | QIODevice::Truncate));
        restaurado.write(bytes);
    }
}

// The settings table unreadable: the read's one box says why (Retry reads
// again), then the start-up ends, before the lookups and the login row.
TEST_F(SesionTest, UnreadableSettingsTableEndsTheStartUpWithTheReadsBox)
{
    const QString linea = lineaDeLanzamiento();
    // The rename makes every read of the table fail. The first box is answered Retry, which reads
    // again and fails again, and the second box is answered Abort, which ends the start-up.
    base.gestion().Execute(QStringLiteral("ALTER TABLE TA_CONFIGURACION RENAME TO OTRA_CONFIGURACION"));
    prompts.expect(QStringLiteral("Ha ocurrido el Siguiente Error"), ui::answer::vbRetry)
        .expect(QStringLiteral("Ha ocurrido el Siguiente Error"), ui::answer::vbAbort);
    EXPECT_FALSE(inicia(linea));
    ASSERT_EQ(prompts.boxes().size(), 2u);
    // The second box names the missing table, compared without case.
    EXPECT_TRUE(prompts.boxes()[1].prompt.contains(QStringLiteral("TA_CONFIGURACION"), Qt::CaseInsensitive));
    EXPECT_TRUE(consultas.empty());
    EXPECT_TRUE(filas(base.gestion(), QStringLiteral("SELECT ID FROM CONTROL_ACCESO")).empty());
}

// The connection dialog, played: records that it was asked and cancels.
class AskerCancela : public db::ConnectionAsker {
public:
    // Installs this object as the connection asker and keeps the previous one, which the
    // destructor puts back. Each instance therefore affects only its own scope.
    AskerCancela() : previo(db::setConnectionAsker(this)) {}
    ~AskerCancela() override { db::setConnectionAsker(previo); }
    bool PideConexion(db::DB_Dll&, QString& dbName, QString& servidor, QString& usuario, QString&,
                      int&) override
    {
        // Records server, database and user in that order, then cancels by answering false.
        pedidos.push_back({servidor, dbName, usuario});
        return false;
    }
    std::vector<QStringList> pedidos;
    db::ConnectionAsker* previo;
};

TEST_F(SesionTest, EmptyServerOrUserAsksForTheConnection)
{
    // An empty command text, an empty server and a blank user each need the dialog exactly once,
    // and cancelling it fails the start-up.
    const QString textos[] = {
        QString(),                                                                 // no command text
        QStringLiteral("@Server=;@DbName=GESTION;@Usuario=compras;@Password=;"),   // no server
        QStringLiteral("@Server=TEST;@DbName=GESTION;@Usuario=  ;@Password=;"),    // blank user
    };
    for (const QString& texto : textos) {
        resetGlobalModule();
        AskerCancela asker;
        // The empty case is sent as a single blank, which still counts as no command text.
        EXPECT_FALSE(inicia(texto.isEmpty() ? QStringLiteral(" ") : texto)) << texto.toStdString();
        EXPECT_EQ(asker.pedidos.size(), 1u) << texto.toStdString();
    }
    EXPECT_TRUE(filas(base.gestion(), QStringLiteral("SELECT ID FROM CONTROL_ACCESO")).empty());
}

TEST_F(SesionTest, OracleServerBuildsItsConnectionString)
{
    AskerCancela asker; // an Oracle server cannot be reached here; nothing more is asked
    prompts.answer(ui::answer::vbNo);
    QString connString;
    // A server written with a leading # builds an Oracle connection string. The # is dropped from
    // gServidor, the database goes in as Data Source, and the password p=1 is kept whole after its
    // first =.
    IniciaSesion(false, QStringLiteral("@Server=#ORCL;@DbName=XE;@Usuario=u;@Password=p=1;"), connString, 3);
    EXPECT_EQ(connString, QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=u;Password=p=1;"));
    EXPECT_EQ(gDB().gServidor, QStringLiteral("ORCL"));
}

TEST_F(SesionTest, IniBranchComposesTheCommandText)
{
    agregaIni("[Inicio]\r\n"); // the defaults: user "Tarquel", no password
    AskerCancela asker;
    // Tolvaris.INI names a server without a user; the stored default user fills in.
    QFile tolvaris(base.folder() + QStringLiteral("/Tolvaris.INI"));
    ASSERT_TRUE(tolvaris.open(QIODevice::WriteOnly));
    // The section is the upper-cased machine name, a bar, the upper-cased session user and
    // BaseDeDatos. The stored server TE|ST comes back as TEST, so bars are removed from the values
    // read.
    const QString seccion = gSistema().NombreEquipo().toUpper() + QLatin1Char('|')
        + gSistema().UsuarioSesion().toUpper() + QStringLiteral("BaseDeDatos");
    tolvaris.write("[" + seccion.toUtf8() + "]\r\nServidor=TE|ST\r\nDbName=GESTION\r\n");
    tolvaris.close();

    QString connString;
    // A blank command text takes the INI branch. The cash box defaults to 1, and the dialog is
    // never asked.
    EXPECT_TRUE(IniciaSesion(true, QStringLiteral("   "), connString, 3));
    EXPECT_EQ(gDB().gServidor, QStringLiteral("TEST"));
    EXPECT_EQ(gDB().gUsuario, QStringLiteral("Tarquel"));
    EXPECT_EQ(gCaja, QStringLiteral("1"));
    EXPECT_TRUE(asker.pedidos.empty());
}

TEST_F(SesionTest, IniBranchReadsStoredValuesWithoutBars)
{
    AskerCancela asker;
    QFile tolvaris(base.folder() + QStringLiteral("/Tolvaris.INI"));
    ASSERT_TRUE(tolvaris.open(QIODevice::WriteOnly));
    // Keyed on PUESTO-07, the machine name that the first test's login row records.
    const QString seccion = QStringLiteral("PUESTO-07|") + gSistema().UsuarioSesion().toUpper()
        + QStringLiteral("BaseDeDatos");
    // The stored user and password decode to texts holding "|".
    tolvaris.write("[" + seccion.toUtf8() + "]\r\nServidor=TEST\r\nDbName=GES|TION\r\nUsuario="
                   + gUtil().Codifica(QStringLiteral("|com|pras")).toUtf8() + "\r\nUserPassWord="
                   + gUtil().Codifica(QStringLiteral("cla|ve")).toUtf8() + "\r\n");
    tolvaris.close();

    QString connString;
    // A null command text also takes the INI branch. Bars are removed from the database name and
    // from the decoded user and password.
    ASSERT_TRUE(IniciaSesion(true, QString(), connString, 3));
    EXPECT_EQ(gDB().gDBName, QStringLiteral("GESTION"));
    EXPECT_EQ(gDB().gUsuario, QStringLiteral("compras"));
    EXPECT_EQ(gDB().gUserPassWord, QStringLiteral("clave"));
    EXPECT_TRUE(asker.pedidos.empty());
}

// The login row keeps what the platform can hand over: a host name of 64
// characters whole, user names up to the column's 128, longer ones cut.
TEST_F(SesionTest, LoginRowWithLongNames)
{
    // Sixty-three characters, so appending f gives a 64-character host that the machine column
    // keeps whole and upper-cased.
    const QString host64 = QStringLiteral("estacion-de-compras-del-deposito-central-norte-0123456789-abcde");
    ASSERT_EQ(host64.size(), 63);
    // Users of 60 characters are kept whole, and the 140-character user is cut to 128. USUARIO
    // stores the name upper-cased, and NOMBREUSUARIO stores it as given.
    const struct {
        QString host;
        QString usuario;
        QString maquina;
        QString guardado;
    } casos[] = {
        {host64 + QLatin1Char('f'), QStringLiteral("compras"), host64.toUpper() + QLatin1Char('F'),
         QStringLiteral("compras")},
        {QStringLiteral("pc"), QString(60, QLatin1Char('u')), QStringLiteral("PC"), QString(60, QLatin1Char('u'))},
        {QStringLiteral("pc"), QString(140, QLatin1Char('v')), QStringLiteral("PC"), QString(128, QLatin1Char('v'))},
    };
    for (const auto& c : casos) {
        resetGlobalModule();
        base.gestion().Execute(QStringLiteral("DELETE FROM CONTROL_ACCESO"));
        // Sets the host name the start-up reads for the machine column.
        win::setComputerName(c.host);
        ASSERT_TRUE(inicia(lineaDeLanzamiento(c.usuario))) << c.host.toStdString();
        const auto acceso = filas(base.gestion(), QStringLiteral(
            "SELECT ID, MAQUINA, USUARIO, NOMBREUSUARIO FROM CONTROL_ACCESO"));
        ASSERT_EQ(acceso.size(), 1u) << c.host.toStdString();
        EXPECT_EQ(acceso[0][0].toLongLong(), gIdControlAcceso);
        EXPECT_EQ(acceso[0][1].toString(), c.maquina);
        EXPECT_EQ(acceso[0][2].toString(), c.guardado.toUpper());
        EXPECT_EQ(acceso[0][3].toString(), c.guardado);
    }
    EXPECT_TRUE(prompts.boxes().empty());
}

// The server mapping opens databases of its own folder only.
TEST_F(SesionTest, DatabaseNameCannotLeaveTheServersFolder)
{
    // A real copy in sub/ would open if the name mapping followed a separator or .., so a failed
    // open shows that the name was refused.
    QDir(base.folder()).mkdir(QStringLiteral("sub"));
    ASSERT_TRUE(QFile::copy(base.folder() + QStringLiteral("/GESTION.sqlite"),
                            base.folder() + QStringLiteral("/sub/GESTION.sqlite")));
    const QString nombres[] = {
        QStringLiteral("sub/GESTION"),
        QStringLiteral("sub\\GESTION"),
        QStringLiteral("../") + QFileInfo(base.folder()).fileName() + QStringLiteral("/GESTION"),
        QStringLiteral(".."),
    };
    for (const QString& nombre : nombres) {
        resetGlobalModule();
        prompts.answer(ui::answer::vbNo); // no other try
        const QString texto = ArmaParametrosLanzamiento({QStringLiteral("TEST"), nombre, QStringLiteral("compras"),
                                                         QString(), QString(), QStringLiteral("compras"),
                                                         QStringLiteral("1")});
        EXPECT_FALSE(inicia(texto)) << nombre.toStdString();
        EXPECT_FALSE(gDB().gOpenFlag) << nombre.toStdString();
    }
    EXPECT_TRUE(filas(base.gestion(), QStringLiteral("SELECT ID FROM CONTROL_ACCESO")).empty());
}

TEST_F(SesionTest, AlreadyOpenConnectionIsKept)
{
    // A second call keeps the open connection and the first text's server and cash box. It still
    // writes a new login row with a new Id.
    ASSERT_TRUE(inicia(lineaDeLanzamiento()));
    const long primero = gIdControlAcceso;
    // A second start-up with another command text neither reconnects nor re-reads it.
    ASSERT_TRUE(inicia(QStringLiteral("@Server=OTRO;@Caja=9;")));
    EXPECT_EQ(gDB().gServidor, QStringLiteral("TEST"));
    EXPECT_EQ(gCaja, QStringLiteral("3"));
    EXPECT_NE(gIdControlAcceso, primero);
}

} // namespace
