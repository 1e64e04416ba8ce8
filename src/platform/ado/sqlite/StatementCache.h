#pragma once

#include "platform/ado/sqlite/SqliteStatement.h"

#include <QHash>
#include <QString>

#include <list>
#include <memory>
#include <utility>

namespace ado::sqlite {

// The statements of the texts run most lately on one connection, kept
// prepared for the next run of the same text: a text whose values come
// bound to its "?" markers is tokenized, translated and prepared once. Past
// `capacity` texts the one run longest ago is finalized. The owner decides
// which texts are kept and empties the cache when their translation may be
// out of date, and before its connection closes.
class StatementCache {
public:
    struct Kept {
        std::unique_ptr<SqliteStatement> statement; // reset, no values bound
        int markers;                                // "?" markers of the text as given
    };

    explicit StatementCache(qsizetype capacity) : m_capacity(capacity) {}

    // The statement kept for exactly this text, now the newest; nullptr
    // when there is none.
    Kept* find(const QString& sql);
    // Keeps `kept` for `sql`, in place of any statement kept for it before;
    // returns it, now the newest.
    Kept& keep(const QString& sql, Kept kept);
    void clear();

private:
    void forget(const QString& sql);

    using Entries = std::list<std::pair<QString, Kept>>;

    qsizetype m_capacity;
    Entries m_entries; // newest first
    QHash<QString, Entries::iterator> m_index;
};

} // namespace ado::sqlite
