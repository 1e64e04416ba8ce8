#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace ado {

// Large blocks given back, kept for the next request of the same size: a
// result read again gets memory whose pages are already in place instead of
// faulting them in one by one. It keeps at most `maxBytes` in all, the most
// recently given first, and frees a block left unused for `idle` the next time
// it is used, or when its waker calls freeIdle, whichever comes first: an idle
// program gives the memory back too. Blocks come from and go back to
// std::aligned_alloc/std::free.
class BlockPool {
public:
    // What the pool asks for the time: the steady clock, or a test's.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Asked, with the pool locked, to have freeIdle called once `after` has
    // passed; answers whether it will. While a call is promised the pool asks
    // no more; after that call, or a refusal, it asks again when it holds
    // blocks.
    using Waker = std::function<bool(std::chrono::steady_clock::duration after)>;

    BlockPool(size_t maxBytes, std::chrono::steady_clock::duration idle, Clock clock = std::chrono::steady_clock::now,
              Waker waker = {});
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A kept block of exactly `bytes`, or nullptr.
    void* take(size_t bytes);
    // Keeps the block (of `bytes`) or frees it.
    void give(void* block, size_t bytes);

    // Frees the blocks left unused for the idle time; returns their bytes.
    size_t freeIdle();

    size_t keptBytes() const;

private:
    struct Kept {
        void* block;
        size_t bytes;
        std::chrono::steady_clock::time_point since;
    };
    void dropIdle(std::chrono::steady_clock::time_point now);
    void dropOldest();
    void wakeForOldest(std::chrono::steady_clock::time_point now);

    const size_t m_maxBytes;
    const std::chrono::steady_clock::duration m_idle;
    const Clock m_clock;
    const Waker m_waker;
    mutable std::mutex m_mutex;
    std::vector<Kept> m_kept; // oldest first
    size_t m_keptBytes = 0;
    bool m_wakePromised = false;
};

} // namespace ado
