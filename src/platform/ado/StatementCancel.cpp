/*
 * Keeps one process-wide lock-free counter: cancelRunningStatements adds one with relaxed order,
 * and cancelCount reads it so callers can compare counts taken before and after.
 */
#include "platform/ado/StatementCancel.h"

#include <atomic>

namespace ado {

namespace {

std::atomic<unsigned> gCancels{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "a signal handler may only touch a lock-free count");

} // namespace

void cancelRunningStatements() noexcept
{
    gCancels.fetch_add(1, std::memory_order_relaxed);
}

unsigned cancelCount() noexcept
{
    return gCancels.load(std::memory_order_relaxed);
}

} // namespace ado
