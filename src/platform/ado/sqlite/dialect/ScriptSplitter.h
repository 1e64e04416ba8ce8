#pragma once

#include "platform/ado/sqlite/dialect/Words.h"

#include <QString>
#include <QVector>

#include <functional>

namespace ado::sqlite::dialect {

// Cuts a script into its statements as its tokens come, handing each one
// over as soon as it ends; a ";" between statements belongs to none. Only
// the statement under way and the two words after it are held, so a script
// of thousands of statements never has all its tokens at once.
class ScriptSplitter {
public:
    using Statement = std::function<void(Tokens)>;

    // `expected` tokens at most are held before the buffer grows.
    ScriptSplitter(qint64& reads, qsizetype expected, Statement statement);

    // The next token of the script.
    void add(Token&& token);
    // The script ended: the rest is handed over.
    void finish();

private:
    // Whether the token at `i` may be taken: whether the ones it looks ahead
    // to have come.
    bool ready(int i) const;
    void take(int i);
    void note(int i);
    // Drops the tokens handed over, keeping the buffer's start in use.
    void compact();

    bool inTriggerBody() const { return m_trigger && !m_triggerEnded; }

    // Blanks and comments before a word on its line leave it at the start.
    bool atLineStart(int i) const;

    // The index of the next significant token after `i`, or -1.
    int following(int i) const;

    // A transaction statement or SET NOCOUNT ON|OFF after other text, on the
    // same line too: the words are reserved, so they never continue it.
    bool startsControl(int i) const;
    bool startsStatement(const Token& word) const;

    // Ends the statement running up to `end` (when it holds anything); the
    // index `end` has afterwards.
    int flush(int end);

    qint64& m_reads; // counted in const helpers too
    Statement m_statement;
    Tokens m_all;        // the statement under way and the tokens after it
    int m_next = 0;      // the next token to take
    int m_waiting = 0;   // significant tokens from m_next on
    int m_start = 0;
    QString m_first;
    QVector<int> m_heads; // the first significant tokens, up to three
    int m_last = -1;      // the last significant token of the statement
    int m_depth = 0;
    bool m_sawBody = false;
    bool m_trigger = false;
    bool m_triggerEnded = false;
};

} // namespace ado::sqlite::dialect
