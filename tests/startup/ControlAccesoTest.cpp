#include "SesionFixture.h"

#include "startup/ControlAcceso.h"

#include "db/DB_Dll.h"
#include "platform/win/SystemInfo.h"
#include "support/LinkFaults.h"
#include "support/RecordingBackend.h"

using namespace startup;

namespace {

class ControlAccesoTest : public SesionTest {
protected:
    std::vector<QVariantList> accesos()
    {
        return filas(base.gestion(), QStringLiteral(
            "SELECT ID, USUARIO, FORMULARIO, TAREA, INGRESO, EGRESO FROM CONTROL_ACCESO ORDER BY ID"));
    }
};

TEST_F(ControlAccesoTest, ExitTimeGoesOnThisRunsRowOnly)
{
    // Another run on the same database, started before and still running.
    ASSERT_TRUE(inicia(lineaDeLanzamiento(QStringLiteral("ventas"))));
    const long otro = gIdControlAcceso;
    resetGlobalModule();

    ASSERT_TRUE(inicia(lineaDeLanzamiento()));
    const long propio = gIdControlAcceso;
    ASSERT_NE(propio, otro);
    // A row the other run writes after ours must not be taken for ours.
    base.gestion().Execute(QStringLiteral("INSERT INTO CONTROL_ACCESO (USUARIO) VALUES ('OTRO')"));

    reloj.set(QDateTime(QDate(2024, 12, 13), QTime(19, 40)));
    FinalizaSesion();

    const auto filasAcceso = accesos();
    ASSERT_EQ(filasAcceso.size(), 3u);
    EXPECT_EQ(filasAcceso[0][0].toLongLong(), otro);
    EXPECT_TRUE(filasAcceso[0][5].isNull());
    EXPECT_EQ(filasAcceso[1][0].toLongLong(), propio);
    EXPECT_EQ(filasAcceso[1][1].toString(), QStringLiteral("COMPRAS"));
    EXPECT_EQ(filasAcceso[1][5].toString(), QStringLiteral("13/12/24 19:40"));
    EXPECT_TRUE(filasAcceso[2][5].isNull());
}

TEST_F(ControlAccesoTest, ExitTimeIsWrittenOnce)
{
    ASSERT_TRUE(inicia(lineaDeLanzamiento()));
    RegistraEgreso();
    reloj.set(QDateTime(QDate(2024, 12, 14), QTime(8, 0)));
    RegistraEgreso();
    EXPECT_EQ(accesos()[0][5].toString(), QStringLiteral("13/12/24 18:05"));
}

TEST_F(ControlAccesoTest, FailedInsertLeavesIdZeroAndNoExitUpdate)
{
    // A host name as long as Linux allows reaches the error table whole.
    const QString host = QString(64, QLatin1Char('h'));
    win::setComputerName(host);
    ASSERT_TRUE(inicia(lineaDeLanzamiento()));
    base.gestion().Execute(QStringLiteral(
        "CREATE TRIGGER sin_accesos BEFORE INSERT ON CONTROL_ACCESO BEGIN SELECT RAISE(ABORT, 'sin accesos'); END"));
    gIdControlAcceso = 0;
    // The script runner reports the failed insert itself.
    prompts.answer(ui::answer::vbOK);
    RegistraAcceso(QString());
    EXPECT_EQ(gIdControlAcceso, 0);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].title, QStringLiteral("Aviso al Operador!"));

    const auto errores = filas(base.gestion(), QStringLiteral("SELECT PC FROM AUX_ERR"));
    ASSERT_EQ(errores.size(), 1u);
    EXPECT_EQ(errores[0][0].toString(), host);

    RegistraEgreso();
    const auto filasAcceso = accesos();
    ASSERT_EQ(filasAcceso.size(), 1u);
    EXPECT_TRUE(filasAcceso[0][5].isNull()); // the earlier run's row is not touched
}

// The login row's commit loses its answer: the row is stored, the run keeps
// its Id without a box, and the exit time goes on that row.
TEST_F(ControlAccesoTest, ALoginRowWhoseCommitAnswerIsLostKeepsItsIdForTheExit)
{
    testkit::RecordingOpener grabador;
    ASSERT_TRUE(inicia(lineaDeLanzamiento()));
    RegistraEgreso();
    grabador.state().cutAfterText = QStringLiteral("COMMIT TRANSACTION");
    gIdControlAcceso = 0;
    RegistraAcceso(QString());
    EXPECT_EQ(grabador.state().cuts, 1);
    EXPECT_TRUE(prompts.boxes().empty());
    const auto antes = accesos();
    ASSERT_EQ(antes.size(), 2u);
    EXPECT_EQ(gIdControlAcceso, antes[1][0].toLongLong());

    reloj.set(QDateTime(QDate(2024, 12, 13), QTime(19, 40)));
    FinalizaSesion();
    EXPECT_EQ(accesos()[1][5].toString(), QStringLiteral("13/12/24 19:40"));
}

