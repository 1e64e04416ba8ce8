#include "platform/ado/FreedHeap.h"

#include <cstddef>

#include <malloc.h>

namespace ado {

namespace {

// The largest block the C library takes from its heap when told to.
constexpr std::size_t kKeptInHeap = std::size_t(32) << 20;

} // namespace

void keepFreedHeap()
{
    // Left to itself the library moves both bounds as blocks come and go,
    // and a script the size of the last one was mapped and faulted in afresh
    // on every run.
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, int(kKeptInHeap));
        mallopt(M_TRIM_THRESHOLD, int(2 * kKeptInHeap));
        return true;
    }();
    (void)done;
}

} // namespace ado
