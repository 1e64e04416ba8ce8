#include "platform/ado/TransactionWords.h"

#include "platform/ado/SqlTokenizer.h"
#include "platform/ado/SqlWords.h"

#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

namespace ado::sql {

namespace {

bool asciiLetter(char16_t c)
{
    return (c | 0x20) >= u'a' && (c | 0x20) <= u'z';
}

bool asciiWordChar(char16_t c)
{
    return (c >= u'0' && c <= u'9') || asciiLetter(c) || c == u'_';
}

// A character outside ASCII that may stand for one of its letters in a word:
// the Kelvin sign compares equal to K regardless of case, and the dotted and
// dotless I turn into I or i when a case is changed.
bool mayStandForALetter(char16_t c)
{
    return c == 0x212A || c == 0x0130 || c == 0x0131;
}

// The first letter of each word that moves the nesting, or says it may.
const char* wordStartingWith(char16_t c)
{
    switch (c | 0x20) {
    case 'a': return "ABORT";
    case 'b': return "BEGIN";
    case 'c': return "COMMIT";
    case 'e': return "END";
    case 'i': return "IMPLICIT_TRANSACTIONS";
    case 'p': return "PREPARE";
    case 'r': return "ROLLBACK";
    case 's': return "START";
    default: return nullptr;
    }
}

// Whether a word may start at `at`: a letter or "_" before it would make it
// part of a name.
bool wordMayStart(const QString& sql, qsizetype at)
{
    const char16_t before = at > 0 ? sql[at - 1].unicode() : u' ';
    return !asciiLetter(before) && before != u'_';
}

// Whether `word` stands at `at` as a whole word, case ignored.
bool wordAt(const QString& sql, qsizetype at, QLatin1StringView word)
{
    const qsizetype end = at + word.size();
    return wordMayStart(sql, at) && (end >= sql.size() || !asciiWordChar(sql[end].unicode()))
        && QStringView(sql).mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Whether a comment may stand between a ";" and the word after it, or the
// words of a literal may run (EXEC, EXECUTE, DO): then a word may start a
// statement whatever character stands before it.
bool mayHideStatementStart(const QString& sql)
{
    if (sql.contains(QLatin1StringView("--")) || sql.contains(QLatin1StringView("/*")))
        return true;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const char16_t c = sql[i].unicode() | 0x20;
        const bool dynamic = c == u'e'
            ? wordAt(sql, i, QLatin1StringView("EXEC")) || wordAt(sql, i, QLatin1StringView("EXECUTE"))
            : c == u'd' && wordAt(sql, i, QLatin1StringView("DO"));
        if (dynamic)
            return true;
    }
    return false;
}

// An END moves the nesting only where it starts a statement: first in the
// text or after a ";". The END of a CASE, after a value, is passed over
// unless the text may hide where its statements start.
bool endMayStartStatement(const QString& sql, qsizetype at, std::optional<bool>& hidden)
{
    qsizetype before = at - 1;
    while (before >= 0 && QStringView(u"\r\n \t\f\v").contains(sql[before]))
        --before;
    if (before < 0 || sql[before] == u';')
        return true;
    if (!hidden)
        hidden = mayHideStatementStart(sql);
    return *hidden;
}

} // namespace

// One look at each character. A word may start right after a digit: a
// number ends there ("SELECT 1COMMIT" commits).
bool mayMoveNesting(const QString& sql)
{
    std::optional<bool> hidden;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const char16_t c = sql[i].unicode();
        if (c >= 0x80) {
            if (mayStandForALetter(c))
                return true;
            continue;
        }
        const char* word = wordStartingWith(c);
        if (word && wordAt(sql, i, QLatin1StringView(word))
            && ((c | 0x20) != 'e' || endMayStartStatement(sql, i, hidden)))
            return true;
    }
    return false;
}

namespace {

enum class Move { Open, Close, RollBack };

// One reading of a text's words, statement by statement. A statement starts
// the text or follows a ";": the words of the other server (a bare BEGIN or
// END, ABORT, START TRANSACTION) count only there, where no block or CASE of
// this one can stand.
class Reader {
public:
    explicit Reader(const QString& sql) : m_sql(sql) {}
    void read();

    std::vector<Move> moves;
    bool uncertain = false;

private:
    struct Piece {
        TokenKind kind;
        QStringView text;
    };

