#pragma once

#include "platform/ado/sqlite/dialect/Words.h"

#include <QString>
#include <QVector>

#include <utility>

namespace ado::sqlite::dialect {

// Finds where each statement of a script starts and ends, as index ranges
// [first, end) into the script's tokens; a ";" between statements belongs to
// none.
class ScriptSplitter {
public:
    ScriptSplitter(const Tokens& all, qint64& reads) : m_all(all), m_reads(reads) {}

    QVector<std::pair<int, int>> split();

private:
    void take(int i);
    void note(const Token& tok);

    bool inTriggerBody() const { return m_trigger && !m_triggerEnded; }

    // Blanks and comments before a word on its line leave it at the start.
    bool atLineStart(int i) const;

    // The next significant token after `i`, or null.
    const Token* following(int i) const;

    // A transaction statement or SET NOCOUNT ON|OFF after other text, on the
    // same line too: the words are reserved, so they never continue it.
    bool startsControl(int i) const;
    bool startsStatement(const Token& word) const;

    // Ends the statement running up to `end` (when it holds anything).
    void flush(int end);

    const Tokens& m_all;
    qint64& m_reads; // counted in const helpers too
    QVector<std::pair<int, int>> m_out;
    int m_start = 0;
    QString m_first;
    QVector<const Token*> m_heads; // the first significant tokens, up to three
    const Token* m_last = nullptr; // the last significant token of the statement
    int m_depth = 0;
    bool m_sawBody = false;
    bool m_trigger = false;
    bool m_triggerEnded = false;
};

} // namespace ado::sqlite::dialect
