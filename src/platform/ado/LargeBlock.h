#pragma once

#include <cstddef>
#include <memory>

namespace ado {

// Uninitialised memory for `bytes` bytes, given back with releaseBytes. A
// block of 2 MB or more is aligned to and marked for large pages: touching a
// large result page by page for the first time costs about a third of reading
// it. Blocks of 128 KB or more given back are kept a while for the next
// result that needs the same size (at most 64 MB in all, each for at most 10
// seconds unused, freed by the event loop when no result follows), so a
// result read again does not fault its pages in again.
void* allocateBytes(size_t bytes);
void releaseBytes(void* block, size_t bytes);

struct FreeBlock {
    size_t bytes = 0;
    void operator()(void* p) const { releaseBytes(p, bytes); }
};

template <typename T>
using BlockPtr = std::unique_ptr<T[], FreeBlock>;

// Uninitialised memory for `count` plain values.
template <typename T>
BlockPtr<T> allocateBlock(size_t count)
{
    const size_t bytes = count * sizeof(T);
    return BlockPtr<T>(static_cast<T*>(allocateBytes(bytes)), FreeBlock{bytes});
}

} // namespace ado