// The exit's last statement reaches the server and its answer is lost: the
// exit time stands, and the run is not told the link failed, whether the run
// knows its row's Id or finds the row by its values.
TEST_F(ControlAccesoTest, AnExitWhoseCommitAnswerIsLostIsNotToldAsFailed)
{
    testkit::RecordingOpener grabador;
    ASSERT_TRUE(inicia(lineaDeLanzamiento()));
    const long id = gIdControlAcceso;
    for (const bool conId : {true, false}) {
        SCOPED_TRACE(conId);
        gIdControlAcceso = conId ? id : 0;
        // A first exit counts the calls an exit makes; its time is then cleared.
        const int antes = grabador.state().calls;
        RegistraEgreso();
        const int llamadas = grabador.state().calls - antes;
        base.gestion().Execute(QStringLiteral("UPDATE CONTROL_ACCESO SET EGRESO = NULL"));

        grabador.state().cuts = 0;
        grabador.state().cutAfterCall = grabador.state().calls + llamadas;
        reloj.set(QDateTime(QDate(2024, 12, 13), QTime(19, conId ? 40 : 41)));
        RegistraEgreso();
        EXPECT_EQ(grabador.state().cuts, 1);
        EXPECT_TRUE(prompts.boxes().empty());
        EXPECT_EQ(accesos()[0][5].toString(), conId ? QStringLiteral("13/12/24 19:40") : QStringLiteral("13/12/24 19:41"));
        base.gestion().Execute(QStringLiteral("UPDATE CONTROL_ACCESO SET EGRESO = NULL"));
    }
}

// The Id of the new row cannot be read: the user is told, and the exit still
// finds this run's row by the values it inserted.
TEST_F(ControlAccesoTest, UnreadableIdentityIsShownAndTheExitFindsTheRow)
{
    // An earlier run of the same user and minute, already ended, and another
    // user's run still open.
    base.gestion().Execute(QStringLiteral(
        "INSERT INTO CONTROL_ACCESO (MAQUINA, USUARIO, FORMULARIO, TAREA, INGRESO, NOMBREUSUARIO, EGRESO) "
        "VALUES ('PUESTO-07', 'COMPRAS', 'AVRELON', '', '13/12/24 18:05', 'compras', '13/12/24 18:06')"));
    base.gestion().Execute(QStringLiteral(
        "INSERT INTO CONTROL_ACCESO (MAQUINA, USUARIO, FORMULARIO, TAREA, INGRESO, NOMBREUSUARIO) "
        "VALUES ('PUESTO-07', 'VENTAS', 'AVRELON', '', '13/12/24 18:05', 'ventas')"));
    testkit::RecordingOpener grabador;
    grabador.state().failuresByText.insert(
        QStringLiteral("@@IDENTITY"), {testkit::serverError(4060, QStringLiteral("42000"), QStringLiteral("sin identidad"))});
    prompts.expect(QStringLiteral("No se pudo leer el número del registro de acceso"), ui::answer::vbOK);
    ASSERT_TRUE(inicia(lineaDeLanzamiento()));
    EXPECT_EQ(gIdControlAcceso, 0);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_TRUE(prompts.boxes()[0].prompt.contains(QStringLiteral("sin identidad")));

    reloj.set(QDateTime(QDate(2024, 12, 13), QTime(19, 40)));
    FinalizaSesion();
    const auto filasAcceso = accesos();
    ASSERT_EQ(filasAcceso.size(), 3u);
    EXPECT_EQ(filasAcceso[0][5].toString(), QStringLiteral("13/12/24 18:06"));
    EXPECT_TRUE(filasAcceso[1][5].isNull());
    EXPECT_EQ(filasAcceso[2][1].toString(), QStringLiteral("COMPRAS"));
    EXPECT_EQ(filasAcceso[2][5].toString(), QStringLiteral("13/12/24 19:40"));
}

TEST_F(ControlAccesoTest, FailedExitUpdateIsShown)
{
    ASSERT_TRUE(inicia(lineaDeLanzamiento()));
    base.gestion().Execute(QStringLiteral(
        "CREATE TRIGGER sin_egresos BEFORE UPDATE ON CONTROL_ACCESO BEGIN SELECT RAISE(ABORT, 'sin egresos'); END"));
    prompts.expect(QStringLiteral("sin egresos"), ui::answer::vbOK);
    FinalizaSesion();
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].style, ui::style::vbOKOnly);
    EXPECT_TRUE(accesos()[0][5].isNull());
}

