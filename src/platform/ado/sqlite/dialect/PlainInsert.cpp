#include "platform/ado/sqlite/dialect/PlainInsert.h"

#include <optional>

namespace ado::sqlite::dialect {

namespace {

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
        return QVariant(sql::literalText(t.text));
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

} // namespace

bool PlainInsert::matches()
{
    if (!word("INSERT") || !word("INTO") || !name() || !columns() || !word("VALUES"))
        return false;
    do {
        if (!row())
            return false;
    } while (symbol(","));
    return !next();
}

const Token* PlainInsert::next()
{
    while (m_at < m_t.size()) {
        ++m_reads;
        const Token& t = m_t[m_at++];
        if (t.kind != TokenKind::Space && t.kind != TokenKind::Newline)
            return &t;
    }
    return nullptr;
}

template <typename Is>
bool PlainInsert::take(Is is)
{
    const qsizetype at = m_at;
    const Token* t = next();
    if (t && is(*t))
        return true;
    m_at = at;
    return false;
}

bool PlainInsert::word(const char* w)
{
    return take([w](const Token& t) { return t.isWord(QLatin1StringView(w)); });
}

bool PlainInsert::symbol(const char* c)
{
    return take([c](const Token& t) { return t.isSymbol(QLatin1StringView(c)); });
}

bool PlainInsert::name()
{
    return take([](const Token& t) { return t.kind == TokenKind::Word; }) && !symbol(".");
}

bool PlainInsert::columns()
{
    if (!symbol("(") || !take([](const Token& t) { return t.kind == TokenKind::Word && !isTableHint(t); }))
        return false;
    while (symbol(","))
        if (!name())
            return false;
    return symbol(")");
}

bool PlainInsert::value()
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

bool PlainInsert::row()
{
    if (!symbol("(") || !value())
        return false;
    while (symbol(","))
        if (!value())
            return false;
    return symbol(")");
}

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

} // namespace ado::sqlite::dialect
