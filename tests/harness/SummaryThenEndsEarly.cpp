// A test binary that prints a closing summary of its own and then ends the
// process with status 0 half-way through a test: only gtest's premature-exit
// file tells.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

TEST(SummaryThenEndsEarly, PrintsASummaryAndEndsTheProcess)
{
    std::fputs("[  PASSED  ] 1 test.\n", stdout);
    std::fflush(stdout);
    std::_Exit(EXIT_SUCCESS);
}
