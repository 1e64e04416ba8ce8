#pragma once

#include "platform/ado/sqlite/dialect/Words.h"

#include <QVariantList>
#include <QVector>

namespace ado::sqlite::dialect {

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

    bool matches();

private:
    // The next token that is not a blank; a comment counts (it is rewritten).
    const Token* next();
    // The next token, read only if it is what is asked for.
    template <typename Is>
    bool take(Is is);
    bool word(const char* w);
    bool symbol(const char* c);
    // A plain name: no owner, no quotes.
    bool name();
    // A list of table hints is dropped; a list of columns is not.
    bool columns();
    bool value();
    bool row();

    const Tokens& m_t;
    qint64& m_reads;
    qsizetype m_at = 0;
    QVector<Literal> m_literals;
};

// Puts a "?" in place of each literal of a plain INSERT and returns their
// values in order, so every row of one shape is one text to prepare. Empty,
// and the tokens unchanged, when a value is a "?" or is not read exactly.
QVariantList bindLiterals(Tokens& tokens, const QVector<PlainInsert::Literal>& literals);

} // namespace ado::sqlite::dialect
