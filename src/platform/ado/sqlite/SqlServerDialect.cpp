#include "platform/ado/sqlite/SqlServerDialect.h"

#include "platform/ado/SqlTokenizer.h"

#include <QHash>

#include <algorithm>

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

// =, <, >, <>, <=, >=, !=, !< and !>, read by their characters: every
// literal of a long IN list asks about the commas beside it.
bool isComparison(const Token& t)
{
    if (t.kind != TokenKind::Symbol || t.text.isEmpty() || t.text.size() > 2)
        return false;
    const char16_t first = t.text[0].unicode();
    if (t.text.size() == 1)
        return first == u'=' || first == u'<' || first == u'>';
    const char16_t second = t.text[1].unicode();
    switch (first) {
    case u'<':
        return second == u'>' || second == u'=';
    case u'>':
        return second == u'=';
    case u'!':
        return second == u'=' || second == u'<' || second == u'>';
    default:
        return false;
    }
}

// Words that begin a statement or a clause, so never a transaction name or
// a table alias.
bool isKeyword(const Token& t)
{
    return inList(t, {"SELECT", "INSERT", "UPDATE", "DELETE", "CREATE", "DROP", "ALTER", "TRUNCATE", "BEGIN",
                      "COMMIT", "ROLLBACK", "SAVE", "DECLARE", "EXEC", "EXECUTE", "PRINT", "SET", "WITH", "IF",
                      "WHILE", "RETURN", "GO", "END", "ELSE", "TRAN", "TRANSACTION", "WORK", "USE", "MERGE",
                      "FROM", "WHERE", "JOIN", "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "ON", "GROUP",
                      "ORDER", "HAVING", "UNION", "EXCEPT", "INTERSECT", "VALUES", "DEFAULT", "AS", "LIMIT",
                      "INTO", "NATURAL", "USING", "NOT", "AND", "OR"});
}

bool isName(const Token& t)
{
    return t.kind == TokenKind::QuotedName || (t.kind == TokenKind::Word && !isKeyword(t));
}

const QString kTooDeep = QStringLiteral(
    "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller "
    "queries. (more than %1 levels of parentheses)");
constexpr long kTooDeepNative = 191;
constexpr long kSyntaxNative = 102;

// One statement's tokens with the navigation the rewrites need. Every token
// read goes through at() or edit() and is counted; the parentheses are
// paired once, so no rewrite walks a nested part to find its end.
class Statement {
public:
    Statement(Tokens tokens, qint64& reads) : m_t(std::move(tokens)), m_reads(reads) { pairParentheses(); }

    int size() const { return int(m_t.size()); }
    const Token& at(int i) const
    {
        ++m_reads;
        return m_t[i];
    }
    Token& edit(int i)
    {
        ++m_reads;
        return m_t[i];
    }
    const Tokens& tokens() const { return m_t; }

    int nextSig(int i, int end = -1) const
    {
        const int stop = end < 0 ? size() : end;
        for (++i; i < stop; ++i) {
            if (!at(i).isBlank())
                return i;
        }
        return -1;
    }
    int prevSig(int i) const
    {
        for (--i; i >= 0; --i) {
            if (!at(i).isBlank())
                return i;
        }
        return -1;
    }
    int firstSig() const { return nextSig(-1); }

    // Index of the ")" closing the "(" at `open`, or the end when unbalanced.
    int matchParen(int open) const { return m_match[open]; }
    // The ")" closing the innermost parentheses around `i`, or the end.
    int enclosingClose(int i) const { return m_parent[i] < 0 ? size() : m_match[m_parent[i]]; }
    // The next token after `i` at the same depth: a "(" is passed whole.
    int stepOver(int i) const { return at(i).isSymbol(QLatin1StringView("(")) ? m_match[i] + 1 : i + 1; }

    bool sigIs(int i, const char* symbol) const
    {
        return i >= 0 && at(i).isSymbol(QLatin1StringView(symbol));
    }

    void erase(int from, int to) // inclusive
    {
        for (int i = from; i <= to && i < size(); ++i) {
            Token& t = edit(i);
            t.kind = TokenKind::Space;
            t.text.clear();
        }
    }

    // Indices of the commas at the top level of the parentheses at `open`.
    QVector<int> topCommas(int open, int close) const
    {
        QVector<int> out;
        for (int i = open + 1; i < close; i = stepOver(i)) {
            if (at(i).isSymbol(QLatin1StringView(",")))
                out.append(i);
        }
        return out;
    }

private:
    void pairParentheses()
    {
        m_match = QVector<int>(size(), size());
        m_parent = QVector<int>(size(), -1);
        QVector<int> open;
        for (int i = 0; i < size(); ++i) {
            m_parent[i] = open.isEmpty() ? -1 : open.last();
            if (at(i).isSymbol(QLatin1StringView("("))) {
                open.append(i);
            } else if (at(i).isSymbol(QLatin1StringView(")")) && !open.isEmpty()) {
                m_match[open.last()] = i;
                open.removeLast();
            }
        }
    }