    const Piece* piece(size_t at) const;
    void take(TokenKind kind, qsizetype start, qsizetype length);
    void readPiece(size_t at);
    bool word(size_t at, const char* text) const;
    bool wordIn(size_t at, std::initializer_list<const char*> words) const;
    bool symbol(size_t at, char16_t c) const;
    bool startsStatement(size_t at) const;
    bool endsStatement(size_t at) const;
    QString nameAt(size_t at) const;
    void move(Move m);
    void readWord(size_t at);
    void readBegin(size_t at);
    void readEnd(size_t at);
    void readRollback(size_t at);
    void readCommit(size_t at);
    void readDynamic(const Piece& literal);
    void readExec(size_t at);
    bool readBlockOrCondition(size_t at);
    bool isCondition(size_t at) const;

    const QString& m_sql;
    // The pieces around the one being read: a word looks one piece back and
    // at most three ahead, so a long script is never held as pieces at once.
    std::vector<Piece> m_pieces;
    size_t m_first = 0; // the index in the text of m_pieces[0]
    size_t m_next = 0;  // the next piece to read
    QStringList m_saved;   // savepoints this text made
    QStringList m_begun;   // transactions this text began by name
    std::vector<bool> m_blocks; // open BEGIN..END blocks: whether each runs only on a condition
    int m_cases = 0;
    int m_parens = 0;
    bool m_awaitingGoverned = false; // after IF, WHILE or ELSE: the next statement runs on a condition
    bool m_governed = false;         // this word heads that statement
    // The literals of an EXEC's or a DO's own argument run as SQL: the next
    // literal, or those inside the parentheses that follow an EXEC.
    enum class Dynamic { None, NextLiteral, InParens } m_dynamic = Dynamic::None;
    int m_dynamicParens = 0; // the parentheses open before an EXEC's own
    bool m_body = false;             // a routine's body: its words run later, if ever
};

// The piece at `at`, or none past the end of the text.
const Reader::Piece* Reader::piece(size_t at) const
{
    const size_t i = at - m_first;
    return at >= m_first && i < m_pieces.size() ? &m_pieces[i] : nullptr;
}

// Keeps a piece of meaning, then reads those that have enough pieces after
// them, and lets go of those no word looks back to.
void Reader::take(TokenKind kind, qsizetype start, qsizetype length)
{
    if (kind == TokenKind::Space || kind == TokenKind::Newline || kind == TokenKind::Comment)
        return;
    m_pieces.push_back({kind, QStringView(m_sql).sliced(start, length)});
    constexpr size_t kAhead = 3;
    while (m_next + kAhead < m_first + m_pieces.size())
        readPiece(m_next++);
    constexpr size_t kKept = 64;
    if (m_pieces.size() >= 2 * kKept) {
        const size_t dropped = m_pieces.size() - kKept;
        m_pieces.erase(m_pieces.begin(), m_pieces.begin() + std::ptrdiff_t(dropped));
        m_first += dropped;
    }
}

// The lengths first, as Token::isWord: most words asked about are not the word.
bool Reader::word(size_t at, const char* text) const
{
    const Piece* p = piece(at);
    const QLatin1StringView asked(text);
    return p && p->kind == TokenKind::Word && p->text.size() == asked.size()
        && p->text.compare(asked, Qt::CaseInsensitive) == 0;
}

bool Reader::wordIn(size_t at, std::initializer_list<const char*> words) const
{
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return word(at, w); });
}

bool Reader::symbol(size_t at, char16_t c) const
{
    const Piece* p = piece(at);
    return p && p->kind == TokenKind::Symbol && p->text.size() == 1 && p->text[0] == c;
}

bool Reader::startsStatement(size_t at) const
{
    return at == 0 || symbol(at - 1, u';');
}

bool Reader::endsStatement(size_t at) const
{
    return !piece(at) || symbol(at, u';');
}

// The name at `at` when one stands there (not a word that starts the next
// statement), else an empty text.
QString Reader::nameAt(size_t at) const
{
    const Piece* p = piece(at);
    if (!p)
        return {};
    const Token token{p->kind, p->text.toString(), {}};
    return isName(token) ? nameOf(token) : QString();
}

void Reader::move(Move m)
{
    moves.push_back(m);
    const bool inConditionalBlock = !m_blocks.empty() && m_blocks.back();
    if (m_governed || inConditionalBlock || m_body)
        uncertain = true;
}

