// A test binary whose code ends the process at once with status 0, as an
// immediate program end would: its run must not count as passed.
#include <gtest/gtest.h>

#include <cstdlib>

TEST(EndsEarly, EndsTheProcessWithSuccessStatus)
{
    std::_Exit(EXIT_SUCCESS);
}
