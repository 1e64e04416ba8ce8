#include "platform/ado/BlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace ado {

BlockPool::BlockPool(size_t maxBytes, std::chrono::steady_clock::duration idle, Clock clock, Waker waker)
    : m_maxBytes(maxBytes)
    , m_idle(idle)
    , m_clock(std::move(clock))
    , m_waker(std::move(waker))
{
}

BlockPool::~BlockPool()
{
    for (const Kept& k : m_kept)
        std::free(k.block);
}

void* BlockPool::take(size_t bytes)
{
    const std::lock_guard lock(m_mutex);
    dropIdle(m_clock());
    // The newest of that size: its pages are the likeliest still in place.
    const auto found = std::find_if(m_kept.rbegin(), m_kept.rend(), [bytes](const Kept& k) { return k.bytes == bytes; });
    if (found == m_kept.rend())
        return nullptr;
    void* block = found->block;
    m_keptBytes -= bytes;
    m_kept.erase(std::next(found).base());
    return block;
}

void BlockPool::give(void* block, size_t bytes)
{
    if (bytes > m_maxBytes) {
        std::free(block);
        return;
    }
    const std::lock_guard lock(m_mutex);
    const auto now = m_clock();
    dropIdle(now);
    while (m_keptBytes + bytes > m_maxBytes)
        dropOldest();
    m_kept.push_back(Kept{block, bytes, now});
    m_keptBytes += bytes;
    if (!m_wakePromised)
        wakeForOldest(now);
}

size_t BlockPool::freeIdle()
{
    const std::lock_guard lock(m_mutex);
    const auto now = m_clock();
    const size_t before = m_keptBytes;
    m_wakePromised = false;
    dropIdle(now);
    if (!m_kept.empty())
        wakeForOldest(now);
    return before - m_keptBytes;
}

// The oldest block is the first to fall idle; a call that comes early (a
// coarse timer) frees nothing and asks again for the rest of its time.
void BlockPool::wakeForOldest(std::chrono::steady_clock::time_point now)
{
    m_wakePromised = m_waker && m_waker(m_kept.front().since + m_idle - now);
}

size_t BlockPool::keptBytes() const
{
    const std::lock_guard lock(m_mutex);
    return m_keptBytes;
}

void BlockPool::dropIdle(std::chrono::steady_clock::time_point now)
{
    while (!m_kept.empty() && now - m_kept.front().since >= m_idle)
        dropOldest();
}

void BlockPool::dropOldest()
{
    std::free(m_kept.front().block);
    m_keptBytes -= m_kept.front().bytes;
    m_kept.erase(m_kept.begin());
}

} // namespace ado
