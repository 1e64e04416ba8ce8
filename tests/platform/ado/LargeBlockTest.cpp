#include "platform/ado/LargeBlock.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include <malloc.h>

namespace {

constexpr size_t kLargePage = size_t(2) << 20;

// A block that can hold a large page starts on one, so the system can back it
// with large pages from its first byte; a smaller block is plain memory.
TEST(LargeBlockTest, BlocksOfALargePageOrMoreStartOnALargePage)
{
    const struct {
        size_t count;
        bool aligned;
    } cases[] = {{kLargePage / 8, true}, {kLargePage / 8 * 3 + 5, true}, {1024, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        ado::BlockPtr<quint64> block = ado::allocateBlock<quint64>(c.count);
        ASSERT_NE(block.get(), nullptr);
        if (c.aligned)
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % kLargePage, 0u);
        // Every value of the block can be written and read back.
        std::memset(block.get(), 0xA5, c.count * sizeof(quint64));
        EXPECT_EQ(block[c.count - 1], 0xA5A5A5A5A5A5A5A5ull);
    }
}

// A large result's block given back serves the next result of the same size,
// its pages still in place (what was written there is still there, where a
// block fresh from the system would read as zeros).
TEST(LargeBlockTest, ALargeBlockGivenBackServesTheNextOfItsSize)
{
    // The C library's rule before it adapts to the program: a large block
    // freed goes back to the system at once.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    const size_t count = kLargePage / 8 * 3;
    quint64* first = nullptr;
    {
        ado::BlockPtr<quint64> block = ado::allocateBlock<quint64>(count);
        first = block.get();
        std::memset(block.get(), 0x5A, count * sizeof(quint64));
    }
    ado::BlockPtr<quint64> again = ado::allocateBlock<quint64>(count);
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(again[count / 2], 0x5A5A5A5A5A5A5A5Aull);
    EXPECT_EQ(again[count - 1], 0x5A5A5A5A5A5A5A5Aull);
}

} // namespace