TEST_F(ControlAccesoTest, TaskComesFromTheUsersMenuOption)
{
    const struct {
        const char* formulario; // what RegistraAcceso gets; empty: the executable name
        const char* proceso;
    } casos[] = {
        {"", "AVRELON.EXE"},
        {"o'brien", "O'BRIEN.EXE"}, // the apostrophe doubled in the task query
    };
    ASSERT_TRUE(inicia(lineaDeLanzamiento()));
    for (const auto& c : casos) {
        base.gestion().Execute(QStringLiteral("DELETE FROM CONTROL_ACCESO"));
        base.gestion().Execute(QStringLiteral("DELETE FROM TA_MENU"));
        base.gestion().Execute(QStringLiteral("DELETE FROM TA_TAREAS"));
        base.gestion().Execute(QStringLiteral("INSERT INTO TA_MENU (CLAVE, PROCESO, NOMBRE) VALUES ('C1', ?, 'Compras')"),
                               QVariantList{QString::fromLatin1(c.proceso)});
        base.gestion().Execute(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('compras', 'C1')"));
        RegistraAcceso(QString::fromLatin1(c.formulario));
        const auto filasAcceso = accesos();
        ASSERT_EQ(filasAcceso.size(), 1u) << c.proceso;
        EXPECT_EQ(filasAcceso[0][3].toString(), QStringLiteral("COMPRAS")) << c.proceso;
    }
}

// The task read refused by the server: one box. Retry records the row under
// the user's task; Ignore and Abort still record the login, under no task
// (never one guessed for it: this user's fallback would be the program).
TEST_F(ControlAccesoTest, RefusedTaskReadRecordsTheLoginWithoutATask)
{
    testkit::RecordingOpener grabador;
    ASSERT_TRUE(inicia(lineaDeLanzamiento(QStringLiteral("GESTION")))); // its task without a menu option: AVRELON
    base.gestion().Execute(QStringLiteral("INSERT INTO TA_MENU (CLAVE, PROCESO, NOMBRE) VALUES ('C1', 'AVRELON.EXE', 'Compras')"));
    base.gestion().Execute(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('GESTION', 'C1')"));
    for (const int respuesta : {ui::answer::vbRetry, ui::answer::vbIgnore, ui::answer::vbAbort}) {
        SCOPED_TRACE(respuesta);
        base.gestion().Execute(QStringLiteral("DELETE FROM CONTROL_ACCESO"));
        gIdControlAcceso = 0;
        testkit::ScriptedPrompter operador;
        operador.answerEvery(respuesta);
        testkit::arm(grabador.state(), {testkit::LinkFault::Kind::RefusedOnce, 1, respuesta});
        RegistraAcceso(QString());
        testkit::disarm(grabador.state());
        EXPECT_EQ(operador.boxes().size(), 1u);
        const auto filasAcceso = accesos();
        ASSERT_EQ(filasAcceso.size(), 1u);
        EXPECT_EQ(filasAcceso[0][0].toLongLong(), gIdControlAcceso);
        EXPECT_EQ(filasAcceso[0][3].toString(),
                  respuesta == ui::answer::vbRetry ? QStringLiteral("COMPRAS") : QString());
    }
}

TEST_F(ControlAccesoTest, TaskWithoutMenuOption)
{
    struct {
        const char* usuario;
        const char* ini;
        const char* tarea;
    } casos[] = {
        {"compras", "", ""},
        {"GESTION", "", "AVRELON"},                         // user named as the database
        {"SUPERVISOR TARQUEL MC", "", "AVRELON"},           // the default supervisor
        {"jefe", "[Inicio]\r\nUsuarioSupervisor=Jefe\r\n", "AVRELON"},
    };
    for (const auto& c : casos) {
        resetGlobalModule();
        base.gestion().Execute(QStringLiteral("DELETE FROM CONTROL_ACCESO"));
        if (*c.ini)
            agregaIni(c.ini);
        ASSERT_TRUE(inicia(lineaDeLanzamiento(QString::fromLatin1(c.usuario))));
        EXPECT_EQ(accesos()[0][3].toString(), QString::fromLatin1(c.tarea)) << c.usuario;
    }
}

TEST_F(ControlAccesoTest, AliasTableOfOtherPrograms)
{
    agregaIni("[AliasProgramas]\r\nAVRELONB=AVRELON\r\nAVRELONC=*SINTAREA\r\nAVRELOND=*NOREGISTRA\r\n");
    // The program logged without a task has a menu option all the same.
    base.gestion().Execute(QStringLiteral("INSERT INTO TA_MENU (CLAVE, PROCESO, NOMBRE) VALUES ('C1', 'AVRELON', 'Compras')"));
    base.gestion().Execute(QStringLiteral("INSERT INTO TA_MENU (CLAVE, PROCESO, NOMBRE) VALUES ('C2', 'AVRELONC.EXE', 'Compras')"));
    base.gestion().Execute(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('compras', 'C1')"));
    base.gestion().Execute(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('compras', 'C2')"));
    ASSERT_TRUE(inicia(lineaDeLanzamiento()));
    base.gestion().Execute(QStringLiteral("DELETE FROM CONTROL_ACCESO"));

    RegistraAcceso(QStringLiteral("avrelonb"));
    RegistraAcceso(QStringLiteral("AvrelonC"));
    RegistraAcceso(QStringLiteral("AVRELOND"));
    const auto filasAcceso = accesos();
    ASSERT_EQ(filasAcceso.size(), 2u);
    EXPECT_EQ(filasAcceso[0][2].toString(), QStringLiteral("AVRELON"));
    EXPECT_EQ(filasAcceso[0][3].toString(), QStringLiteral("COMPRAS"));
    EXPECT_EQ(filasAcceso[1][2].toString(), QStringLiteral("AVRELONC"));
    EXPECT_EQ(filasAcceso[1][3].toString(), QString());
}

} // namespace
