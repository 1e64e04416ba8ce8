#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace ado {

struct FreeBlock {
    void operator()(void* p) const { std::free(p); }
};

template <typename T>
using BlockPtr = std::unique_ptr<T[], FreeBlock>;

// Uninitialised memory for `bytes` bytes, to be freed with std::free. A block
// of 2 MB or more is aligned to and marked for large pages: touching a large
// result page by page for the first time costs about a third of reading it.
void* allocateBytes(size_t bytes);

// Uninitialised memory for `count` plain values.
template <typename T>
BlockPtr<T> allocateBlock(size_t count)
{
    return BlockPtr<T>(static_cast<T*>(allocateBytes(count * sizeof(T))));
}

} // namespace ado
