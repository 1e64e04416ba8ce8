#include "platform/ado/BlockPool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr size_t kMB = size_t(1) << 20;

// A pool of 8 MB whose blocks are freed after 10 seconds unused, on a clock
// the test moves by hand.
class BlockPoolRules : public ::testing::Test {
protected:
    void* block(size_t bytes) { return std::malloc(bytes); }
    void at(std::chrono::seconds when) { now = std::chrono::steady_clock::time_point(when); }

    std::chrono::steady_clock::time_point now;
    ado::BlockPool pool{8 * kMB, 10s, [this] { return now; }};
};

// A kept block serves a request of its own size only, never a smaller nor a
// larger one, and once given back it is kept under that size again.
TEST_F(BlockPoolRules, AKeptBlockServesOnlyItsOwnSize)
{
    void* kept = block(2 * kMB);
    pool.give(kept, 2 * kMB);
    EXPECT_EQ(pool.take(kMB), nullptr);
    EXPECT_EQ(pool.take(3 * kMB), nullptr);
    EXPECT_EQ(pool.keptBytes(), 2 * kMB);
    ASSERT_EQ(pool.take(2 * kMB), kept);
    pool.give(kept, 2 * kMB);
    EXPECT_EQ(pool.keptBytes(), 2 * kMB);
    EXPECT_EQ(pool.take(kMB), nullptr);
    EXPECT_EQ(pool.take(2 * kMB), kept);
    std::free(kept);
}

// A block of exactly the bound fits; one byte more does not.
TEST_F(BlockPoolRules, ABlockOfExactlyTheBoundIsKept)
{
    void* whole = block(8 * kMB);
    pool.give(whole, 8 * kMB);
    EXPECT_EQ(pool.keptBytes(), 8 * kMB);
    EXPECT_EQ(pool.take(8 * kMB), whole);
    pool.give(whole, 8 * kMB + 1);
    EXPECT_EQ(pool.keptBytes(), 0u);
}

// A large block given to a full pool drops as many of the oldest blocks as
// its room needs, and no more.
TEST_F(BlockPoolRules, RoomIsMadeByDroppingAsManyOldBlocksAsNeeded)
{
    void* newest = nullptr;
    for (int i = 0; i < 4; ++i) {
        newest = block(2 * kMB);
        pool.give(newest, 2 * kMB);
    }
    EXPECT_EQ(pool.keptBytes(), 8 * kMB);
    void* large = block(6 * kMB);
    pool.give(large, 6 * kMB);
    EXPECT_EQ(pool.keptBytes(), 8 * kMB);
    EXPECT_EQ(pool.take(2 * kMB), newest);
    EXPECT_EQ(pool.take(2 * kMB), nullptr);
    EXPECT_EQ(pool.take(6 * kMB), large);
    std::free(newest);
    std::free(large);
}

// Each block is freed when its own idle time is up, counted from when it
// was given: a newer block outlives an older one, and a block taken and
// given back starts its time again.
TEST_F(BlockPoolRules, EachBlockIsFreedByItsOwnIdleTime)
{
    void* again = block(kMB);
    at(0s);
    pool.give(block(2 * kMB), 2 * kMB);
    pool.give(again, kMB);
    at(6s);
    pool.give(block(3 * kMB), 3 * kMB);
    at(8s);
    ASSERT_EQ(pool.take(kMB), again);
    pool.give(again, kMB);
    EXPECT_EQ(pool.keptBytes(), 6 * kMB);
    const struct {
        std::chrono::seconds when;
        size_t kept;
    } steps[] = {{9s, 6 * kMB}, {10s, 4 * kMB}, {15s, 4 * kMB}, {16s, kMB}, {17s, kMB}, {18s, 0}};
    for (const auto& step : steps) {
        at(step.when);
        EXPECT_EQ(pool.take(5 * kMB), nullptr);
        EXPECT_EQ(pool.keptBytes(), step.kept) << step.when.count() << " s";
    }
}

// The count of kept bytes follows every way a block comes and goes (given,
// taken, dropped for room, dropped idle) with blocks of different sizes.
TEST_F(BlockPoolRules, TheKeptByteCountStaysExactWithMixedSizes)
{
    enum Op { Give, Take };
    const struct {
        std::chrono::seconds when;
        Op op;
        size_t bytes;
        size_t kept;
    } steps[] = {
        {0s, Give, kMB, kMB},
        {1s, Give, 3 * kMB, 4 * kMB},
        {2s, Give, 2 * kMB, 6 * kMB},
        {3s, Take, 3 * kMB, 3 * kMB},
        {4s, Give, 4 * kMB, 7 * kMB},
        {5s, Give, 3 * kMB, 7 * kMB}, // the 1 and 2 MB blocks make room
        {6s, Take, 4 * kMB, 3 * kMB},
        {7s, Give, 2 * kMB, 5 * kMB},
        {15s, Give, kMB, 3 * kMB},    // the block given at 5 s has been idle 10 s
        {16s, Take, kMB, 2 * kMB},
        {17s, Take, 5 * kMB, 0},      // and the one given at 7 s
    };
    for (const auto& step : steps) {
        at(step.when);
        if (step.op == Give)
            pool.give(block(step.bytes), step.bytes);
        else
            std::free(pool.take(step.bytes));
        EXPECT_EQ(pool.keptBytes(), step.kept) << step.when.count() << " s";
    }
}

// With no further use of the pool, its blocks are freed when the waker calls
// back: it is asked for the time the oldest block falls idle, once until it
// calls, and again after each call while blocks remain; a call that comes
// early frees nothing and asks for the rest.
TEST_F(BlockPoolRules, AnIdlePoolIsFreedWhenItsWakerCalls)
{
    std::vector<std::chrono::steady_clock::duration> asked;
    bool promise = true;
    ado::BlockPool woken(8 * kMB, 10s, [this] { return now; }, [&](std::chrono::steady_clock::duration after) {
        asked.push_back(after);
        return promise;
    });
    using Asked = std::vector<std::chrono::steady_clock::duration>;
    enum Op { Give, Wake };
    const struct {
        std::chrono::seconds when;
        Op op;
        size_t bytes;
        size_t kept;
        Asked asked;
    } steps[] = {
        {0s, Give, kMB, kMB, {10s}},
        {4s, Give, 2 * kMB, 3 * kMB, {}}, // a call is promised already
        {10s, Wake, 0, 2 * kMB, {4s}},    // the first block freed; the second falls idle at 14 s
        {13s, Wake, 0, 2 * kMB, {1s}},    // early
        {14s, Wake, 0, 0, {}},            // nothing left to wait for
        {20s, Give, 2 * kMB, 2 * kMB, {10s}},
    };
    for (const auto& step : steps) {
        at(step.when);
        asked.clear();
        const size_t before = woken.keptBytes();
        if (step.op == Give)
            woken.give(block(step.bytes), step.bytes);
        else
            EXPECT_EQ(woken.freeIdle(), before - step.kept) << step.when.count() << " s";
        EXPECT_EQ(woken.keptBytes(), step.kept) << step.when.count() << " s";
        EXPECT_EQ(asked, step.asked) << step.when.count() << " s";
    }
    // A waker that cannot promise a call is asked again by the next block.
    promise = false;
    woken.freeIdle();
    asked.clear();
    at(25s);
    woken.give(block(kMB), kMB);
    at(26s);
    woken.give(block(kMB), kMB);
    EXPECT_EQ(asked, (Asked{5s, 4s}));
}

} // namespace
