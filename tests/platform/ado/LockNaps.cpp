#include "LockNaps.h"

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace locknaps {

namespace {

std::mutex guard;
std::condition_variable napped;
int naps = 0;

sqlite3_vfs* original = nullptr;

int countedSleep(sqlite3_vfs* vfs, int microseconds)
{
    {
        const std::lock_guard lock(guard);
        ++naps;
    }
    napped.notify_all();
    return original->xSleep(vfs, microseconds);
}

// The default file system, but for a sleep that is counted first, becomes
// the default once and stays so for the rest of the run: connections opened
// meanwhile keep pointing at it.
void install()
{
    static sqlite3_vfs counting = [] {
        original = sqlite3_vfs_find(nullptr);
        sqlite3_vfs vfs = *original;
        vfs.zName = "avrelon-counted-naps";
        vfs.pNext = nullptr;
        vfs.xSleep = &countedSleep;
        return vfs;
    }();
    static const int registered = sqlite3_vfs_register(&counting, 1);
    static_cast<void>(registered);
}

} // namespace

int count()
{
    install();
    const std::lock_guard lock(guard);
    return naps;
}

bool waitPast(int seen, int boundMs)
{
    install();
    std::unique_lock lock(guard);
    return napped.wait_for(lock, std::chrono::milliseconds(boundMs), [seen] { return naps > seen; });
}

} // namespace locknaps
