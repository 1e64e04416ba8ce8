#include "platform/ado/LargeBlock.h"

#include "platform/ado/BlockPool.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <new>

#include <malloc.h>
#include <sys/mman.h>

namespace ado {

namespace {

constexpr size_t kLargePage = size_t(2) << 20;
// From this size on, the C library left to itself maps a block of its own and
// unmaps it when freed, so the next one is faulted in again: such blocks are
// kept instead.
constexpr size_t kPooled = size_t(128) << 10;

// The size a block is made and kept at: whole large pages from 2 MB on.
size_t pooledSize(size_t bytes)
{
    return bytes < kLargePage ? bytes : (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

BlockPool& largeBlocks();

// Blocks below the C library's mapping threshold (which rises as mapped
// blocks are freed) come from its heap, where a freed one stays resident:
// the heap's free pages are handed back to the system too.
void freeIdleBlocks()
{
    if (largeBlocks().freeIdle() > 0)
        malloc_trim(0);
}

// The idle blocks are freed from the event loop of the program's thread, so
// memory goes back even when no result follows. Without that loop (or asked
// from another thread) they wait for the pool's next use.
bool freeIdleLater(std::chrono::steady_clock::duration after)
{
    QCoreApplication* const app = QCoreApplication::instance();
    if (!app || app->thread() != QThread::currentThread())
        return false;
    QTimer::singleShot(std::chrono::ceil<std::chrono::milliseconds>(after), app, freeIdleBlocks);
    return true;
}

// Never destroyed: a result held by a static object still gives its blocks
// back at exit.
BlockPool& largeBlocks()
{
    static BlockPool& pool = *new BlockPool(size_t(64) << 20, std::chrono::seconds(10), std::chrono::steady_clock::now,
                                            freeIdleLater);
    return pool;
}

void* newLargeBlock(size_t bytes)
{
    void* p = std::aligned_alloc(kLargePage, bytes);
    if (p)
        madvise(p, bytes, MADV_HUGEPAGE); // a hint: refused or not, the memory serves
    return p;
}

} // namespace

void* allocateBytes(size_t bytes)
{
    void* p = nullptr;
    if (bytes >= kPooled)
        p = largeBlocks().take(pooledSize(bytes));
    if (!p)
        p = bytes >= kLargePage ? newLargeBlock(pooledSize(bytes)) : std::malloc(bytes);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void releaseBytes(void* block, size_t bytes)
{
    if (block && bytes >= kPooled)
        largeBlocks().give(block, pooledSize(bytes));
    else
        std::free(block);
}

} // namespace ado
