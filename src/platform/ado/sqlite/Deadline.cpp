#include "platform/ado/sqlite/Deadline.h"

#include "platform/ado/StatementCancel.h"
#include "platform/ado/sqlite/SqliteErrors.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>

namespace ado::sqlite {

namespace {

// A cancel is seen within one nap of a lock wait.
constexpr qint64 kNapMs = 10;
// Virtual machine steps between two looks at the clock.
constexpr int kStepsPerLook = 1000;

} // namespace

Deadline::Deadline(sqlite3* db, int seconds) : m_db(db), m_seconds(std::max(0, seconds)), m_cancelMark(cancelCount())
{
    m_timer.start();
    sqlite3_busy_handler(db, &Deadline::onBusy, this);
    sqlite3_progress_handler(db, kStepsPerLook, &Deadline::onProgress, this);
}

// What runs outside a command (opening the file, a pragma) waits as long
// for a lock, without a cancel.
Deadline::~Deadline()
{
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    sqlite3_busy_timeout(m_db, m_seconds > 0 ? m_seconds * 1000 : INT_MAX);
}

// Whether the statement must stop now; the first reason found is kept.
bool Deadline::endNow()
{
    if (m_end != End::None)
        return true;
    if (cancelCount() != m_cancelMark)
        m_end = End::Cancelled;
    else if (m_seconds > 0 && m_timer.elapsed() >= qint64(m_seconds) * 1000)
        m_end = End::TimedOut;
    return m_end != End::None;
}

int Deadline::onBusy(void* self, int /*count*/)
{
    auto* d = static_cast<Deadline*>(self);
    if (d->endNow())
        return 0;
    const qint64 left = d->m_seconds > 0 ? qint64(d->m_seconds) * 1000 - d->m_timer.elapsed() : kNapMs;
    sqlite3_sleep(int(std::clamp<qint64>(left, 1, kNapMs)));
    return 1;
}

int Deadline::onProgress(void* self)
{
    return static_cast<Deadline*>(self)->endNow() ? 1 : 0;
}

ProviderFailure Deadline::told(const ProviderFailure& failure) const
{
    return m_end == End::Cancelled ? cancelFailure(failure.errors().value(0).Source) : failure;
}

} // namespace ado::sqlite
