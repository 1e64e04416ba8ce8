// A test binary whose tests all pass and whose process then fails, as a
// fault in the clean-up at exit would: gtest's closing summary is there, only
// the exit status tells.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct FailsAtExit {
    ~FailsAtExit() { std::_Exit(EXIT_FAILURE); }
} failsAtExit;

} // namespace

TEST(SummaryThenFails, Passes)
{
    SUCCEED();
}