    Tokens m_t;
    qint64& m_reads;
    QVector<int> m_match;  // for each "(", its ")"
    QVector<int> m_parent; // for each token, the "(" it stands in (-1: none)
};

// ---- splitting a script ----------------------------------------------------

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

// Finds where each statement of a script starts and ends, as index ranges
// [first, end) into the script's tokens; a ";" between statements belongs to
// none.
class ScriptSplitter {
public:
    ScriptSplitter(const Tokens& all, qint64& reads) : m_all(all), m_reads(reads) {}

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

    void note(const Token& tok)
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

    bool inTriggerBody() const { return m_trigger && !m_triggerEnded; }

    // Blanks and comments before a word on its line leave it at the start.
    bool atLineStart(int i) const
    {
        for (int j = i - 1; j >= m_start; --j) {
            ++m_reads;
            if (m_all[j].kind == TokenKind::Space || m_all[j].kind == TokenKind::Comment)
                continue;
            return m_all[j].kind == TokenKind::Newline;
        }
        return false;
    }

    // The next significant token after `i`, or null.
    const Token* following(int i) const
    {
        for (++i; i < m_all.size(); ++i) {
            ++m_reads;
            if (!m_all[i].isBlank())
                return &m_all[i];
        }
        return nullptr;
    }

    // A transaction statement or SET NOCOUNT ON|OFF after other text, on the
    // same line too: the words are reserved, so they never continue it.
    bool startsControl(int i) const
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
        m_heads.clear();
        m_last = nullptr;
        m_sawBody = m_trigger = m_triggerEnded = false;
        m_depth = 0;
    }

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

// ---- rewrites ----------------------------------------------------------------

// Comments become blanks: SQLite ends a "--" comment at LF only, the server
// at CR too, and block comments nest on the server only.
void dropComments(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i).kind != TokenKind::Comment)
            continue;
        Token& t = s.edit(i);
        t.kind = TokenKind::Space;
        t.text = QStringLiteral(" ");
    }
}

void normalizeNames(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        Token& tok = s.edit(i);
        if (tok.kind == TokenKind::QuotedName && tok.text.startsWith(u'[')) {
            QString name = sql::nameOf(tok);
            name.replace(u'"', QLatin1String("\"\""));
            tok.text = u'"' + name + u'"';
        } else if (tok.kind == TokenKind::String && !tok.text.startsWith(u'\'')) {
            tok.text.remove(0, 1); // N'..'
            // 'a'N'b' are two literals; 'a''b' would be one
            if (i > 0 && s.at(i - 1).kind == TokenKind::String)
                s.edit(i - 1).after += u' ';
        }
        const bool owner = (tok.kind == TokenKind::Word || tok.kind == TokenKind::QuotedName)
            && sql::nameOf(tok).compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0;
        if (owner && i + 1 < s.size() && s.at(i + 1).isSymbol(QLatin1StringView(".")))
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
        if (isTableHint(s.at(i)))
            any = true;
        else if (!s.at(i).isSymbol(QLatin1StringView(",")))
            return false;
    }
    return any;
}

void dropTableHints(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (!s.at(i).isSymbol(QLatin1StringView("(")))
            continue;
        const int close = s.matchParen(i);
        if (close >= s.size() || !holdsOnlyHints(s, i, close))
            continue;
        const int before = s.prevSig(i);
        const bool withWord = before >= 0 && s.at(before).isWord(QLatin1StringView("WITH"));
        s.erase(withWord ? before : i, close);
        if (!withWord)
            continue;
        // keep a blank where "t with(nolock)where" would glue two words
        s.edit(before).text = QStringLiteral(" ");
    }
}

// A transaction statement or SET NOCOUNT (the splitter cut each off alone) is
// replaced whole: the text to send instead ("" drops the statement), or nothing.
std::optional<QString> controlStatement(const Statement& s)
{
    const int first = s.firstSig();
    if (first < 0)
        return QString();
    const int second = s.nextSig(first);
    const Token& head = s.at(first);
    const bool tran = second >= 0 && inList(s.at(second), {"TRAN", "TRANSACTION"});
    if (head.isWord(QLatin1StringView("BEGIN")) && tran)
        return QStringLiteral("BEGIN");
    if (head.isWord(QLatin1StringView("COMMIT")))
        return QStringLiteral("COMMIT");
    if (head.isWord(QLatin1StringView("ROLLBACK"))) {
        const int name = tran ? s.nextSig(second) : -1;
        if (name >= 0) {
            throw DialectError(kSyntaxNative, QStringLiteral(
                "Cannot roll back %1: a rollback to a savepoint or a named transaction is not supported here; "
                "nothing was run. Write ROLLBACK TRANSACTION without a name.").arg(s.at(name).text));
        }
        return QStringLiteral("ROLLBACK");
    }
    if (head.isWord(QLatin1StringView("SET")) && second >= 0 && s.at(second).isWord(QLatin1StringView("NOCOUNT")))
        return QString();
    return std::nullopt;
}

