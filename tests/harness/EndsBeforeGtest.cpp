// A test binary that ends with status 0 before gtest starts, as code run at
// start-up that ends the program would: there is neither a summary nor a
// premature-exit file; only the missing summary tells.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct EndsAtStartUp {
    EndsAtStartUp() { std::exit(EXIT_SUCCESS); }
} endsAtStartUp;

} // namespace

TEST(EndsBeforeGtest, Passes)
{
    SUCCEED();
}
