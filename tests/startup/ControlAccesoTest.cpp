#include "SesionFixture.h"

#include "startup/ControlAcceso.h"

#include "db/DB_Dll.h"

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

    RegistraEgreso();
    const auto filasAcceso = accesos();
    ASSERT_EQ(filasAcceso.size(), 1u);
    EXPECT_TRUE(filasAcceso[0][5].isNull()); // the earlier run's row is not touched
}

TEST_F(ControlAccesoTest, TaskComesFromTheUsersMenuOption)
{
    base.gestion().Execute(QStringLiteral("INSERT INTO TA_MENU (CLAVE, PROCESO, NOMBRE) VALUES ('C1', 'AVRELON.EXE', 'Compras')"));
    base.gestion().Execute(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('compras', 'C1')"));
    ASSERT_TRUE(inicia(lineaDeLanzamiento()));
    EXPECT_EQ(accesos()[0][3].toString(), QStringLiteral("COMPRAS"));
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
    base.gestion().Execute(QStringLiteral("INSERT INTO TA_MENU (CLAVE, PROCESO, NOMBRE) VALUES ('C1', 'AVRELON', 'Compras')"));
    base.gestion().Execute(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('compras', 'C1')"));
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
