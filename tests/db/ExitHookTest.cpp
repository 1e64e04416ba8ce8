// The program's end inside a test: the test kit's main makes it a failure of
// the running test, never a quiet end of the test binary.
#include "db/ExitHook.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

void endTheProgram()
{
    try {
        db::TerminaPrograma();
    } catch (const db::ProgramaTerminado&) {
        // the routine that asked for the end stops here
    }
}

TEST(TestKitExit, ProgramEndFailsTheRunningTest)
{
    EXPECT_NONFATAL_FAILURE(endTheProgram(), "the program asked to end");
}

} // namespace
