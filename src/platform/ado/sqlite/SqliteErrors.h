#pragma once

#include "platform/ado/Backend.h"

struct sqlite3;

namespace ado::sqlite {

// The failure SQLite reported on `db` (result code `rc`), in the numbers the
// program tests on SQL Server: duplicate key 2627, constraint 547, truncation
// 8152 (CHECK constraints named "len_..."), missing table 208, syntax 102,
// time-out HYT00 (a lock waited for until the command time-out too, native
// 1222); I/O and other failures of the link are E_FAIL.
ProviderFailure sqliteFailure(sqlite3* db, int rc, const QString& provider);

// A statement cancelled while it ran or waited.
ProviderFailure cancelFailure(const QString& provider);

// A failure of our own making, with one message.
ProviderFailure providerFailure(long number, const QString& description, const QString& provider,
                                const QString& sqlState, long nativeError = 0);

} // namespace ado::sqlite
