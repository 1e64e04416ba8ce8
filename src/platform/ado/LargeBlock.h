#pragma once

#include <cstdlib>
#include <memory>
#include <new>

namespace ado {

struct FreeBlock {
    void operator()(void* p) const { std::free(p); }
};

template <typename T>
using BlockPtr = std::unique_ptr<T[], FreeBlock>;

// Uninitialised memory for `count` plain values.
template <typename T>
BlockPtr<T> allocateBlock(size_t count)
{
    void* p = std::malloc(count * sizeof(T));
    if (!p)
        throw std::bad_alloc();
    return BlockPtr<T>(static_cast<T*>(p));
}

} // namespace ado
