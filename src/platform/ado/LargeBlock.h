#pragma once

#include <cstdlib>
#include <memory>
#include <new>

#include <sys/mman.h>

namespace ado {

struct FreeBlock {
    void operator()(void* p) const { std::free(p); }
};

template <typename T>
using BlockPtr = std::unique_ptr<T[], FreeBlock>;

// Uninitialised memory for `count` plain values. A block of 2 MB or more is
// aligned to and marked for large pages: first touching a large result page
// by page cost about a third of reading it.
template <typename T>
BlockPtr<T> allocateBlock(size_t count)
{
    constexpr size_t kLargePage = size_t(2) << 20;
    const size_t bytes = count * sizeof(T);
    void* p = nullptr;
    if (bytes >= kLargePage) {
        p = std::aligned_alloc(kLargePage, (bytes + kLargePage - 1) / kLargePage * kLargePage);
        if (p)
            madvise(p, bytes, MADV_HUGEPAGE); // a hint: refused or not, the memory serves
    } else {
        p = std::malloc(bytes);
    }
    if (!p)
        throw std::bad_alloc();
    return BlockPtr<T>(static_cast<T*>(p));
}

} // namespace ado
