#include "platform/ado/sqlite/SqlServerDialect.h"

#include "platform/ado/SqlTokenizer.h"

#include <optional>

namespace ado::sqlite {

using sql::Token;
using sql::TokenKind;
using sql::Tokens;

namespace {

bool inList(const Token& t, std::initializer_list<const char*> words)
{
    if (t.kind != TokenKind::Word)
        return false;
    for (const char* w : words) {
        if (t.isWord(QLatin1StringView(w)))
            return true;
    }
    return false;
}

bool isComparison(const Token& t)
{
    if (t.kind != TokenKind::Symbol)
        return false;
    for (const char* op : {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"}) {
        if (t.text == QLatin1StringView(op))
            return true;
    }
    return false;
}

// One statement's tokens with the navigation the rewrites need.
class Statement {
public:
    explicit Statement(Tokens tokens) : t(std::move(tokens)) {}

    Tokens t;

    int size() const { return int(t.size()); }

    int nextSig(int i, int end = -1) const
    {
        const int stop = end < 0 ? size() : end;
        for (++i; i < stop; ++i) {
            if (!t[i].isBlank())
                return i;
        }
        return -1;
    }
    int prevSig(int i) const
    {
        for (--i; i >= 0; --i) {
            if (!t[i].isBlank())
                return i;
        }
        return -1;
    }
    int firstSig() const { return nextSig(-1); }

    // Index of the ")" closing the "(" at `open`, or the end when unbalanced.
    int matchParen(int open) const
    {
        int depth = 0;
        for (int i = open; i < size(); ++i) {
            if (t[i].isSymbol(QLatin1StringView("(")))
                ++depth;
            else if (t[i].isSymbol(QLatin1StringView(")")) && --depth == 0)
                return i;
        }
        return size();
    }

    bool sigIs(int i, const char* symbol) const
    {
        return i >= 0 && t[i].isSymbol(QLatin1StringView(symbol));
    }

    void erase(int from, int to) // inclusive
    {
        for (int i = from; i <= to && i < size(); ++i) {
            t[i].kind = TokenKind::Space;
            t[i].text.clear();
        }
    }

    // Indices of the commas at the top level of the parentheses at `open`.
    QVector<int> topCommas(int open, int close) const
    {
        QVector<int> out;
        int depth = 0;
        for (int i = open + 1; i < close; ++i) {
            if (t[i].isSymbol(QLatin1StringView("(")))
                ++depth;
            else if (t[i].isSymbol(QLatin1StringView(")")))
                --depth;
            else if (depth == 0 && t[i].isSymbol(QLatin1StringView(",")))
                out.append(i);
        }
        return out;
    }
};

// ---- splitting a script ----------------------------------------------------

// Finds where each statement of a script starts and ends, as index ranges
// [first, end) into the script's tokens; a ";" between statements belongs to
// none.
class ScriptSplitter {
public:
    explicit ScriptSplitter(const Tokens& all) : m_all(all) {}

    QVector<std::pair<int, int>> split()
    {
        for (int i = 0; i < m_all.size(); ++i)
            take(i);
        flush(int(m_all.size()));
        return m_out;
    }

private:
    void take(int i)
    {
        const Token& tok = m_all[i];
        if (tok.isSymbol(QLatin1StringView("(")))
            ++m_depth;
        else if (tok.isSymbol(QLatin1StringView(")")))
            --m_depth;
        if (m_depth == 0 && tok.isSymbol(QLatin1StringView(";")) && !inTriggerBody()) {
            flush(i);
            m_start = i + 1;
            return;
        }
        if (m_depth == 0 && tok.kind == TokenKind::Word && atLineStart(i) && startsStatement(tok)) {
            flush(i);
            m_start = i;
        }
        if (!tok.isBlank())
            note(tok);
    }

    void note(const Token& tok)
    {
        if (m_first.isEmpty() && tok.kind == TokenKind::Word)
            m_first = tok.text.toUpper();
        if (m_depth == 0 && inList(tok, {"SELECT", "VALUES"}))
            m_sawBody = true;
        if (tok.isWord(QLatin1StringView("TRIGGER")) && m_first == QLatin1String("CREATE"))
            m_trigger = true;
        if (m_trigger && m_depth == 0 && tok.isWord(QLatin1StringView("END")))
            m_triggerEnded = true;
        m_last = &tok;
    }

    bool inTriggerBody() const { return m_trigger && !m_triggerEnded; }

    bool atLineStart(int i) const
    {
        for (int j = i - 1; j >= m_start; --j) {
            if (m_all[j].kind == TokenKind::Space)
                continue;
            return m_all[j].kind == TokenKind::Newline;
        }
        return false;
    }

    bool startsStatement(const Token& word) const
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

    // Ends the statement running up to `end` (when it holds anything).
    void flush(int end)
    {
        if (m_last)
            m_out.append({m_start, end});
        m_first.clear();
        m_last = nullptr;
        m_sawBody = m_trigger = m_triggerEnded = false;
        m_depth = 0;
    }

    const Tokens& m_all;
    QVector<std::pair<int, int>> m_out;
    int m_start = 0;
    QString m_first;
    const Token* m_last = nullptr; // the last significant token of the statement
    int m_depth = 0;
    bool m_sawBody = false;
    bool m_trigger = false;
    bool m_triggerEnded = false;
};

// ---- rewrites ----------------------------------------------------------------

void normalizeNames(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        Token& tok = s.t[i];
        if (tok.kind == TokenKind::QuotedName && tok.text.startsWith(u'[')) {
            QString name = sql::nameOf(tok);
            name.replace(u'"', QLatin1String("\"\""));
            tok.text = u'"' + name + u'"';
        } else if (tok.kind == TokenKind::String && !tok.text.startsWith(u'\'')) {
            tok.text.remove(0, 1); // N'..'
        }
        const bool owner = (tok.kind == TokenKind::Word || tok.kind == TokenKind::QuotedName)
            && sql::nameOf(tok).compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0;
        if (owner && i + 1 < s.size() && s.t[i + 1].isSymbol(QLatin1StringView(".")))
            s.erase(i, i + 1);
    }
}

bool isTableHint(const Token& t)
{
    return inList(t, {"NOLOCK", "READUNCOMMITTED", "ROWLOCK", "UPDLOCK", "HOLDLOCK", "READPAST",
                      "TABLOCK", "TABLOCKX", "PAGLOCK", "XLOCK", "NOWAIT", "READCOMMITTED",
                      "REPEATABLEREAD", "SERIALIZABLE"});
}

// True when the parentheses at `open` hold only table hints and commas.
bool holdsOnlyHints(const Statement& s, int open, int close)
{
    bool any = false;
    for (int i = s.nextSig(open, close); i >= 0; i = s.nextSig(i, close)) {
        if (isTableHint(s.t[i]))
            any = true;
        else if (!s.t[i].isSymbol(QLatin1StringView(",")))
            return false;
    }
    return any;
}

void dropTableHints(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (!s.t[i].isSymbol(QLatin1StringView("(")))
            continue;
        const int close = s.matchParen(i);
        if (close >= s.size() || !holdsOnlyHints(s, i, close))
            continue;
        const int before = s.prevSig(i);
        const bool withWord = before >= 0 && s.t[before].isWord(QLatin1StringView("WITH"));
        s.erase(withWord ? before : i, close);
        if (!withWord)
            continue;
        // keep a blank where "t with(nolock)where" would glue two words
        s.t[before].text = QStringLiteral(" ");
    }
}

// BEGIN/COMMIT/ROLLBACK TRAN[SACTION] and SET NOCOUNT are replaced whole:
// the text to send instead ("" drops the statement), or nothing.
std::optional<QString> controlStatement(const Statement& s)
{
    const int first = s.firstSig();
    if (first < 0)
        return QString();
    const int second = s.nextSig(first);
    const Token& head = s.t[first];
    if (head.isWord(QLatin1StringView("BEGIN")) && second >= 0 && inList(s.t[second], {"TRAN", "TRANSACTION"}))
        return QStringLiteral("BEGIN");
    if (head.isWord(QLatin1StringView("COMMIT")))
        return QStringLiteral("COMMIT");
    if (head.isWord(QLatin1StringView("ROLLBACK")))
        return QStringLiteral("ROLLBACK");
    if (head.isWord(QLatin1StringView("SET")) && second >= 0 && s.t[second].isWord(QLatin1StringView("NOCOUNT")))
        return QString();
    return std::nullopt;
}

void addFromToDelete(Statement& s)
{
    const int first = s.firstSig();
    if (first < 0 || !s.t[first].isWord(QLatin1StringView("DELETE")))
        return;
    const int next = s.nextSig(first);
    if (next >= 0 && !s.t[next].isWord(QLatin1StringView("FROM")))
        s.t[first].after += QStringLiteral(" FROM");
}

void renameIsNull(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (s.t[i].isWord(QLatin1StringView("ISNULL")) && s.sigIs(s.nextSig(i), "("))
            s.t[i].text = QStringLiteral("IFNULL");
    }
}

