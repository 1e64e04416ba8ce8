#pragma once

#include "platform/ado/Backend.h"

#include <QElapsedTimer>

struct sqlite3;

namespace ado::sqlite {

// Bounds the statements run while it lives by the command time-out (0: no
// limit): a lock another connection holds is waited for as long, in short
// naps, and a statement that runs past it is interrupted. A cancel
// (cancelRunningStatements) ends either at once, and the statement's
// failure is then told as a cancel.
class Deadline {
public:
    Deadline(sqlite3* db, int seconds);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    // Runs `work`, a failure it raises told as above.
    template <class Work>
    auto guard(Work&& work) -> decltype(work())
    {
        try {
            return work();
        } catch (const ProviderFailure& failure) {
            throw told(failure);
        }
    }

private:
    enum class End { None, TimedOut, Cancelled };

    static int onBusy(void* self, int count);
    static int onProgress(void* self);
    bool endNow();
    ProviderFailure told(const ProviderFailure& failure) const;

    sqlite3* m_db;
    int m_seconds;
    unsigned m_cancelMark;
    End m_end = End::None;
    QElapsedTimer m_timer;
};

} // namespace ado::sqlite