void addFromToDelete(Statement& s)
{
    const int first = s.firstSig();
    if (first < 0 || !s.at(first).isWord(QLatin1StringView("DELETE")))
        return;
    const int next = s.nextSig(first);
    if (next >= 0 && !s.at(next).isWord(QLatin1StringView("FROM")))
        s.edit(first).after += QStringLiteral(" FROM");
}

void renameIsNull(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i).isWord(QLatin1StringView("ISNULL")) && s.sigIs(s.nextSig(i), "("))
            s.edit(i).text = QStringLiteral("IFNULL");
    }
}

// The identity the connection's last insert produced is SQLite's last rowid.
void renameIdentity(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i).isWord(QLatin1StringView("@@IDENTITY")))
            s.edit(i).text = QStringLiteral("last_insert_rowid()");
        else if (s.at(i).isWord(QLatin1StringView("SCOPE_IDENTITY")) && s.sigIs(s.nextSig(i), "("))
            s.edit(i).text = QStringLiteral("last_insert_rowid");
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

// The server's styles for writing a date as text, as strftime patterns.
// SQLite's strftime writes no two-digit year, so the styles without the
// century are not here.
const QHash<QString, QString>& dateStylePatterns()
{
    static const QHash<QString, QString> patterns = {
        {QStringLiteral("101"), QStringLiteral("%m/%d/%Y")},
        {QStringLiteral("102"), QStringLiteral("%Y.%m.%d")},
        {QStringLiteral("103"), QStringLiteral("%d/%m/%Y")},
        {QStringLiteral("104"), QStringLiteral("%d.%m.%Y")},
        {QStringLiteral("105"), QStringLiteral("%d-%m-%Y")},
        {QStringLiteral("110"), QStringLiteral("%m-%d-%Y")},
        {QStringLiteral("111"), QStringLiteral("%Y/%m/%d")},
        {QStringLiteral("112"), QStringLiteral("%Y%m%d")},
        {QStringLiteral("23"), QStringLiteral("%Y-%m-%d")},
        {QStringLiteral("8"), QStringLiteral("%H:%M:%S")},
        {QStringLiteral("108"), QStringLiteral("%H:%M:%S")},
        {QStringLiteral("20"), QStringLiteral("%Y-%m-%d %H:%M:%S")},
        {QStringLiteral("120"), QStringLiteral("%Y-%m-%d %H:%M:%S")},
        {QStringLiteral("21"), QStringLiteral("%Y-%m-%d %H:%M:%f")},
        {QStringLiteral("121"), QStringLiteral("%Y-%m-%d %H:%M:%f")},
    };
    return patterns;
}

// Styles a conversion to a date may carry and still read the text as it is
// kept here: the default and the ISO forms.
bool readsDatesAsKept(const QString& style)
{
    static const QStringList kept = {QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("20"),
                                     QStringLiteral("120"), QStringLiteral("21"), QStringLiteral("121"),
                                     QStringLiteral("23"), QStringLiteral("126")};
    return kept.contains(style);
}

