#pragma once

#include <QString>

namespace ado::sql {

// How a statement text moves the transaction nesting: BEGIN TRAN[SACTION]
// opens one level, COMMIT closes one, ROLLBACK closes all. The words are read
// once per text, as SQL (not inside a literal, a quoted name or a comment),
// and kept as one step that applies to any nesting: a script of thousands of
// statements is read once, whatever is asked of it afterwards.
class TransactionWords {
public:
    explicit TransactionWords(const QString& sql);

    // The nesting after the text, from `depth` before it.
    int depthAfter(int depth) const;
    // A rollback anywhere in the text.
    bool rollsBack() const { return m_rollsBack; }

private:
    void read(const QString& sql);

    // depthAfter(d) = max((m_rollsBack ? 0 : d) + m_shift, m_floor)
    bool m_rollsBack = false;
    int m_shift = 0;
    int m_floor = 0;
};

} // namespace ado::sql
