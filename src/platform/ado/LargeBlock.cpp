#include "platform/ado/LargeBlock.h"

#include <new>

#include <sys/mman.h>

namespace ado {

void* allocateBytes(size_t bytes)
{
    constexpr size_t kLargePage = size_t(2) << 20;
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
    return p;
}

} // namespace ado