// What the third argument of CONVERT(type, x, style) asks for: nothing new
// (the style of a number target, or the default), a date written in a
// pattern, or something this translation cannot give, which is refused
// rather than dropped.
std::optional<QString> stylePattern(const Token& type, const QString& style)
{
    const bool integer = !style.isEmpty() && std::all_of(style.begin(), style.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    if (!integer)
        throw DialectError(kSyntaxNative, QStringLiteral(
            "CONVERT to %1 with style %2 is not supported here; nothing was run. A style is an integer constant.")
                                             .arg(type.text, style));
    const TypeKind kind = kindOfType(type);
    if (kind == TypeKind::Integer || kind == TypeKind::Real)
        return std::nullopt; // the server reads no style into a number
    if (style == QLatin1String("0") || (kind == TypeKind::Date && readsDatesAsKept(style)))
        return std::nullopt;
    if (kind == TypeKind::Text && dateStylePatterns().contains(style))
        return dateStylePatterns().value(style);
    throw DialectError(kSyntaxNative, QStringLiteral(
        "CONVERT to %1 with style %2 is not supported here; nothing was run. Supported styles: the date styles "
        "23, 101-105, 108, 110-112, 120 and 121 (8, 20, 21) to a text type, none to another type.")
                                         .arg(type.text, style));
}

// The characters a conversion to the type at `type` keeps: the length
// written after a character type, 30 when none is written (the server's
// default for CAST and CONVERT), 128 for SYSNAME; nothing for MAX, for the
// types without a length and for other types.
std::optional<int> textLength(const Statement& s, int type, int end)
{
    const Token& name = s.at(type);
    if (kindOfType(name) != TypeKind::Text || inList(name, {"TEXT", "NTEXT"}))
        return std::nullopt;
    if (name.isWord(QLatin1StringView("SYSNAME")))
        return 128;
    const int open = s.nextSig(type, end);
    if (!s.sigIs(open, "("))
        return 30;
    const int length = s.nextSig(open, end);
    bool ok = false;
    const int n = length >= 0 && s.at(length).kind == TokenKind::Number ? s.at(length).text.toInt(&ok) : 0;
    return ok ? std::optional<int>(n) : std::nullopt;
}

// SQLite keeps a text whole whatever length its type names: the call at `at`
// (its parentheses at `open` and `close`) becomes SUBSTR(call, 1, n), and
// for CHAR and NCHAR SUBSTR(call || blanks, 1, n), as the server pads them.
void applyLength(Statement& s, int at, int open, int close, int length, bool fixed)
{
    const QString call = s.at(at).text;
    s.edit(at).text = QStringLiteral("SUBSTR");
    s.edit(open).after.prepend(call + u'(');
    const QString padding = fixed ? QStringLiteral(" || '%1'").arg(QString(length, u' ')) : QString();
    s.edit(close).after += padding + QStringLiteral(", 1, %1)").arg(length);
}

bool isFixedText(const Token& type)
{
    return inList(type, {"CHAR", "NCHAR"});
}

// CONVERT(type, x[, style]) -> CAST(x AS affinity), or strftime(pattern, x)
// for a date style to a text type; the length of a character type applied.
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
    const Token type = s.at(typeAt);
    const std::optional<int> length = textLength(s, typeAt, commas[0]);
    const int exprEnd = commas.size() > 1 ? commas[1] : close;
    std::optional<QString> pattern;
    if (commas.size() > 1) {
        QString style;
        for (int i = commas[1] + 1; i < close; ++i)
            style += s.at(i).text;
        pattern = stylePattern(type, style.simplified());
        s.erase(commas[1], close - 1);
    }
    s.erase(open + 1, commas[0]);
    if (pattern) {
        s.edit(at).text = QStringLiteral("strftime");
        s.edit(open).after += u'\'' + *pattern + QStringLiteral("', ");
    } else {
        s.edit(at).text = QStringLiteral("CAST");
        s.edit(exprEnd - 1).after += QStringLiteral(" AS ") + affinityName(type);
    }
    if (length)
        applyLength(s, at, open, close, *length, isFixedText(type));
}

// SQLite would read a date text as a number under CAST(x AS DATETIME), and
// any text under CAST(x AS SYSNAME), which names no type it knows: both keep
// it text. A character type's length is applied.
void rewriteCast(Statement& s, int at)
{
    const int open = s.nextSig(at);
    if (!s.sigIs(open, "("))
        return;
    const int close = s.matchParen(open);
    for (int i = open + 1; i < close; i = s.stepOver(i)) {
        if (!s.at(i).isWord(QLatin1StringView("AS")))
            continue;
        const int type = s.nextSig(i, close);
        if (type >= 0 && kindOfType(s.at(type)) == TypeKind::Date) {
            s.edit(type).text = QStringLiteral("TEXT");
            const int paren = s.nextSig(type, close);
            if (s.sigIs(paren, "("))
                s.erase(paren, s.matchParen(paren));
        } else if (type >= 0 && close < s.size()) {
            const std::optional<int> length = textLength(s, type, close);
            if (s.at(type).isWord(QLatin1StringView("SYSNAME")))
                s.edit(type).text = QStringLiteral("TEXT");
            if (length)
                applyLength(s, at, open, close, *length, isFixedText(s.at(type)));
        }
        return;
    }
}

void rewriteConversions(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i).isWord(QLatin1StringView("CONVERT")))
            rewriteConvert(s, i);
        else if (s.at(i).isWord(QLatin1StringView("CAST")))
            rewriteCast(s, i);
    }
}

// Numeric value of a TOP count, such as "100" or "100.0".
bool isHundred(const Token& count)
{
    bool ok = false;
    return count.text.toDouble(&ok) == 100 && ok;
}

void topToLimit(Statement& s)
{
    for (int select = 0; select < s.size(); ++select) {
        if (!s.at(select).isWord(QLatin1StringView("SELECT")))
            continue;
        int top = s.nextSig(select);
        if (top >= 0 && inList(s.at(top), {"DISTINCT", "ALL"}))
            top = s.nextSig(top);
        if (top < 0 || !s.at(top).isWord(QLatin1StringView("TOP")))
            continue;
        int count = s.nextSig(top);
        int last = count;
        if (s.sigIs(count, "(")) {
            last = s.matchParen(count);
            count = s.nextSig(count, last);
        }
        if (count < 0 || last >= s.size() || s.at(count).kind != TokenKind::Number)
            continue;
        const int percent = s.nextSig(last);
        if (percent >= 0 && s.at(percent).isWord(QLatin1StringView("PERCENT"))) {
            // TOP 100 PERCENT keeps every row (views write it to allow ORDER BY)
            if (!isHundred(s.at(count))) {
                throw DialectError(kSyntaxNative, QStringLiteral(
                    "TOP %1 PERCENT is not supported here: only TOP 100 PERCENT (every row).").arg(s.at(count).text));
            }
            s.erase(top, percent);
            continue;
        }
        const QString n = s.at(count).text;
        s.erase(top, last);
        const int tail = s.prevSig(s.enclosingClose(select));
        s.edit(tail).after += QStringLiteral(" LIMIT ") + n;
    }
}

