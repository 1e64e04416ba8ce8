/*
 * Keeps statements in least-recently-used order, using a list newest first and a hash from text to
 * list position. find splices a hit to the front, which leaves list iterators valid, so the hash
 * needs no update. keep drops any old entry and, when full, finalizes the oldest.
 */
#include "platform/ado/sqlite/StatementCache.h"

namespace ado::sqlite {

StatementCache::Kept* StatementCache::find(const QString& sql)
{
    const auto found = m_index.constFind(sql);
    if (found == m_index.cend())
        return nullptr;
    m_entries.splice(m_entries.begin(), m_entries, *found);
    return &m_entries.front().second;
}

StatementCache::Kept& StatementCache::keep(const QString& sql, Kept kept)
{
    forget(sql);
    if (qsizetype(m_entries.size()) >= m_capacity) {
        m_index.remove(m_entries.back().first);
        m_entries.pop_back();
    }
    m_entries.emplace_front(sql, std::move(kept));
    m_index.insert(sql, m_entries.begin());
    return m_entries.front().second;
}

void StatementCache::forget(const QString& sql)
{
    const auto found = m_index.constFind(sql);
    if (found == m_index.cend())
        return;
    m_entries.erase(*found);
    m_index.erase(found);
}

void StatementCache::clear()
{
    m_index.clear();
    m_entries.clear();
}

} // namespace ado::sqlite