// The identity the connection's last insert produced is SQLite's last rowid.
void renameIdentity(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (s.t[i].isWord(QLatin1StringView("@@IDENTITY")))
            s.t[i].text = QStringLiteral("last_insert_rowid()");
        else if (s.t[i].isWord(QLatin1StringView("SCOPE_IDENTITY")) && s.sigIs(s.nextSig(i), "("))
            s.t[i].text = QStringLiteral("last_insert_rowid");
    }
}

enum class TypeKind { Text, Integer, Real, Date, Other };

TypeKind kindOfType(const Token& t)
{
    if (inList(t, {"VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "TEXT", "NTEXT", "SYSNAME"}))
        return TypeKind::Text;
    if (inList(t, {"INT", "INTEGER", "BIGINT", "SMALLINT", "TINYINT", "BIT"}))
        return TypeKind::Integer;
    if (inList(t, {"DECIMAL", "NUMERIC", "MONEY", "SMALLMONEY", "FLOAT", "REAL"}))
        return TypeKind::Real;
    if (inList(t, {"DATETIME", "SMALLDATETIME", "DATE", "TIME", "DATETIME2"}))
        return TypeKind::Date;
    return TypeKind::Other;
}

QString affinityName(const Token& t)
{
    switch (kindOfType(t)) {
    case TypeKind::Text:
    case TypeKind::Date:
        return QStringLiteral("TEXT");
    case TypeKind::Integer:
        return QStringLiteral("INTEGER");
    case TypeKind::Real:
        return QStringLiteral("REAL");
    case TypeKind::Other:
        break;
    }
    return t.text;
}

// CONVERT(type, x[, style]) -> CAST(x AS affinity), or strftime for style 103.
void rewriteConvert(Statement& s, int at)
{
    const int open = s.nextSig(at);
    if (!s.sigIs(open, "("))
        return;
    const int close = s.matchParen(open);
    const QVector<int> commas = s.topCommas(open, close);
    const int typeAt = s.nextSig(open, close);
    if (close >= s.size() || commas.isEmpty() || typeAt < 0)
        return;
    const Token type = s.t[typeAt];
    const int exprEnd = commas.size() > 1 ? commas[1] : close;
    QString style;
    if (commas.size() > 1) {
        for (int i = commas[1] + 1; i < close; ++i)
            style += s.t[i].text;
        s.erase(commas[1], close - 1);
    }
    s.erase(open + 1, commas[0]);
    if (kindOfType(type) == TypeKind::Text && style.trimmed() == QLatin1String("103")) {
        s.t[at].text = QStringLiteral("strftime");
        s.t[open].after += QStringLiteral("'%d/%m/%Y', ");
        return;
    }
    s.t[at].text = QStringLiteral("CAST");
    s.t[exprEnd - 1].after += QStringLiteral(" AS ") + affinityName(type);
}

// CAST(x AS DATETIME) would turn a date text into a number: keep it text.
void rewriteCast(Statement& s, int at)
{
    const int open = s.nextSig(at);
    if (!s.sigIs(open, "("))
        return;
    const int close = s.matchParen(open);
    int depth = 0;
    for (int i = open + 1; i < close; ++i) {
        if (s.t[i].isSymbol(QLatin1StringView("(")))
            ++depth;
        else if (s.t[i].isSymbol(QLatin1StringView(")")))
            --depth;
        else if (depth == 0 && s.t[i].isWord(QLatin1StringView("AS"))) {
            const int type = s.nextSig(i, close);
            if (type >= 0 && kindOfType(s.t[type]) == TypeKind::Date) {
                s.t[type].text = QStringLiteral("TEXT");
                const int paren = s.nextSig(type, close);
                if (s.sigIs(paren, "("))
                    s.erase(paren, s.matchParen(paren));
            }
            return;
        }
    }
}

void rewriteConversions(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (s.t[i].isWord(QLatin1StringView("CONVERT")))
            rewriteConvert(s, i);
        else if (s.t[i].isWord(QLatin1StringView("CAST")))
            rewriteCast(s, i);
    }
}

// End of the SELECT that starts at `select`: the ")" closing its parentheses
// or the end of the statement.
int selectScopeEnd(const Statement& s, int select)
{
    int depth = 0;
    for (int i = select + 1; i < s.size(); ++i) {
        if (s.t[i].isSymbol(QLatin1StringView("(")))
            ++depth;
        else if (s.t[i].isSymbol(QLatin1StringView(")")) && depth-- == 0)
            return i;
    }
    return s.size();
}

void topToLimit(Statement& s)
{
    for (int select = 0; select < s.size(); ++select) {
        if (!s.t[select].isWord(QLatin1StringView("SELECT")))
            continue;
        int top = s.nextSig(select);
        if (top >= 0 && inList(s.t[top], {"DISTINCT", "ALL"}))
            top = s.nextSig(top);
        if (top < 0 || !s.t[top].isWord(QLatin1StringView("TOP")))
            continue;
        int count = s.nextSig(top);
        int last = count;
        if (s.sigIs(count, "(")) {
            last = s.matchParen(count);
            count = s.nextSig(count, last);
        }
        if (count < 0 || last >= s.size() || s.t[count].kind != TokenKind::Number)
            continue;
        const QString n = s.t[count].text;
        s.erase(top, last);
        const int end = selectScopeEnd(s, select);
        const int tail = s.prevSig(end);
        s.t[tail].after += QStringLiteral(" LIMIT ") + n;
    }
}

// SQLite takes plain column names on the left of SET.
void unqualifyUpdateTargets(Statement& s)
{
    const int first = s.firstSig();
    if (first < 0 || !s.t[first].isWord(QLatin1StringView("UPDATE")))
        return;
    int i = first;
    while (i >= 0 && !s.t[i].isWord(QLatin1StringView("SET")))
        i = s.nextSig(i);
    int depth = 0;
    bool atTarget = true;
    for (i = i < 0 ? s.size() : s.nextSig(i); i >= 0 && i < s.size(); i = s.nextSig(i)) {
        const Token& tok = s.t[i];
        if (tok.isSymbol(QLatin1StringView("(")))
            ++depth;
        else if (tok.isSymbol(QLatin1StringView(")")))
            --depth;
        if (depth == 0 && inList(tok, {"FROM", "WHERE"}))
            return;
        if (atTarget) {
            const int dot = s.nextSig(i);
            if (s.sigIs(dot, ".") && s.nextSig(dot) >= 0)
                s.erase(i, dot);
            atTarget = false;
        }
        if (depth == 0 && tok.isSymbol(QLatin1StringView(",")))
            atTarget = true;
    }
}

// ---- "+" between texts ----------------------------------------------------------

class Concatenation {
public:
    explicit Concatenation(Statement& s) : m_s(s) {}

    void run() { scan(-1, m_s.size()); }

private:
    // Scans the tokens strictly between `open` and `close`; returns whether the
    // range, read as one expression, is text.
    bool scan(int open, int close)
    {
        bool rangeIsText = false;
        QVector<int> pluses;
        bool chainIsText = false;
        bool operandStarted = false;
        auto endChain = [&]() {
            if (chainIsText) {
                for (int p : pluses)
                    m_s.t[p].text = QStringLiteral("||");
            }
            rangeIsText = rangeIsText || chainIsText;
            pluses.clear();
            chainIsText = false;
            operandStarted = false;
        };
        for (int i = m_s.nextSig(open, close); i >= 0; i = m_s.nextSig(i, close)) {
            const Token& tok = m_s.t[i];
            if (isSeparator(tok)) {
                endChain();
                continue;
            }
            if (operandStarted && (tok.isSymbol(QLatin1StringView("+")) || tok.isSymbol(QLatin1StringView("-")))) {
                if (tok.text == QLatin1String("+"))
                    pluses.append(i);
                operandStarted = false;
                continue;
            }
            operandStarted = true;
            int next = i;
            chainIsText = operandToken(i, close, next) || chainIsText;
            i = next;
        }
        endChain();
        return rangeIsText;
    }

    static bool isSeparator(const Token& tok)
    {
        if (tok.kind == TokenKind::Symbol)
            return tok.text == QLatin1String(",") || tok.text == QLatin1String(";") || isComparison(tok);
        return inList(tok, {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "ON", "AS", "THEN", "ELSE",
                            "WHEN", "CASE", "END", "SET", "VALUES", "BY", "HAVING", "JOIN", "IN", "LIKE",
                            "IS", "BETWEEN", "UNION", "ORDER", "GROUP", "INTO", "LIMIT", "DISTINCT",
                            "ESCAPE", "COLLATE", "EXISTS", "INNER", "LEFT", "RIGHT", "OUTER", "ALL"});
    }

    static bool isTextFunction(const Token& tok)
    {
        return inList(tok, {"LTRIM", "RTRIM", "TRIM", "UPPER", "LOWER", "SUBSTRING", "SUBSTR", "LEFT",
                            "RIGHT", "REPLACE", "STR", "REPLICATE", "SPACE", "CHAR", "NCHAR", "CONCAT",
                            "STRFTIME"});
    }

    // Reads one operand piece at `i` (advancing `next` past a parenthesised
    // part) and tells whether it makes its chain text.
    bool operandToken(int i, int close, int& next)
    {
        const Token& tok = m_s.t[i];
        if (tok.kind == TokenKind::String)
            return true;
        if (tok.isSymbol(QLatin1StringView("("))) {
            next = m_s.matchParen(i);
            return scan(i, std::min(next, close));
        }
        const int open = m_s.nextSig(i, close);
        if (tok.kind != TokenKind::Word || !m_s.sigIs(open, "("))
            return false;
        next = std::min(m_s.matchParen(open), close);
        const bool inner = scan(open, next);
        if (isTextFunction(tok))
            return true;
        if (inList(tok, {"IFNULL", "ISNULL", "COALESCE", "NULLIF"}))
            return inner;
        if (tok.isWord(QLatin1StringView("CAST")))
            return castsToText(open, next);
        return false;
    }

    // CAST(x AS VARCHAR(10)) as written, or a CONVERT rewritten above, which
    // carries its type after the expression.
    bool castsToText(int open, int close) const
    {
        int depth = 0;
        for (int i = open + 1; i < close; ++i) {
            const Token& tok = m_s.t[i];
            if (tok.isSymbol(QLatin1StringView("(")))
                ++depth;
            else if (tok.isSymbol(QLatin1StringView(")")))
                --depth;
            else if (depth == 0 && tok.isWord(QLatin1StringView("AS"))) {
                const int type = m_s.nextSig(i, close);
                return type >= 0 && kindOfType(m_s.t[type]) == TypeKind::Text;
            }
            if (depth == 0 && tok.after.endsWith(QLatin1String(" AS TEXT")))
                return true;
        }
        return false;
    }

    Statement& m_s;
};

void collateTextOperands(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        const TokenKind kind = s.t[i].kind;
        if (kind != TokenKind::String && kind != TokenKind::Parameter)
            continue;
        const int before = s.prevSig(i);
        const int after = s.nextSig(i);
        if ((before >= 0 && isComparison(s.t[before])) || (after >= 0 && isComparison(s.t[after])))
            s.t[i].after += QStringLiteral(" COLLATE SQLSERVER");
    }
}

QString translateStatement(Tokens tokens)
{
    Statement s(std::move(tokens));
    normalizeNames(s);
    dropTableHints(s);
    if (const std::optional<QString> replaced = controlStatement(s))
        return *replaced;
    addFromToDelete(s);
    renameIsNull(s);
    renameIdentity(s);
    rewriteConversions(s);
    topToLimit(s);
    unqualifyUpdateTargets(s);
    Concatenation(s).run();
    collateTextOperands(s);
    return sql::join(s.t).trimmed();
}

} // namespace

QStringList SqlServerDialect::translate(const QString& text)
{
    return translate(sql::tokenize(text));
}

QStringList SqlServerDialect::translate(Tokens tokens)
{
    QStringList out;
    for (const auto& [first, end] : ScriptSplitter(tokens).split()) {
        Tokens statement;
        if (first == 0 && end == tokens.size()) {
            statement = std::move(tokens); // the usual text of one statement
        } else {
            statement.reserve(end - first);
            for (int i = first; i < end; ++i)
                statement.append(std::move(tokens[i]));
        }
        QString translated = translateStatement(std::move(statement));
        if (!translated.isEmpty())
            out.append(translated);
    }
    return out;
}

} // namespace ado::sqlite