// SQLite takes plain column names on the left of SET.
void unqualifyUpdateTargets(Statement& s)
{
    const int first = s.firstSig();
    if (first < 0 || !s.at(first).isWord(QLatin1StringView("UPDATE")))
        return;
    int i = first;
    while (i >= 0 && !s.at(i).isWord(QLatin1StringView("SET")))
        i = s.nextSig(i);
    int depth = 0;
    bool atTarget = true;
    for (i = i < 0 ? s.size() : s.nextSig(i); i >= 0 && i < s.size(); i = s.nextSig(i)) {
        const Token& tok = s.at(i);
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

// What an operand of "+" is known to be.
enum class Operand { Unknown, Text, Number };

Operand ofColumn(std::optional<bool> text)
{
    if (!text)
        return Operand::Unknown;
    return *text ? Operand::Text : Operand::Number;
}

// The tables a statement names (after FROM, JOIN, UPDATE and INTO, and in the
// comma list of a FROM) with their aliases, to find the columns of "+" chains.
class TableScope {
public:
    explicit TableScope(const Statement& s) : m_s(s)
    {
        for (int i = s.firstSig(); i >= 0; i = s.nextSig(i)) {
            if (!inList(s.at(i), {"FROM", "JOIN", "UPDATE", "INTO"}))
                continue;
            const bool list = s.at(i).isWord(QLatin1StringView("FROM"));
            int at = readTable(s.nextSig(i));
            while (list && at >= 0 && s.sigIs(s.nextSig(at), ","))
                at = readTable(s.nextSig(s.nextSig(at)));
        }
    }

    // A column is what the table its qualifier names declares; a bare
    // column, what every table of the statement that has it agrees on.
    Operand kind(const QString& qualifier, const QString& column, const ColumnIsText& lookup) const
    {
        if (!qualifier.isEmpty())
            return ofColumn(lookup(m_byName.value(qualifier.toUpper(), qualifier), column));
        std::optional<Operand> agreed;
        for (const QString& table : m_tables) {
            const std::optional<bool> text = lookup(table, column);
            if (!text)
                continue;
            if (agreed && *agreed != ofColumn(text))
                return Operand::Unknown;
            agreed = ofColumn(text);
        }
        return agreed.value_or(Operand::Unknown);
    }

private:
    // Reads "table [[AS] alias]" at `at`; returns the last index read (-1: none).
    int readTable(int at)
    {
        if (at < 0 || !isName(m_s.at(at)))
            return -1;
        QString table = sql::nameOf(m_s.at(at));
        for (int dot = m_s.nextSig(at); m_s.sigIs(dot, ".") && m_s.nextSig(dot) >= 0 && isName(m_s.at(m_s.nextSig(dot)));
             dot = m_s.nextSig(at)) {
            at = m_s.nextSig(dot); // owner.table
            table = sql::nameOf(m_s.at(at));
        }
        m_tables.append(table);
        m_byName.insert(table.toUpper(), table);
        int alias = m_s.nextSig(at);
        if (alias >= 0 && m_s.at(alias).isWord(QLatin1StringView("AS")))
            alias = m_s.nextSig(alias);
        if (alias < 0 || !isName(m_s.at(alias)))
            return at;
        m_byName.insert(sql::nameOf(m_s.at(alias)).toUpper(), table);
        return alias;
    }

    const Statement& m_s;
    QStringList m_tables;
    QHash<QString, QString> m_byName; // alias or name, in capitals -> table
};

// SQL Server's "+" concatenates when its operands are texts and adds when one
// is a number (the text is converted). A chain of "+" and "-" becomes "||"
// when an operand is known text and none is a known number. Known text: a
// string literal; a text function (LTRIM, SUBSTRING, UPPER ...); CAST or
// CONVERT to a character type; ISNULL/COALESCE/NULLIF of text; a
// parenthesised text chain; a column that the catalog declares with a
// character type, found through the tables the statement names (a bare name
// through every such table that has it, which must agree). Known numbers:
// number literals, numeric casts, LEN, CHARINDEX, COUNT and the like,
// columns of other declared types. The limits: a column of a derived table,
// of a view column without a declared type, of a table the same script
// creates, a variable, a "?" marker, an aggregate such as MAX and a CASE
// expression are unknown, so two of them joined by "+" stay "+" (write "||"
// or a literal between them); a name that several tables of the statement
// declare differently is unknown too, whichever of them a subquery means.
class Concatenation {
public:
    Concatenation(Statement& s, const ColumnIsText& columnIsText) : m_s(s), m_columnIsText(columnIsText) {}

    void run()
    {
        bool anyPlus = false;
        for (int i = 0; i < m_s.size() && !anyPlus; ++i)
            anyPlus = m_s.at(i).isSymbol(QLatin1StringView("+"));
        if (anyPlus)
            scan(-1, m_s.size());
    }

private:
    struct Chain {
        QVector<int> pluses;
        bool text = false;
        bool number = false;
    };

    // Scans the tokens strictly between `open` and `close`; returns what the
    // range, read as one expression, is.
    Operand scan(int open, int close)
    {
        Operand range = Operand::Unknown;
        Chain chain;
        bool operandStarted = false;
        auto endChain = [&]() {
            const bool text = chain.text && !chain.number;
            if (text) {
                for (int p : chain.pluses)
                    m_s.edit(p).text = QStringLiteral("||");
            }
            if (text)
                range = Operand::Text;
            else if (chain.number && range == Operand::Unknown)
                range = Operand::Number;
            chain = {};
            operandStarted = false;
        };
        for (int i = m_s.nextSig(open, close); i >= 0; i = m_s.nextSig(i, close)) {
            const Token& tok = m_s.at(i);
            if (isSeparator(tok)) {
                endChain();
                continue;
            }
            if (operandStarted && (tok.isSymbol(QLatin1StringView("+")) || tok.isSymbol(QLatin1StringView("-")))) {
                if (tok.text == QLatin1String("+"))
                    chain.pluses.append(i);
                operandStarted = false;
                continue;
            }
            operandStarted = true;
            int next = i;
            const Operand kind = operand(i, close, next);
            chain.text = chain.text || kind == Operand::Text;
            chain.number = chain.number || kind == Operand::Number;
            i = next;
        }
        endChain();
        return range;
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

    static bool isNumberFunction(const Token& tok)
    {
        return inList(tok, {"LEN", "CHARINDEX", "COUNT", "DATALENGTH", "DATEDIFF", "ABS", "ROUND", "FLOOR",
                            "CEILING", "DAY", "MONTH", "YEAR"});
    }

    static Operand ofType(TypeKind kind)
    {
        if (kind == TypeKind::Text)
            return Operand::Text;
        if (kind == TypeKind::Integer || kind == TypeKind::Real)
            return Operand::Number;
        return Operand::Unknown;
    }

    // Reads one operand piece at `i` (advancing `next` past a parenthesised
    // part or a qualified name) and tells what it is.
    Operand operand(int i, int close, int& next)
    {
        const Token& tok = m_s.at(i);
        if (tok.kind == TokenKind::String)
            return Operand::Text;
        if (tok.kind == TokenKind::Number)
            return Operand::Number;
        if (tok.isSymbol(QLatin1StringView("("))) {
            next = std::min(m_s.matchParen(i), close);
            return scan(i, next);
        }
        const int open = m_s.nextSig(i, close);
        if (tok.kind == TokenKind::Word && m_s.sigIs(open, "(")) {
            next = std::min(m_s.matchParen(open), close);
            const Operand inner = scan(open, next);
            if (isTextFunction(tok))
                return Operand::Text;
            if (isNumberFunction(tok))
                return Operand::Number;
            if (inList(tok, {"IFNULL", "ISNULL", "COALESCE", "NULLIF"}))
                return inner;
            if (tok.isWord(QLatin1StringView("CAST")))
                return castKind(open, next);
            return Operand::Unknown;
        }
        if (!isName(tok))
            return Operand::Unknown;
        return column(i, close, next);
    }

    // A column name, maybe qualified, looked up in the catalog.
    Operand column(int i, int close, int& next)
    {
        QString qualifier;
        QString name = sql::nameOf(m_s.at(i));
        const int dot = m_s.nextSig(i, close);
        const int after = m_s.sigIs(dot, ".") ? m_s.nextSig(dot, close) : -1;
        if (after >= 0 && isName(m_s.at(after))) {
            qualifier = name;
            name = sql::nameOf(m_s.at(after));
            next = after;
        }
        if (!m_columnIsText)
            return Operand::Unknown;
        if (!m_scope)
            m_scope.emplace(m_s);
        return m_scope->kind(qualifier, name, m_columnIsText);
    }

    // CAST(x AS VARCHAR(10)) as written, or a CONVERT rewritten above, which
    // carries its type after the expression.
    Operand castKind(int open, int close) const
    {
        for (int i = open + 1; i < close; i = m_s.stepOver(i)) {
            const Token& tok = m_s.at(i);
            if (tok.isWord(QLatin1StringView("AS"))) {
                const int type = m_s.nextSig(i, close);
                return type >= 0 ? ofType(kindOfType(m_s.at(type))) : Operand::Unknown;
            }
            if (tok.after.endsWith(QLatin1String(" AS TEXT")))
                return Operand::Text;
            if (tok.after.endsWith(QLatin1String(" AS INTEGER")) || tok.after.endsWith(QLatin1String(" AS REAL")))
                return Operand::Number;
        }
        return Operand::Unknown;
    }

    Statement& m_s;
    const ColumnIsText& m_columnIsText;
    std::optional<TableScope> m_scope;
};

void collateTextOperands(Statement& s)
{
    for (int i = 0; i < s.size(); ++i) {
        const TokenKind kind = s.at(i).kind;
        if (kind != TokenKind::String && kind != TokenKind::Parameter)
            continue;
        const int before = s.prevSig(i);
        const int after = s.nextSig(i);
        if ((before >= 0 && isComparison(s.at(before))) || (after >= 0 && isComparison(s.at(after))))
            // Before what other passes appended (a LIMIT ending the statement),
            // or the collation would bind to that instead of the literal; a
            // blank after it when a word follows at once ('2'AND).
            s.edit(i).after.prepend(i + 1 < s.size() && !s.at(i + 1).isBlank() && s.at(i + 1).kind != TokenKind::Symbol
                                        ? QStringLiteral(" COLLATE SQLSERVER ")
                                        : QStringLiteral(" COLLATE SQLSERVER"));
    }
}

// Reads INSERT INTO table (column, ...) VALUES (value, ...)[, (value, ...)]
// where a value is a number, a negative number, a '..' string, NULL or "?":
// the rows a posting writes. No rewrite changes such a statement.
class PlainInsert {
public:
    // A value: the token at `at`, after the "-" at `minus` if there is one.
    struct Literal {
        qsizetype minus = -1;
        qsizetype at = -1;
    };

    PlainInsert(const Tokens& tokens, qint64& reads) : m_t(tokens), m_reads(reads) {}

    // The values read by matches(), in order.
    const QVector<Literal>& literals() const { return m_literals; }

    bool matches()
    {
        if (!word("INSERT") || !word("INTO") || !name() || !columns() || !word("VALUES"))
            return false;
        do {
            if (!row())
                return false;
        } while (symbol(","));
        return !next();
    }

private:
    // The next token that is not a blank; a comment counts (it is rewritten).
    const Token* next()
    {
        while (m_at < m_t.size()) {
            ++m_reads;
            const Token& t = m_t[m_at++];
            if (t.kind != TokenKind::Space && t.kind != TokenKind::Newline)
                return &t;
        }
        return nullptr;
    }
    // The next token, read only if it is what is asked for.
    template <typename Is>
    bool take(Is is)
    {
        const qsizetype at = m_at;
        const Token* t = next();
        if (t && is(*t))
            return true;
        m_at = at;
        return false;
    }
    bool word(const char* w)
    {
        return take([w](const Token& t) { return t.isWord(QLatin1StringView(w)); });
    }
    bool symbol(const char* c)
    {
        return take([c](const Token& t) { return t.isSymbol(QLatin1StringView(c)); });
    }
    // A plain name: no owner, no quotes.
    bool name()
    {
        return take([](const Token& t) { return t.kind == TokenKind::Word; }) && !symbol(".");
    }
    // A list of table hints is dropped; a list of columns is not.
    bool columns()
    {
        if (!symbol("(") || !take([](const Token& t) { return t.kind == TokenKind::Word && !isTableHint(t); }))
            return false;
        while (symbol(","))
            if (!name())
                return false;
        return symbol(")");
    }
    bool value()
    {
        Literal literal;
        if (symbol("-")) {
            literal.minus = m_at - 1;
            if (!take([](const Token& t) { return t.kind == TokenKind::Number; }))
                return false;
        } else if (!take([](const Token& t) {
                       return t.kind == TokenKind::Number || t.kind == TokenKind::Parameter
                           || (t.kind == TokenKind::String && t.text.startsWith(u'\''))
                           || t.isWord(QLatin1StringView("NULL"));
                   })) {
            return false;
        }
        literal.at = m_at - 1;
        m_literals.append(literal);
        return true;
    }
    bool row()
    {
        if (!symbol("(") || !value())
            return false;
        while (symbol(","))
            if (!value())
                return false;
        return symbol(")");
    }

    const Tokens& m_t;
    qint64& m_reads;
    qsizetype m_at = 0;
    QVector<Literal> m_literals;
};

// SQLite refused more markers than this before 3.32; an INSERT of more
// literals is rare enough to go as it stands.
constexpr qsizetype kMostBoundLiterals = 999;

// Digits, at most one "." and an exponent, all ASCII: a number SQLite reads
// as one literal.
bool plainNumber(const QString& text)
{
    int points = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'.')
            ++points;
        else if ((u < u'0' || u > u'9') && u != u'e' && u != u'E' && u != u'+' && u != u'-')
            return false;
    }
    return points <= 1;
}

// The text of a '..' literal, '' read as one quote. A literal the tokenizer
// left open runs to the end of the text, so no row of a plain INSERT closes
// after it: every literal read here is closed.
QString unquoted(const QString& literal)
{
    return literal.mid(1, literal.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
}

// The value SQLite gives a literal: an integer that fits 64 bits as that
// integer, a '..' string as its text, NULL as null; any other number as
// its text, which the statement casts to REAL (SQLite reads it then as it
// reads the literal, rounding included). Nothing for a "?" or a literal it
// would not read.
std::optional<QVariant> literalValue(const Tokens& tokens, const PlainInsert::Literal& literal)
{
    const Token& t = tokens[literal.at];
    switch (t.kind) {
    case TokenKind::String:
        return QVariant(unquoted(t.text));
    case TokenKind::Word:
        return QVariant();
    case TokenKind::Number: {
        if (!plainNumber(t.text))
            return std::nullopt;
        const QString number = literal.minus < 0 ? t.text : u'-' + t.text;
        bool whole = false;
        const qlonglong n = number.toLongLong(&whole);
        return whole ? QVariant(n) : QVariant(number);
    }
    default:
        return std::nullopt;
    }
}

// Puts a "?" in place of each literal of a plain INSERT and returns their
// values in order, so every row of one shape is one text to prepare. Empty,
// and the tokens unchanged, when a value is a "?" or is not read exactly.
QVariantList bindLiterals(Tokens& tokens, const QVector<PlainInsert::Literal>& literals)
{
    if (literals.size() > kMostBoundLiterals)
        return {};
    QVariantList values;
    values.reserve(literals.size());
    for (const PlainInsert::Literal& literal : literals) {
        std::optional<QVariant> value = literalValue(tokens, literal);
        if (!value)
            return {};
        values.append(std::move(*value));
    }
    for (qsizetype i = 0; i < literals.size(); ++i) {
        const PlainInsert::Literal& literal = literals[i];
        const bool real = tokens[literal.at].kind == TokenKind::Number && values[i].typeId() == QMetaType::QString;
        tokens[literal.at].text = real ? QStringLiteral("CAST(? AS REAL)") : QStringLiteral("?");
        if (literal.minus >= 0)
            tokens[literal.minus].text.clear();
    }
    return values;
}

TranslatedStatement translateStatement(Tokens tokens, const ColumnIsText& columnIsText, bool bindValues,
                                       qint64& reads)
{
    PlainInsert insert(tokens, reads);
    if (insert.matches()) {
        QVariantList values = bindValues ? bindLiterals(tokens, insert.literals()) : QVariantList();
        return {sql::join(tokens).trimmed(), std::move(values)};
    }
    Statement s(std::move(tokens), reads);
    dropComments(s);
    normalizeNames(s);
    dropTableHints(s);
    if (const std::optional<QString> replaced = controlStatement(s))
        return {*replaced, {}};
    addFromToDelete(s);
    renameIsNull(s);
    renameIdentity(s);
    rewriteConversions(s);
    topToLimit(s);
    unqualifyUpdateTargets(s);
    Concatenation(s, columnIsText).run();
    collateTextOperands(s);
    return {sql::join(s.tokens()).trimmed(), {}};
}

} // namespace

SqlServerDialect::SqlServerDialect(ColumnIsText columnIsText) : m_columnIsText(std::move(columnIsText)) {}

QStringList SqlServerDialect::translate(const QString& text)
{
    return translate(sql::tokenize(text));
}

QStringList SqlServerDialect::translate(Tokens tokens)
{
    QStringList out;
    for (TranslatedStatement& statement : translateStatements(std::move(tokens), false))
        out.append(std::move(statement.text));
    return out;
}

QList<TranslatedStatement> SqlServerDialect::translateBindingLiterals(Tokens tokens)
{
    return translateStatements(std::move(tokens), true);
}

// Every statement is translated before any is returned, so a refused one
// leaves the whole text unrun.
QList<TranslatedStatement> SqlServerDialect::translateStatements(Tokens tokens, bool bindLiterals)
{
    QList<TranslatedStatement> out;
    for (const auto& [first, end] : ScriptSplitter(tokens, m_reads).split()) {
        Tokens statement;
        if (first == 0 && end == tokens.size()) {
            statement = std::move(tokens); // the usual text of one statement
        } else {
            statement.reserve(end - first);
            for (int i = first; i < end; ++i)
                statement.append(std::move(tokens[i]));
        }
        TranslatedStatement translated =
            translateStatement(std::move(statement), m_columnIsText, bindLiterals, m_reads);
        if (!translated.text.isEmpty())
            out.append(std::move(translated));
    }
    return out;
}

} // namespace ado::sqlite
