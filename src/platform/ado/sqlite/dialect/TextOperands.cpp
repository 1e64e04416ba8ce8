#include "platform/ado/sqlite/dialect/TextOperands.h"

#include "platform/ado/sqlite/dialect/TypeConversions.h"
#include "platform/vb/Strings.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace ado::sqlite::dialect {

namespace {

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
            return ofColumn(lookup(m_byName.value(vb::CaseKey(qualifier), qualifier), column));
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
        m_byName.insert(vb::CaseKey(table), table);
        int alias = m_s.nextSig(at);
        if (alias >= 0 && m_s.at(alias).isWord(QLatin1StringView("AS")))
            alias = m_s.nextSig(alias);
        if (alias < 0 || !isName(m_s.at(alias)))
            return at;
        m_byName.insert(vb::CaseKey(sql::nameOf(m_s.at(alias))), table);
        return alias;
    }

    const Statement& m_s;
    QStringList m_tables;
    QHash<QString, QString> m_byName; // alias or name, by its vb::CaseKey -> table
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

} // namespace

void joinTextOperands(Statement& s, const ColumnIsText& columnIsText)
{
    Concatenation(s, columnIsText).run();
}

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

} // namespace ado::sqlite::dialect
