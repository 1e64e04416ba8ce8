#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

namespace vb {

// A text as the key of a table that lives for one call: a load's read-ahead
// of codes, a cache of the cells it parsed. Qt hashes a QString with the
// process's random seed, which on some processors costs a hundred
// nanoseconds and more for a text of fewer than eight characters (most codes
// and units); the keys of these tables come from the database and the
// routine, so the unseeded hash, a few nanoseconds, serves them. Compared as
// QString compares.
struct TextKey {
    TextKey() = default;
    TextKey(const QString& text) : text(text) {} // NOLINT: stands in for the QString

    QString text;

    friend bool operator==(const TextKey& a, const TextKey& b) noexcept { return a.text == b.text; }
};

inline size_t qHash(const TextKey& key, size_t seed = 0) noexcept
{
    return qHash(QStringView(key.text), 0) ^ seed;
}

} // namespace vb
