// A desktop logout or a service stop ends the program as a close does: its
// unload records the exit time of the run's login row and it ends with 0.
#include "app/Programa.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(FinDeSesion, ALogoutOrAServiceStopClosesTheProgramAndRecordsItsExit)
{
    for (const int senal : {SIGTERM, SIGHUP}) {
        Programa programa;
        programa.start();
        ASSERT_TRUE(programa.waitForLogin()) << "signal " << senal << ": no login row";
        ::kill(static_cast<pid_t>(programa.process().processId()), senal);
        ASSERT_TRUE(programa.waitForEnd()) << "signal " << senal << ": the program did not end";
        EXPECT_EQ(programa.process().exitStatus(), QProcess::NormalExit) << "signal " << senal;
        EXPECT_EQ(programa.process().exitCode(), 0) << "signal " << senal;
        EXPECT_FALSE(programa.egreso().isNull()) << "signal " << senal << ": no exit time";
    }
}

} // namespace
