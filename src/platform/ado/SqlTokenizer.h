#pragma once

#include <QString>
#include <QVector>

#include <functional>

namespace ado::sql {

// Lexical pieces of a SQL Server statement. Rewriters work on these so that
// the inside of a string literal or a quoted name is never mistaken for SQL.
enum class TokenKind {
    Space,      // blanks and tabs, no line break
    Newline,    // white space holding a CR or LF
    Word,       // keyword or plain name (letters, digits, _ @ # $)
    QuotedName, // "name", [name] or `name`
    String,     // 'text' with doubled quotes inside, N'text', E'text' with
                // backslash escapes, or $$text$$ / $tag$text$tag$
    Number,
    Parameter,  // ?
    Symbol,     // operators and punctuation (one token per symbol)
    Comment,    // -- to CR or LF, or /* ... */ (nested ones inside)
};

struct Token {
    TokenKind kind = TokenKind::Space;
    QString text;
    QString after; // text a rewriter appends after this token

    // The lengths first: most words asked about are not the word, and a
    // compare that ignores case costs a call and a loop.
    bool isWord(QLatin1StringView word) const
    {
        return kind == TokenKind::Word && text.size() == word.size() && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    // Read character by character: every token of a statement is asked
    // about a few symbols.
    bool isSymbol(QLatin1StringView symbol) const
    {
        if (kind != TokenKind::Symbol || text.size() != symbol.size())
            return false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != QLatin1Char(symbol[i]))
                return false;
        }
        return true;
    }
    // Space, line breaks and comments carry no meaning for the rewriters.
    bool isBlank() const
    {
        return kind == TokenKind::Space || kind == TokenKind::Newline || kind == TokenKind::Comment;
    }
};

} // namespace ado::sql

// Tokens move as plain memory when a list of them grows.
Q_DECLARE_TYPEINFO(ado::sql::Token, Q_RELOCATABLE_TYPE);

namespace ado::sql {

using Tokens = QVector<Token>;

Tokens tokenize(const QString& sql);
// The same tokens handed to `take` in order as they are read, so that a long
// script need not hold all of them at once.
void tokenize(const QString& sql, const std::function<void(Token&&)>& take);
// The pieces tokenize makes, in order, as their kind and place in `sql`,
// without copying their texts.
void scan(const QString& sql, const std::function<void(TokenKind, qsizetype start, qsizetype length)>& piece);
QString join(const Tokens& tokens);
// A character of a word or an unquoted name: a letter, a digit, "_", "@",
// "#" or "$".
bool isNameChar(QChar c);

// The name inside a quoted name or the word itself.
QString nameOf(const Token& token);

// Where a string literal's text lies between its opening (', N', E' or a
// dollar tag) and its closing, which one left open at the end of the text
// does not have.
struct LiteralParts {
    qsizetype opening = 0;
    qsizetype inside = 0;
    qsizetype closing = 0;
};
LiteralParts literalParts(QStringView literal);
// The text a string literal stands for.
QString literalText(QStringView literal);

} // namespace ado::sql
