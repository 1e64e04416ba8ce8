/*
 * Splits a stream of tokens into statements while holding only a small buffer. add() appends a
 * token, then takes tokens in order as soon as two significant tokens after them have arrived, so
 * the tests in take() can read ahead. take() tracks parenthesis depth and, at depth 0, ends the
 * statement under way before a word that starts another or at a ";". flush() hands that statement
 * to the callback and resets the per-statement facts that note() gathers, and compact() shifts the
 * buffer and its indices. finish() takes the rest without look-ahead and hands over the last
 * statement.
 */
#include "platform/ado/sqlite/dialect/ScriptSplitter.h"

#include "platform/ado/sqlite/SqlServerDialect.h"
#include "platform/ado/sqlite/dialect/Refusals.h"
#include "platform/vb/VbError.h"

#include <algorithm>
#include <utility>

namespace ado::sqlite::dialect {

namespace {

// Held tokens at most before the buffer grows: a statement of more tokens
// is rare, and a script's buffer never needs more than one statement.
constexpr qsizetype kHeldAtFirst = 1 << 16;

// After the first words `heads` of a statement, whether it is a complete
// transaction statement or SET NOCOUNT, so that `next` begins another one:
// BEGIN TRAN[SACTION] [name], COMMIT|ROLLBACK [TRAN[SACTION] [name] | WORK],
// SET NOCOUNT ON|OFF.
bool controlComplete(const Tokens& all, const QVector<int>& heads, const Token& next)
{
    if (heads.isEmpty())
        return false;
    const Token& first = all[heads[0]];
    const bool tran = heads.size() > 1 && inList(all[heads[1]], {"TRAN", "TRANSACTION"});
    // BEGIN needs TRAN; heads holds at most three indices, so with three the name is already read
    // and any next token starts anew, while with BEGIN, TRAN and a next token that isName()
    // accepts, that token joins as the name.
    if (first.isWord(QLatin1StringView("BEGIN")))
        return tran && (heads.size() > 2 || !isName(next));
    if (inList(first, {"COMMIT", "ROLLBACK"})) {
        // COMMIT or ROLLBACK alone is complete unless TRAN, TRANSACTION or WORK comes next; COMMIT
        // WORK sets no tran, so it is complete at once.
        if (heads.size() == 1)
            return !inList(next, {"TRAN", "TRANSACTION", "WORK"});
        return !tran || heads.size() > 2 || !isName(next);
    }
    if (first.isWord(QLatin1StringView("SET")) && heads.size() > 1
        && all[heads[1]].isWord(QLatin1StringView("NOCOUNT")))
        return heads.size() > 2;
    return false;
}

} // namespace

ScriptSplitter::ScriptSplitter(qint64& reads, qsizetype expected, Statement statement)
    : m_reads(reads), m_statement(std::move(statement))
{
    m_all.reserve(std::min(expected, kHeldAtFirst));
}

void ScriptSplitter::add(Token&& token)
{
    if (!token.isBlank())
        ++m_waiting;
    m_all.append(std::move(token));
    while (m_next < m_all.size() && ready(m_next)) {
        // Read before take(), because a flush inside it moves the token to another index.
        const bool significant = !m_all[m_next].isBlank();
        take(m_next++);
        m_waiting -= significant ? 1 : 0;
    }
    compact();
}

void ScriptSplitter::finish()
{
    // No more look-ahead will come, so the rest is taken as is; following() then finds nothing
    // past the buffer's end.
    while (m_next < m_all.size())
        take(m_next++);
    flush(int(m_all.size()));
}

// A word looks at most two significant tokens ahead (SET NOCOUNT ON).
bool ScriptSplitter::ready(int i) const
{
    // m_waiting includes token i when it is significant: with m_waiting 3 and i significant, 3 - 1
    // = 2, so it is ready; SET waits until NOCOUNT and ON have both come.
    return m_waiting - (m_all[i].isBlank() ? 0 : 1) >= 2;
}

void ScriptSplitter::take(int i)
{
    ++m_reads;
    // Only a significant token at depth 0 cuts: when the statement so far is a complete control
    // statement, when this token starts one, or when it is a line's first word and starts a
    // statement.
    const bool endsLast = !m_all[i].isBlank() && m_depth == 0
        && (controlComplete(m_all, m_heads, m_all[i]) || startsControl(i)
            || (m_all[i].kind == TokenKind::Word && atLineStart(i) && startsStatement(m_all[i])));
    if (endsLast) {
        i = flush(i);
        m_start = i;
    }
    const Token& tok = m_all[i];
    // Depth counts from the statement's start, since flush resets it; one "(" past MaxNesting
    // raises the server's nesting error.
    if (tok.isSymbol(QLatin1StringView("(")) && ++m_depth > SqlServerDialect::MaxNesting)
        throw DialectError(vb::errnum::NativeNestedTooDeep, kTooDeep.arg(SqlServerDialect::MaxNesting));
    if (tok.isSymbol(QLatin1StringView(")")))
        --m_depth;
    // The ";" belongs to neither side: m_start passes over it and the next compact drops it.
    // Inside a trigger body it stays in the CREATE TRIGGER statement.
    if (m_depth == 0 && tok.isSymbol(QLatin1StringView(";")) && !inTriggerBody()) {
        i = flush(i);
        m_start = i + 1;
        return;
    }
    if (!tok.isBlank())
        note(i);
}

void ScriptSplitter::note(int i)
{
    const Token& tok = m_all[i];
    if (m_first.isEmpty() && tok.kind == TokenKind::Word)
        m_first = tok.text.toUpper();
    if (m_heads.size() < 3)
        m_heads.append(i);
    if (m_depth == 0 && inList(tok, {"SELECT", "VALUES"}))
        m_sawBody = true;
    // From TRIGGER in a CREATE statement until an END at depth 0, neither words nor ";" cut the
    // statement.
    if (tok.isWord(QLatin1StringView("TRIGGER")) && m_first == QLatin1String("CREATE"))
        m_trigger = true;
    if (m_trigger && m_depth == 0 && tok.isWord(QLatin1StringView("END")))
        m_triggerEnded = true;
    m_last = i;
}

void ScriptSplitter::compact()
{
    if (m_start == 0)
        return;
    // Tokens before m_start were handed over or dropped, so every kept index shifts down by their
    // count.
    const int handed = m_start;
    std::move(m_all.begin() + handed, m_all.end(), m_all.begin());
    m_all.resize(m_all.size() - handed);
    m_next -= handed;
    m_start = 0;
    for (int& head : m_heads)
        head -= handed;
    if (m_last >= 0)
        m_last -= handed;
}

bool ScriptSplitter::atLineStart(int i) const
{
    for (int j = i - 1; j >= m_start; --j) {
        ++m_reads;
        if (m_all[j].kind == TokenKind::Space || m_all[j].kind == TokenKind::Comment)
            continue;
        return m_all[j].kind == TokenKind::Newline;
    }
    return false;
}

int ScriptSplitter::following(int i) const
{
    for (++i; i < m_all.size(); ++i) {
        ++m_reads;
        if (!m_all[i].isBlank())
            return i;
    }
    return -1;
}

bool ScriptSplitter::startsControl(int i) const
{
    const Token& word = m_all[i];
    if (m_last < 0 || inTriggerBody() || word.kind != TokenKind::Word)
        return false;
    if (inList(word, {"COMMIT", "ROLLBACK"}))
        return true;
    const int next = following(i);
    if (word.isWord(QLatin1StringView("BEGIN")))
        return next >= 0 && inList(m_all[next], {"TRAN", "TRANSACTION"});
    if (!word.isWord(QLatin1StringView("SET")) || next < 0 || !m_all[next].isWord(QLatin1StringView("NOCOUNT")))
        return false;
    const int state = following(next);
    return state >= 0 && inList(m_all[state], {"ON", "OFF"});
}

bool ScriptSplitter::startsStatement(const Token& word) const
{
    if (m_last < 0 || inTriggerBody())
        return false;
    const Token& last = m_all[m_last];
    // A word after an operator or a comma continues the expression, as with "x =" and then SELECT
    // on the next line; after ")" a word may start anew.
    const bool afterSymbol = last.kind == TokenKind::Symbol && last.text != QLatin1String(")");
    if (afterSymbol)
        return false;
    // ON DELETE / ON UPDATE of a key definition belong to the statement
    const bool definition = m_first == QLatin1String("CREATE") || m_first == QLatin1String("ALTER");
    if (definition && inList(word, {"UPDATE", "DELETE"}) && last.isWord(QLatin1StringView("ON")))
        return false;
    if (word.isWord(QLatin1StringView("SELECT"))) {
        if (inList(last, {"UNION", "ALL", "EXCEPT", "INTERSECT", "AS", "DISTINCT"}))
            return false;
        // INSERT, then SELECT on a new line, stays one statement until its SELECT or VALUES body
        // has been seen; a SELECT at a line start after that cuts.
        const bool awaitingBody = m_first == QLatin1String("INSERT") || m_first == QLatin1String("WITH");
        return !(awaitingBody && !m_sawBody);
    }
    return inList(word, {"INSERT", "UPDATE", "DELETE", "CREATE", "DROP", "ALTER", "TRUNCATE",
                         "BEGIN", "COMMIT", "ROLLBACK", "DECLARE", "EXEC", "EXECUTE", "PRINT"});
}

// The buffer itself is handed over as the statement's tokens, the tokens
// after it moved to a new one: a statement is longer than what follows it.
int ScriptSplitter::flush(int end)
{
    int at = end;
    if (m_last >= 0) {
        Tokens statement = std::exchange(m_all, Tokens());
        // Example: statement at 0..4, ";" at 5, tokens 6 and 7: the three from 5 on move to a new
        // buffer, the old one is cut to 5 tokens, and m_next 6 becomes 1.
        if (end < statement.size()) {
            m_all.reserve(statement.size());
            for (qsizetype i = end; i < statement.size(); ++i)
                m_all.append(std::move(statement[i]));
            statement.resize(end);
        }
        // Drops what precedes the statement, such as a ";" that compact has not yet removed.
        statement.remove(0, m_start);
        m_next -= end;
        at = 0;
        m_statement(std::move(statement));
    }
    m_first.clear();
    m_heads.clear();
    m_last = -1;
    m_sawBody = m_trigger = m_triggerEnded = false;
    m_depth = 0;
    return at;
}

} // namespace ado::sqlite::dialect
