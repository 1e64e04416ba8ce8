#include "purchase_requests/Fixture.h"

#include "platform/ado/Recordset.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// The program itself, started the way the suite starts it, on a temporary
// server. It closes itself through its own "CERRAR" once its window is shown.
TEST(Programa, StartsFromItsLaunchLineShowsTheWindowAndRecordsTheRun)
{
    testkit::TempDatabase db;
    llenaOficina(db);
    const QString programa = db.folder() + QStringLiteral("/avrelon");
    ASSERT_TRUE(QFile::copy(QStringLiteral(AVRELON_PROGRAM), programa));
    const QString captura = db.folder() + QStringLiteral("/ventana.png");

    QProcess proceso;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("AVRELON_CIERRE_MS"), QStringLiteral("300"));
    entorno.insert(QStringLiteral("AVRELON_CAPTURA"), captura);
    proceso.setProcessEnvironment(entorno);
    proceso.start(programa, {QStringLiteral("@Server=TEST;@DbName=GESTION;@Usuario=compras;@Password=;"
                                            "@UsuarioLogeado=compras;@Caja=1;")});
    ASSERT_TRUE(proceso.waitForStarted());
    // A generous watchdog: a box the program should not show would keep it up.
    if (!proceso.waitForFinished(60000)) {
        proceso.kill();
        FAIL() << "the program did not end";
    }
    EXPECT_EQ(proceso.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proceso.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(captura)) << "the window was never shown";

    ado::Recordset rs = db.gestion().Execute(QStringLiteral("SELECT USUARIO, FORMULARIO, EGRESO FROM CONTROL_ACCESO"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.value(QStringLiteral("USUARIO")).toString(), QStringLiteral("COMPRAS"));
    EXPECT_EQ(rs.value(QStringLiteral("FORMULARIO")).toString(), QStringLiteral("AVRELON"));
    EXPECT_FALSE(rs.value(QStringLiteral("EGRESO")).isNull());
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

} // namespace