// The text is read as it is scanned.
void Reader::read()
{
    scan(m_sql, [&](TokenKind kind, qsizetype start, qsizetype length) { take(kind, start, length); });
    while (piece(m_next))
        readPiece(m_next++);
}

void Reader::readPiece(size_t at)
{
    const Piece& p = *piece(at);
    if (p.kind == TokenKind::String && m_dynamic != Dynamic::None) {
        readDynamic(p);
        if (m_dynamic == Dynamic::NextLiteral)
            m_dynamic = Dynamic::None;
    } else if (symbol(at, u'(')) {
        ++m_parens;
    } else if (symbol(at, u')')) {
        m_parens = std::max(0, m_parens - 1);
        if (m_dynamic == Dynamic::InParens && m_parens <= m_dynamicParens)
            m_dynamic = Dynamic::None;
    } else if (symbol(at, u';')) {
        m_dynamic = Dynamic::None;
    } else if (p.kind == TokenKind::Word) {
        readWord(at);
    }
}

void Reader::readWord(size_t at)
{
    m_governed = m_awaitingGoverned && m_parens == 0
        && wordIn(at, {"SELECT", "INSERT", "UPDATE", "DELETE", "BEGIN", "COMMIT", "ROLLBACK", "SAVE", "EXEC",
                       "EXECUTE", "SET", "PRINT", "RETURN", "DROP", "CREATE", "ALTER", "TRUNCATE", "DECLARE",
                       "MERGE", "IF", "WHILE", "RAISERROR", "THROW", "GOTO", "BREAK", "CONTINUE", "WAITFOR"});
    if (m_governed)
        m_awaitingGoverned = false;
    if (readBlockOrCondition(at))
        return;
    if (word(at, "BEGIN"))
        readBegin(at);
    else if (word(at, "COMMIT"))
        readCommit(at);
    else if (word(at, "ROLLBACK"))
        readRollback(at);
    else if (word(at, "END"))
        readEnd(at);
    else if (word(at, "START") && startsStatement(at) && word(at + 1, "TRANSACTION"))
        move(Move::Open);
    else if (word(at, "ABORT") && startsStatement(at))
        move(Move::RollBack);
    else if (word(at, "PREPARE") && word(at + 1, "TRANSACTION")) {
        // the transaction leaves the session, kept by the server
        move(Move::RollBack);
        uncertain = true;
    } else if (word(at, "IMPLICIT_TRANSACTIONS") && word(at - 1, "SET") && word(at + 1, "ON")) {
        // every statement from here on may open a transaction of its own
        uncertain = true;
    } else if (wordIn(at, {"SAVE", "SAVEPOINT"})) {
        const size_t name = word(at, "SAVE") && wordIn(at + 1, {"TRAN", "TRANSACTION"}) ? at + 2 : at + 1;
        m_saved.append(nameAt(name));
    }
}

// The words that say where the others run: IF, WHILE, ELSE, CASE, EXEC, DO,
// a routine's definition.
bool Reader::readBlockOrCondition(size_t at)
{
    if (isCondition(at))
        m_awaitingGoverned = true;
    else if (word(at, "CASE"))
        ++m_cases;
    else if (wordIn(at, {"EXEC", "EXECUTE"}))
        readExec(at);
    else if (word(at, "DO") && startsStatement(at))
        m_dynamic = Dynamic::NextLiteral;
    else if (wordIn(at, {"PROCEDURE", "PROC", "FUNCTION", "TRIGGER"}) && at > 0 && wordIn(at - 1, {"CREATE", "ALTER"}))
        m_body = true;
    else
        return false;
    return true;
}

// IF, WHILE and ELSE put the next statement under a condition; the IF of
// DROP TABLE IF EXISTS or CREATE TABLE IF NOT EXISTS is part of its statement.
bool Reader::isCondition(size_t at) const
{
    if (word(at, "IF"))
        return at == 0
            || !wordIn(at - 1, {"TABLE", "VIEW", "INDEX", "PROCEDURE", "PROC", "FUNCTION", "TRIGGER", "SCHEMA",
                                "SEQUENCE", "TYPE", "DATABASE", "SYNONYM", "USER", "ROLE", "EXTENSION"});
    return word(at, "WHILE") || (word(at, "ELSE") && m_cases == 0);
}

