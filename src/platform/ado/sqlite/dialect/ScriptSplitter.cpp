#include "platform/ado/sqlite/dialect/ScriptSplitter.h"

#include "platform/ado/sqlite/SqlServerDialect.h"
#include "platform/ado/sqlite/dialect/Refusals.h"

namespace ado::sqlite::dialect {

namespace {

// After the first words `heads` of a statement, whether it is a complete
// transaction statement or SET NOCOUNT, so that `next` begins another one:
// BEGIN TRAN[SACTION] [name], COMMIT|ROLLBACK [TRAN[SACTION] [name] | WORK],
// SET NOCOUNT ON|OFF.
bool controlComplete(const QVector<const Token*>& heads, const Token& next)
{
    if (heads.isEmpty())
        return false;
    const Token& first = *heads[0];
    const bool tran = heads.size() > 1 && inList(*heads[1], {"TRAN", "TRANSACTION"});
    if (first.isWord(QLatin1StringView("BEGIN")))
        return tran && (heads.size() > 2 || !isName(next));
    if (inList(first, {"COMMIT", "ROLLBACK"})) {
        if (heads.size() == 1)
            return !inList(next, {"TRAN", "TRANSACTION", "WORK"});
        return !tran || heads.size() > 2 || !isName(next);
    }
    if (first.isWord(QLatin1StringView("SET")) && heads.size() > 1 && heads[1]->isWord(QLatin1StringView("NOCOUNT")))
        return heads.size() > 2;
    return false;
}

} // namespace

QVector<std::pair<int, int>> ScriptSplitter::split()
{
    for (int i = 0; i < m_all.size(); ++i)
        take(i);
    flush(int(m_all.size()));
    return m_out;
}

void ScriptSplitter::take(int i)
{
    ++m_reads;
    const Token& tok = m_all[i];
    const bool endsLast = !tok.isBlank() && m_depth == 0
        && (controlComplete(m_heads, tok) || startsControl(i)
            || (tok.kind == TokenKind::Word && atLineStart(i) && startsStatement(tok)));
    if (endsLast) {
        flush(i);
        m_start = i;
    }
    if (tok.isSymbol(QLatin1StringView("(")) && ++m_depth > SqlServerDialect::MaxNesting)
        throw DialectError(kTooDeepNative, kTooDeep.arg(SqlServerDialect::MaxNesting));
    if (tok.isSymbol(QLatin1StringView(")")))
        --m_depth;
    if (m_depth == 0 && tok.isSymbol(QLatin1StringView(";")) && !inTriggerBody()) {
        flush(i);
        m_start = i + 1;
        return;
    }
    if (!tok.isBlank())
        note(tok);
}

void ScriptSplitter::note(const Token& tok)
{
    if (m_first.isEmpty() && tok.kind == TokenKind::Word)
        m_first = tok.text.toUpper();
    if (m_heads.size() < 3)
        m_heads.append(&tok);
    if (m_depth == 0 && inList(tok, {"SELECT", "VALUES"}))
        m_sawBody = true;
    if (tok.isWord(QLatin1StringView("TRIGGER")) && m_first == QLatin1String("CREATE"))
        m_trigger = true;
    if (m_trigger && m_depth == 0 && tok.isWord(QLatin1StringView("END")))
        m_triggerEnded = true;
    m_last = &tok;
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

const Token* ScriptSplitter::following(int i) const
{
    for (++i; i < m_all.size(); ++i) {
        ++m_reads;
        if (!m_all[i].isBlank())
            return &m_all[i];
    }
    return nullptr;
}

bool ScriptSplitter::startsControl(int i) const
{
    const Token& word = m_all[i];
    if (!m_last || inTriggerBody() || word.kind != TokenKind::Word)
        return false;
    if (inList(word, {"COMMIT", "ROLLBACK"}))
        return true;
    const Token* next = following(i);
    if (word.isWord(QLatin1StringView("BEGIN")))
        return next && inList(*next, {"TRAN", "TRANSACTION"});
    if (!word.isWord(QLatin1StringView("SET")) || !next || !next->isWord(QLatin1StringView("NOCOUNT")))
        return false;
    const Token* state = following(int(next - m_all.constData()));
    return state && inList(*state, {"ON", "OFF"});
}

bool ScriptSplitter::startsStatement(const Token& word) const
{
    if (!m_last || inTriggerBody())
        return false;
    const bool afterSymbol = m_last->kind == TokenKind::Symbol && m_last->text != QLatin1String(")");
    if (afterSymbol)
        return false;
    // ON DELETE / ON UPDATE of a key definition belong to the statement
    const bool definition = m_first == QLatin1String("CREATE") || m_first == QLatin1String("ALTER");
    if (definition && inList(word, {"UPDATE", "DELETE"}) && m_last->isWord(QLatin1StringView("ON")))
        return false;
    if (word.isWord(QLatin1StringView("SELECT"))) {
        if (inList(*m_last, {"UNION", "ALL", "EXCEPT", "INTERSECT", "AS", "DISTINCT"}))
            return false;
        const bool awaitingBody = m_first == QLatin1String("INSERT") || m_first == QLatin1String("WITH");
        return !(awaitingBody && !m_sawBody);
    }
    return inList(word, {"INSERT", "UPDATE", "DELETE", "CREATE", "DROP", "ALTER", "TRUNCATE",
                         "BEGIN", "COMMIT", "ROLLBACK", "DECLARE", "EXEC", "EXECUTE", "PRINT"});
}

void ScriptSplitter::flush(int end)
{
    if (m_last)
        m_out.append({m_start, end});
    m_first.clear();
    m_heads.clear();
    m_last = nullptr;
    m_sawBody = m_trigger = m_triggerEnded = false;
    m_depth = 0;
}

} // namespace ado::sqlite::dialect
