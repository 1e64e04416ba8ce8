#include "platform/ado/BlockPool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr size_t kBlock = 1 << 20;

void* newBlock(size_t bytes)
{
    return std::malloc(bytes);
}

// A block given back serves the next request of its size, once; a request of
// another size finds nothing.
TEST(BlockPoolTest, ABlockGivenBackServesTheNextRequestOfItsSize)
{
    ado::BlockPool pool(4 * kBlock, 10s);
    void* block = newBlock(kBlock);
    pool.give(block, kBlock);
    EXPECT_EQ(pool.take(2 * kBlock), nullptr);
    EXPECT_EQ(pool.take(kBlock), block);
    EXPECT_EQ(pool.take(kBlock), nullptr);
    EXPECT_EQ(pool.keptBytes(), 0u);
    std::free(block);
}

// The pool never holds more than its bound: the oldest blocks are freed to
// make room, and a block larger than the bound is not kept at all.
TEST(BlockPoolTest, KeepsNoMoreThanItsBound)
{
    ado::BlockPool pool(2 * kBlock, 10s);
    void* newer = newBlock(kBlock);
    void* newest = newBlock(kBlock);
    pool.give(newBlock(kBlock), kBlock);
    pool.give(newer, kBlock);
    pool.give(newest, kBlock);
    EXPECT_EQ(pool.keptBytes(), 2 * kBlock);
    pool.give(newBlock(3 * kBlock), 3 * kBlock);
    EXPECT_EQ(pool.keptBytes(), 2 * kBlock);
    EXPECT_EQ(pool.take(3 * kBlock), nullptr);
    EXPECT_EQ(pool.take(kBlock), newest);
    EXPECT_EQ(pool.take(kBlock), newer);
    EXPECT_EQ(pool.take(kBlock), nullptr);
    std::free(newer);
    std::free(newest);
}

// Blocks left unused longer than the pool's idle time are freed the next time
// it is used.
TEST(BlockPoolTest, FreesBlocksLeftIdle)
{
    ado::BlockPool pool(4 * kBlock, 20ms);
    pool.give(newBlock(kBlock), kBlock);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(pool.take(kBlock), nullptr);
    EXPECT_EQ(pool.keptBytes(), 0u);
}

} // namespace