// EXEC ('...'), EXEC sp_executesql N'...', PostgreSQL's EXECUTE '...' and
// EXECUTE format('...'): that argument runs as SQL. A procedure's name after
// EXEC runs a procedure, whose arguments are values.
void Reader::readExec(size_t at)
{
    const Piece* next = piece(at + 1);
    if (symbol(at + 1, u'(') || (next && next->kind == TokenKind::Word
                                 && !word(at + 1, "sp_executesql") && symbol(at + 2, u'('))) {
        m_dynamic = Dynamic::InParens;
        m_dynamicParens = m_parens;
    } else if (word(at + 1, "sp_executesql") || (next && next->kind == TokenKind::String)) {
        m_dynamic = Dynamic::NextLiteral;
    }
}

void Reader::readBegin(size_t at)
{
    if (wordIn(at + 1, {"TRAN", "TRANSACTION"})) {
        m_begun.append(nameAt(at + 2));
        move(Move::Open);
    } else if (wordIn(at + 1, {"WORK", "DISTRIBUTED"})) {
        move(Move::Open);
    } else if (startsStatement(at)
               && (endsStatement(at + 1) || wordIn(at + 1, {"ISOLATION", "READ", "NOT", "DEFERRABLE"}))) {
        move(Move::Open);
    } else {
        // a block; BEGIN CATCH runs only on a failure
        const bool inConditionalBlock = !m_blocks.empty() && m_blocks.back();
        m_blocks.push_back(m_governed || inConditionalBlock || word(at + 1, "CATCH"));
    }
}

void Reader::readEnd(size_t at)
{
    // PostgreSQL's END IF; and END LOOP [label]; close no block of BEGIN
    if ((word(at + 1, "IF") && endsStatement(at + 2))
        || (word(at + 1, "LOOP") && (endsStatement(at + 2) || endsStatement(at + 3))))
        return;
    if (m_cases > 0 && !wordIn(at + 1, {"TRY", "CATCH"}))
        --m_cases;
    else if (!m_blocks.empty())
        m_blocks.pop_back();
    else if (startsStatement(at))
        move(Move::Close);
}

void Reader::readCommit(size_t at)
{
    if (word(at + 1, "PREPARED"))
        return; // another, prepared transaction
    move(Move::Close);
    const size_t next = wordIn(at + 1, {"TRAN", "TRANSACTION", "WORK"}) ? at + 2 : at + 1;
    if (word(next, "AND") && word(next + 1, "CHAIN"))
        move(Move::Open);
}

void Reader::readRollback(size_t at)
{
    const bool tran = wordIn(at + 1, {"TRAN", "TRANSACTION"});
    const size_t next = tran || word(at + 1, "WORK") ? at + 2 : at + 1;
    if (wordIn(next, {"PREPARED", "TO"}))
        return; // another, prepared transaction, or back to a savepoint
    const QString name = tran ? nameAt(next) : QString();
    if (!name.isEmpty() && m_saved.contains(name, Qt::CaseInsensitive))
        return;
    move(Move::RollBack);
    if (!name.isEmpty() && !m_begun.contains(name, Qt::CaseInsensitive))
        uncertain = true;
    if (word(next, "AND") && word(next + 1, "CHAIN"))
        move(Move::Open);
}

// A literal run as SQL (EXEC('...'), DO $$...$$) whose words move the nesting
// cannot be followed from here.
void Reader::readDynamic(const Piece& literal)
{
    const TransactionWords inner(literalText(literal.text));
    if (inner.uncertain() || inner.rollsBack() || inner.depthAfter(0) != 0 || inner.depthAfter(1) != 1)
        uncertain = true;
}

} // namespace

TransactionWords::TransactionWords(const QString& sql)
{
    if (mayMoveNesting(sql))
        read(sql);
}

int TransactionWords::depthAfter(int depth) const
{
    return std::max((m_rollsBack ? 0 : depth) + m_shift, m_floor);
}

void TransactionWords::read(const QString& sql)
{
    Reader reader(sql);
    reader.read();
    m_uncertain = reader.uncertain;
    for (const Move m : reader.moves) {
        if (m == Move::Open) {
            ++m_shift;
            ++m_floor;
        } else if (m == Move::Close) {
            --m_shift;
            m_floor = std::max(0, m_floor - 1);
        } else {
            m_rollsBack = true;
            m_shift = 0;
            m_floor = 0;
        }
    }
}

} // namespace ado::sql
