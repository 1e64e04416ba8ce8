#include "platform/ado/LargeBlock.h"

#include <gtest/gtest.h>

#include <cstring>

#include <malloc.h>

namespace {

constexpr size_t kLargePage = size_t(2) << 20;

// A block of 2 MB or more is made at whole large pages, rounded up: given
// back, it is kept at that size, so it serves the next request of any size
// that rounds to the same pages and never one of fewer pages, which would
// write past it.
TEST(LargeBlockSizeTest, ALargeBlockIsMadeAtWholeLargePagesRoundedUp)
{
    const struct {
        size_t asked;
        size_t fewer; // a request of fewer pages than the block holds (0: none smaller)
        size_t same;  // a request of exactly the pages made
    } cases[] = {
        {kLargePage, 0, kLargePage},
        {kLargePage + 1, kLargePage, 2 * kLargePage},
        {3 * kLargePage + 5, 3 * kLargePage, 4 * kLargePage},
        {5 * kLargePage - 1, 4 * kLargePage, 5 * kLargePage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        void* made = ado::allocateBytes(c.asked);
        std::memset(made, 0x3C, c.asked);
        ado::releaseBytes(made, c.asked);
        if (c.fewer) {
            void* smaller = ado::allocateBytes(c.fewer);
            EXPECT_NE(smaller, made);
            ado::releaseBytes(smaller, c.fewer);
        }
        void* again = ado::allocateBytes(c.same);
        EXPECT_EQ(again, made);
        ado::releaseBytes(again, c.same);
    }
}

// A block of exactly 128 KB is given to the pool and taken from it: the
// next block of that size is the same memory, what was written there still
// in place (a block the C library mapped anew would read as zeros).
TEST(LargeBlockSizeTest, ABlockOfExactly128KBIsKeptAndTakenBack)
{
    // The C library's rule before it adapts to the program: a block of this
    // size is mapped for itself and unmapped when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    const size_t bytes = size_t(128) << 10;
    auto* first = static_cast<unsigned char*>(ado::allocateBytes(bytes));
    std::memset(first, 0x5A, bytes);
    ado::releaseBytes(first, bytes);
    auto* again = static_cast<unsigned char*>(ado::allocateBytes(bytes));
    EXPECT_EQ(again, first);
    EXPECT_EQ(int(again[bytes - 1]), 0x5A);
    ado::releaseBytes(again, bytes);
}

} // namespace
