// The program's application object guards its handlers: a failure out of one
// is shown in the guard's box and the program goes on.
#include "app/Programa.h"
#include "app/ServidorX.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The closing timer's handler fails when its capture cannot be written.
TEST(Guardia, AFailingHandlerShowsTheBoxAndTheProgramGoesOn)
{
    ServidorX x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    Programa programa;
    QProcessEnvironment entorno = x.entorno();
    entorno.insert(QStringLiteral("AVRELON_CIERRE_MS"), QStringLiteral("200"));
    entorno.insert(QStringLiteral("AVRELON_CAPTURA"), programa.db().folder() + QStringLiteral("/no-existe/ventana.png"));
    programa.start(entorno);

    EXPECT_TRUE(x.waitForWindow(QStringLiteral("Aviso al operador!!!"))) << "the guard's box was never shown";
    ASSERT_EQ(programa.process().state(), QProcess::Running) << "the program did not go on";
    // Still answering: a logout closes it the usual way.
    ::kill(static_cast<pid_t>(programa.process().processId()), SIGTERM);
    ASSERT_TRUE(programa.waitForEnd());
    EXPECT_EQ(programa.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.process().exitCode(), 0);
    EXPECT_FALSE(programa.egreso().isNull()) << "no exit time";
}

} // namespace
